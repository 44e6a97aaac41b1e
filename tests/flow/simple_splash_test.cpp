#include "flow/simple_splash.h"

#include <ostream>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "support/case_name.h"
#include "support/headless_engine.h"

namespace {

struct ScaleCase {
  const char* name;
  double timeScale;

  friend void PrintTo(const ScaleCase& scale, std::ostream* out) { *out << scale.name; }
};

// A splash that must stay up one second, woken on the first frame.
class SimpleSplashTest : public testing::TestWithParam<ScaleCase> {
 protected:
  SimpleSplashTest() { splash.minimumShownSeconds = 1.0; }

  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::Scene& loader = world.CreateScene("Loader");
  twindle::SimpleSplash& splash =
      world.CreateObject("Splash Screen").AddComponent<twindle::SimpleSplash>();
  bool removed = false;
};

// Its second is the player's: the game's time scale neither stretches nor shortens it, and a
// stopped game clock does not keep it up for ever.
TEST_P(SimpleSplashTest, StaysUpItsSecondOfEngineTimeWhateverTheTimeScale) {
  headless.engine.SetTimeScale(GetParam().timeScale);
  splash.Remove([this] { removed = true; }, 0.9);

  headless.RunFrames(55);
  EXPECT_FALSE(removed);
  EXPECT_TRUE(splash.GetObject().IsActiveSelf());

  headless.RunFrames(10);
  EXPECT_TRUE(removed);
  EXPECT_FALSE(splash.GetObject().IsActiveSelf());
}

TEST_P(SimpleSplashTest, ShownLongEnoughGoesAtOnce) {
  headless.engine.SetTimeScale(GetParam().timeScale);
  headless.RunFrames(61);

  splash.Remove([this] { removed = true; }, 0.9);

  EXPECT_TRUE(removed);
  EXPECT_FALSE(splash.GetObject().IsActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SimpleSplashTest,
                         testing::Values(ScaleCase{"Stopped", 0.0}, ScaleCase{"Slowed", 0.5},
                                         ScaleCase{"Normal", 1.0}, ScaleCase{"Fast", 3.0}),
                         support::CaseName());

}  // namespace
