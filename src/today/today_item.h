/* The Today item interface: what a Today host (vantoro-today) and an item
   library (VantoroToday) say to each other. Plain C, shared by both sides.

   The host finds an item under the registry key TODAY_ITEMS_KEY, loads its
   library and calls its one export, InitializeCustomItem, with the item
   record and the host's parent window; the library answers with the item's
   window, or none. From then on the two talk only through windows: a window
   is a record with a procedure, and sending a message is calling that
   procedure. Everything happens on the host's user-interface thread, except
   TODAYM_POSTWAKE, which any thread may send.

   Both sides check the records they receive: cbSize must be at least the
   size they know and version must be TODAY_ITEM_VERSION; a record that fails
   is refused. */
#ifndef VANTORO_TODAY_ITEM_H
#define VANTORO_TODAY_ITEM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TODAY_ITEM_VERSION 1u

/* The Today items, one sub-key each, named after the item. Values: "DLL"
   (string, the library's path; path macros allowed), "Enabled" (DWORD, 0 or
   1), "Order" (DWORD, smaller first). */
#define TODAY_ITEMS_KEY u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Today\\Items\\"

/* The export's name. */
#define TODAY_ITEM_ENTRY "InitializeCustomItem"

#define TODAY_ITEM_NAME_CHARS 64

typedef struct TodayWindow TodayWindow;

/* A window's procedure: the answer to one message. Messages a window does
   not handle answer 0. */
typedef intptr_t (*TodayWindowProc)(TodayWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

/* A window: the host's parent window, or an item's window (made and owned by
   the item library, valid while the library stays loaded). */
struct TodayWindow {
  uint32_t cbSize;  /* sizeof(TodayWindow) */
  uint32_t version; /* TODAY_ITEM_VERSION */
  TodayWindowProc proc;
  void* owner; /* belongs to whoever made the window */
};

/* One item as the host keeps it; the host owns it for the life of the item. */
typedef struct TodayListItem {
  uint32_t cbSize;  /* sizeof(TodayListItem) */
  uint32_t version; /* TODAY_ITEM_VERSION */
  uint16_t szName[TODAY_ITEM_NAME_CHARS]; /* the item's key name, UTF-16, NUL-terminated */
  uint32_t dwOrder;
  uint32_t fEnabled;
  int32_t cyp;       /* the item's height in pixels; the item sets it on a refresh query */
  void* hinstDLL;    /* the library's handle */
  TodayWindow* hwndCustom; /* what InitializeCustomItem returned */
} TodayListItem;

/* Half-open: right and bottom are outside. */
typedef struct TodayRect {
  int32_t left, top, right, bottom;
} TodayRect;

/* RGB565 pixels, top row first, rows `pitch` bytes apart. */
typedef struct TodaySurface {
  uint16_t* pixels;
  int32_t width;
  int32_t height;
  int32_t pitch;
} TodaySurface;

/* lparam of TODAY_PAINT: where the item puts its picture. `target` is the
   item's part of the screen, its top-left pixel at the item's top-left
   corner; `client` is the item's client rectangle (0, 0, width, height). */
typedef struct TodayPaint {
  uint32_t cbSize;
  TodaySurface target;
  TodayRect client;
} TodayPaint;

/* lparam of TODAYM_DRAWWATERMARK: the host draws its background, as it lies
   under `window`, into the rectangle `rc` of `surface`. */
typedef struct TodayDrawWatermarkInfo {
  uint32_t cbSize;
  TodaySurface surface;
  TodayRect rc;
  TodayWindow* window;
} TodayDrawWatermarkInfo;

/* lparam of TODAYM_GETSCREEN. */
typedef struct TodayScreenInfo {
  uint32_t cbSize;
  int32_t width;
  int32_t height;
  int32_t dpi;         /* vertical dots per inch */
  int32_t orientation; /* 0 to 3 for 0, 90, 180, 270 degrees */
} TodayScreenInfo;

/* Pointer positions in lparam: x in the low 16 bits, y in the next 16, each
   relative to the item's top-left corner and cut to 16 bits, so a captured
   pointer left of or above the item arrives near 65535. */
#define TODAY_POINT_LPARAM(x, y) ((intptr_t)(((uint32_t)(uint16_t)(y) << 16) | (uint16_t)(x)))
#define TODAY_POINT_X(lparam) ((uint32_t)(lparam) & 0xFFFFu)
#define TODAY_POINT_Y(lparam) (((uint32_t)(lparam) >> 16) & 0xFFFFu)

/* Messages to an item's window. */
enum {
  TODAY_DESTROY = 0x0002,          /* the host drops the window; answers 0 */
  TODAY_MOVE = 0x0003,             /* lparam: the new top-left corner in the host, as a point */
  TODAY_PAINT = 0x000F,            /* lparam: TodayPaint* */
  TODAY_MOUSEMOVE = 0x0200,        /* lparam: point */
  TODAY_LBUTTONDOWN = 0x0201,      /* lparam: point */
  TODAY_LBUTTONUP = 0x0202,        /* lparam: point */
  TODAY_CAPTURECHANGED = 0x0215,   /* the window lost the pointer capture */
  TODAY_QUERYREFRESHCACHE = 0x0500, /* wparam: TodayListItem*; 1: the item changed (cyp holds its height) */
  TODAY_RECEIVEDSELECTION = 0x0501, /* wparam: the key that moved the selection; 1: the item takes it */
  TODAY_LOSTSELECTION = 0x0502,
  TODAY_WAKE = 0x0510,             /* work posted with TODAYM_POSTWAKE is waiting */
  TODAY_TIMER = 0x0511             /* the window's timer ran out (it keeps running) */
};

/* Messages to the host's parent window; wparam names the item's window
   where the host needs to know which one asks. */
enum {
  TODAYM_DRAWWATERMARK = 0x0410, /* lparam: TodayDrawWatermarkInfo*; 1 when drawn */
  TODAYM_GETSCREEN = 0x0480,     /* lparam: TodayScreenInfo*; 1 when filled */
  TODAYM_SHELLREADY = 0x0481,    /* 1 when the host is ready for its items */
  TODAYM_SETCAPTURE = 0x0482,    /* pointer events go to wparam's window until released */
  TODAYM_RELEASECAPTURE = 0x0483, /* ends the capture; its window gets TODAY_CAPTURECHANGED */
  TODAYM_INVALIDATE = 0x0484,    /* wparam's window must be painted again */
  TODAYM_POSTWAKE = 0x0485,      /* any thread: send wparam's window one TODAY_WAKE later */
  TODAYM_WAITWAKE = 0x0486,      /* block until a wake for wparam's window is posted and take
                                    it; 0 when the host is shutting down */
  TODAYM_SETTIMER = 0x0487,      /* (re)start wparam's window's timer: TODAY_TIMER every
                                    lparam milliseconds */
  TODAYM_KILLTIMER = 0x0488      /* stop wparam's window's timer, dropping a tick not yet sent */
};

/* The export: the item's window, or none (a disabled item, a skin that does
   not load, a record that fails the checks). */
typedef TodayWindow* (*TodayInitializeCustomItem)(TodayListItem* item, TodayWindow* parent);

#ifdef __cplusplus
}
#endif

#endif /* VANTORO_TODAY_ITEM_H */
