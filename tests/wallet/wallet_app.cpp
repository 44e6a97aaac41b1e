/*
 * Builds an application around the wallet for tests and drives it frame by frame. The constructor
 * only hands the harness a callback that lists the modules; Start adds the root and runs the frame
 * in which they install and the start-up commands run. A test module at the end of the list
 * supplies the wallet's config, stands in for the level module and records account announcements.
 * The other methods feed keys in as input events and write or read the packed save file in the
 * harness's data folder.
 */
#include "wallet/wallet_app.h"

#include <filesystem>
#include <stdexcept>

#include "core/core_installer.h"
#include "core/start_app.h"
#include "core/start_modules_command.h"
#include "di/command_binder.h"
#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/storage/disk_file_system.h"
#include "game/twindle_installer.h"
#include "input/input_installer.h"
#include "levels/game_status_provider.h"
#include "levels/level_flow_signals.h"
#include "levels/level_provider.h"
#include "saves/save_commands.h"
#include "saves/save_encryption_settings.h"
#include "saves/save_packer.h"
#include "saves/saves_installer.h"
#include "support/app/test_installer.h"
#include "support/game_assets.h"
#include "support/game_save_packer.h"
#include "support/text_file.h"
#include "wallet/wallet_config.h"
#include "wallet/wallet_installer.h"
#include "wallet/wallet_save_data.h"

namespace wallet_test {

namespace {

// The level module is not installed here: the game's module finds no level, only its signals.
class NoLevelProvider final : public twindle::ILevelProvider {
 public:
  [[nodiscard]] int CurrentLevelNumber() const override { return 0; }
  [[nodiscard]] bool HasCurrentLevel() const override { return false; }
  [[nodiscard]] const twindle::Level& CurrentLevel() const override {
    // HasCurrentLevel is false here, so this is reached only by code that did not ask first. The
    // throw exposes such a call instead of giving it an empty level.
    throw std::logic_error("There is no level here");
  }
  void MoveToNext() override {}
  void MoveTo(int /*levelNumber*/) override {}
  [[nodiscard]] twindle::Level GetLevelByNumber(int /*levelNumber*/) override { return {}; }
};

// The signals are singletons so that those who listen and those who dispatch get the same object.
// With an instance for each request a dispatch would reach no listener.
void BindLevelModuleStandIns(corvane::InjectionBinder& injection) {
  injection.Bind<twindle::ILevelProvider>().To<NoLevelProvider>().ToSingleton();
  injection.Bind<twindle::GameStatusChanged>().ToSingleton();
  injection.Bind<twindle::IGameStatusProvider>().To<twindle::GameStatusProvider>().ToSingleton();
  injection.Bind<twindle::LevelStarted>().ToSingleton();
  injection.Bind<twindle::LevelCompleting>().ToSingleton();
  injection.Bind<twindle::LevelFailing>().ToSingleton();
  injection.Bind<twindle::LevelEnded>().ToSingleton();
}

}  // namespace

// The callback takes options by value because the parameter is gone once the constructor returns.
// It must not run while harness is being built: harness is the first member, so binder and
// announcements are not yet initialized then.
WalletApp::WalletApp(WalletAppOptions options)
    : harness(options.buildType, [this, options] {
        auto types = std::make_shared<corvane::SaveComponentTypes>();
        // The save knows a component by its registered type, so the wallet's data is added before
        // the list goes to SavesInstaller.
        types->Add<corvane::WalletSaveData>();
        corvane::ModuleInstallerList installers;
        installers.push_back(std::make_unique<corvane::CoreInstaller>());
        installers.push_back(std::make_unique<corvane::SavesInstaller>(types));
        installers.push_back(std::make_unique<corvane::WalletInstaller>());
        installers.push_back(std::make_unique<twindle::InputInstaller>());
        installers.push_back(std::make_unique<twindle::TwindleInstaller>());
        installers.push_back(std::make_unique<support::TestInstaller>(
            support::TestModuleDef{
                .name = "Start",
                .onBind =
                    [this, options](corvane::InjectionBinder& injection,
                                    corvane::CommandBinder& commands) {
                      // Get and Injector go through this pointer unchecked, so they may be called
                      // only after the module has been bound, which means after Start.
                      binder = &injection;
                      // The configs module, which fills it in the game, is not installed here.
                      auto config = std::make_shared<corvane::WalletConfig>();
                      // With no option given, a new player starts with 100 coins, the figure that
                      // many tests count from.
                      config->Defaults.AssignFromText(
                          options.walletDefaults.value_or(R"({"currencies": {"Coin": 100}})"));
                      injection.Bind<corvane::WalletConfig>().ToValue(config);
                      BindLevelModuleStandIns(injection);
                      // Added while binding, before the start-up commands run, so the
                      // announcements made when a stored save is applied are recorded as well. The
                      // lambda shares ownership of the list and does not depend on this object.
                      injection.GetInstance<corvane::AccountValueChanged>()->AddListener(
                          [list = announcements](const corvane::AccountChangedArgs& args) {
                            list->push_back(args);
                          });
                      // The order matters: the modules are started before the save is applied to
                      // them, and saving is unblocked last, so that a half-started state is not
                      // written over the player's save.
                      commands.Bind<corvane::StartApp>()
                          .To<corvane::StartProcessingSavesCommand>()
                          .To<corvane::StartModulesCommand>()
                          .To<corvane::WaitAndApplySaveCommand>()
                          .To<corvane::TryUnblockSavesCommand>()
                          .InSequence();
                    }},
            std::make_shared<support::Journal>()));
        return installers;
      }) {}

WalletApp::~WalletApp() = default;

void WalletApp::Start() {
  harness.AddRoot();
  harness.RunFrames(1);
}

void WalletApp::FinishSave() {
  // The end of this frame builds it and hands it to a worker; the next frame's queue phase
  // stores it.
  harness.RunFrames(1);
  // Workers run only when told to. Without this call the next frame would have no finished save to
  // store.
  harness.headless.workers.RunAll();
  harness.RunFrames(1);
}

void WalletApp::PressKeys(std::initializer_list<engine::Key> keys) {
  engine::Input& input = harness.headless.engine.GetInput();
  // The presses are queued before the one frame that reads them, so a combination is seen as held
  // together. The releases get their own frame, and the keys are up again when the method returns.
  for (const engine::Key key : keys)
    input.Push(engine::KeyEvent{.key = key, .pressed = true});
  harness.RunFrames(1);
  for (const engine::Key key : keys)
    input.Push(engine::KeyEvent{.key = key, .pressed = false});
  harness.RunFrames(1);
}

void WalletApp::PlantSave(const nlohmann::ordered_json& json) const {
  const corvane::SaveBytes bytes = support::GameSavePacker().Pack(json);
  // The size is passed along because packed bytes may contain zeros, at which a plain C string
  // would end.
  harness.data.Plant("save.dat",
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<nlohmann::ordered_json> WalletApp::SaveOnDisk() const {
  const std::filesystem::path path = harness.data.At("save.dat");
  if (!std::filesystem::exists(path)) return std::nullopt;
  // The span below only views these bytes, so the string has to live until Unpack returns.
  const std::string raw = support::ReadTextFile(path);
  return support::GameSavePacker().Unpack(
      std::span(reinterpret_cast<const std::byte*>(raw.data()), raw.size()));
}

nlohmann::ordered_json SaveWithAccounts(nlohmann::ordered_json accounts) {
  nlohmann::ordered_json save = nlohmann::ordered_json::parse(
      R"({"header": {"saveDate": {"$date": 1797761472345}, "serializationVersion": 8}})");
  // The inner braces are a pair that starts with a string, so the JSON library makes an object
  // with the one key "accounts" and not a nested array.
  save["Wallet"] = {{"accounts", std::move(accounts)}};
  return save;
}

}  // namespace wallet_test
