/* The control-panel plug-in interface: shared libraries named "*.cpl" in the
 * system folder, each holding one or more settings applets. A plug-in exports
 *   int32_t CPlApplet(void* window, uint32_t message, intptr_t param1, intptr_t param2);
 * and the record "CPlAppletAbi" (a CplAppletAbi) that names the version of
 * this interface and the sizes of its records; a library whose record is
 * missing or differs is refused. C, so plug-ins need no C++. */
#ifndef VANTORO_CPL_APPLET_H
#define VANTORO_CPL_APPLET_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CPL_APPLET_VERSION 1

/* Messages. `window` is always null on this platform. */
enum {
  CPL_INIT = 1,       /* non-zero: ready; 0: the library refuses to work */
  CPL_GETCOUNT = 2,   /* returns the number of applets */
  CPL_DBLCLK = 5,     /* param1: applet number, param2: its lData; opens the applet, 0 on success */
  CPL_STOP = 6,       /* param1: applet number, param2: its lData */
  CPL_EXIT = 7,       /* before the library is unloaded */
  CPL_NEWINQUIRE = 8  /* param1: applet number, param2: a NewCplInfo to fill */
};

/* An applet's icon: straight-alpha RGBA, 4 bytes a pixel, rows top-down. */
typedef struct CplIcon {
  uint32_t width;
  uint32_t height;
  const uint8_t* rgba;
} CplIcon;

/* The answer to CPL_NEWINQUIRE. The caller zeroes it and sets size and
 * icon_size; texts are UTF-16, NUL-terminated. The icon's memory belongs to
 * the plug-in and stays valid until the next message to it. */
typedef struct NewCplInfo {
  uint32_t size;          /* sizeof(NewCplInfo) */
  uint32_t flags;
  uint32_t help_context;
  uint32_t icon_size;     /* the side, in pixels, at which the icon will be shown */
  intptr_t data;          /* the applet's own value, passed back with CPL_DBLCLK and CPL_STOP */
  const CplIcon* icon;    /* null: the applet has no icon and is not listed */
  uint16_t name[32];
  uint16_t info[64];
  uint16_t help_file[128];
} NewCplInfo;

typedef struct CplAppletAbi {
  uint32_t version;       /* CPL_APPLET_VERSION */
  uint32_t info_size;     /* sizeof(NewCplInfo) */
  uint32_t icon_size;     /* sizeof(CplIcon) */
} CplAppletAbi;

typedef int32_t (*CplAppletProc)(void* window, uint32_t message, intptr_t param1, intptr_t param2);

#ifdef __cplusplus
}
#endif

#endif
