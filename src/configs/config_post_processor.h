#pragma once

// What runs after a configuration object's properties were filled: one post-processor per
// property (named by its attribute, EmptyPostProcessor unless it says otherwise), then the
// object's own PostProcess when it is IPostProcessable.

#include <concepts>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "di/type_name.h"

namespace corvane {

class IConfigProperty;
struct Configurable;

class IConfigPostProcessor {
 public:
  virtual ~IConfigPostProcessor() = default;
  virtual void Process(const Configurable& container, IConfigProperty& property) = 0;
};

class EmptyPostProcessor final : public IConfigPostProcessor {
 public:
  void Process(const Configurable& /*container*/, IConfigProperty& /*property*/) override {}
  friend bool operator==(const EmptyPostProcessor&, const EmptyPostProcessor&) { return true; }
};

class IPostProcessable {
 public:
  virtual ~IPostProcessable() = default;
  virtual void PostProcess() = 0;
};

// A post-processor class as an attribute names it. A class that is not an IConfigPostProcessor
// can be named, and fails when it is created.
struct PostProcessorType {
  std::string_view name;
  // Null for a class that is not a post-processor.
  std::unique_ptr<IConfigPostProcessor> (*create)() = nullptr;

  template <typename P>
  [[nodiscard]] static PostProcessorType Of() {
    if constexpr (std::derived_from<P, IConfigPostProcessor> && std::default_initializable<P>) {
      return {TypeName<P>(), [] { return std::unique_ptr<IConfigPostProcessor>(new P()); }};
    } else {
      return {TypeName<P>(), nullptr};
    }
  }
};

class PostProcessorsFactory {
 public:
  // Throws std::invalid_argument for a class that is not a post-processor.
  [[nodiscard]] std::unique_ptr<IConfigPostProcessor> Create(
      const PostProcessorType& postProcessorType) const {
    if (postProcessorType.create == nullptr) {
      throw std::invalid_argument(
          "Argument should be a subtype of IConfigPostProcessor (Parameter 'postProcessorType')");
    }
    return postProcessorType.create();
  }
};

}  // namespace corvane
