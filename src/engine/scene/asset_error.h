#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A template, scene or settings file that cannot be used. The message names the file and, where
// one is to blame, the field as a JSON pointer: "UI/GameWindow.json: /components/1/speed: ...".
class AssetError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
