#pragma once

#include <stdexcept>

namespace corvane {

// A save's bytes or JSON are not a save this build can read: undecryptable, not BSON, a broken
// structure, members of the wrong type.
class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace corvane
