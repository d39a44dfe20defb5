// librsvg and cairo, loaded the first time an SVG icon must be drawn. Most
// starts take every icon from the cache; not linking the SVG stack spares
// those starts some twenty libraries' loading, relocation and memory.
#pragma once
#include <cairo.h>
#include <librsvg/rsvg.h>

namespace platform {

struct SvgLibrary {
  RsvgHandle* (*handle_new_from_file)(const char*, GError**);
  gboolean (*render_document)(RsvgHandle*, cairo_t*, const RsvgRectangle*, GError**);
  cairo_surface_t* (*image_surface_create)(cairo_format_t, int, int);
  cairo_t* (*create)(cairo_surface_t*);
  void (*surface_flush)(cairo_surface_t*);
  cairo_status_t (*surface_status)(cairo_surface_t*);
  unsigned char* (*image_surface_get_data)(cairo_surface_t*);
  int (*image_surface_get_stride)(cairo_surface_t*);
  void (*destroy)(cairo_t*);
  void (*surface_destroy)(cairo_surface_t*);
};

// The loaded functions; null (and logged once) when the library or one of
// its functions is missing, and SVG icons are then skipped.
const SvgLibrary* svg_library();

}  // namespace platform
