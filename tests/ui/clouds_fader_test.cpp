/*
 * Checks window fades that are hidden behind moving clouds, and then the clouds themselves. The
 * fader raises a named flag on the clouds object in the scene, waits, lowers the flag and reports
 * back, while the clouds turn that flag into sliding, opacity and pointer blocking. The fader
 * tests look at the flag and the window, and the later tests look at the clouds' own picture and
 * layout.
 */
#include "ui/clouds_fader.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "ui/clouds_transition.h"
#include "ui/ui_module_fixture.h"

namespace {

using corvane::CloudsFader;
using corvane::CloudsTransition;

class CloudsFaderTest : public support::UiModuleTest {
 protected:
  // The clouds must be in the scene before a fade starts, because a fade that finds none finishes
  // at once.
  CloudsTransition& AddClouds() {
    engine::Object& object = world.CreateObject("Clouds", &root);
    return object.AddComponent<CloudsTransition>();
  }
  CloudsFader& Open(engine::Object& window) {
    auto& fader = Add<CloudsFader>(window);
    window.SetActive(true);
    return fader;
  }

  engine::Object& window = MakeWindow();
};

TEST_F(CloudsFaderTest, WithoutCloudsInTheSceneTheWindowOpensAndClosesAtOnce) {
  CloudsFader& fader = Open(window);
  fader.FadeIn(CountFinished());
  // No frame has run yet, so the callback came from within FadeIn itself.
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(window.IsActiveSelf());
  fader.FadeOut(CountFinished());
  EXPECT_EQ(finished, 2);
}

TEST_F(CloudsFaderTest, FadeInHidesTheWindowBehindTheCloudsForItsDuration) {
  CloudsTransition& clouds = AddClouds();
  CloudsFader& fader = Open(window);
  fader.FadeIn(CountFinished());
  EXPECT_FALSE(window.IsActiveSelf());
  EXPECT_TRUE(clouds.GetBool("CloudTransitionFX"));
  // The wait is 60 frames, or one second. Frame 59 must still show the window hidden, and frame 60
  // switches the window, the flag and the callback together.
  headless.RunFrames(59);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(window.IsActiveSelf());
  headless.RunFrames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(window.IsActiveSelf());
  EXPECT_FALSE(clouds.GetBool("CloudTransitionFX"));
}

TEST_F(CloudsFaderTest, FadeOutShowsTheCloudsAndFinishesAfterItsDuration) {
  CloudsTransition& clouds = AddClouds();
  CloudsFader& fader = Open(window);
  fader.FadeOut(CountFinished());
  EXPECT_TRUE(window.IsActiveSelf());
  EXPECT_TRUE(clouds.GetBool("CloudTransitionFX"));
  headless.RunFrames(59);
  EXPECT_EQ(finished, 0);
  headless.RunFrames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(clouds.GetBool("CloudTransitionFX"));
}

// The wait is on real time: a paused game still finishes its window's step.
TEST_F(CloudsFaderTest, TheWaitIgnoresTheTimeScale) {
  AddClouds();
  CloudsFader& fader = Open(window);
  // With the time scale at zero, a wait on game time would never end.
  headless.engine.SetTimeScale(0.0);
  fader.FadeIn(CountFinished());
  headless.RunFrames(60);
  EXPECT_EQ(finished, 1);
}

TEST_F(CloudsFaderTest, TheCloudsGoEvenWhenTheWindowIsDestroyedBehindThem) {
  CloudsTransition& clouds = AddClouds();
  CloudsFader& fader = Open(window);
  fader.FadeOut(CountFinished());
  headless.RunFrames(30);
  // Halfway through the wait the window goes, and its callback with it. The flag must still drop
  // at frame 60, or the clouds would stay over the screen and block presses.
  world.Destroy(window);
  headless.RunFrames(30);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(clouds.GetBool("CloudTransitionFX"));
}

class CloudsTransitionTest : public support::UiModuleTest {
 protected:
  engine::Object& object = world.CreateObject("Clouds", &root);
  CloudsTransition& clouds = object.AddComponent<CloudsTransition>();
  // The group is not added here: adding the clouds component supplies it, so this member must
  // follow clouds.
  engine::ui::CanvasGroup& group = *object.GetComponent<engine::ui::CanvasGroup>();
};

TEST_F(CloudsTransitionTest, MakesCloudsOutOfSightThatLetPressesThrough) {
  ASSERT_FALSE(object.Children().empty());
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  EXPECT_FALSE(group.blocksPointer);
  for (const auto& cloud : object.Children()) {
    const auto* image = cloud->GetComponent<engine::ui::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->spritePath, CloudsTransition::kCloudPicture);
  }
}

TEST_F(CloudsTransitionTest, CloudsSlideInOverTheScreenWhileShownAndOutWhenHidden) {
  engine::ui::RectTransform& cloud = RectOf(*object.Children().front());
  // The resting place is read before Show() moves the cloud, and is compared again after hiding.
  const float away = cloud.layout.anchoredPosition.x;
  clouds.Show();
  // Blocking changes at once with Show() and Hide(), while the slide and opacity take 24 frames,
  // or 0.4 s.
  EXPECT_TRUE(group.blocksPointer);
  headless.RunFrames(24);  // slideSeconds
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  const float cover = cloud.layout.anchoredPosition.x;
  // The absolute value lets the cloud come from either side.
  EXPECT_NEAR(std::abs(away - cover), CloudsTransition::kAwayDistance, 0.01f);
  clouds.Hide();
  EXPECT_FALSE(group.blocksPointer);
  headless.RunFrames(24);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  EXPECT_FLOAT_EQ(cloud.layout.anchoredPosition.x, away);
}

TEST_F(CloudsTransitionTest, FollowsItsOwnKeyOnly) {
  // A foreign key is stored and can be read back, but it neither shows the clouds nor sets their
  // own flag.
  clouds.SetBool("Other", true);
  EXPECT_FALSE(group.blocksPointer);
  EXPECT_TRUE(clouds.GetBool("Other"));
  EXPECT_FALSE(clouds.GetBool(clouds.key));
}

}  // namespace
