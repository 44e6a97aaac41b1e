#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace corvane {

// The clouds that hide the screen while a window swaps in or out. They follow the boolean
// parameter named `key`, as an animator would: while it is true they slide in from both sides
// over the screen, while it is false they slide back out and fade. Its cloud elements are its
// children with a rectangle, drawn where they cover the screen; without any it makes its own.
// The slides run on real time, so a paused game still sees them.
class CloudsTransition : public engine::Component {
 public:
  static constexpr std::string_view kCloudPicture = "Ui/Cloud";
  // Canvas units a cloud starts beside the place where it covers the screen.
  static constexpr float kAwayDistance = 1400.0f;

  void Visit(engine::FieldVisitor& visitor) override;

  void Show();
  void Hide();

  // The parameters an animator would read; false until set.
  void SetBool(std::string_view name, bool value);
  [[nodiscard]] bool GetBool(std::string_view name) const;

  std::string key = "CloudTransitionFX";
  // Seconds of real time a slide takes.
  double slideSeconds = 0.4;

 protected:
  void Awake() override;
  // Where the look follows a parameter; an animator would take over here.
  virtual void OnParameterChanged(std::string_view name, bool value);

 private:
  struct Cloud {
    engine::Ref<engine::ui::RectTransform> rect;
    glm::vec2 cover{0.0f};
    glm::vec2 away{0.0f};
  };

  void MakeClouds();
  void Cover(bool covered);

  std::map<std::string, bool, std::less<>> parameters;
  std::vector<Cloud> clouds;
  engine::Ref<engine::ui::CanvasGroup> group;
};

}  // namespace corvane
