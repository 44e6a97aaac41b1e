/*
 * Picks the button by the concrete type of the window, then withholds it unless a press would
 * count at this moment. The answer holds for the moment of the call, as the window's state and the
 * button's flags are read anew each time.
 */
#include "app/bot/window_buttons.h"

#include "engine/scene/object.h"
#include "levels/home_window.h"
#include "levels/level_completed_window.h"
#include "levels/level_failed_window.h"

namespace twindle {

namespace {

engine::Ref<engine::ui::Button> MoveOnButtonOf(const corvane::Window& window) {
  if (const auto* home = dynamic_cast<const HomeWindow*>(&window)) return home->playButton;
  if (const auto* completed = dynamic_cast<const LevelCompletedWindow*>(&window)) {
    return completed->nextButton;
  }
  if (const auto* failed = dynamic_cast<const LevelFailedWindow*>(&window)) {
    return failed->retryButton;
  }
  // An empty reference, which the null test in ButtonToMoveOn turns into no button.
  return {};
}

}  // namespace

engine::ui::Button* ButtonToMoveOn(const corvane::Window& window) {
  if (window.GetState() != corvane::Window::State::Open) return nullptr;
  engine::ui::Button* button = MoveOnButtonOf(window).Get();
  if (button == nullptr || !button->IsEnabled() || !button->interactable) return nullptr;
  if (!button->GetObject().IsActiveInHierarchy()) return nullptr;
  return button;
}

}  // namespace twindle
