#pragma once

// The application context with the modules the wallet lives among, as the game installs them
// (core, saves, wallet, input, the game's module that registers Coin), and a start-up sequence
// of the save steps alone. Saves are in the harness's data folder; workers run when the test
// says.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/build_type.h"
#include "di/injection_binder.h"
#include "engine/input/key.h"
#include "support/app/app_harness.h"
#include "wallet/account_value_changed.h"

namespace wallet_test {

struct WalletAppOptions {
  corvane::BuildType buildType = corvane::BuildType::Release;
  // Replaces the text of "wallet_defaults" before the save is applied.
  std::optional<std::string> walletDefaults;
};

class WalletApp {
 public:
  // Made, not started: plant files first.
  explicit WalletApp(WalletAppOptions options = {});
  ~WalletApp();

  // The application root's first frame: the modules install and the start-up sequence runs.
  void Start();
  void RunFrames(std::int64_t count) { harness.RunFrames(count); }
  // The frames and workers run until a save asked for in this frame is stored.
  void FinishSave();

  template <typename T>
  [[nodiscard]] std::shared_ptr<T> Get() {
    return binder->GetInstance<T>();
  }

  [[nodiscard]] corvane::Injector& Injector() { return binder->GetInjector(); }
  // Presses the keys in one frame, in order, and lets them go in the next.
  void PressKeys(std::initializer_list<engine::Key> keys);

  // Stores `json` as the player's save.
  void PlantSave(const nlohmann::ordered_json& json) const;
  // The save on disk as JSON; none when there is none.
  [[nodiscard]] std::optional<nlohmann::ordered_json> SaveOnDisk() const;

  // Every announcement of AccountValueChanged since the start, the start's own included.
  [[nodiscard]] const std::vector<corvane::AccountChangedArgs>& Announcements() const {
    return *announcements;
  }

  support::AppHarness harness;

 private:
  corvane::InjectionBinder* binder = nullptr;
  std::shared_ptr<std::vector<corvane::AccountChangedArgs>> announcements =
      std::make_shared<std::vector<corvane::AccountChangedArgs>>();
};

// A save of this build whose "Wallet" component holds `accounts`.
[[nodiscard]] nlohmann::ordered_json SaveWithAccounts(nlohmann::ordered_json accounts);

}  // namespace wallet_test
