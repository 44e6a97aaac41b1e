#pragma once

#include <string_view>

namespace corvane {

// A window's id, for tools and readers: windows are found by class name, never by it. A class
// declares `static constexpr WindowMetaAttribute kMeta{"InfoPopUp"};`.
struct WindowMetaAttribute {
  std::string_view Id;
};

}  // namespace corvane
