// Face-name matching with fontconfig: turns a requested name, weight and
// slant into an installed font file, and finds fallback files for characters
// the matched face lacks.
#pragma once
#include <optional>
#include <string>

#include "platform/font_engine.h"

namespace platform::fonts {

struct MatchedFile {
  std::string path;
  int index = 0;           // face index inside the file
  bool embolden = false;   // bold asked, the file is not bold: thicken outlines
  bool oblique = false;    // italic asked, the file is upright: slant outlines
};

// The best installed face for the request (fontconfig's substitutions apply,
// so an unknown name gets the default face). Empty when nothing is installed.
std::optional<MatchedFile> match_face(const FaceRequest& request);

// The best installed face for the request that has the character; with
// `colour`, only a colour face (an emoji font) will do.
std::optional<MatchedFile> match_face_with(const FaceRequest& request, char32_t ch, bool colour = false);

}  // namespace platform::fonts
