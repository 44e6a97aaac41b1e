/*
 * Puts the fader named in the options on the window, then pays out a reward and shows the inner
 * pop-up on each click of play. The container fills the wallet and factory through Inject, the
 * template fills the references through Visit, and Awake connects the buttons to them. A missing
 * button, text or pop-up is skipped, so a partial template still works.
 */
#include "app/demo/ui_demo_window.h"

#include <utility>

#include <fmt/core.h>

#include "di/injector.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/bottom_up_fader.h"
#include "ui/bump_cross_fader.h"
#include "ui/clouds_fader.h"
#include "ui/default_fader.h"
#include "ui/right_left_fader.h"
#include "wallet/coin.h"
#include "wallet/money_factory.h"
#include "wallet/wallet.h"

namespace twindle {

void UiDemoWindow::Inject(corvane::Injector& injector) {
  // The base class takes its own dependencies first; leaving the call out would leave it unfilled.
  WindowWithOptions::Inject(injector);
  wallet = injector.Get<corvane::IWallet>();
  moneyFactory = injector.Get<corvane::MoneyFactory>();
}

void UiDemoWindow::Visit(engine::FieldVisitor& visitor) {
  WindowWithOptions::Visit(visitor);
  engine::VisitField(visitor, "play", play);
  engine::VisitField(visitor, "popUp", popUp);
  engine::VisitField(visitor, "popUpText", popUpText);
  engine::VisitField(visitor, "popUpClose", popUpClose);
  engine::VisitField(visitor, "reward", reward);
}

void UiDemoWindow::Awake() {
  if (engine::ui::Button* button = play.Get()) button->onClick.AddListener([this] { Play(); });
  if (engine::ui::Button* cross = popUpClose.Get()) {
    cross->onClick.AddListener([this] {
      // Looked up at click time, so a pop-up destroyed in the meantime is simply not there to
      // hide.
      if (engine::Object* shown = popUp.Get()) shown->SetActive(false);
    });
  }
}

void UiDemoWindow::ShowWithOptions(std::shared_ptr<corvane::IWindowOptions> options) {
  // Read before the options are moved into the base call below. Options of another type, or null,
  // add no fader.
  if (const auto* typed = dynamic_cast<const UiDemoWindowOptions*>(options.get()))
    PutFader(typed->fader);
  WindowWithOptions::ShowWithOptions(std::move(options));
}

void UiDemoWindow::PutFader(UiDemoFader kind) {
  // One the template carries wins.
  if (GetComponent<corvane::UiFader>() != nullptr) return;
  // Inactive while it goes on, so that it wakes with its fields set, as a template's fader does;
  // showing activates the window again.
  engine::Object& object = GetObject();
  object.SetActive(false);
  switch (kind) {
    case UiDemoFader::Default: object.AddComponent<corvane::DefaultFader>(); break;
    case UiDemoFader::BottomUp:
      // Safe to set after AddComponent because the object is inactive: the fader has not woken yet
      // and will see this distance, not its default.
      object.AddComponent<corvane::BottomUpFader>().delta = kSlideUp;
      break;
    case UiDemoFader::RightLeft:
      object.AddComponent<corvane::RightLeftFader>().delta = kSlideAcross;
      break;
    case UiDemoFader::BumpCross: object.AddComponent<corvane::BumpCrossFader>(); break;
    case UiDemoFader::Clouds: object.AddComponent<corvane::CloudsFader>(); break;
  }
}

void UiDemoWindow::Play() {
  // Outside a container (the window played on its own) there is no wallet to fill.
  if (wallet != nullptr && moneyFactory != nullptr)
    wallet->Add(moneyFactory->Create<corvane::Coin>(reward), "UiDemo");
  // The text is written before the pop-up is activated, so it never appears with an older message.
  // A reward of 50 reads "+50", and it is shown even when there was no wallet to add to.
  if (engine::ui::Text* message = popUpText.Get())
    message->text = fmt::format("You won <color=#E8A317>+{}</color> coins!", reward);
  if (engine::Object* shown = popUp.Get()) shown->SetActive(true);
}

}  // namespace twindle
