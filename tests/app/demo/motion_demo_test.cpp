#include "app/demo/motion_demo.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "app/demo/demo_figure.h"
#include "app/demo/motion_demo_fixture.h"
#include "engine/loop/synthetic_input.h"
#include "engine/physics/rigid_body.h"
#include "support/glm_expect.h"
#include "support/log_capture.h"

namespace {

using app_test::MotionDemoRun;
using twindle::DemoFigure;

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

TEST(MotionDemoTest, PlaysItsFiguresOneAfterAnother) {
  MotionDemoRun run(1);
  run.RunFrames(60);
  std::vector<std::string> loose;
  for (const DemoFigure* figure : run.Demo().Figures()) {
    if (figure->CurrentPhase() == DemoFigure::Phase::Loose) {
      loose.push_back(figure->GetObject().Name());
    }
  }
  EXPECT_EQ(loose, std::vector<std::string>{"Heart"});
}

TEST(MotionDemoTest, ABurstFigureFormsAgainWhereItStood) {
  MotionDemoRun run(1);
  DemoFigure& heart = run.Figure("Heart");
  std::vector<glm::vec3> home;
  for (const engine::Object* cube : heart.Cubes())
    home.push_back(cube->GetTransform().Position());
  run.RunFrames(60);
  ASSERT_EQ(heart.CurrentPhase(), DemoFigure::Phase::Loose);
  run.RunFrames(240);

  EXPECT_NE(heart.CurrentPhase(), DemoFigure::Phase::Loose);
  const std::vector<engine::Object*> cubes = heart.Cubes();
  ASSERT_EQ(cubes.size(), home.size());
  for (std::size_t index = 0; index < cubes.size(); ++index) {
    support::ExpectNear(cubes[index]->GetTransform().Position(), home[index]);
    EXPECT_TRUE(cubes[index]->GetComponent<engine::RigidBody>()->IsKinematic());
  }
}

// Clicks through the synthetic input source, which enters where the window's events enter.
class MotionDemoClickTest : public testing::Test {
 protected:
  void SetUp() override { run.Demo().autoPlayInterval = 0.0; }

  void Click(glm::vec2 point) {
    input.PointerDown(input.Now(), point);
    input.PointerUp(input.Now() + 0.05, point);
    run.RunFrames(1);
  }

  [[nodiscard]] std::vector<std::string> ClickLines() const {
    std::vector<std::string> lines;
    for (const std::string& text : log.Texts(engine::LogLevel::Info)) {
      if (text.rfind("Motion demo: a click", 0) == 0) lines.push_back(text);
    }
    return lines;
  }

  MotionDemoRun run{3};
  engine::SyntheticInput input{run.headless.engine};
  support::LogCapture log;
};

TEST_F(MotionDemoClickTest, AClickOnACubeBurstsItsFigure) {
  DemoFigure& cat = run.Figure("Cat");
  engine::Object& cube = *cat.Cubes().at(2);
  const glm::vec3 before = cube.GetTransform().Position();
  const glm::vec2 point = run.ScreenPoint(before);

  Click(point);

  EXPECT_EQ(cat.CurrentPhase(), DemoFigure::Phase::Loose);
  ASSERT_EQ(ClickLines().size(), 1u);
  EXPECT_NE(ClickLines().front().find("hit " + cube.Name() + " of Cat"), std::string::npos)
      << ClickLines().front();
  run.RunFrames(10);
  EXPECT_FALSE(cube.GetComponent<engine::RigidBody>()->IsKinematic());
  EXPECT_GT(cube.GetTransform().Position().y, before.y);
  for (const DemoFigure* figure : run.Demo().Figures()) {
    if (figure == &cat) continue;
    EXPECT_EQ(figure->CurrentPhase(), DemoFigure::Phase::Resting) << figure->GetObject().Name();
  }
}

TEST_F(MotionDemoClickTest, AClickBesideTheFiguresDoesNothing) {
  const std::uint64_t before = run.Hash();
  // Between the two columns, above the floor.
  Click(run.ScreenPoint({0.0f, 2.6f, 0.0f}));

  EXPECT_TRUE(ClickLines().empty());
  for (const DemoFigure* figure : run.Demo().Figures())
    EXPECT_EQ(figure->CurrentPhase(), DemoFigure::Phase::Resting);
  EXPECT_EQ(run.Hash(), before);
}

TEST_F(MotionDemoClickTest, AClickOnALooseCubeTossesItUp) {
  DemoFigure& ring = run.Figure("Ring");
  ring.Burst();
  run.RunFrames(30);
  engine::Object& cube = *ring.Cubes().front();
  const auto& body = *cube.GetComponent<engine::RigidBody>();
  const float rising = body.Velocity().y;

  Click(run.ScreenPoint(cube.GetTransform().Position()));

  ASSERT_EQ(ClickLines().size(), 1u);
  EXPECT_NE(ClickLines().front().find("hit " + cube.Name() + " of Ring"), std::string::npos)
      << ClickLines().front();
  // One step of gravity takes 0.16 m/s of the toss.
  EXPECT_GT(body.Velocity().y, rising + 4.0f);
}

}  // namespace
