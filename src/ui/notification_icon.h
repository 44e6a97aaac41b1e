#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace corvane {

// One source's share of a badge's number.
struct NotificationCount {
  void Visit(engine::FieldVisitor& visitor);

  std::string key;
  std::int32_t count = 0;
};

// A badge showing the sum of several sources' counts; it pops out of sight at zero.
class NotificationIcon : public engine::Component {
 public:
  static constexpr double kPopSeconds = 0.2;

  void Visit(engine::FieldVisitor& visitor) override;

  // Replaces the count of `key`.
  void Set(std::string_view key, std::int32_t count);
  [[nodiscard]] std::int32_t Value() const { return value; }
  // A count of its own, beside the keyed ones.
  void SetValue(std::int32_t count) { Set("_", count); }
  void SetVisibleTo(bool visible, const std::string& label);
  // Gone at once, without the pop.
  void QuickHide();

  [[nodiscard]] bool IsShown() const { return currentValue; }

  engine::Ref<engine::ui::Text> text;
  std::int32_t value = 0;
  std::vector<NotificationCount> values;

 protected:
  void Awake() override;

 private:
  void Show(const std::string& label);
  void Hide();
  void SetLabel(const std::string& label);

  bool currentValue = false;
};

}  // namespace corvane
