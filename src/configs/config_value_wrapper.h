#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace corvane {

// What both sources do to every value: "<NEWLINE>" becomes "\r\n", so that a value edited on one
// line can hold line breaks.
[[nodiscard]] std::string PreprocessNewlines(std::string_view value);

using ConfigTextPreprocessor = std::function<std::string(std::string_view)>;

class IConfigValueWrapper {
 public:
  virtual ~IConfigValueWrapper() = default;
  [[nodiscard]] virtual const std::string& StringValue() const = 0;
};

// Holds the preprocessor's result of the raw value.
class ConfigValueWrapper final : public IConfigValueWrapper {
 public:
  ConfigValueWrapper(std::string_view raw, const ConfigTextPreprocessor& preprocessor)
      : value(preprocessor ? preprocessor(raw) : std::string(raw)) {}
  [[nodiscard]] const std::string& StringValue() const override { return value; }

 private:
  std::string value;
};

using SimpleValueWrapper = ConfigValueWrapper;

}  // namespace corvane
