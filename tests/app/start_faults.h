#pragma once

// Faults in a copy of the game's assets that keep the game from starting after its first scene
// is up, for the headless run and the window alike.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "support/game_assets.h"
#include "support/process.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace app_test {

struct StartFault {
  std::string_view name;
  // Under the assets folder.
  std::string_view file;
  // None: the file is removed.
  std::optional<std::string_view> contents;
  // How the one line the process writes beside its log begins.
  std::string_view line;

  friend void PrintTo(const StartFault& fault, std::ostream* out) { *out << fault.name; }
};

inline constexpr StartFault kStartFaults[] = {
    {"BrokenGame", "Scenes/Game.json", R"({ "objects": [ )",
     "twindle: The game could not start: Cannot switch to the scene Game: Scenes/Game.json: not "
     "valid JSON"},
    {"MissingLoader", "Scenes/Loader.json", std::nullopt,
     "twindle: The game could not start: Scene Loader could not be loaded: Scenes/Loader.json not "
     "found"},
    {"MissingGame", "Scenes/Game.json", std::nullopt,
     "twindle: The game could not start: Cannot switch to the scene Game: Scenes/Game.json not "
     "found"},
    {"UnknownComponent", "Scenes/Game.json",
     R"({ "objects": [ { "name": "Checker", "components": [ { "type": "NoSuchComponent" } ] } ] })",
     "twindle: The game could not start: Cannot switch to the scene Game: Scenes/Game.json: "
     "/objects/0/components/0/type: unknown component type 'NoSuchComponent'"},
};

// The game's assets copied into `assets`, with the fault.
inline void PlantFault(const support::TempDataFolder& assets, const StartFault& fault) {
  support::CopyGameAssets(assets);
  if (fault.contents) {
    assets.Plant(fault.file, *fault.contents);
  } else {
    std::filesystem::remove(assets.At(fault.file));
  }
}

// Exactly one line beside the log, beginning with `start`; `logFile` is the run's.
inline void ExpectOneLineBesideTheLog(const std::string& err, std::string_view start,
                                      const std::filesystem::path& logFile) {
  EXPECT_THAT(support::LinesBesideTheLog(err, support::ReadTextFile(logFile)),
              testing::ElementsAre(testing::StartsWith(std::string(start))))
      << err;
}

}  // namespace app_test
