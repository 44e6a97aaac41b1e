/*
 * Answers each right match by instantiating the effect template, placing the copy at the merge
 * point and writing the reward on it. Inject has to come before PostConstruct, which binds, and
 * Awake, which subscribes; OnDestroy undoes both. If Inject returns early, the binder and signal
 * pointers stay null, and the later steps test them to stay idle.
 */
#include "game/coins_reward.h"

#include <fmt/core.h>
#include <glm/vec3.hpp>

#include "di/injection_binder.h"
#include "engine/assets/resources.h"
#include "engine/loop/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_pictures.h"
#include "game/area_settings.h"
#include "game/figures_match_score_effect.h"
#include "game/match_signals.h"
#include "game/screen_outline.h"

namespace twindle {

void CoinsReward::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "canvas", canvas);
  engine::VisitField(visitor, "figuresMatchScoreEffect", figuresMatchScoreEffect);
}

void CoinsReward::Inject(corvane::Injector& injector) {
  // A game scene opened without the game's module (tests of the start) shows no rewards.
  if (!injector.Binder().HasBinding<RightMatch>()) return;
  areaSettings = injector.Get<AreaSettings>();
  rightMatch = injector.Get<RightMatch>();
  screenOutline = injector.Get<ScreenOutline>();
  resources = injector.Get<engine::Resources>();
  binder = &injector.Binder();
}

void CoinsReward::PostConstruct() {
  if (binder != nullptr) selfBinding.Take(*binder, *this);
}

void CoinsReward::Awake() {
  if (rightMatch == nullptr) return;
  rightConnection = rightMatch->Connect([this] { OnRightMatch(); });
}

void CoinsReward::OnDestroy() {
  rightConnection.Disconnect();
  selfBinding.Release(*this);
}

// Pixels divided by the canvas scale: at scale 2, the point (540, 960) becomes (270, 480). Without
// a canvas the scale is 1 and the pixels pass through unchanged.
glm::vec2 CoinsReward::UICenterPoint() {
  const glm::vec3 pixels = screenOutline->GetUICenterPoint();
  const engine::Screen& screen = GetWorld().GetEngine().GetScreen();
  const engine::ui::Canvas* ui = canvas.Get();
  const float scale = ui == nullptr ? 1.0f
                                    : ui->ScaleFactor({static_cast<float>(screen.Width()),
                                                       static_cast<float>(screen.Height())});
  return glm::vec2(pixels.x, pixels.y) / scale;
}

void CoinsReward::OnRightMatch() {
  // Without a template only the number is missing: CoinsInLevelCounter pays the match on its own
  // connection to the signal.
  if (!figuresMatchScoreEffect.IsSet()) return;
  engine::Object& copy = GetWorld().Instantiate(*figuresMatchScoreEffect.value, &GetObject());
  engine::ui::LoadUiPictures(copy, *resources);
  // Either component may be absent from the template; the copy then keeps its authored position or
  // text.
  if (auto* rect = copy.GetComponent<engine::ui::RectTransform>())
    rect->layout.anchoredPosition = UICenterPoint();
  if (auto* effect = copy.GetComponent<FiguresMatchScoreEffect>())
    effect->SetText(fmt::format("{}", areaSettings->Get().mergeReward));
}

}  // namespace twindle
