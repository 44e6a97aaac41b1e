/*
 * Exercises Resources over a temporary folder: a path without extension and a requested kind go
 * in, and an asset, a null or an AssetError comes out. The tests plant files, load them as
 * templates, raw JSON, settings structs or text, and then change the files to see what was cached.
 * Missing files give null and are looked for again, while broken or unreadable ones throw with the
 * file name in the message. A plain struct joins in through its Visit method.
 */
#include "engine/assets/resources.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/scene/asset_error.h"
#include "engine/scene/test_components.h"
#include "engine/storage/disk_file_system.h"
#include "support/log_capture.h"
#include "support/temp_data_folder.h"

namespace {

using engine::AssetError;
using engine::Template;
using engine::TextAsset;
using support::TestLabel;
using support::TestLimits;
using support::TestShape;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

// Has a field of each sort the tests need, with defaults distinct from the values in the files, so
// that a field that was read can be told from one left alone.
struct GameSettings {
  std::int32_t lives = 3;
  float speed = 1.0f;
  std::string title = "Default";
  TestShape shape = TestShape::Circle;
  std::vector<std::int32_t> scores;
  TestLimits limits;
  engine::TemplateRef prefab;

  // The names given here are the JSON keys. Keys may be absent, since {} loads, but one that is
  // not visited is refused as an unknown field.
  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "lives", lives);
    engine::VisitField(visitor, "speed", speed);
    engine::VisitField(visitor, "title", title);
    engine::VisitField(visitor, "shape", shape);
    engine::VisitField(visitor, "scores", scores);
    engine::VisitField(visitor, "limits", limits);
    engine::VisitField(visitor, "prefab", prefab);
  }
};

// Loads from {}, but naming a target is an error, because object references are allowed only in
// templates and scenes.
struct PointingSettings {
  engine::Ref<engine::Object> target;

  void Visit(engine::FieldVisitor& visitor) { engine::VisitField(visitor, "target", target); }
};

class ResourcesTest : public testing::Test {
 protected:
  // Relative to the resources folder; "../x.json" lands beside it.
  void Plant(std::string_view file, std::string_view text) const {
    // Normalizing first turns Resources/../x.json into x.json under the temporary folder, which
    // gives the relative form that the folder's own Plant is called with.
    const std::filesystem::path path = (resourcesFolder / file).lexically_normal();
    std::filesystem::create_directories(path.parent_path());
    folder.Plant(path.lexically_relative(folder.Path()).string(), text);
  }

  // Declaration order matters: resourcesFolder is made from folder, and resources from files and
  // resourcesFolder.
  support::TempDataFolder folder;
  std::filesystem::path resourcesFolder = folder.At("Resources");
  engine::DiskFileSystem files;
  engine::Resources resources{files, resourcesFolder};
};

TEST_F(ResourcesTest, LoadsEachKindFromItsFile) {
  Plant("UI/Piece.json", R"({ "name": "Piece", "components": [ { "type": "TestLabel" } ] })");
  Plant("Configs/Entries.json", R"({ "zeta": 1, "alpha": [2, 3] })");
  Plant("Settings/Game.json", R"({ "lives": 5, "title": "Twindle", "shape": "Square",
      "scores": [10, 20], "limits": { "high": 4, "home": { "label": "start" } },
      "prefab": "UI/Piece" })");

  const auto piece = resources.Load<Template>("UI/Piece");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->Path(), "UI/Piece");
  EXPECT_EQ(piece->Root().Name(), "Piece");
  EXPECT_NE(piece->RootComponent<TestLabel>(), nullptr);

  const auto entries = resources.Load<nlohmann::ordered_json>("Configs/Entries");
  ASSERT_NE(entries, nullptr);
  // The file's key order, not sorted.
  EXPECT_EQ(entries->dump(), R"({"zeta":1,"alpha":[2,3]})");

  const auto settings = resources.Load<GameSettings>("Settings/Game");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->lives, 5);
  EXPECT_EQ(settings->speed, 1.0f);  // not in the file: the default stays
  EXPECT_EQ(settings->title, "Twindle");
  EXPECT_EQ(settings->shape, TestShape::Square);
  EXPECT_THAT(settings->scores, ElementsAre(10, 20));
  EXPECT_EQ(settings->limits.low, 0);
  EXPECT_EQ(settings->limits.high, 4);
  EXPECT_EQ(settings->limits.home.label, "start");
  EXPECT_EQ(settings->prefab.path, "UI/Piece");
  // The reference was resolved through the same cache, so it holds the very template loaded above
  // and not a second copy.
  EXPECT_EQ(settings->prefab.value, piece);
}

TEST_F(ResourcesTest, TextIsJsonFirstThenTxt) {
  struct Case {
    std::string_view path;
    std::vector<std::pair<std::string_view, std::string_view>> files;
    std::string_view expected;
  };
  // In the Both case the .txt file is planted first, so the .json winning comes from the search
  // order and not from which file appeared first.
  const Case cases[] = {
      {"Text/JsonOnly", {{"Text/JsonOnly.json", R"({ "a": 1 })"}}, R"({ "a": 1 })"},
      {"Text/TxtOnly", {{"Text/TxtOnly.txt", "plain\nlines\n"}}, "plain\nlines\n"},
      {"Text/Both", {{"Text/Both.txt", "from txt"}, {"Text/Both.json", "[1]"}}, "[1]"},
      // Text is taken as it is: not parsed, so not refused.
      {"Text/NotJson", {{"Text/NotJson.json", "{ not json"}}, "{ not json"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.path);
    for (const auto& [file, text] : test.files)
      Plant(file, text);
    const auto loaded = resources.Load<TextAsset>(test.path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->text, test.expected);
  }
}

TEST_F(ResourcesTest, CachesByKindAndPath) {
  // One file is loaded as three kinds, which must not share a cache entry although the path is the
  // same.
  Plant("Configs/Entries.json", R"({ "lives": 2 })");
  const auto json = resources.Load<nlohmann::ordered_json>("Configs/Entries");
  const auto settings = resources.Load<GameSettings>("Configs/Entries");
  const auto text = resources.Load<TextAsset>("Configs/Entries");
  // Rewriting the file after the loads makes a second read visible: it would give 9 where the
  // cached assets still say 2.
  Plant("Configs/Entries.json", R"({ "lives": 9 })");

  EXPECT_EQ(resources.Load<nlohmann::ordered_json>("Configs/Entries"), json);
  EXPECT_EQ(resources.Load<GameSettings>("Configs/Entries"), settings);
  EXPECT_EQ(resources.Load<TextAsset>("Configs/Entries"), text);
  EXPECT_EQ(settings->lives, 2);
  EXPECT_EQ((*json)["lives"], 2);
  EXPECT_EQ(text->text, R"({ "lives": 2 })");
}

TEST_F(ResourcesTest, AFileThatCannotBeReadIsAnErrorNotMissing) {
  // A folder with the name of the expected file makes a path that exists but cannot be read, which
  // has to throw and not count as missing.
  std::filesystem::create_directories(resourcesFolder / "UI" / "Folder.json");
  const std::string expected = "UI/Folder.json: Cannot read " +
                               (resourcesFolder / "UI" / "Folder.json").string() +
                               ": Is a directory";
  EXPECT_THAT([&] { (void)resources.Load<Template>("UI/Folder"); },
              ThrowsMessage<AssetError>(StrEq(expected)));
}

TEST_F(ResourcesTest, MissingIsNullUntilTheFileAppears) {
  // The nulls are asked for first because a cache that stored them would hide the files planted
  // below.
  EXPECT_EQ(resources.Load<Template>("UI/Late"), nullptr);
  EXPECT_EQ(resources.Load<GameSettings>("Settings/Late"), nullptr);
  EXPECT_EQ(resources.Load<TextAsset>("Text/Late"), nullptr);

  Plant("UI/Late.json", R"({ "name": "Late" })");
  Plant("Settings/Late.json", R"({ "lives": 1 })");
  Plant("Text/Late.txt", "late");

  const auto late = resources.Load<Template>("UI/Late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->Root().Name(), "Late");
  ASSERT_NE(resources.Load<GameSettings>("Settings/Late"), nullptr);
  EXPECT_EQ(resources.Load<GameSettings>("Settings/Late")->lives, 1);
  ASSERT_NE(resources.Load<TextAsset>("Text/Late"), nullptr);
}

TEST_F(ResourcesTest, MalformedThrowsAndIsNotCached) {
  struct Case {
    std::string_view name;
    std::string_view badText;
    std::function<bool(engine::Resources&)> load;
    testing::Matcher<std::string> message;
  };
  // Where the JSON parses but does not fit the kind, the message gives the file and then the JSON
  // pointer of the offending value. In the JSON case the text is 7 characters long, so input ends
  // at column 8.
  const Case cases[] = {
      {"template", R"({ "layer": "top" })",
       [](engine::Resources& from) { return from.Load<Template>("Bad/Thing") != nullptr; },
       StrEq("Bad/Thing.json: /layer: expected a 32-bit integer, found a string")},
      {"settings of the wrong kind", R"({ "speed": "fast" })",
       [](engine::Resources& from) { return from.Load<GameSettings>("Bad/Thing") != nullptr; },
       StrEq("Bad/Thing.json: /speed: expected a number, found a string")},
      {"settings with an unknown key", R"({ "limits": { "middle": 1 } })",
       [](engine::Resources& from) { return from.Load<GameSettings>("Bad/Thing") != nullptr; },
       StrEq("Bad/Thing.json: /limits/middle: unknown field")},
      {"settings with a missing template", R"({ "prefab": "UI/Nowhere" })",
       [](engine::Resources& from) { return from.Load<GameSettings>("Bad/Thing") != nullptr; },
       StrEq("Bad/Thing.json: /prefab: template 'UI/Nowhere' not found")},
      {"settings with an object reference", R"({ "target": "Somewhere" })",
       [](engine::Resources& from) { return from.Load<PointingSettings>("Bad/Thing") != nullptr; },
       StrEq("Bad/Thing.json: /target: references to objects are only allowed in templates and "
             "scenes")},
      {"JSON", R"({ "a": )",
       [](engine::Resources& from) {
         return from.Load<nlohmann::ordered_json>("Bad/Thing") != nullptr;
       },
       StrEq("Bad/Thing.json: not valid JSON at line 1, column 8: syntax error while parsing value "
             "- unexpected end of input; expected '[', '{', or a literal")},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Every case uses Bad/Thing, and its second load leaves a good asset in the cache. With a
    // shared Resources the next case of the same kind would get that asset and not throw.
    engine::Resources fresh(files, resourcesFolder);
    Plant("Bad/Thing.json", test.badText);
    EXPECT_THAT([&] { (void)test.load(fresh); }, ThrowsMessage<AssetError>(test.message));
    // An empty object is valid for all these kinds, so the second load succeeds unless the failure
    // was remembered.
    Plant("Bad/Thing.json", "{}");
    EXPECT_TRUE(test.load(fresh));
  }
}

// Left out of the run until the JSON readers turn every parse failure into an AssetError: a
// number beyond a double's range throws the JSON library's out_of_range, not a parse_error.
TEST_F(ResourcesTest, NumberBeyondADoubleIsAnAssetError) {
  Plant("Huge/Number.json", R"({ "speed": 1e400 })");
  const std::function<void()> loads[] = {
      [this] { (void)resources.Load<Template>("Huge/Number"); },
      [this] { (void)resources.Load<GameSettings>("Huge/Number"); },
      [this] { (void)resources.Load<nlohmann::ordered_json>("Huge/Number"); },
  };
  for (const auto& load : loads) {
    EXPECT_THAT(load, ThrowsMessage<AssetError>(StrEq(
                          "Huge/Number.json: not valid JSON: number overflow parsing '1e400'")));
  }
}

TEST_F(ResourcesTest, LoadAllTakesTheFolderInFileNameOrder) {
  // Files are planted out of order, next to a .txt and a subfolder that must add nothing: LoadAll
  // takes only files of the kind directly in the folder.
  Plant("Levels/b.json", R"({ "name": "B" })");
  Plant("Levels/a.json", R"({ "name": "A" })");
  Plant("Levels/c.json", R"({ "name": "C" })");
  Plant("Levels/readme.txt", "not a template");
  Plant("Levels/Deeper/d.json", R"({ "name": "D" })");
  Plant("Notes/b.json", "b json");
  Plant("Notes/b.txt", "b txt");
  Plant("Notes/a.txt", "a txt");

  const auto levels = resources.LoadAll<Template>("Levels");
  std::vector<std::string> names;
  for (const auto& level : levels)
    names.push_back(level->Root().Name());
  EXPECT_THAT(names, ElementsAre("A", "B", "C"));
  ASSERT_EQ(levels.size(), 3u);
  // LoadAll and Load share the cache, so both give the same object.
  EXPECT_EQ(levels[1], resources.Load<Template>("Levels/b"));

  // In Notes, b exists as .json and .txt but appears once, with the .json text, as a single Load
  // would give it.
  std::vector<std::string> notes;
  for (const auto& note : resources.LoadAll<TextAsset>("Notes"))
    notes.push_back(note->text);
  EXPECT_THAT(notes, ElementsAre("a txt", "b json"));

  EXPECT_THAT(resources.LoadAll<Template>("Nowhere"), IsEmpty());
}

TEST_F(ResourcesTest, UnsafePathsLoadNothingAndWarn) {
  // Real files just outside the resources folder, so only the path check keeps them out.
  Plant("../x.json", "outside");
  Plant("../b.json", "outside");
  // These cover climbing out directly and from inside, an absolute path, which would replace the
  // base folder when joined to it, and an empty path. Text/.. stays inside the resources folder
  // once resolved and is refused all the same.
  const std::string_view paths[] = {"../x", "/etc/passwd", "a/../../b", "..", "Text/..", ""};
  for (const std::string_view path : paths) {
    SCOPED_TRACE(path);
    support::LogCapture log;
    EXPECT_EQ(resources.Load<TextAsset>(path), nullptr);
    EXPECT_THAT(log.Lines(), ElementsAre(support::LogLine{
                                 engine::LogLevel::Warning,
                                 "Resource path '" + std::string(path) + "' is not allowed"}));
  }
  EXPECT_THAT(resources.LoadAll<TextAsset>(".."), IsEmpty());
}

TEST_F(ResourcesTest, TemplateReferringBackToItselfFails) {
  // TestMover's spawn names another template, which is loaded while the one naming it is still
  // being loaded; that nesting is what makes a loop possible.
  Plant("Loops/Self.json",
        R"({ "components": [ { "type": "TestMover", "spawn": "Loops/Self" } ] })");
  Plant("Loops/A.json", R"({ "components": [ { "type": "TestMover", "spawn": "Loops/B" } ] })");
  Plant("Loops/B.json", R"({ "components": [ { "type": "TestMover", "spawn": "Loops/A" } ] })");
  Plant("Loops/C.json", R"({ "components": [ { "type": "TestMover", "spawn": "Loops/D" } ] })");
  Plant("Loops/D.json", R"({ "name": "D" })");
  struct Case {
    std::string_view path;
    std::string_view message;
  };
  // The chain in the message starts at the template asked for, so the same loop reads A, B, A or
  // B, A, B depending on where the load began.
  const Case cases[] = {
      {"Loops/Self",
       "Loops/Self.json: the template refers back to itself (Loops/Self -> Loops/Self)"},
      {"Loops/A",
       "Loops/A.json: the template refers back to itself (Loops/A -> Loops/B -> Loops/A)"},
      // A second try fails the same way: the first left nothing half-loaded behind.
      {"Loops/A",
       "Loops/A.json: the template refers back to itself (Loops/A -> Loops/B -> Loops/A)"},
      {"Loops/B",
       "Loops/B.json: the template refers back to itself (Loops/B -> Loops/A -> Loops/B)"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.path);
    EXPECT_THAT([&] { (void)resources.Load<Template>(test.path); },
                ThrowsMessage<AssetError>(StrEq(std::string(test.message))));
  }
  // Two templates naming the same third one is no loop.
  Plant("Loops/E.json", R"({ "components": [ { "type": "TestMover", "spawn": "Loops/D" },
                                             { "type": "TestMover", "spawn": "Loops/C" } ] })");
  // E reaches D directly and again through C. That is allowed because D's own load has ended by
  // then; only a template still being loaded counts as a loop.
  EXPECT_NE(resources.Load<Template>("Loops/E"), nullptr);
}

}  // namespace
