// Timing laps in seconds for progress log lines.
#pragma once

class Stopwatch {
 public:
  Stopwatch() { start(); }
  void start();
  // Seconds since the previous start or lap; makes now the new start.
  double lap();

 private:
  double start_ = 0;  // tick count (ms) at the last start or lap
};

// Milliseconds since an arbitrary start, wrapping at 32 bits.
unsigned tick_count();
