/*
 * Covers the screen with sliding cloud images and uncovers it again, driven by one named boolean.
 * Awake collects the cloud rectangles with their two positions and parks them off to the sides, so
 * it has to run before the first slide. Show and Hide both go through SetBool, which stores the
 * value and passes it to OnParameterChanged; Cover starts the tweens when the name matches `key`.
 */
#include "ui/clouds_transition.h"

#include <array>
#include <memory>

#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"

namespace corvane {

namespace {

// Two columns of four, overlapping, so that together they cover a portrait screen.
constexpr std::array<glm::vec2, 8> kCloudPlaces{{{-280.0f, 760.0f},
                                                 {300.0f, 560.0f},
                                                 {-300.0f, 240.0f},
                                                 {280.0f, 0.0f},
                                                 {-280.0f, -240.0f},
                                                 {300.0f, -520.0f},
                                                 {-300.0f, -760.0f},
                                                 {280.0f, -860.0f}}};
constexpr glm::vec2 kCloudSize{1000.0f, 625.0f};

}  // namespace

void CloudsTransition::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "key", key);
  engine::VisitField(visitor, "slideSeconds", slideSeconds);
}

void CloudsTransition::Awake() {
  engine::Object& object = GetObject();
  if (object.GetComponent<engine::ui::RectTransform>() == nullptr) {
    engine::ui::RectLayout& layout = object.AddComponent<engine::ui::RectTransform>().layout;
    // Anchors at the parent's corners with no extra size stretch the rectangle over the whole
    // parent.
    layout.anchorMin = {0.0f, 0.0f};
    layout.anchorMax = {1.0f, 1.0f};
    layout.sizeDelta = {0.0f, 0.0f};
  }
  auto* own = GetComponent<engine::ui::CanvasGroup>();
  engine::ui::CanvasGroup& fading =
      own != nullptr ? *own : object.AddComponent<engine::ui::CanvasGroup>();
  group = fading;
  if (object.Children().empty()) MakeClouds();
  for (const std::unique_ptr<engine::Object>& child : object.Children()) {
    auto* rect = child->GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr) continue;
    // The position found here is the covering one, so it is read before the loop below moves the
    // rectangle. A cloud at x = -280 gets its away place at -280 - 1400 = -1680, one at 300 gets
    // 1700; x = 0 counts as the right side.
    const glm::vec2 cover = rect->layout.anchoredPosition;
    const float side = cover.x < 0.0f ? -1.0f : 1.0f;
    clouds.push_back({rect, cover, cover + glm::vec2(side * kAwayDistance, 0.0f)});
  }
  // Out of sight, and letting presses through, until shown.
  fading.alpha = 0.0f;
  fading.blocksPointer = false;
  for (Cloud& cloud : clouds)
    cloud.rect->layout.anchoredPosition = cloud.away;
}

// Places the clouds where they cover the screen; Awake's loop then reads these positions back, so
// this has to run before it.
void CloudsTransition::MakeClouds() {
  engine::World& world = GetWorld();
  for (const glm::vec2& place : kCloudPlaces) {
    engine::Object& cloud = world.CreateObject("Cloud", &GetObject());
    engine::ui::RectLayout& layout = cloud.AddComponent<engine::ui::RectTransform>().layout;
    layout.anchoredPosition = place;
    layout.sizeDelta = kCloudSize;
    auto& image = cloud.AddComponent<engine::ui::Image>();
    image.spritePath = std::string(kCloudPicture);
    // Still a soft shape where the picture is not loaded.
    image.cornerRadius = kCloudSize.y * 0.5f;
  }
}

void CloudsTransition::Show() {
  SetBool(key, true);
}

void CloudsTransition::Hide() {
  SetBool(key, false);
}

// Calls OnParameterChanged even when the value is unchanged, so a second Show starts the slides
// anew. The map compares string views directly, and a string is built only when a name is first
// stored.
void CloudsTransition::SetBool(std::string_view name, bool value) {
  auto found = parameters.find(name);
  if (found == parameters.end()) {
    parameters.emplace(std::string(name), value);
  } else {
    found->second = value;
  }
  OnParameterChanged(name, value);
}

bool CloudsTransition::GetBool(std::string_view name) const {
  auto found = parameters.find(name);
  return found != parameters.end() && found->second;
}

void CloudsTransition::OnParameterChanged(std::string_view name, bool value) {
  // Other names are stored for GetBool but move nothing.
  if (name == key) Cover(value);
}

void CloudsTransition::Cover(bool covered) {
  engine::ui::CanvasGroup* fading = group.Get();
  if (fading == nullptr) return;
  engine::TweenEngine& tweens = engine::Tweens(GetWorld());
  const engine::Ease ease = covered ? engine::Ease::OutQuad : engine::Ease::InQuad;
  // The clouds swallow presses while they cover the screen.
  fading->blocksPointer = covered;
  // An earlier slide may still be running; left alive, it would pull the same alpha, and below the
  // same position, the other way.
  tweens.KillTweensOf(*fading);
  engine::ui::TweenAlpha(*fading, covered ? 1.0f : 0.0f, slideSeconds)
      .SetEase(ease)
      .SetUpdate(engine::TweenTime::Unscaled);
  for (Cloud& cloud : clouds) {
    engine::ui::RectTransform* rect = cloud.rect.Get();
    // A cloud destroyed since Awake is passed over and the others still slide.
    if (rect == nullptr) continue;
    tweens.KillTweensOf(*rect);
    engine::ui::TweenAnchoredPosition(*rect, covered ? cloud.cover : cloud.away, slideSeconds)
        .SetEase(ease)
        .SetUpdate(engine::TweenTime::Unscaled);
  }
}

}  // namespace corvane
