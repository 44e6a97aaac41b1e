/*
 * Drives the debug component inside a started app that has a save, its backup and one stored
 * setting. One call removes the files and leaves the key-value store alone, the other empties
 * both, and the QuitApplication argument alone decides whether the engine is asked to quit.
 */
#include "saves/reset_saves_debug_component.h"

#include <gtest/gtest.h>

#include "engine/loop/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "saves/saves_app.h"

namespace {

class ResetSavesDebugComponentTest : public testing::Test {
 protected:
  // The files are planted before Start, so the app comes up with a save already on disk. The
  // component is created in the app's own world, so the raw pointer must not be used after app is
  // gone.
  ResetSavesDebugComponentTest() {
    app.Plant("save.dat", "the save");
    app.Plant("save.dat.bak", "the save before");
    app.Start();
    app.harness.Store().SetString("name", "Zoë");
    reset = &app.harness.World()
                 .CreateObject("Debug Panel")
                 .AddComponent<corvane::ResetSavesDebugComponent>();
  }

  saves_test::SavesApp app;
  corvane::ResetSavesDebugComponent* reset = nullptr;
};

TEST_F(ResetSavesDebugComponentTest, ClearingTheSaveDeletesItsBackupTooWhichWouldBeLoadedInstead) {
  reset->ClearPersistentSaves(corvane::QuitApplication::No);
  EXPECT_EQ(app.OnDisk("save.dat"), std::nullopt);
  EXPECT_EQ(app.OnDisk("save.dat.bak"), std::nullopt);
  EXPECT_TRUE(app.harness.Store().Has("name"));
  EXPECT_FALSE(app.harness.headless.engine.QuitRequested());
}

TEST_F(ResetSavesDebugComponentTest, ResettingEverythingClearsTheSettingsTooAndMayQuit) {
  reset->ResetAllSaves(corvane::QuitApplication::Yes);
  EXPECT_EQ(app.OnDisk("save.dat"), std::nullopt);
  EXPECT_FALSE(app.harness.Store().Has("name"));
  EXPECT_TRUE(app.harness.headless.engine.QuitRequested());
}

}  // namespace
