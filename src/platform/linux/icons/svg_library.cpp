/*
 * Loads librsvg at run time through dlopen on the first call of svg_library and fills the
 * SvgLibrary table with the functions found by dlsym. std::call_once runs the load exactly once,
 * even when several threads ask at the same moment, and keeps its result for the whole process. If
 * any function is missing, the table is never handed out. The whole file compiles only when
 * VANTORO_HAVE_RSVG is defined.
 */
#include "platform/linux/icons/svg_library.h"

#ifdef VANTORO_HAVE_RSVG
#include <dlfcn.h>

#include <mutex>

#include "base/log.h"

namespace platform {
namespace {

constexpr const char* kLibraryFile = "librsvg-2.so.2";

// Looks `name` up in the library and the libraries it brought in (cairo).
template <typename Function>
bool find(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  if (!out) log() << "Icons: " << kLibraryFile << " has no " << name << "; SVG icons are skipped\n";
  return out != nullptr;
}

bool load(SvgLibrary& svg) {
  // Kept loaded for the rest of the process: its types stay registered with GObject.
  void* library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
  // dlerror gives the loader's own reason, for example a missing file or an unresolved dependency.
  if (!library) {
    log() << "Icons: cannot load " << kLibraryFile << " (" << dlerror() << "); SVG icons are skipped\n";
    return false;
  }
  // The && chain stops at the first missing name, so only that name is logged. Some pointers may
  // already be filled by then, but svg_library withholds the table anyway.
  return find(library, "rsvg_handle_new_from_file", svg.handle_new_from_file) &&
         find(library, "rsvg_handle_render_document", svg.render_document) &&
         find(library, "cairo_image_surface_create", svg.image_surface_create) &&
         find(library, "cairo_create", svg.create) && find(library, "cairo_surface_flush", svg.surface_flush) &&
         find(library, "cairo_surface_status", svg.surface_status) &&
         find(library, "cairo_image_surface_get_data", svg.image_surface_get_data) &&
         find(library, "cairo_image_surface_get_stride", svg.image_surface_get_stride) &&
         find(library, "cairo_destroy", svg.destroy) && find(library, "cairo_surface_destroy", svg.surface_destroy);
}

}  // namespace

const SvgLibrary* svg_library() {
  static SvgLibrary svg{};
  static bool loaded = false;
  static std::once_flag once;
  // Callers that arrive during the first load wait until it finishes. A failed load is never tried
  // again, so later calls return null at once.
  std::call_once(once, [] { loaded = load(svg); });
  return loaded ? &svg : nullptr;
}

}  // namespace platform
#endif
