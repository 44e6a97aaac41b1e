/*
 * Compares binding keys and words them for messages, switching on the kind to pick the fields that
 * count.
 */
#include "di/binding_key.h"

namespace corvane {

std::string BindingKey::Text() const {
  switch (kind) {
    case Kind::Default: return {};
    case Kind::Name: return name;
    case Kind::Enumeration: return describe(value);
  }
  return {};
}

bool BindingKey::operator==(const BindingKey& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Kind::Default: return true;
    case Kind::Name: return name == other.name;
    // The enumeration types are compared too, so value 1 of two different enumerations makes two
    // distinct keys.
    case Kind::Enumeration: return *enumeration == *other.enumeration && value == other.value;
  }
  return false;
}

std::string DescribeBinding(std::string_view typeName, const BindingKey& key) {
  std::string text(typeName);
  if (key.IsDefault()) return text;
  text += " named \"";
  text += key.Text();
  text += '"';
  return text;
}

}  // namespace corvane
