#pragma once

// The table of currency pictures, "Ui/Icons/WalletIcons": one entry per currency name. The
// pictures are resource paths, as an image's `spritePath` takes them.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/field_visitor.h"
#include "wallet/currency_type.h"

namespace corvane {

struct TypedIcon {
  // A currency name.
  std::string type;
  // The picture's resource path.
  std::string icon;

  void Visit(engine::FieldVisitor& visitor) {
    visitor.Field("type", type);
    visitor.Field("icon", icon);
  }
};

struct WalletIcons {
  static constexpr std::string_view kResourcePath = "Ui/Icons/WalletIcons";

  std::vector<TypedIcon> icons;

  void Visit(engine::FieldVisitor& visitor) { engine::VisitField(visitor, "icons", icons); }

  // The icon of the first entry named exactly as the currency; throws std::out_of_range when
  // there is none.
  [[nodiscard]] const std::string& IconByType(const ICurrencyType<>& type) const;
};

}  // namespace corvane
