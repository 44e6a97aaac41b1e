/*
 * Fills one property from its configuration entry. The factory accepts only a non-null property of
 * the JSON form and gives the new filler its own applier and parser; Fill then checks its
 * arguments and has the applier pass the entry's text to the property.
 */
#include "configs/config_property_filler.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "configs/config_errors.h"
#include "configs/config_property.h"
#include "configs/configurable_types.h"

namespace corvane {

void JsonConfigPropertyFiller::Fill(const Configurable& obj, IConfigProperty* property,
                                    std::string_view propertyKey, bool useMultiConfig) {
  if (obj.object == nullptr) throw std::invalid_argument("Value cannot be null. (Parameter 'obj')");
  if (property == nullptr) {
    throw std::invalid_argument("Value cannot be null. (Parameter 'propertyInfo')");
  }
  ThrowIfTypeOfPropertyIsNotCorrect(*property);
  // Taken before the try, so a missing parser leaves as its own logic_error and is not reported as
  // a failure of this key.
  const IConfigParser& textParser = GetParserMethodForTypeOf(*property);
  const std::string key(propertyKey);
  try {
    // The callback throws when the text does not parse or convert; conversion comes before
    // assignment, so the property then still holds its earlier value.
    configApplier->ApplyConfigOf(
        key, [&](const std::string& text) { property->AssignFromText(text, textParser); },
        useMultiConfig);
  } catch (const ConfigKeyNotFoundError&) {
    // Nesting adds the key to the message and keeps the original cause. This handler must stay
    // ahead of the catch-all, which would also take a missing key.
    std::throw_with_nested(std::runtime_error("No such key in ConfigFetcher: " + key +
                                              ". The property will be unassigned."));
  } catch (...) {
    std::throw_with_nested(std::runtime_error("Failed to fill property with key \"" + key +
                                              "\". The property will be unassigned."));
  }
}

const IConfigParser& JsonConfigPropertyFiller::GetParserMethodForTypeOf(
    const IConfigProperty& /*property*/) const {
  if (parser == nullptr) {
    throw std::logic_error("Parser is null. Property filler wasn't initialized properly");
  }
  return *parser;
}

std::unique_ptr<ConfigPropertyFiller> ConfigPropertyFillerFactory::CreateFillerFor(
    const IConfigProperty* property) const {
  if (property == nullptr) {
    throw std::invalid_argument("null property doesn't have attribute ConfigProperty");
  }
  if (property->Form() != ConfigPropertyForm::Json) {
    throw std::invalid_argument("Property info is of unknown type");
  }
  return std::make_unique<JsonConfigPropertyFiller>(configApplier, parser);
}

}  // namespace corvane
