/*
 * These tests build small folder trees in temporary storage and check how the assets folder is
 * located. FindAssetRoot searches from the executable's folder and gives an empty result when
 * nothing fits, while ResolveAssetRoot takes a folder named by the caller and throws if it is
 * unusable. In both, a folder only counts if it contains a Scenes folder.
 */
#include "engine/assets/asset_root.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_data_folder.h"

namespace {

using engine::AssetRootError;
using engine::FindAssetRoot;
using engine::ResolveAssetRoot;
using testing::StrEq;
using testing::ThrowsMessage;

class AssetRootTest : public testing::Test {
 protected:
  void MakeFolders(const std::vector<std::string_view>& folders) const {
    for (const std::string_view each : folders)
      std::filesystem::create_directories(temporary.At(each));
  }

  support::TempDataFolder temporary;
};

TEST_F(AssetRootTest, FindsTheBuildTreeOrTheInstalledTree) {
  struct Case {
    std::string_view name;
    // Paths here and below are relative to the case's own temporary folder.
    std::vector<std::string_view> folders;
    std::vector<std::string_view> files;
    std::string_view executableFolder;
    std::optional<std::string_view> expected;
  };
  // From repo/build/debug/src/app the search climbs to repo, the first ancestor with
  // assets/Scenes. An installed program in prefix/bin finds prefix/share/twindle/assets instead,
  // and the last case shows that another name under share does not match.
  const Case cases[] = {
      {"build tree: assets beside an ancestor",
       {"repo/assets/Scenes", "repo/build/debug/src/app"},
       {},
       "repo/build/debug/src/app",
       "repo/assets"},
      {"assets beside the executable", {"game/assets/Scenes"}, {}, "game", "game/assets"},
      {"the nearest one wins",
       {"repo/assets/Scenes", "repo/build/assets/Scenes", "repo/build/bin"},
       {},
       "repo/build/bin",
       "repo/build/assets"},
      {"assets without Scenes are passed over",
       {"repo/assets/Scenes", "repo/build/assets/Resources", "repo/build/bin"},
       {},
       "repo/build/bin",
       "repo/assets"},
      {"installed tree",
       {"prefix/bin", "prefix/share/twindle/assets/Scenes"},
       {},
       "prefix/bin",
       "prefix/share/twindle/assets"},
      {"Scenes must be a folder", {"game/assets"}, {"game/assets/Scenes"}, "game", std::nullopt},
      {"none", {"lonely/bin", "lonely/share/other/assets/Scenes"}, {}, "lonely/bin", std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A fresh tree for each case, because several reuse the same paths and leftovers could satisfy
    // a later search.
    support::TempDataFolder tree;
    for (const std::string_view folder : test.folders)
      std::filesystem::create_directories(tree.At(folder));
    for (const std::string_view file : test.files)
      tree.Plant(file, "");

    const std::optional<std::filesystem::path> found =
        FindAssetRoot(tree.At(test.executableFolder));

    // An empty expectation means that the search must report nothing, not throw.
    if (test.expected) {
      EXPECT_EQ(found, tree.At(*test.expected));
    } else {
      EXPECT_EQ(found, std::nullopt);
    }
  }
}

TEST_F(AssetRootTest, OverrideIsUsedAsGiven) {
  // The folder is not called assets, which shows that an override is judged by its Scenes folder
  // and not by its name.
  MakeFolders({"mine/Scenes"});
  EXPECT_EQ(ResolveAssetRoot(temporary.At("mine")), temporary.At("mine"));
}

TEST_F(AssetRootTest, OverrideWithoutScenesThrows) {
  MakeFolders({"empty", "resources-only/Resources"});
  temporary.Plant("file", "");
  // Four ways to lack Scenes: an empty folder, one with other content, a path that does not exist
  // and a plain file. All give the same error.
  for (const std::string_view name : {"empty", "resources-only", "missing", "file"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path override = temporary.At(name);
    EXPECT_THAT([&] { (void)ResolveAssetRoot(override); },
                ThrowsMessage<AssetRootError>(
                    StrEq("Assets folder " + override.string() + " has no Scenes folder")));
  }
}

}  // namespace
