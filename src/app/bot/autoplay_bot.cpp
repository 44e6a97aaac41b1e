/*
 * Decides once a frame, from a phase hook, whether to tap and where. Think checks patience first,
 * then the pause, then open windows, and last the level, so a window with a button to press holds
 * back taps on figures. Two game times steer it: progressAt, which NoteProgress moves, and
 * readyAt, before which nothing is tapped. The pair being played is kept in pending from the first
 * tap to the second, as references read afresh before use.
 */
#include "app/bot/autoplay_bot.h"

#include <algorithm>
#include <utility>

#include "app/bot/button_aim.h"
#include "app/bot/window_buttons.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"

namespace twindle {

AutoplayBot::AutoplayBot(engine::World& world, engine::SyntheticInput& input,
                         engine::RandomStream random, AutoplayBotView view, AutoplayBotDef def,
                         std::function<void()> onGaveUp)
    : world(world),
      input(input),
      random(random),
      view(std::move(view)),
      def(def),
      onGaveUp(std::move(onGaveUp)) {
  progressAt = Now();
  hook = world.GetEngine().AddPhaseHook(engine::FramePhase::DeferredDestroy, [this] { Think(); });
}

AutoplayBot::~AutoplayBot() {
  world.GetEngine().RemovePhaseHook(hook);
}

double AutoplayBot::Now() const {
  return input.Now();
}

// The pair is dropped because its halves were chosen before the change. The later time wins: at
// 10.0 with a pause of 0.3, a readyAt of 10.4 stays 10.4.
void AutoplayBot::NoteProgress() {
  progressAt = Now();
  pending.reset();
  // A new level (or its end) takes a moment to look at.
  readyAt = std::max(readyAt, progressAt + Pause());
}

double AutoplayBot::Pause() {
  return random.Uniform(def.shortestPause, def.longestPause);
}

void AutoplayBot::Think() {
  if (stopped) return;
  const double now = Now();
  // Checked before readyAt and the windows, so neither can put it off. With a patience of 90 and
  // progress at 12.0, the bot gives up on the first frame past 102.0.
  if (now - progressAt > def.patience) {
    GiveUp();
    return;
  }
  if (now < readyAt) return;
  if (PressWindowButton(now)) return;
  TwindleLevel* level = view.levelInPlay() ? view.levelView() : nullptr;
  if (level == nullptr) {
    pending.reset();
    return;
  }
  if (pending) {
    TapSecond(now);
  } else {
    TapFirst(*level, now);
  }
}

void AutoplayBot::GiveUp() {
  stopped = true;
  gaveUp = true;
  engine::log::Error("Autoplay gave up on level {}: no level started or ended in {} s of game time",
                     view.levelNumber(), def.patience);
  if (onGaveUp) onGaveUp();
}

bool AutoplayBot::PressWindowButton(double now) {
  const std::vector<engine::Ref<corvane::Window>> windows = view.openWindows();
  // The newest window is the one on top.
  for (auto entry = windows.rbegin(); entry != windows.rend(); ++entry) {
    corvane::Window* window = entry->Get();
    const engine::ui::Button* button = window != nullptr ? ButtonToMoveOn(*window) : nullptr;
    // A window without a button to press, or without a point to tap, doesn't block: the search
    // goes on to the windows beneath, and then to the level.
    if (button == nullptr) continue;
    const std::optional<glm::vec2> point = ButtonTapPoint(*button, world.GetEngine().GetScreen());
    if (!point) continue;
    pending.reset();
    if (noticedWindow.Get() != window) {
      // A person takes a moment to see a window before pressing on it.
      noticedWindow = window;
      readyAt = now + Pause();
      return true;
    }
    Tap(now, *point);
    return true;
  }
  noticedWindow = nullptr;
  return false;
}

void AutoplayBot::TapFirst(const TwindleLevel& level, double now) {
  const engine::Camera* camera = engine::Camera::Main(world);
  if (camera == nullptr) return;
  const engine::Screen& screen = world.GetEngine().GetScreen();
  const std::optional<PairChoice> choice = ChoosePair(level, *camera, screen);
  if (!choice) return;
  HalfTap second = choice->partner;
  // When no wrong half can be chosen, the right partner stays as the second tap.
  if (random.Value() < def.mistakes) {
    const Figure* partner = choice->partner.half.Get();
    if (auto wrong = ChooseWrongHalf(level, *partner, *camera, screen, random)) second = *wrong;
  }
  // Set before the branch below, since TapSecond reads both halves from pending.
  pending = PendingPair{.first = choice->first.half, .second = second.half};
  if (choice->firstIsUp) {
    TapSecond(now);
    return;
  }
  Tap(now, choice->first.point);
}

void AutoplayBot::TapSecond(double now) {
  const Figure* first = pending->first.Get();
  // The first half went (or was taken by a match it was not picked for): choose again.
  if (first == nullptr || first->isInMergeProcess) {
    pending.reset();
    return;
  }
  const Figure* second = pending->second.Get();
  if (second == nullptr) {
    pending.reset();
    return;
  }
  const engine::Camera* camera = engine::Camera::Main(world);
  if (camera == nullptr) return;
  // Taken by a match still running: wait for it to let the half go.
  const std::optional<glm::vec2> point =
      TapPointOfUntaken(pending->second, *camera, world.GetEngine().GetScreen());
  // Neither pending nor readyAt changes here, so the next frame tries the same half again, until
  // patience runs out.
  if (!point) return;
  pending.reset();
  Tap(now, *point);
}

void AutoplayBot::Tap(double now, glm::vec2 point) {
  input.Tap(now, point);
  readyAt = now + Pause();
}

}  // namespace twindle
