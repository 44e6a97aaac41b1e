// The shipped figures, areas and level configurations, as the levels tool makes them.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/physics/physics_components.h"
#include "engine/render/engine_components.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/template.h"
#include "engine/storage/disk_file_system.h"
#include "engine/tween/tween_components.h"
#include "flow/template_area.h"
#include "game/game_components.h"
#include "game/gathered_figure.h"
#include "game/twindle_level.h"
#include "levels_tool.h"
#include "support/game_assets.h"
#include "support/temp_data_folder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk, so comparisons are byte for byte. A file
// that cannot be opened reads as empty text.
std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Relative path -> contents of every file under `root`.
std::map<std::string, std::string> Files(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Directories are skipped, so an empty one goes unnoticed. Keys are relative to the root and
    // use forward slashes, which lets two trees in different places be compared by name.
    if (entry.is_regular_file())
      files.emplace(fs::relative(entry.path(), root).generic_string(), ReadText(entry.path()));
  }
  return files;
}

// The tests that load templates call this first, so that the component types named in them are
// known. TemplateArea is registered on its own, after the shared groups.
void RegisterComponents() {
  engine::RegisterEngineComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterTweenComponents();
  twindle::RegisterGameComponents();
  engine::ComponentRegistry::Shared().Register<twindle::TemplateArea>("TemplateArea");
}

// Runs the generator on a temporary copy, which leaves the shipped files untouched, and compares
// the three output folders with the shipped ones. Authoring is copied too but not compared.
TEST(LevelsContentTest, GeneratingAgainChangesNothing) {
  const support::TempDataFolder folder;
  const fs::path shipped = support::GameAssetsFolder();
  for (const char* part :
       {"Authoring", "Resources/Levels", "Resources/Configs", "Resources/Feedback"}) {
    // The parents must exist first: fs::copy creates just the last folder of its target, and
    // "Resources/Levels" needs "Resources" above it.
    fs::create_directories(folder.At(part));
    fs::copy(shipped / part, folder.At(part), fs::copy_options::recursive);
  }
  std::ostringstream out;
  twindle::GenerateLevels(folder.Path(), out);
  for (const char* part : {"Resources/Levels", "Resources/Configs", "Resources/Feedback"}) {
    SCOPED_TRACE(part);
    const auto generated = Files(folder.At(part));
    const auto committed = Files(shipped / part);
    // Equal counts together with a lookup of each committed name rule out extra files as well as
    // missing ones. If a name is absent, at() throws and the test fails there.
    ASSERT_EQ(generated.size(), committed.size());
    for (const auto& [name, text] : committed)
      EXPECT_EQ(generated.at(name), text) << name;
  }
}

// Every area loads with its figures, names itself by its id, and shows whole figures of two
// halves each.
TEST(LevelsContentTest, EveryShippedAreaLoadsWithItsFigures) {
  RegisterComponents();
  engine::DiskFileSystem files;
  engine::Resources resources{files, support::GameAssetsFolder() / "Resources"};
  const fs::path folder = support::GameAssetsFolder() / "Resources" / "Levels" / "Generated";
  int areas = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string id = entry.path().stem().string();
    SCOPED_TRACE(id);
    // Load takes a path relative to the Resources folder and without an extension, hence the stem.
    const auto area = resources.Load<engine::Template>("Levels/Generated/" + id);
    // The pointer checks are fatal because the lines after them dereference the result; the first
    // area that fails to load ends the test.
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Root().Name(), id);
    ASSERT_NE(area->RootComponent<twindle::TemplateArea>(), nullptr);
    EXPECT_EQ(area->RootComponent<twindle::TemplateArea>()->areaId, id);
    const auto* level = area->RootComponent<twindle::TwindleLevel>();
    ASSERT_NE(level, nullptr);
    EXPECT_GE(level->gatheredFigures.size(), 1u);
    EXPECT_LE(level->gatheredFigures.size(), 6u);
    for (const twindle::FigureInLevel& figure : level->gatheredFigures) {
      // Checked before value is followed below; the path is printed to show which reference did
      // not resolve.
      ASSERT_TRUE(figure.GatheredFigure.IsSet()) << figure.GatheredFigure.path;
      const auto* gathered = figure.GatheredFigure.value->RootComponent<twindle::GatheredFigure>();
      ASSERT_NE(gathered, nullptr);
      EXPECT_EQ(gathered->figures.size(), 2u);
    }
    ++areas;
  }
  // Without a lower bound the test would pass on an empty folder, as the loop would then check
  // nothing.
  EXPECT_GE(areas, 30);
}

}  // namespace

namespace {

TEST(LevelsContentTest, TheFeedbackHasEmojiModelsAndExclamations) {
  RegisterComponents();
  engine::DiskFileSystem files;
  const fs::path root = support::GameAssetsFolder() / "Resources";
  engine::Resources resources{files, root};
  int emojis = 0;
  for (const auto& entry : fs::directory_iterator(root / "Feedback")) {
    const std::string name = entry.path().stem().string();
    // The folder also holds Exclamations.json, which is not a template and is read separately
    // below.
    if (!name.starts_with("Emoji_")) continue;
    SCOPED_TRACE(name);
    const auto emoji = resources.Load<engine::Template>("Feedback/" + name);
    ASSERT_NE(emoji, nullptr);
    // Counts the root's direct children only, not deeper descendants.
    EXPECT_GE(emoji->Root().Children().size(), 20u);
    ++emojis;
  }
  // Guards against a renamed prefix or an empty folder, where the loop would skip everything and
  // still pass.
  EXPECT_GE(emojis, 5);
  const auto exclamations =
      nlohmann::json::parse(ReadText(root / "Feedback" / "Exclamations.json"));
  // A missing "phrases" key makes at() throw, which fails the test instead of looking like an
  // empty list.
  EXPECT_GE(exclamations.at("phrases").size(), 10u);
  for (const auto& phrase : exclamations.at("phrases")) {
    EXPECT_FALSE(phrase.get<std::string>().empty());
    // The exclamation mark is added when a phrase is shown.
    EXPECT_FALSE(phrase.get<std::string>().ends_with("!"));
  }
}

}  // namespace
