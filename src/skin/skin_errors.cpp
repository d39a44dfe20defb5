/*
 * Builds the messages of the skin errors. Each constructor passes the base an English message with
 * the names in quotes and keeps its own copy of every name.
 */
#include "skin/skin_errors.h"

#include <utility>

#include "base/utf.h"

namespace skin {

namespace {

// Converts the name to UTF-8 for what(); example: u"button" becomes "button" wrapped in double
// quotes.
std::string quoted(const std::u16string& name) { return "\"" + to_utf8(name) + "\""; }

}  // namespace

NodeNotFoundInSkin::NodeNotFoundInSkin(std::u16string name)
    : Error("skin has no node named " + quoted(name)), name_(std::move(name)) {}

NodeNotFound::NodeNotFound(std::u16string element_name, std::u16string child_name)
    : Error("element " + quoted(element_name) + " has no child " + quoted(child_name)),
      element_name_(std::move(element_name)),
      child_name_(std::move(child_name)) {}

NodeNotRegistered::NodeNotRegistered(std::u16string kind)
    : Error("no element kind registered as " + quoted(kind)), kind_(std::move(kind)) {}

NodeAlreadyRegistered::NodeAlreadyRegistered(std::u16string kind)
    : Error("element kind " + quoted(kind) + " is already registered"), kind_(std::move(kind)) {}

}  // namespace skin
