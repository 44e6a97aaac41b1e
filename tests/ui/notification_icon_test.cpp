/*
 * Exercises a badge that adds up counts stored under string keys, plus one value of its own, and
 * shows the sum in a label. A test builds a badge with MakeBadge, changes it through Set, SetValue
 * or QuickHide, then reads the label, the shown state and the scale of its rectangle. Label and
 * shown state change within the call, but the scale is animated, so frames have to run before it
 * settles.
 */
#include "ui/notification_icon.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "ui/ui_module_fixture.h"

namespace {

using corvane::NotificationIcon;

class NotificationIconTest : public support::UiModuleTest {
 protected:
  NotificationIcon& MakeBadge(bool active) {
    engine::Object& object = AddElement("Badge", root, Centred({0, 0}, {80, 80}));
    // Set before the icon is added: a badge made active counts as shown with no count given, which
    // the hiding tests start from.
    object.SetActive(active);
    engine::Object& label = AddElement("Label", object, Centred({0, 0}, {80, 80}));
    auto& icon = object.AddComponent<NotificationIcon>();
    icon.text = label.AddComponent<engine::ui::Text>();
    return icon;
  }
  [[nodiscard]] static std::string Label(const NotificationIcon& icon) { return icon.text->text; }
  [[nodiscard]] static float Scale(NotificationIcon& icon) {
    return RectOf(icon.GetObject()).scale.x;
  }
};

TEST_F(NotificationIconTest, ShowsTheSumOfTheKeyedCountsAndHidesAtZero) {
  NotificationIcon& icon = MakeBadge(false);
  struct Step {
    const char* key;
    int count;
    bool shown;
    const char* label;
  };
  // The sums run 2, 2 + 3 = 5, 0 + 3 = 3, then 0. At zero the badge hides and its label keeps the
  // last "3".
  const std::vector<Step> steps{
      {"a", 2, true, "2"}, {"b", 3, true, "5"}, {"a", 0, true, "3"}, {"b", 0, false, "3"}};
  for (const Step& step : steps) {
    icon.Set(step.key, step.count);
    EXPECT_EQ(icon.IsShown(), step.shown) << step.key << " " << step.count;
    EXPECT_EQ(Label(icon), step.label) << step.key << " " << step.count;
  }
  EXPECT_EQ(icon.Value(), 0);
  // A count of zero keeps its key, so both entries remain.
  EXPECT_EQ(icon.values.size(), 2u);
}

TEST_F(NotificationIconTest, ShowingActivatesItAndPopsItInFromZero) {
  NotificationIcon& icon = MakeBadge(false);
  icon.Set("a", 1);
  EXPECT_TRUE(icon.GetObject().IsActiveSelf());
  EXPECT_FLOAT_EQ(Scale(icon), 0.0f);
  headless.RunFrames(6);
  EXPECT_GT(Scale(icon), 1.0f);  // OutBack overshoots
  headless.RunFrames(6);
  EXPECT_FLOAT_EQ(Scale(icon), 1.0f);
}

TEST_F(NotificationIconTest, HidingShrinksItToZeroButLeavesItActive) {
  NotificationIcon& icon = MakeBadge(true);
  ASSERT_TRUE(icon.IsShown());
  icon.Set("a", 0);
  EXPECT_FALSE(icon.IsShown());
  // Set starts the shrinking; the scale moves once frames run.
  EXPECT_FLOAT_EQ(Scale(icon), 1.0f);
  headless.RunFrames(12);
  EXPECT_FLOAT_EQ(Scale(icon), 0.0f);
  EXPECT_TRUE(icon.GetObject().IsActiveSelf());
}

TEST_F(NotificationIconTest, AShownBadgeOnlyChangesItsLabel) {
  NotificationIcon& icon = MakeBadge(false);
  icon.Set("a", 4);
  headless.RunFrames(12);
  icon.Set("a", 7);
  EXPECT_EQ(Label(icon), "7");
  // Popping in again would have put the scale back to zero.
  EXPECT_FLOAT_EQ(Scale(icon), 1.0f);
}

TEST_F(NotificationIconTest, ItsOwnValueCountsBesideTheKeyedOnes) {
  NotificationIcon& icon = MakeBadge(false);
  icon.Set("a", 2);
  icon.SetValue(4);
  EXPECT_EQ(icon.Value(), 6);
  // SetValue replaces the earlier 4 instead of adding to it: 2 + 1 = 3.
  icon.SetValue(1);
  EXPECT_EQ(Label(icon), "3");
}

TEST_F(NotificationIconTest, QuickHideDeactivatesAtOnce) {
  NotificationIcon& icon = MakeBadge(true);
  icon.QuickHide();
  EXPECT_FALSE(icon.IsShown());
  EXPECT_FALSE(icon.GetObject().IsActiveSelf());
  icon.Set("a", 1);
  EXPECT_TRUE(icon.GetObject().IsActiveSelf());
}

}  // namespace
