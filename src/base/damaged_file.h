// Keeping a damaged file the user cares about before it is written anew, so
// that what could not be read is never lost: its bytes go beside it as
// "<name>.damaged". An earlier damage kept there is never overwritten; a
// later, different one goes to "<name>.damaged.2", ".3" and so on.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The name (with path macros expanded) now holding `bytes`, or no value
// when no copy could be written. A copy that already holds the same bytes
// is reused.
std::optional<std::u16string> write_damaged_copy(const std::u16string& name, std::string_view bytes);
// The same, logged.
std::optional<std::u16string> keep_damaged_copy(const std::u16string& name, std::string_view bytes);
