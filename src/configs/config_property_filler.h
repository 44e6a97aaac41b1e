#pragma once

// Fills one property of a configuration object from its entry, through the backed-up applier.

#include <memory>
#include <string_view>

#include "configs/backed_up_config_applier.h"
#include "configs/config_parser.h"

namespace corvane {

class IConfigProperty;
struct Configurable;

class ConfigPropertyFiller {
 public:
  ConfigPropertyFiller(std::shared_ptr<BackedUpConfigApplier> configApplier,
                       std::shared_ptr<const IConfigParser> parser)
      : configApplier(std::move(configApplier)), parser(std::move(parser)) {}
  virtual ~ConfigPropertyFiller() = default;

  // Throws std::runtime_error, naming the key, when neither source gives a usable value; the
  // property then keeps what it had.
  virtual void Fill(const Configurable& obj, IConfigProperty* property,
                    std::string_view propertyKey, bool useMultiConfig) = 0;
  virtual void ThrowIfTypeOfPropertyIsNotCorrect(const IConfigProperty& property) const = 0;
  // The parser the property's text goes through; throws when the filler has none.
  [[nodiscard]] virtual const IConfigParser& GetParserMethodForTypeOf(
      const IConfigProperty& property) const = 0;

 protected:
  std::shared_ptr<BackedUpConfigApplier> configApplier;
  std::shared_ptr<const IConfigParser> parser;
};

class JsonConfigPropertyFiller final : public ConfigPropertyFiller {
 public:
  using ConfigPropertyFiller::ConfigPropertyFiller;

  void Fill(const Configurable& obj, IConfigProperty* property, std::string_view propertyKey,
            bool useMultiConfig) override;
  // Every type is read as JSON.
  void ThrowIfTypeOfPropertyIsNotCorrect(const IConfigProperty& /*property*/) const override {}
  [[nodiscard]] const IConfigParser& GetParserMethodForTypeOf(
      const IConfigProperty& property) const override;
};

class ConfigPropertyFillerFactory {
 public:
  ConfigPropertyFillerFactory(std::shared_ptr<BackedUpConfigApplier> configApplier,
                              std::shared_ptr<const IConfigParser> parser)
      : configApplier(std::move(configApplier)), parser(std::move(parser)) {}

  // Throws std::invalid_argument for a property that is not of the JSON form.
  [[nodiscard]] std::unique_ptr<ConfigPropertyFiller> CreateFillerFor(
      const IConfigProperty* property) const;

 private:
  std::shared_ptr<BackedUpConfigApplier> configApplier;
  std::shared_ptr<const IConfigParser> parser;
};

}  // namespace corvane
