#pragma once

#include <stdexcept>

namespace engine {

// A tween or sequence asked for something it cannot do: a value that is not finite, an unknown
// ease name, a change to a sequence that has started.
class TweenError final : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace engine
