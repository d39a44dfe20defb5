/*
 * Runs the parser and then the writer on a skin's text, turning their errors and warnings into
 * messages prefixed with the file name and, when known, the line.
 */
#include "skin/compiler/skin_source_compiler.h"

#include "skin/compiler/skin_source_parser.h"
#include "skin/compiler/skin_source_writer.h"

namespace {

std::string located(std::string_view file_name, const SkinSourceError& e) {
  std::string where(file_name);
  if (e.line > 0) where += ":" + std::to_string(e.line);
  return where + ": " + e.message;
}

}  // namespace

SkinCompileResult compile_skin_source(std::string_view text, std::string_view file_name) {
  SkinCompileResult result;
  SkinSource source;
  SkinSourceError error;
  std::vector<SkinSourceError> warnings;
  // The writer runs only when parsing succeeded; warnings are reported even when compiling fails.
  bool ok = parse_skin_source(text, source, error, warnings) && write_skin_file(source, result.bytes, error);
  for (const auto& w : warnings) result.warnings.push_back(located(file_name, {w.line, "warning: " + w.message}));
  if (!ok) {
    result.bytes.clear();
    result.error = located(file_name, error);
  }
  return result;
}
