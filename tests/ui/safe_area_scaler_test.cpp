/*
 * Checks how a panel's anchors are fitted to the screen's safe area, with the bottom inset limited
 * to 40 pixels. The safe area or the simulated device is set first, then MakePanel activates a
 * panel, and Edges turns its anchors back into pixels for comparison.
 */
#include "ui/safe_area_scaler.h"

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "ui/ui_module_fixture.h"

namespace {

using corvane::SafeAreaScaler;
using corvane::SimulatedDevice;
using engine::ScreenRect;

struct ScalerCase {
  const char* name;
  // Left, bottom, width and height in pixels.
  ScreenRect safeArea;
  // Pixels on a 1080 x 1920 screen.
  float bottom;
  float top;
  float left;
  float right;
};

void PrintTo(const ScalerCase& testCase, std::ostream* stream) {
  *stream << testCase.name;
}

// In the deep case the bottom edge drops from 102 to 40 while the top stays at 102 + 1700 = 1802,
// so the panel grows. With side insets the right edge is 60 + 960 = 1020.
const std::vector<ScalerCase> kCases{
    {"WholeScreen", {0, 0, 1080, 1920}, 0, 1920, 0, 1080},
    {"DeepBottomInsetIsCutTo40", {0, 102, 1080, 1700}, 40, 1802, 0, 1080},
    {"ShallowBottomInsetIsKept", {0, 20, 1080, 1800}, 20, 1820, 0, 1080},
    {"ExactlyFortyIsKept", {0, 40, 1080, 1800}, 40, 1840, 0, 1080},
    {"SideInsetsAreKept", {60, 0, 960, 1880}, 0, 1880, 60, 1020},
};

class SafeAreaScalerTest : public support::UiModuleTest {
 protected:
  // Edges multiplies by these same numbers, so the two must change together.
  SafeAreaScalerTest() { headless.engine.GetScreen().Resize(1080, 1920); }
  // The flag is static and would otherwise carry over into later tests.
  ~SafeAreaScalerTest() override { SafeAreaScaler::insideEditor = false; }

  SafeAreaScaler& MakePanel(SimulatedDevice device = SimulatedDevice::None) {
    engine::Object& panel = AddElement("Panel", root, Centred({0, 0}, {0, 0}));
    // Kept inactive until simulateDevice is set, so the scaler has its device when it becomes
    // active.
    panel.SetActive(false);
    panel.AddComponent<SafeAreaScaler>().simulateDevice = device;
    panel.SetActive(true);
    return *panel.GetComponent<SafeAreaScaler>();
  }
  // The panel's edges in screen pixels: left, bottom, right, top.
  [[nodiscard]] static glm::vec4 Edges(const SafeAreaScaler& scaler) {
    // Anchors are fractions of the parent, hence the multiplication by the screen size.
    const engine::ui::RectLayout& layout = scaler.Panel()->layout;
    return {layout.anchorMin.x * 1080, layout.anchorMin.y * 1920, layout.anchorMax.x * 1080,
            layout.anchorMax.y * 1920};
  }
};

class SafeAreaScalerCaseTest : public SafeAreaScalerTest,
                               public testing::WithParamInterface<ScalerCase> {};

TEST_P(SafeAreaScalerCaseTest, FitsThePanelToTheSafeAreaWithTheBottomInsetLimited) {
  const ScalerCase& testCase = GetParam();
  canvas.SetSafeArea(testCase.safeArea);
  const glm::vec4 edges = Edges(MakePanel());
  EXPECT_NEAR(edges.x, testCase.left, 0.01f);
  EXPECT_NEAR(edges.y, testCase.bottom, 0.01f);
  EXPECT_NEAR(edges.z, testCase.right, 0.01f);
  EXPECT_NEAR(edges.w, testCase.top, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(SafeAreas, SafeAreaScalerCaseTest, testing::ValuesIn(kCases),
                         support::CaseName());

TEST_F(SafeAreaScalerTest, TheSimulatedPhoneCountsOnlyInsideAnEditor) {
  const glm::vec4 desktop = Edges(MakePanel(SimulatedDevice::IPhoneX));
  EXPECT_EQ(desktop, glm::vec4(0, 0, 1080, 1920));

  SafeAreaScaler::insideEditor = true;
  const glm::vec4 simulated = Edges(MakePanel(SimulatedDevice::IPhoneX));
  // 0.0419 of the height is about 80 pixels, cut to 40; the top stays at 0.9458 of it.
  EXPECT_NEAR(simulated.y, 40.0f, 0.01f);
  // The top adds the uncut inset to the height, about 1816 pixels; limiting the bottom does not
  // pull it down.
  EXPECT_NEAR(simulated.w, (0.04187192f + 0.9039409f) * 1920.0f, 0.05f);
}

}  // namespace
