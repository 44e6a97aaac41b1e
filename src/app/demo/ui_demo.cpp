/*
 * Runs an endless cycle of opening a window, showing a pop-up and closing the window, taking the
 * next fader each time round. Awake builds a container and the wallet, Start loads the cloud
 * pictures and opens the first round, and Update then steps a small state machine held in phase,
 * dueAt and the two window references. The container has to be complete before the first window is
 * made, because windows are filled from it through the world's component hook. A failure to open a
 * window stops the cycle for good.
 */
#include "app/demo/ui_demo.h"

#include <array>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/demo/demo_environment.h"
#include "app/demo/demo_wallet.h"
#include "di/command_binder.h"
#include "di/injectable.h"
#include "di/injection_binder.h"
#include "di/injector.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_pictures.h"
#include "ui/clouds_transition.h"
#include "ui/info_pop_up.h"
#include "ui/ui_builder.h"
#include "ui/ui_installer.h"
#include "wallet/account_value_changed.h"
#include "wallet/coin.h"
#include "wallet/money_factory.h"
#include "wallet/wallet.h"

namespace twindle {

namespace {

// The order here is the order in which rounds open, and the captions are read back by the same
// index.
constexpr std::array<UiDemo::Round, 5> kRounds{{
    {UiDemoFader::Default, "DefaultFader", "Default fader"},
    {UiDemoFader::BottomUp, "BottomUpFader", "Bottom-up fader"},
    {UiDemoFader::RightLeft, "RightLeftFader", "Right-left fader"},
    {UiDemoFader::BumpCross, "BumpCrossFader", "Bump-cross fader"},
    {UiDemoFader::Clouds, "CloudsFader", "Clouds fader"},
}};

}  // namespace

std::span<const UiDemo::Round> UiDemo::Rounds() {
  // The array has static storage, so the span stays valid for the whole run.
  return kRounds;
}

UiDemo::UiDemo() = default;
// Defined here, where CommandBinder is a complete type; the header only declares it, and the
// unique_ptr to it could not be destroyed there.
UiDemo::~UiDemo() = default;

void UiDemo::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "coins", coins);
}

// An empty amount stands in until MakeContainer has made the wallet.
corvane::Amount UiDemo::Coins() const {
  return wallet != nullptr ? wallet->GetAmountOf(corvane::Coin::Instance()) : corvane::Amount();
}

void UiDemo::Awake() {
  try {
    MakeContainer();
  } catch (const std::exception& error) {
    // The error ends here instead of leaving Awake. When it came before the builder was fetched,
    // builder stays null and Start opens nothing.
    engine::log::Error("UI demo: can not start: {}", error.what());
  }
}

void UiDemo::MakeContainer() {
  engine::Resources* resources = DemoEnvironment::Of(GetWorld()).resources;
  if (resources == nullptr) throw std::runtime_error("no resources to load windows from");
  injection = std::make_shared<corvane::InjectionBinder>();
  commands = std::make_unique<corvane::CommandBinder>(*injection);
  // World and resources are bound ahead of the installer and of anything that is created from the
  // container.
  injection->Bind<engine::World>().ToValue(GetWorld());
  injection->Bind<engine::Resources>().ToValue(*resources);
  corvane::UiInstaller installer;
  installer.ExecuteAfterBind(*injection, *commands);
  injection->Bind<corvane::AccountValueChanged>().ToSingleton();
  const auto moneyFactory = std::make_shared<corvane::MoneyFactory>();
  // The sample window makes its reward through this factory, so the coin type has to be registered
  // with it.
  moneyFactory->Register<corvane::Coin>();
  injection->Bind<corvane::MoneyFactory>().ToValue(moneyFactory);
  wallet = std::make_shared<DemoWallet>();
  wallet->Inject(injection->GetInjector());
  injection->Bind<corvane::IWallet>().ToValue(std::shared_ptr<corvane::IWallet>(wallet));
  // As the game's context does: every component made from now on is filled before it wakes.
  GetWorld().SetComponentCreatedHook(
      [binder = std::weak_ptr<corvane::InjectionBinder>(injection)](engine::Component& component) {
        // The hook holds the container weakly and so does not keep it alive. Once the container is
        // gone, or for a component that is not injectable, it does nothing.
        const std::shared_ptr<corvane::InjectionBinder> live = binder.lock();
        auto* injectable = dynamic_cast<corvane::IInjectable*>(&component);
        if (live != nullptr && injectable != nullptr) live->GetInjector().InjectObject(*injectable);
      });
  builder = injection->GetInstance<corvane::UiBuilder>();
  wallet->Open(corvane::Coin::Instance(), coins);
}

void UiDemo::Start() {
  if (builder == nullptr) return;
  // The clouds made their own cloud elements when they woke; their pictures come from the
  // resources, as a window's do.
  engine::Resources& resources = *DemoEnvironment::Of(GetWorld()).resources;
  for (corvane::CloudsTransition* clouds :
       GetWorld().FindObjectsOfType<corvane::CloudsTransition>())
    engine::ui::LoadUiPictures(clouds->GetObject(), resources);
  OpenRound();
}

void UiDemo::OnDestroy() {
  // The hook sits on the world, which goes on without this component, so it is taken off here. A
  // null injection means that MakeContainer failed before it could set one.
  if (injection != nullptr) GetWorld().SetComponentCreatedHook({});
}

void UiDemo::OpenRound() {
  // With five rounds, counts 0 to 4 pick the faders in order and count 5 starts again at 0.
  const Round& round = kRounds[roundsOpened % kRounds.size()];
  engine::log::Info("UI demo: opening with {}", round.faderName);
  auto options = std::make_shared<UiDemoWindowOptions>();
  options->fader = round.fader;
  try {
    window = builder->CreateWindowWithOptions<UiDemoWindow>(std::move(options));
  } catch (const std::exception& error) {
    engine::log::Error("UI demo: can not open the window: {}", error.what());
    phase = Phase::Stopped;
    return;
  }
  // Counted only after the window was made, so from here on the current round's index is
  // roundsOpened - 1.
  ++roundsOpened;
  phase = Phase::Opening;
}

void UiDemo::Update() {
  if (phase != Phase::Stopped) Advance();
}

void UiDemo::Advance() {
  UiDemoWindow* shown = window.Get();
  // Gone, however it went: the next round opens.
  if (shown == nullptr || shown->GetObject().IsDestroyPending()) {
    OpenRound();
    return;
  }
  switch (phase) {
    case Phase::Opening:
      // The delay runs from the moment the window is fully open, not from its creation, so a slow
      // fader does not eat into it. Open at 12.0 s, the pop-up is due at 12.5 s.
      if (shown->GetState() != corvane::Window::State::Open) return;
      dueAt = Now() + kPopUpDelay;
      phase = Phase::PopUpDue;
      return;
    case Phase::PopUpDue: {
      if (Now() < dueAt) return;
      auto options = std::make_shared<corvane::InfoPopUpOptions>();
      options->Text = std::string(kRounds[(roundsOpened - 1) % kRounds.size()].caption);
      try {
        popUp = builder->CreateWindowWithOptions<corvane::InfoPopUp>(std::move(options));
      } catch (const std::exception& error) {
        engine::log::Error("UI demo: can not show the pop-up: {}", error.what());
      }
      // Reached after a failed pop-up as well, so the round still goes on to its closing.
      phase = Phase::Reading;
      return;
    }
    case Phase::Reading:
      if (popUp.IsAlive() && !popUp->GetObject().IsDestroyPending()) return;
      dueAt = Now() + kCloseDelay;
      phase = Phase::CloseDue;
      return;
    case Phase::CloseDue:
      if (Now() < dueAt) return;
      // The phase moves on first, so Close is called once; later frames wait in Closing until the
      // check at the top of Advance sees the window gone.
      phase = Phase::Closing;
      shown->Close();
      return;
    case Phase::Closing:
    case Phase::Stopped: return;
  }
}

// World time, the same clock for setting dueAt and for testing it.
double UiDemo::Now() const {
  return GetWorld().GetTime().time;
}

}  // namespace twindle
