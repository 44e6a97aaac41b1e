#pragma once

// Plays the game as a person would, through the synthetic input path only: it presses the button
// of a window that waits for one, and in a level taps a free left half and then its partner (or,
// at the mistakes rate, a wrong right half), pausing between taps like a player. It waits while
// the half it means to tap is taken by a running match, and gives up with an error line when no
// level starts or ends for too long, so that a run never hangs.

#include <functional>
#include <optional>
#include <vector>

#include "app/bot/pair_choice.h"
#include "engine/loop/engine.h"
#include "engine/loop/synthetic_input.h"
#include "engine/random/random.h"
#include "engine/scene/ref.h"
#include "game/twindle_level.h"
#include "ui/window.h"

namespace engine {
class World;
}

namespace twindle {

struct AutoplayBotDef {
  // The share of pairs whose second tap goes to a wrong half on purpose, from 0 to 1.
  double mistakes = 0.0;
  // Game seconds between two taps or presses, drawn between these.
  double shortestPause = 0.25;
  double longestPause = 0.5;
  // Game seconds without a level starting or ending before the bot gives up.
  double patience = 90.0;
};

// What the bot looks at, as a player sees it on the screen.
struct AutoplayBotView {
  std::function<std::vector<engine::Ref<corvane::Window>>()> openWindows;
  // Null while no level view is in play.
  std::function<TwindleLevel*()> levelView;
  // A level has started and not ended.
  std::function<bool()> levelInPlay;
  std::function<int()> levelNumber;
};

class AutoplayBot {
 public:
  // Thinks once a frame, after the frame's destroys; its taps enter in the next frame's Input
  // phase. The world and the input must outlive it.
  AutoplayBot(engine::World& world, engine::SyntheticInput& input, engine::RandomStream random,
              AutoplayBotView view, AutoplayBotDef def, std::function<void()> onGaveUp);
  ~AutoplayBot();
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  // A level started or ended: the patience runs from now.
  void NoteProgress();
  // From now on the bot taps nothing.
  void Stop() { stopped = true; }
  [[nodiscard]] bool GaveUp() const { return gaveUp; }

 private:
  struct PendingPair {
    engine::Ref<Figure> first;
    engine::Ref<Figure> second;
  };

  void Think();
  void GiveUp();
  // True when a window waits for a press (pressed now, or after a pause to notice it).
  [[nodiscard]] bool PressWindowButton(double now);
  void TapFirst(const TwindleLevel& level, double now);
  void TapSecond(double now);
  void Tap(double now, glm::vec2 point);
  // Game seconds to the next action, from the bot's stream.
  [[nodiscard]] double Pause();
  [[nodiscard]] double Now() const;

  engine::World& world;
  engine::SyntheticInput& input;
  engine::RandomStream random;
  AutoplayBotView view;
  AutoplayBotDef def;
  std::function<void()> onGaveUp;
  std::optional<PendingPair> pending;
  // The window the bot has seen and will press once its pause is over.
  engine::Ref<corvane::Window> noticedWindow;
  double readyAt = 0.0;
  double progressAt = 0.0;
  bool stopped = false;
  bool gaveUp = false;
  engine::PhaseHookId hook;
};

}  // namespace twindle
