#pragma once

// A configuration object is a plain class whose members are ConfigProperty<T> values, each
// naming the entry it is filled from, and which lists them for the filler:
//
//   class WalletConfig {
//    public:
//     corvane::ConfigJsonProperty<WalletDefaults> Defaults{"Defaults", {.Key = "wallet_defaults"}};
//     std::vector<corvane::IConfigProperty*> ConfigProperties() { return {&Defaults}; }
//   };
//
// The configs module creates one instance of each registered class (configurable_types.h), fills
// it once at start and binds it for injection. The value type T is read with the Parser
// (config_parser.h).

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "configs/config_parser.h"
#include "configs/config_post_processor.h"

namespace corvane {

enum class ConfigPropertyForm { Plain, Json };

// The property's declaration: the entry it is read from and how it is read.
struct ConfigPropertyAttribute {
  // Order of post-processing, higher first.
  int Priority = 1;
  // Runs for this property once its object is filled.
  PostProcessorType PostProcessor = PostProcessorType::Of<EmptyPostProcessor>();
  // The entry's key; empty means the property's own name.
  std::string Key;
  // Reads every entry whose key begins with Key, merged into one JSON array.
  bool IsMultiConfig = false;
  // The names a "$type" in the value may carry; none by default, so any "$type" fails it.
  std::vector<std::string> Types;
};

// Reading a property that was never filled is a misuse with a name to look for, not a null value.
class ConfigPropertyUnfilledError : public std::logic_error {
 public:
  explicit ConfigPropertyUnfilledError(std::string_view key)
      : std::logic_error("Configuration value \"" + std::string(key) +
                         "\" was read before it was filled, or it failed to fill; see the "
                         "configuration errors logged at start.") {}
};

class IConfigProperty {
 public:
  virtual ~IConfigProperty() = default;
  virtual std::string_view Name() const = 0;
  virtual const ConfigPropertyAttribute& Attribute() const = 0;
  virtual ConfigPropertyForm Form() const = 0;
  // The key the property is read from: the attribute's, or the property's name.
  std::string_view EffectiveKey() const {
    return Attribute().Key.empty() ? Name() : std::string_view(Attribute().Key);
  }
  // Parses the entry's text into the property's type and assigns it; throws on bad text and then
  // keeps the previous value.
  virtual void AssignFromText(std::string_view text, const IConfigParser& parser) = 0;
  void AssignFromText(std::string_view text) { AssignFromText(text, Parser()); }
  virtual bool IsFilled() const = 0;
};

template <typename T, ConfigPropertyForm form = ConfigPropertyForm::Json>
class ConfigProperty final : public IConfigProperty {
 public:
  ConfigProperty(std::string propertyName, ConfigPropertyAttribute propertyAttribute)
      : name(std::move(propertyName)), attribute(std::move(propertyAttribute)) {}

  std::string_view Name() const override { return name; }
  const ConfigPropertyAttribute& Attribute() const override { return attribute; }
  ConfigPropertyForm Form() const override { return form; }
  bool IsFilled() const override { return value.has_value(); }

  using IConfigProperty::AssignFromText;
  void AssignFromText(std::string_view text, const IConfigParser& parser) override {
    value = ConvertConfigJson<T>(parser.ParseDocument(text, attribute.Types));
  }
  void Assign(T newValue) { value = std::move(newValue); }

  const T& Get() const {
    if (!value) throw ConfigPropertyUnfilledError(EffectiveKey());
    return *value;
  }
  const T* TryGet() const { return value ? &*value : nullptr; }

 private:
  std::string name;
  ConfigPropertyAttribute attribute;
  std::optional<T> value;
};

template <typename T>
using ConfigJsonProperty = ConfigProperty<T, ConfigPropertyForm::Json>;

}  // namespace corvane
