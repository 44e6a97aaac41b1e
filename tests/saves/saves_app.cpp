/*
 * Runs the save module inside a test application and packs or unpacks save files under the game's
 * key. The constructor describes the modules and the start-up sequence, and Start runs them in the
 * first frame. Get works only once the owners module has been bound, because that is when the
 * binder is set. A save then takes three steps: a frame builds it, a worker converts it, and the
 * next frame stores it.
 */
#include "saves/saves_app.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/core_installer.h"
#include "core/start_app.h"
#include "core/start_modules_command.h"
#include "di/command_binder.h"
#include "engine/assets/resources.h"
#include "engine/storage/disk_file_system.h"
#include "saves/encryption_helper.h"
#include "saves/save_commands.h"
#include "saves/save_encryption_settings.h"
#include "saves/save_packer.h"
#include "saves/saves_installer.h"
#include "support/app/test_installer.h"
#include "support/game_save_packer.h"
#include "support/text_file.h"

namespace saves_test {

namespace {

// Reads the key from the game's own settings asset, so files made here open in the installed save
// module without a second copy of the key.
corvane::SaveKeyMaterial GameKeyMaterial() {
  engine::DiskFileSystem files;
  // ctest names the asset root; a test binary started by hand finds the source tree's.
  const char* assets = std::getenv("TWINDLE_ASSETS_DIR");
  // This source lies in tests/saves, so going up twice from its folder leads to the root of the
  // source tree, where assets is.
  const std::filesystem::path root =
      assets != nullptr ? std::filesystem::path(assets)
                        : std::filesystem::path(__FILE__).parent_path() / "../../assets";
  engine::Resources resources(files, root / "Resources");
  const auto settings = resources.Load<corvane::SaveEncryptionSettings>(
      corvane::SaveEncryptionSettings::kResourcePath);
  return corvane::ParseKeyMaterial(*settings);
}

}  // namespace

corvane::SaveBytes PackWithGameKey(const nlohmann::ordered_json& json) {
  return support::GameSavePacker().Pack(json);
}

corvane::SaveBytes EncryptWithGameKey(std::string_view plain) {
  const corvane::SaveKeyMaterial material = GameKeyMaterial();
  // Asks for 16 bytes, the size of an AES-128 key, so the copy below fills the key exactly.
  const std::vector<std::byte> derived =
      corvane::EncryptionHelper::GenerateKey(material.keyData, material.salt, 16);
  engine::Aes128Key key;
  std::copy(derived.begin(), derived.end(), key.begin());
  const engine::AesIv iv{};
  // A save file is the IV followed by the ciphertext. The IV goes first and unencrypted, since
  // decryption needs it before anything else.
  corvane::SaveBytes raw(iv.begin(), iv.end());
  const std::vector<std::byte> cipher = corvane::EncryptionHelper::Encrypt(
      key, iv, std::span(reinterpret_cast<const std::byte*>(plain.data()), plain.size()));
  raw.insert(raw.end(), cipher.begin(), cipher.end());
  return raw;
}

nlohmann::ordered_json UnpackWithGameKey(std::string_view raw) {
  return support::GameSavePacker().Unpack(
      std::span(reinterpret_cast<const std::byte*>(raw.data()), raw.size()));
}

// The callbacks below must not run before this constructor has ended. The harness is declared
// ahead of the journal and the binder, so their initializers run after it and would set the binder
// back to null.
SavesApp::SavesApp(corvane::BuildType buildType,
                   std::shared_ptr<const corvane::SaveComponentTypes> types)
    : harness(buildType, [this, types] {
        corvane::ModuleInstallerList installers;
        installers.push_back(std::make_unique<corvane::CoreInstaller>());
        installers.push_back(std::make_unique<corvane::SavesInstaller>(types));
        const auto moduleJournal = std::make_shared<support::Journal>();
        installers.push_back(std::make_unique<support::TestInstaller>(
            support::TestModuleDef{
                .name = "Owners",
                .hasInitializer = true,
                .onBind =
                    [this](corvane::InjectionBinder& injection, corvane::CommandBinder& commands) {
                      // Kept for Get and for the prepare step below, which both need it after this
                      // callback has returned.
                      binder = &injection;
                      injection.Bind<OwnerJournal>().ToValue(this->journal);
                      injection.Bind<NoteOwner>().ToSingleton();
                      injection.Bind<ProbeOwner>().ToSingleton();
                      injection.Bind<CounterOwner>().ToSingleton();
                      // The commands run in this order. The save can be applied only when the
                      // owners exist, and saving is unblocked last, so owners that have not loaded
                      // yet cannot be written over the stored save.
                      commands.Bind<corvane::StartApp>()
                          .To<corvane::StartProcessingSavesCommand>()
                          .To<corvane::StartModulesCommand>()
                          .To<corvane::WaitAndApplySaveCommand>()
                          .To<corvane::TryUnblockSavesCommand>()
                          .InSequence();
                    },
                // Owners exist once the modules are prepared, before the save is applied.
                .onPrepare =
                    [this] {
                      (void)binder->GetInstance<NoteOwner>();
                      (void)binder->GetInstance<ProbeOwner>();
                      (void)binder->GetInstance<CounterOwner>();
                    }},
            moduleJournal));
        return installers;
      }) {}

SavesApp::~SavesApp() = default;

void SavesApp::Start() {
  harness.AddRoot();
  harness.RunFrames(1);
}

// Any owner could ask, since a save holds them all. Saving must not be blocked, or the request is
// dropped and nothing is written.
void SavesApp::SaveNow() {
  Get<ProbeOwner>()->RequestSave();
  // The end of the frame builds it and hands it to a worker, which converts it; the next
  // frame's queue phase stores it.
  harness.RunFrames(1);
  // Must come between the two frames: without it, the second frame would find no converted save to
  // store.
  harness.headless.workers.RunAll();
  harness.RunFrames(1);
}

// Runs the exit steps alone and leaves the harness standing, so tests can still read the clock,
// the log and the files afterwards.
void SavesApp::Exit() {
  corvane::AppEnvironment::Of(harness.World()).RunExitSteps();
}

void SavesApp::Plant(std::string_view name, const corvane::SaveBytes& contents) const {
  harness.data.Plant(
      name, std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()));
}

std::optional<std::string> SavesApp::OnDisk(std::string_view name) const {
  const std::filesystem::path path = At(name);
  if (!std::filesystem::exists(path)) return std::nullopt;
  return support::ReadTextFile(path);
}

// Gives file names, not paths, so each can go straight to OnDisk. They are sorted because a
// directory is listed in no fixed order, and tests compare whole lists.
std::vector<std::string> SavesApp::CorruptCopies() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(harness.data.Path())) {
    const std::string name = entry.path().filename().string();
    // Only the start of the name is fixed, so the rest is not compared.
    if (name.starts_with("save.dat.corrupt-")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace saves_test
