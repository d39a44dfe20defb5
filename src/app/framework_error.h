// The framework's misuse error: a message and the place where the misuse was
// found, both wide texts ("Singleton is already instantiated" /
// "Singleton::Singleton()").
#pragma once
#include <stdexcept>
#include <string>

class FrameworkError : public std::runtime_error {
 public:
  FrameworkError(std::u16string message, std::u16string place);
  const std::u16string& message() const { return message_; }
  const std::u16string& place() const { return place_; }

 private:
  std::u16string message_;
  std::u16string place_;
};
