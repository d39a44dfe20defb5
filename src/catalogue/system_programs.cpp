/*
 * Maps a path that names a launcher program inside a Windows folder, matching the folder prefix
 * and program name in any case, to this platform's program in %windows%.
 */
#include "catalogue/system_programs.h"

#include "platform/text_case.h"

std::u16string system_program_path(const std::u16string& file) {
  const std::u16string lower = platform::lower_case(file);
  for (std::u16string_view folder : {u"%windows%/", u"%windows%\\", u"\\windows\\", u"/windows/"}) {
    if (!lower.starts_with(folder)) continue;
    const std::u16string name = lower.substr(folder.size());
    for (const SystemProgram& program : kSystemPrograms)
      if (name == platform::lower_case(program.original)) return u"%windows%/" + std::u16string(program.file);
  }
  return file;
}
