/*
 * Resolves the input module's interfaces from a started application context and checks what its
 * installer reports about itself. The fixture has already installed the modules and run one frame
 * when a test body begins, so the tests only ask and compare.
 */
#include "input/input_installer.h"

#include <gtest/gtest.h>

#include "core/context_installers_holder.h"
#include "input/hot_key_debug.h"
#include "input/input_module_fixture.h"
#include "input/input_provider.h"

namespace {

class InputInstallerTest : public support::InputModuleTest {};

TEST_F(InputInstallerTest, BindsOneProviderAndOneHotKeyRegistry) {
  const auto provider = Get<twindle::IInputProvider>();
  EXPECT_NE(std::dynamic_pointer_cast<twindle::InputProvider>(provider), nullptr);
  // Shared pointers compare by address, so a binding that made a new object for every request
  // would fail here.
  EXPECT_EQ(Get<twindle::IInputProvider>(), provider);
  const auto hotKeys = Get<twindle::IHotKeyDebug>();
  EXPECT_NE(std::dynamic_pointer_cast<twindle::HotKeyDebug>(hotKeys), nullptr);
  EXPECT_EQ(Get<twindle::IHotKeyDebug>(), hotKeys);
}

TEST_F(InputInstallerTest, InstallsAsASimpleModuleOfAnyBuildWithAnInitializer) {
  twindle::InputInstaller installer;
  EXPECT_EQ(installer.Name(), "Hollinworks.Input");
  EXPECT_EQ(installer.GetPriority(), corvane::Priority::Simple);
  EXPECT_EQ(installer.SupportedBuildType(), corvane::BuildType::Any);
  const auto holder = Get<corvane::ContextInstallersHolder>();
  EXPECT_EQ(holder->ActiveAddons(),
            (std::vector<std::string>{"Corvane.Core", "Hollinworks.Input", "Start"}));
  EXPECT_EQ(holder->LogicInitializer().size(), 1u);
}

}  // namespace
