#pragma once

// The interface demo's sample window: a panel with a title ribbon, a play button, a sound toggle,
// the coin counter and a small pop-up. Play adds coins to the wallet, which the counter follows,
// and shows the pop-up; the pop-up's cross hides it. Its options name the fader it opens and
// closes with.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/scene/ref.h"
#include "ui/window_with_options.h"

namespace engine {
class Object;
}

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace corvane {
class IWallet;
class MoneyFactory;
}  // namespace corvane

namespace twindle {

enum class UiDemoFader : std::uint8_t { Default, BottomUp, RightLeft, BumpCross, Clouds };

struct UiDemoWindowOptions final : corvane::IWindowOptions {
  [[nodiscard]] std::string_view ClassName() const override { return "UiDemoWindowOptions"; }

  UiDemoFader fader = UiDemoFader::Default;
};

class UiDemoWindow final : public corvane::WindowWithOptions<UiDemoWindowOptions> {
 public:
  static constexpr std::string_view kName = "UiDemoWindow";
  // Canvas units a sliding fader moves the window: from beyond the screen's edge.
  static constexpr std::int32_t kSlideUp = 1920;
  static constexpr std::int32_t kSlideAcross = 1080;

  void Inject(corvane::Injector& injector) override;
  void Visit(engine::FieldVisitor& visitor) override;
  // Puts the options' fader on the window before it shows.
  void ShowWithOptions(std::shared_ptr<corvane::IWindowOptions> options) override;

  engine::Ref<engine::ui::Button> play;
  engine::Ref<engine::Object> popUp;
  engine::Ref<engine::ui::Text> popUpText;
  engine::Ref<engine::ui::Button> popUpClose;
  // Coins a click on the play button adds.
  std::int32_t reward = 50;

 protected:
  void Awake() override;
  void Prepare() override {}

 private:
  void PutFader(UiDemoFader kind);
  void Play();

  std::shared_ptr<corvane::IWallet> wallet;
  std::shared_ptr<corvane::MoneyFactory> moneyFactory;
};

}  // namespace twindle
