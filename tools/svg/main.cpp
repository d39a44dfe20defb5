// vantoro-svg: draws SVG icons for the launcher, which starts it with a
// socket as its standard input and output; not meant to be run by hand.
#include <cstdio>
#include <cstring>

#include "platform/icon_theme.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    const bool help = std::strcmp(argv[1], "--help") == 0;
    std::fprintf(help ? stdout : stderr,
                 "usage: vantoro-svg\n\nDraws SVG icons for the Vantoro launcher, which starts it and talks to it\n"
                 "over its standard input and output.\n");
    return help ? 0 : 2;
  }
  return platform::serve_svg_requests(0, 1);
}
