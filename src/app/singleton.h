// One instance per process of T: constructing a second one throws
// "Singleton is already instantiated" / "Singleton::Singleton()".
#pragma once
#include "app/framework_error.h"

template <typename T>
class Singleton {
 public:
  Singleton() {
    if (registered_) throw FrameworkError(u"Singleton is already instantiated", u"Singleton::Singleton()");
    registered_ = true;
  }
  ~Singleton() { registered_ = false; }
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  static inline bool registered_ = false;
};
