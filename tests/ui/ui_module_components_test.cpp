/*
 * Checks that the interface components can be created from template text with their fields filled
 * in. One template holds a window whose children carry a component or two each; it is parsed,
 * instantiated under the fixture's root, and the components are read back one by one. Some values
 * are compared after the component has worked on them, so they differ from what the text says.
 */
#include "ui/ui_module_components.h"

#include <gtest/gtest.h>

#include "engine/scene/template.h"
#include "ui/animated_value.h"
#include "ui/bottom_up_fader.h"
#include "ui/bump_cross_fader.h"
#include "ui/clouds_fader.h"
#include "ui/clouds_transition.h"
#include "ui/notification_icon.h"
#include "ui/one_click_button.h"
#include "ui/right_left_fader.h"
#include "ui/safe_area_scaler.h"
#include "ui/ui_module_fixture.h"

namespace {

class UiModuleComponentsTest : public support::UiModuleTest {};

TEST_F(UiModuleComponentsTest, TemplatesSetEveryComponentsFields) {
  const auto parsed = engine::Template::Parse(R"({
    "name": "Window",
    "components": [
      {"type": "RectTransform"},
      {"type": "BottomUpFader", "delta": 300, "duration": 0.5, "invert": true}
    ],
    "children": [
      {"name": "Side", "components": [{"type": "RectTransform"},
        {"type": "RightLeftFader", "delta": 200}]},
      {"name": "Bump", "components": [{"type": "RectTransform"},
        {"type": "BumpCrossFader", "scale": 0.5, "time": 0.3}]},
      {"name": "Cloudy", "components": [{"type": "CloudsFader", "duration": 2}]},
      {"name": "Clouds", "components": [{"type": "CloudsTransition", "key": "Covered", "slideSeconds": 0.2}]},
      {"name": "Badge", "components": [{"type": "NotificationIcon", "value": 3,
        "values": [{"key": "daily", "count": 3}]}]},
      {"name": "Coins", "components": [{"type": "AnimatedValue", "amount": 5, "curValue": 5, "speed": 2}]},
      {"name": "Play", "components": [{"type": "OneClickButton", "pressed": true}]},
      {"name": "Safe", "components": [{"type": "RectTransform"},
        {"type": "SafeAreaScaler", "simulateDevice": "IPhoneX"}]}
    ]
  })",
                                              "Test/Window", {});
  // The fields are read straight after this, with no frame run in between.
  engine::Object& window = world.Instantiate(*parsed, &root);

  const auto& up = *window.GetComponent<corvane::BottomUpFader>();
  EXPECT_EQ(up.delta, 300);  // inverted: kept as written
  EXPECT_DOUBLE_EQ(up.duration, 0.5);
  // Written as 200 without invert, so the sign is turned: this fader comes in from the left.
  EXPECT_EQ(window.Find("Side")->GetComponent<corvane::RightLeftFader>()->delta, -200);
  const auto& bump = *window.Find("Bump")->GetComponent<corvane::BumpCrossFader>();
  EXPECT_FLOAT_EQ(bump.scale, 0.5f);
  EXPECT_DOUBLE_EQ(bump.time, 0.3);
  EXPECT_DOUBLE_EQ(window.Find("Cloudy")->GetComponent<corvane::CloudsFader>()->duration, 2.0);
  const auto& clouds = *window.Find("Clouds")->GetComponent<corvane::CloudsTransition>();
  EXPECT_EQ(clouds.key, "Covered");
  EXPECT_DOUBLE_EQ(clouds.slideSeconds, 0.2);
  const auto& badge = *window.Find("Badge")->GetComponent<corvane::NotificationIcon>();
  // The written value is the total, already including the count of 3 under "daily"; adding the two
  // would give 6.
  EXPECT_EQ(badge.Value(), 3);
  // Guards the index below against an empty list.
  ASSERT_EQ(badge.values.size(), 1u);
  EXPECT_EQ(badge.values[0].key, "daily");
  EXPECT_TRUE(badge.IsShown());
  const auto& coins = *window.Find("Coins")->GetComponent<corvane::AnimatedValue>();
  EXPECT_EQ(coins.Value(), 5);
  // The time to animate is the written speed of 2, taken as seconds and not as a rate.
  EXPECT_DOUBLE_EQ(coins.TimeToAnimate(), 2.0);
  // The pressed state is loaded too, so a button can start out already used.
  EXPECT_TRUE(window.Find("Play")->GetComponent<corvane::OneClickButton>()->IsPressed());
  // The device is written by its name in the template and becomes the enum value.
  EXPECT_EQ(window.Find("Safe")->GetComponent<corvane::SafeAreaScaler>()->simulateDevice,
            corvane::SimulatedDevice::IPhoneX);
}

}  // namespace
