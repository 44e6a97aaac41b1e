/*
 * Runs the motion demo's scene on the headless engine and checks how its figures move through
 * their phases, from lifting to bursting and forming again. Each test opens a fresh scene with a
 * given seed, runs a number of frames at 60 to the second and then looks at phases, cube
 * positions, bodies or the state hash. The first tests let the demo play by itself; the click
 * tests stop that and send pointer events at points where the camera shows a cube. Opening the
 * scene already takes one frame, so times are one frame later than the counts in a test suggest.
 */
#include "app/demo/motion_demo.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "app/demo/demo_figure.h"
#include "app/demo/motion_demo_fixture.h"
#include "engine/loop/synthetic_input.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tween_engine.h"
#include "support/glm_expect.h"
#include "support/log_capture.h"

namespace {

using app_test::MotionDemoRun;
using twindle::DemoFigure;

// Each call builds its own scene, so two calls share no state. With 299 frames and the opening one
// the hash is taken at 5 s, after the first three figures have burst at about 2.6, 3.6 and 4.6 s.
std::uint64_t HashAfter(std::uint64_t seed, std::int64_t frames) {
  MotionDemoRun run(seed);
  run.RunFrames(frames);
  return run.Hash();
}

TEST(MotionDemoTest, ASeedPlaysTheSameEveryTime) {
  EXPECT_EQ(HashAfter(5, 299), HashAfter(5, 299));
}

// The bursts draw their tilts from the seed's "demo" stream: another seed, another end.
TEST(MotionDemoTest, AnotherSeedEndsElsewhere) {
  EXPECT_NE(HashAfter(5, 299), HashAfter(6, 299));
}

using Phase = DemoFigure::Phase;

}  // namespace

namespace twindle {

// gtest shows phases by name.
void PrintTo(DemoFigure::Phase phase, std::ostream* out) {
  // Indexed by the enumerator's value, so the names must keep the order of Phase. The function has
  // to be in the namespace of DemoFigure, where gtest finds it by argument-dependent lookup.
  constexpr const char* kNames[] = {"Resting", "Lifting", "Lifted", "Flying", "Loose", "Gathering"};
  *out << kNames[static_cast<int>(phase)];
}

}  // namespace twindle

namespace {

// Moments must be listed in rising time, because the test that walks them can only run the scene
// forward.
struct Moment {
  double seconds;
  // Heart, Diamond, Ring, Cat, Arrow, Mushroom: the order the demo plays them in, one a second
  // from half a second on.
  std::vector<Phase> phases;
};

// Each figure lifts for 0.35 s, hovers 0.45 s, flies 1 s, throbs 0.3 s, lies loose 2.4 s,
// shrinks 0.35 s and grows back in about 0.75 s.
const Moment kTimeline[] = {
    {0.4,
     {Phase::Resting, Phase::Resting, Phase::Resting, Phase::Resting, Phase::Resting,
      Phase::Resting}},
    {0.7,
     {Phase::Lifting, Phase::Resting, Phase::Resting, Phase::Resting, Phase::Resting,
      Phase::Resting}},
    {1.1,
     {Phase::Lifted, Phase::Resting, Phase::Resting, Phase::Resting, Phase::Resting,
      Phase::Resting}},
    {2.0,
     {Phase::Flying, Phase::Lifted, Phase::Resting, Phase::Resting, Phase::Resting,
      Phase::Resting}},
    {3.0,
     {Phase::Loose, Phase::Flying, Phase::Lifted, Phase::Resting, Phase::Resting, Phase::Resting}},
    {5.2,
     {Phase::Gathering, Phase::Loose, Phase::Loose, Phase::Flying, Phase::Lifted, Phase::Resting}},
    {6.2,
     {Phase::Resting, Phase::Gathering, Phase::Loose, Phase::Loose, Phase::Flying, Phase::Lifted}},
};

TEST(MotionDemoTest, PlaysItsFiguresOneAfterAnother) {
  MotionDemoRun run(1);
  for (const Moment& moment : kTimeline) {
    // Turns a moment into the frames still to run: 0.7 s is frame 42, so coming from 0.4 s, frame
    // 24, it runs 18.
    run.RunFrames(static_cast<std::int64_t>(moment.seconds * 60.0) -
                  run.headless.engine.GetTime().frameCount);
    std::vector<Phase> phases;
    for (const DemoFigure* figure : run.Demo().Figures())
      phases.push_back(figure->CurrentPhase());
    EXPECT_EQ(phases, moment.phases) << "at " << moment.seconds << " s";
  }
}

TEST(MotionDemoTest, ABurstFigureFormsAgainWhereItStood) {
  MotionDemoRun run(1);
  DemoFigure& heart = run.Figure("Heart");
  std::vector<glm::vec3> home;
  for (const engine::Object* cube : heart.Cubes())
    home.push_back(cube->GetTransform().Position());
  // Frame 181 is about 3 s, while Heart lies loose from about 2.6 to 5 s. The 200 frames further
  // on reach 6.35 s, past the end of its growing back at about 6.1 s.
  run.RunFrames(180);
  ASSERT_EQ(heart.CurrentPhase(), Phase::Loose);
  run.RunFrames(200);

  ASSERT_EQ(heart.CurrentPhase(), Phase::Resting);
  const std::vector<engine::Object*> cubes = heart.Cubes();
  ASSERT_EQ(cubes.size(), home.size());
  // Cubes are matched to their old places by index, so this relies on Cubes() keeping its order
  // through a burst.
  for (std::size_t index = 0; index < cubes.size(); ++index) {
    support::ExpectNear(cubes[index]->GetTransform().Position(), home[index]);
    const auto* body = cubes[index]->GetComponent<engine::RigidBody>();
    EXPECT_TRUE(body->IsActiveAndEnabled());
    EXPECT_TRUE(body->IsKinematic());
  }
}

// Mid-motion: one figure lifting, one flying, one lying loose.
TEST(MotionDemoTest, LeavingMidMotionStopsEveryTween) {
  MotionDemoRun run(1);
  run.RunFrames(170);
  run.world.Destroy(run.Demo().GetObject());
  // 400 frames are about 6.7 s, longer than a figure's whole cycle of about 5.6 s, so a tween or
  // callback left behind would have come due by now.
  run.RunFrames(400);

  EXPECT_EQ(run.world.FindObjectOfType<twindle::DemoFigure>(), nullptr);
  EXPECT_EQ(engine::Tweens(run.world).ActiveCount(), 0u);
}

// A figure's component may go while its object stays: its callbacks must go with it.
TEST(MotionDemoTest, AFigureWhoseComponentGoesMidFlightIsLeftWhereItIs) {
  MotionDemoRun run(1);
  run.RunFrames(100);
  DemoFigure& heart = run.Figure("Heart");
  ASSERT_EQ(heart.CurrentPhase(), Phase::Flying);
  // The object is taken first because heart refers to the component, which must not be touched
  // once it is destroyed.
  engine::Object& object = heart.GetObject();
  run.world.Destroy(heart);
  // Runs to about 3.7 s, well past the burst that was due at about 2.6 s.
  run.RunFrames(120);

  // No burst came: the cubes are still the figure's kinematic bodies.
  for (const auto& child : object.Children())
    EXPECT_TRUE(child->GetComponent<engine::RigidBody>()->IsKinematic()) << child->Name();
}

// Clicks through the synthetic input source, which enters where the window's events enter.
class MotionDemoClickTest : public testing::Test {
 protected:
  // The click tests need figures that move only when told to, so the demo's own playing is set to
  // zero before any frame of theirs runs.
  void SetUp() override { run.Demo().autoPlayInterval = 0.0; }

  // Press and release both go in before the single frame runs, with the release stamped 0.05 s
  // later.
  void Click(glm::vec2 point) {
    input.PointerDown(input.Now(), point);
    input.PointerUp(input.Now() + 0.05, point);
    run.RunFrames(1);
  }

  // Finding the prefix at position 0 with rfind is a starts-with test, so other lines of the log
  // do not count as clicks.
  [[nodiscard]] std::vector<std::string> ClickLines() const {
    std::vector<std::string> lines;
    for (const std::string& text : log.Texts(engine::LogLevel::Info)) {
      if (text.rfind("Motion demo: a click", 0) == 0) lines.push_back(text);
    }
    return lines;
  }

  // The order of these members matters: the input needs the engine inside run, and the log starts
  // after the scene has opened, so it misses the lines from opening.
  MotionDemoRun run{3};
  engine::SyntheticInput input{run.headless.engine};
  support::LogCapture log;
};

TEST_F(MotionDemoClickTest, AClickOnACubeLiftsItsFigure) {
  DemoFigure& cat = run.Figure("Cat");
  engine::Object& cube = *cat.Cubes().at(2);
  const glm::vec3 before = cube.GetTransform().Position();

  Click(run.ScreenPoint(before));

  EXPECT_EQ(cat.CurrentPhase(), Phase::Lifting);
  ASSERT_EQ(ClickLines().size(), 1u);
  EXPECT_NE(ClickLines().front().find("hit " + cube.Name() + " of Cat"), std::string::npos)
      << ClickLines().front();
  // Half a second, more than the 0.35 s a lift takes.
  run.RunFrames(30);
  EXPECT_EQ(cat.CurrentPhase(), Phase::Lifted);
  EXPECT_GT(cube.GetTransform().Position().y, before.y + 1.0f);
  for (const DemoFigure* figure : run.Demo().Figures()) {
    if (figure == &cat) continue;
    EXPECT_EQ(figure->CurrentPhase(), Phase::Resting) << figure->GetObject().Name();
  }
}

TEST_F(MotionDemoClickTest, ASecondClickSendsTheFigureFlyingToBurst) {
  DemoFigure& arrow = run.Figure("Arrow");
  engine::Object& cube = *arrow.Cubes().front();
  Click(run.ScreenPoint(cube.GetTransform().Position()));
  run.RunFrames(30);

  // The position is read again because the lift has carried the cube away from where the first
  // click hit it.
  Click(run.ScreenPoint(cube.GetTransform().Position()));

  EXPECT_EQ(ClickLines().size(), 2u);
  EXPECT_EQ(arrow.CurrentPhase(), Phase::Flying);
  // 80 frames are 1.33 s, just over the 1 s flight and 0.3 s throb that come before the burst.
  run.RunFrames(80);
  ASSERT_EQ(arrow.CurrentPhase(), Phase::Loose);
  for (const engine::Object* loose : arrow.Cubes())
    EXPECT_FALSE(loose->GetComponent<engine::RigidBody>()->IsKinematic()) << loose->Name();
}

TEST_F(MotionDemoClickTest, AClickBesideTheFiguresDoesNothing) {
  const std::uint64_t before = run.Hash();
  // Between the two columns, above the floor.
  Click(run.ScreenPoint({0.0f, 2.6f, 0.0f}));

  EXPECT_TRUE(ClickLines().empty());
  for (const DemoFigure* figure : run.Demo().Figures())
    EXPECT_EQ(figure->CurrentPhase(), Phase::Resting);
  // Click runs a frame, so this also needs a resting scene to keep its hash from one frame to the
  // next.
  EXPECT_EQ(run.Hash(), before);
}

TEST_F(MotionDemoClickTest, AClickOnALooseCubeTossesItUp) {
  DemoFigure& ring = run.Figure("Ring");
  ring.Lift();
  // Called right after Lift with no frame between, so the flight begins without the lift or the
  // hover having run.
  ring.Fly();
  run.RunFrames(80);
  ASSERT_EQ(ring.CurrentPhase(), Phase::Loose);
  engine::Object& cube = *ring.Cubes().front();
  const auto& body = *cube.GetComponent<engine::RigidBody>();
  // A loose cube may already be moving, so the toss is measured as a gain over this speed.
  const float rising = body.Velocity().y;

  Click(run.ScreenPoint(cube.GetTransform().Position()));

  ASSERT_EQ(ClickLines().size(), 1u);
  EXPECT_NE(ClickLines().front().find("hit " + cube.Name() + " of Ring"), std::string::npos)
      << ClickLines().front();
  // One step of gravity takes 0.16 m/s of the toss.
  EXPECT_GT(body.Velocity().y, rising + 4.0f);
}

}  // namespace
