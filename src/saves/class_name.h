#pragma once

// The run-time class of an object as messages show it ("twindle::LevelProvider"). The save
// format has its own, so that it builds without the container (the fuzz build and the tools).

#include <string>
#include <typeinfo>

namespace corvane {

[[nodiscard]] std::string ClassName(const std::type_info& type);

// Without its namespaces: "LevelProvider".
[[nodiscard]] std::string ShortClassName(const std::type_info& type);

}  // namespace corvane
