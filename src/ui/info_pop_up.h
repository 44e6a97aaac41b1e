#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/ref.h"
#include "ui/window_meta_attribute.h"
#include "ui/window_options.h"
#include "ui/window_with_options.h"

namespace engine::ui {
class Text;
}

namespace corvane {

struct InfoPopUpOptions final : IWindowOptions {
  [[nodiscard]] std::string_view ClassName() const override { return "InfoPopUpOptions"; }

  std::string Text;
};

// A short message that closes itself; a second one with the same text removes itself at once.
class InfoPopUp final : public WindowWithOptions<InfoPopUpOptions> {
 public:
  static constexpr std::string_view kName = "InfoPopUp";
  static constexpr WindowMetaAttribute kMeta{"InfoPopUp"};

  void Visit(engine::FieldVisitor& visitor) override;
  [[nodiscard]] bool IsPopup() const override { return true; }
  // The text it shows, empty before it is prepared.
  [[nodiscard]] std::string ShownText() const;

  engine::Ref<engine::ui::Text> text;
  // Seconds of real time: the game's time scale does not stretch it.
  float lifetime = 3.0f;

 protected:
  void Prepare() override;
  void Update() override;

 private:
  [[nodiscard]] bool AnotherShows(const std::string& shown) const;

  // Engine-clock seconds since start; none until prepared.
  std::optional<double> closeAt;
};

}  // namespace corvane
