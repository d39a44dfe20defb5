// What building an element tree from a skin reports as missing: a named node
// record, a child element, or an element kind in the node registry. Thrown by
// value; each keeps copies of the names it carries.
#pragma once
#include <stdexcept>
#include <string>

namespace skin {

// Base of the four, so that a caller can catch them together; what() gives
// the names in UTF-8.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The loaded skin has no named node record with this name.
class NodeNotFoundInSkin : public Error {
 public:
  explicit NodeNotFoundInSkin(std::u16string name);
  const std::u16string& name() const { return name_; }

 private:
  std::u16string name_;
};

// The element `element_name` has no element `child_name` in its subtree.
class NodeNotFound : public Error {
 public:
  NodeNotFound(std::u16string element_name, std::u16string child_name);
  const std::u16string& element_name() const { return element_name_; }
  const std::u16string& child_name() const { return child_name_; }

 private:
  std::u16string element_name_;
  std::u16string child_name_;
};

// No factory is registered under this kind.
class NodeNotRegistered : public Error {
 public:
  explicit NodeNotRegistered(std::u16string kind);
  const std::u16string& kind() const { return kind_; }

 private:
  std::u16string kind_;
};

// A factory is already registered under this kind.
class NodeAlreadyRegistered : public Error {
 public:
  explicit NodeAlreadyRegistered(std::u16string kind);
  const std::u16string& kind() const { return kind_; }

 private:
  std::u16string kind_;
};

}  // namespace skin
