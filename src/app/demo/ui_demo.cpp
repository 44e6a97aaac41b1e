#include "app/demo/ui_demo.h"

#include <string>

#include <fmt/core.h>

#include "app/demo/demo_environment.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pictures.h"

namespace twindle {

namespace {

constexpr std::string_view kCoinAmount = "CoinCounter/Amount";
constexpr std::string_view kPlay = "Window/Play";
constexpr std::string_view kPopUp = "PopUp";
constexpr std::string_view kPopUpText = "PopUp/Message";
constexpr std::string_view kPopUpClose = "PopUp/Close";

// Thousands apart with commas, as a coin counter reads.
std::string Grouped(int amount) {
  std::string digits = std::to_string(amount < 0 ? -amount : amount);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return amount < 0 ? "-" + digits : digits;
}

template <typename T>
T* Part(engine::Object& root, std::string_view path) {
  engine::Object* found = root.Find(path);
  return found != nullptr ? found->GetComponent<T>() : nullptr;
}

}  // namespace

void UiDemo::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "window", window);
  engine::VisitField(visitor, "coins", coins);
  engine::VisitField(visitor, "reward", reward);
}

void UiDemo::Start() {
  if (!window.IsSet()) {
    engine::log::Error("Interface demo: no window template, so nothing to show");
    return;
  }
  engine::Object& made = GetWorld().Instantiate(*window.value, &GetObject());
  built = &made;
  if (engine::Resources* resources = DemoEnvironment::Of(GetWorld()).resources)
    engine::ui::LoadUiPictures(made, *resources);
  if (auto* play = Part<engine::ui::Button>(made, kPlay))
    play->onClick.AddListener([this] { Play(); });
  if (auto* close = Part<engine::ui::Button>(made, kPopUpClose)) {
    close->onClick.AddListener([this] {
      if (engine::Object* popUp = built.Get() ? built.Get()->Find(kPopUp) : nullptr)
        popUp->SetActive(false);
    });
  }
  ShowCoins();
}

void UiDemo::ShowCoins() {
  if (built.Get() == nullptr) return;
  if (auto* amount = Part<engine::ui::Text>(*built.Get(), kCoinAmount))
    amount->text = Grouped(coins);
}

void UiDemo::Play() {
  coins += reward;
  ShowCoins();
  engine::Object* popUp = built.Get()->Find(kPopUp);
  if (popUp == nullptr) return;
  if (auto* message = Part<engine::ui::Text>(*built.Get(), kPopUpText))
    message->text = fmt::format("You won <color=#E8A317>+{}</color> coins!", reward);
  popUp->SetActive(true);
}

}  // namespace twindle
