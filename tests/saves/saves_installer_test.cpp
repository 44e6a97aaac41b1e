/*
 * Runs the save module's own checks against settings files that are good, wrong or missing, and
 * compares the errors word for word. Each case plants its files in a temporary folder, binds what
 * the installer is injected with, and calls Verify. No application is started.
 */
#include "saves/saves_installer.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "di/injection_binder.h"
#include "engine/assets/resources.h"
#include "engine/storage/disk_file_system.h"
#include "support/case_name.h"
#include "support/manual_wall_clock.h"
#include "support/temp_data_folder.h"

namespace {

// Both values have exactly the length the check asks for: 64 hex digits for the key data and 16
// for the salt.
const std::string kValidKey =
    R"({"keyData": ")" + std::string(64, 'a') + R"(", "salt": "0011223344556677"})";

struct CheckCase {
  std::string name;
  // Missing when empty.
  std::string versions;
  // Also missing when empty.
  std::string encryption;
  // Compared as a whole list, so the order of the errors counts. Empty when the checks should
  // pass.
  std::vector<std::string> errors;
};

class SavesInstallerCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(SavesInstallerCheckTest, ReportsEveryFailingCheck) {
  support::TempDataFolder resourcesFolder;
  // An empty text plants no file. The text "{}" plants one without members, which leaves the
  // versions at their defaults.
  if (!GetParam().versions.empty()) {
    resourcesFolder.Plant("Settings/SerializationVersion.json", GetParam().versions);
  }
  if (!GetParam().encryption.empty()) {
    resourcesFolder.Plant("Settings/SaveEncryptionSettings.json", GetParam().encryption);
  }
  engine::DiskFileSystem files;
  engine::Resources resources(files, resourcesFolder.Path());
  support::ManualWallClock clock;
  corvane::InjectionBinder binder;
  // The bindings must be there before the installer is injected, since Verify reads the settings
  // through what it was given.
  binder.Bind<engine::Resources>().ToValue(resources);
  binder.Bind<engine::IWallClock>().ToValue(clock);
  corvane::SavesInstaller installer;
  binder.GetInjector().InjectObject(installer);
  const corvane::ModuleVerificationResult result = installer.Verify();
  EXPECT_EQ(result.Vefified(), GetParam().errors.empty());
  EXPECT_EQ(result.Errors(), GetParam().errors);
}

const std::string kMissingVersion =
    "Please, add SerializationVersion asset to Resources/Settings via Create menu "
    "(Corvane/Saves/Serialization Version)";
const std::string kLessThanMinimum = "Current serialization version is less than minimum";
const std::string kNotPositive =
    "Serialization version is less than or equal to 0. Please make sure version is positive "
    "number";
const std::string kMissingKey =
    "Please, add SaveEncryptionSettings asset to Resources/Settings with keyData (64 hex digits) "
    "and salt (16 hex digits)";

// With 0 and 0 the current version is not below the minimum, so only the second check fails. With
// 0 and 1 both fail and are reported together in that order. The table must stay below the strings
// it copies, as globals in one file are initialized from top to bottom.
const CheckCase kCheckCases[] = {
    {"Valid", R"({"currentVersion": 9, "minimumVersion": 8})", kValidKey, {}},
    {"DefaultsAreEight", "{}", kValidKey, {}},
    {"NoVersions", "", kValidKey, {kMissingVersion}},
    {"CurrentBelowMinimum",
     R"({"currentVersion": 7, "minimumVersion": 8})",
     kValidKey,
     {kLessThanMinimum}},
    {"Zero", R"({"currentVersion": 0, "minimumVersion": 0})", kValidKey, {kNotPositive}},
    {"BothChecks",
     R"({"currentVersion": 0, "minimumVersion": 1})",
     kValidKey,
     {kLessThanMinimum, kNotPositive}},
    {"NoKey", "{}", "", {kMissingKey}},
    {"ShortKey",
     "{}",
     R"({"keyData": "00", "salt": "0011223344556677"})",
     {"Save encryption setting keyData must be 64 hex digits"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SavesInstallerCheckTest, testing::ValuesIn(kCheckCases),
                         support::CaseName());

}  // namespace
