// The three-dot activity animation of the waiters: elements "dot0" to
// "dot2", each with a "red" child; one dot is lit at a time and the light
// moves on by one dot per step.
#pragma once
#include <array>
#include <cstdint>

#include "skin/node.h"

class ActivityDots {
 public:
  // Finds the dots below root (throws skin::NodeNotFound for a missing
  // one), puts every light out and takes the first step.
  void bind(const Node& root);
  // Puts out the lit dot and lights the next one.
  void step();
  // The lit dot, -1 before the first step.
  int32_t lit() const { return lit_; }

 private:
  void light(int32_t index, bool on);

  std::array<ElementRef<Node>, 3> reds_;
  int32_t lit_ = -1;
};

// Lights dot `lit` (0 to 2) of the dots below root and puts the others out,
// where the skin has them: the small activity mark of an icon whose program
// is starting.
void light_dot(const Node& root, int32_t lit);
