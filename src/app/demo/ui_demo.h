#pragma once

// The interface demo (`--demo ui`): the sample window opened by the interface module's builder
// onto the scene's interface root, with every fader kind in turn. Each round opens the window
// with one fader, names that fader in an info pop-up a moment later, and once the pop-up has
// gone closes the window with the same fader; then the next round opens, and after the last the
// first again. The demo holds a small container of its own (the interface module's bindings and
// a wallet with coins), so that windows and views are filled as in the game.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "app/demo/ui_demo_window.h"
#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/ref.h"
#include "wallet/amount.h"

namespace corvane {
class CommandBinder;
class InfoPopUp;
class InjectionBinder;
class UiBuilder;
}  // namespace corvane

namespace twindle {

class DemoWallet;

class UiDemo final : public engine::Component {
 public:
  struct Round {
    UiDemoFader fader;
    // As the log names it.
    std::string_view faderName;
    // What the round's pop-up says.
    std::string_view caption;
  };
  [[nodiscard]] static std::span<const Round> Rounds();

  // Seconds from the window being open to its pop-up, and from the pop-up gone to closing.
  static constexpr double kPopUpDelay = 0.5;
  static constexpr double kCloseDelay = 0.5;

  UiDemo();
  ~UiDemo() override;

  void Visit(engine::FieldVisitor& visitor) override;

  // The coins in the demo's wallet.
  [[nodiscard]] corvane::Amount Coins() const;
  // The round's window; null between rounds.
  [[nodiscard]] UiDemoWindow* Window() const { return window.Get(); }
  // Counts every round opened, from 0.
  [[nodiscard]] std::size_t RoundsOpened() const { return roundsOpened; }

  // The wallet's balance when the demo starts.
  std::int32_t coins = 1250;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Phase : std::uint8_t { Stopped, Opening, PopUpDue, Reading, CloseDue, Closing };

  void MakeContainer();
  void OpenRound();
  void Advance();
  [[nodiscard]] double Now() const;

  std::shared_ptr<corvane::InjectionBinder> injection;
  std::unique_ptr<corvane::CommandBinder> commands;
  std::shared_ptr<corvane::UiBuilder> builder;
  std::shared_ptr<DemoWallet> wallet;
  engine::Ref<UiDemoWindow> window;
  engine::Ref<corvane::InfoPopUp> popUp;
  Phase phase = Phase::Stopped;
  double dueAt = 0.0;
  std::size_t roundsOpened = 0;
};

}  // namespace twindle
