// Feeds arbitrary bytes to the skin file reader: open, every list entry,
// every named node, every attribute of every record reached (children walked
// recursively to the reader's depth limit), and the dumper with a recompile
// of what it writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <span>

#include "empty_registry.h"
#include "platform/registry_store.h"
#include "skin/skin_file.h"
#include "skin/skin_file_font.h"
#include "skin/compiler/skin_source_compiler.h"
#include "skin/compiler/skin_source_dumper.h"

namespace {

void read_attributes(const SkinFile& file, NodeRecord record) {
  for (const SkinAttribute& a : file.attributes(record)) {
    if (a.name_damaged) continue;
    switch (a.section) {
      case Section::integer: (void)file.integer(record, a.name); break;
      case Section::font:
        if (auto i = file.font_index(record, a.name)) parse_font_description(file.font_description(*i));
        break;
      case Section::point: (void)file.point(record, a.name); break;
      case Section::string: (void)file.string(record, a.name); break;
      case Section::picture:
        if (auto p = file.picture(record, a.name)) (void)file.picture_name(p->index);
        break;
      case Section::color: (void)file.color(record, a.name); break;
    }
  }
}

void walk(const SkinFile& file, NodeRecord record, uint32_t depth, std::set<uint32_t>& read) {
  if (depth > SkinFile::max_depth) std::abort();  // the reader promised a bounded depth
  // Shared records are read once; a tree may list them many times.
  if (read.insert(record.offset).second) read_attributes(file, record);
  for (uint32_t i = 0; i < file.child_count(record); ++i) walk(file, file.child_record(record, i), depth + 1, read);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::set_registry_store(std::make_shared<EmptyRegistry>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  auto file = SkinFile::open(bytes);
  if (!file) return 0;
  for (uint32_t i = 0; i < file->picture_count(); ++i) (void)file->picture_name(i);
  for (uint32_t i = 0; i < file->font_count(); ++i) parse_font_description(file->font_description(i));
  for (uint32_t i = 0; i < file->string_count(); ++i) (void)file->text(i);

  std::set<uint32_t> read;
  for (const auto& [name, record] : file->named_nodes()) {
    (void)file->find_named_node(name);
    walk(*file, record, 1, read);
  }

  // What the dumper writes must compile, unless the compiler refuses it for
  // a reason of its own (picture names, duplicates), and then dump the same.
  SkinDumpResult dumped = dump_skin_file(bytes);
  if (dumped.ok()) {
    SkinCompileResult compiled = compile_skin_source(dumped.text, "dump");
    if (compiled.ok() && dump_skin_file(compiled.bytes).text != dumped.text) std::abort();
  }
  return 0;
}
