/*
 * Walks the list of module installers alongside a table of all the game's modules, and checks that
 * each installer has its row's priority, build type and presence of an initializer. The list may
 * leave rows out but may not change their order. The table's priorities never rise from top to
 * bottom, so sorting by priority has no reason to move a module.
 */
#include "app/modules.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include <gtest/gtest.h>

#include "core/build_type.h"
#include "core/priority.h"

namespace {

using corvane::BuildType;
using corvane::Priority;

// The defaults describe the plainest module, so a row gives only what differs: {"Game.Flow"} alone
// means simple priority, any build and no initializer.
struct ModuleRow {
  std::string_view name;
  Priority priority = Priority::Simple;
  BuildType build = BuildType::Any;
  bool hasInitializer = false;
};

// Every module of the game in installation order, whether it has landed yet or not.
constexpr ModuleRow kModuleTable[] = {
    {"Corvane.Core", Priority::Highest},
    {"Corvane.Configs", Priority::High},
    {"Corvane.Analytics", Priority::High, BuildType::Any, true},
    {"Corvane.Saves", Priority::Simple, BuildType::Any, true},
    {"Game.Flow"},
    {"Corvane.Sound", Priority::Simple, BuildType::Any, true},
    {"Corvane.Ui"},
    {"Core.Advertising", Priority::Simple, BuildType::Any, true},
    {"Corvane.DebugPanel", Priority::Simple, BuildType::Any, true},
    {"PlatformSpecific", Priority::Simple, BuildType::Any, true},
    {"Corvane.Wallet", Priority::Simple, BuildType::Any, true},
    {"Hollinworks.Input", Priority::Simple, BuildType::Any, true},
    {"Game.LevelBased", Priority::Simple, BuildType::Any, true},
    {"Game.Twindle", Priority::Simple, BuildType::Any, true},
    {"Corvane.Advertising.ApplovinMax"},
    {"Corvane.Analytics.AppsFlyerPlatform", Priority::Simple, BuildType::Any, true},
    {"Corvane.Analytics.FacebookPlatform", Priority::Simple, BuildType::Any, true},
    {"Corvane.Analytics.FirebasePlatform", Priority::Simple, BuildType::Any, true},
    {"Game.Proto", Priority::Simple, BuildType::Any, true},
    {"Corvane.Advertising.FakeAds", Priority::Low, BuildType::Debug},
    {"Game.Analytics", Priority::Low, BuildType::Any, true},
};

// Registered at its row, the priority sort keeps every module there: the "Active modules" line
// and the preparation order follow the table whichever modules have landed.
TEST(ModulesTest, EachModuleStandsAtItsRowWithItsPriorityBuildAndInitializer) {
  // The first row not yet passed. Each search starts here, which skips modules that are absent and
  // rejects those out of order. After Corvane.Core, for example, Game.Flow is found four rows on;
  // a Corvane.Saves after that would no longer be found, as its row lies behind.
  const ModuleRow* next = std::begin(kModuleTable);
  for (const auto& installer : twindle::CreateModuleInstallers()) {
    const std::string name = installer->Name();
    const ModuleRow* row =
        std::find_if(next, std::end(kModuleTable),
                     [&name](const ModuleRow& entry) { return entry.name == name; });
    // Fatal, because the row is read right below and the table's end is not a row.
    ASSERT_NE(row, std::end(kModuleTable))
        << name << " is not a module of the game, or stands above a module of an earlier row";
    EXPECT_EQ(installer->GetPriority(), row->priority) << name;
    EXPECT_EQ(installer->SupportedBuildType(), row->build) << name;
    EXPECT_EQ(installer->LogicInitializer() != nullptr, row->hasInitializer) << name;
    next = row + 1;
  }
  // With an empty list the loop would check nothing and the test would pass.
  EXPECT_NE(next, std::begin(kModuleTable)) << "no module registered";
}

}  // namespace
