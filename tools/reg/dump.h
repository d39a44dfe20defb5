// The registry dump: a line-based text form of keys and values that export
// writes and import reads (format in the tool's --help).
#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry_store.h"

// Writes the key and everything below it. False when some key could not be
// written (its path has a control character); the rest is still written.
bool export_key(platform::RegistryStore& store, platform::RegistryRoot root, const std::u16string& sub_key,
                std::ostream& out, std::ostream& errors);

// One line of a dump: a key, or a value of the key named last.
// A key line (no value name) or a value line with its key.
using DumpEntry = platform::RegistryWrite;

// The whole dump, or none with `error` set to "line N: what is wrong".
std::optional<std::vector<DumpEntry>> parse_dump(std::istream& in, std::string& error);
