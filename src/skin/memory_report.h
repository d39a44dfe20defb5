// Live-instance counters of the element classes and the memory report built
// from them (a diagnostic the main screen writes to the log).
#pragma once
#include <cstdint>

enum class CountedClass : uint8_t { node, image, old_text, text, button };

int32_t live_count(CountedClass counted);

// A member that counts its owner among the live instances of a class.
class InstanceCount {
 public:
  explicit InstanceCount(CountedClass counted);
  ~InstanceCount();
  InstanceCount(const InstanceCount&) = delete;
  InstanceCount& operator=(const InstanceCount&) = delete;

 private:
  CountedClass counted_;
};

// Writes the fixed record sizes and the live counts with their totals.
void log_memory_report();
