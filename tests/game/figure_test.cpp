#include "game/figure.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/template.h"
#include "engine/tween/tween_animation.h"
#include "game/animations_settings.h"
#include "game/cube.h"
#include "game/figure_stage.h"
#include "levels/level_flow_signals.h"

namespace {

using game_test::FigureStage;
using twindle::Figure;

class FigureTest : public FigureStage {
 protected:
  [[nodiscard]] const twindle::AnimationsSettingsData& Settings() {
    return Get<twindle::AnimationsSettings>()->Get();
  }
  [[nodiscard]] static float Height(const Figure& figure) {
    return figure.GetObject().GetTransform().Position().y;
  }
  [[nodiscard]] static bool IsFinite(const glm::vec3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
  }
};

// Every lift aims at the height the half had when it first ran, wherever a cut-off move left it.
TEST_F(FigureTest, ALiftEndsMoveUpHeightAboveTheFirstHeightAfterAnyLiftsAndDrops) {
  Figure& half = Left(AddFigure("GatheredFigure_Apple", 0.0f));
  RunFrames(1);
  const float first = Height(half);
  const int cutAfterFrames[] = {4, 2, 7, 1, 3};
  for (const int frames : cutAfterFrames) {
    static_cast<void>(half.ChangeState());
    RunFrames(frames);
  }
  ASSERT_TRUE(half.isUp);
  RunSeconds(Settings().moveUpTime);
  EXPECT_NEAR(Height(half), first + Settings().moveUpHeight, 1e-4f);

  static_cast<void>(half.ChangeState());
  EXPECT_FALSE(half.isUp) << "the state flips when the move is asked for";
  RunSeconds(Settings().moveUpTime);
  EXPECT_NEAR(Height(half), first, 1e-4f);
}

TEST_F(FigureTest, TheFloatPlaysWhileUpAndAHalfWithoutOneLiftsAndDropsAsWell) {
  const auto& whole = AddFigure("GatheredFigure_Apple", 0.0f);
  Figure& floating = Left(whole);
  Figure& still = Right(whole);
  still.floatAnimation = {};
  RunFrames(1);
  const float stillHeight = Height(still);
  static_cast<void>(floating.ChangeState());
  static_cast<void>(still.ChangeState());
  RunSeconds(Settings().moveUpTime);
  RunFrames(1);
  EXPECT_TRUE(floating.floatAnimation->Current().IsPlaying());
  EXPECT_NEAR(Height(still), stillHeight + Settings().moveUpHeight, 1e-4f);

  static_cast<void>(floating.ChangeState());
  static_cast<void>(still.ChangeState());
  RunSeconds(Settings().moveUpTime);
  RunFrames(1);
  EXPECT_FALSE(floating.floatAnimation->Current().IsPlaying());
  EXPECT_NEAR(Height(still), stillHeight, 1e-4f);
}

// Outward from the half's origin and up; a cube right above the origin has no outward
// direction and takes a fixed one instead of a direction of NaNs.
TEST_F(FigureTest, BreakingApartThrowsEveryCubeUpAndBackAcrossTheOriginTrailingEvenOneAboveIt) {
  Figure& half = Left(AddFigure("GatheredFigure_Apple", 0.0f));
  RunFrames(1);
  const glm::vec3 origin = half.GetObject().GetTransform().Position();
  engine::Transform& above = half.cubes[0]->GetObject().GetTransform();
  above.SetPosition({origin.x, above.Position().y, origin.z});
  RunFrames(1);

  const float force = Settings().forceToFallToPieces;
  // Carried with its half a cube leaves no trail; flying free it does.
  EXPECT_FALSE(half.cubes[0]->trailRenderer->IsEmitting());
  half.FallToPieces(force);
  EXPECT_TRUE(half.cubes[0]->trailRenderer->IsEmitting());
  // As the impulses left them, before the cubes knock into one another.
  glm::vec3 across{0.0f};
  // Pushed off centre within its own size: no faster a spin than an impulse at a corner gives.
  const float impulse = force * std::hypot(1.0f, Settings().upForceFallCoef);
  for (const auto& cube : half.cubes) {
    const engine::RigidBody& body = *cube->rb;
    SCOPED_TRACE(cube->GetObject().Name());
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_TRUE(body.UseGravity());
    EXPECT_FALSE(body.IsFrozen());
    ASSERT_TRUE(IsFinite(body.Velocity()));
    const float size = cube->GetObject().GetTransform().LossyScale().x;
    const float inertia = body.Mass() * size * size / 6.0f;
    EXPECT_LE(glm::length(body.AngularVelocity()), impulse * size / inertia);
    EXPECT_GT(body.Velocity().y, 0.0f);
    across += body.Velocity();
  }
  // The left half's cubes all stand left of its origin, and fly back over it.
  EXPECT_GT(across.x, 0.0f);
  RunFrames(2);
  EXPECT_FALSE(half.cubes[0]->rb->IsFrozen());
  EXPECT_TRUE(IsFinite(above.Position()));
  EXPECT_TRUE(half.cubes[0]->disappearAnimation->Current().IsPlaying());
}

// Cubes that fly free under a half shrunk to nothing would have no finite pose: a failed level
// shrinks only the halves still whole.
TEST_F(FigureTest, AFailedLevelLeavesTheCubesOfABurstPairFlying) {
  twindle::GatheredFigure& burst = AddFigure("GatheredFigure_Apple", 0.0f);
  twindle::GatheredFigure& whole = AddFigure("GatheredFigure_Banana", 3.0f);
  RunFrames(1);
  Left(burst).FallToPieces(Settings().forceToFallToPieces);
  Right(burst).FallToPieces(Settings().forceToFallToPieces);
  Get<twindle::LevelFailing>()->Dispatch();
  RunSeconds(Settings().disapearTime + 0.5);
  EXPECT_EQ(Left(burst).GetObject().GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(Left(whole).GetObject().GetTransform().LocalScale(), glm::vec3(0.0f));
  for (const auto& cube : Left(burst).cubes) {
    EXPECT_FALSE(cube->rb->IsFrozen()) << cube->GetObject().Name();
    EXPECT_TRUE(IsFinite(cube->GetObject().GetTransform().Position()));
  }
}

// Once faded a cube is gone for the player: it must not catch a tap meant for a half.
TEST_F(FigureTest, AFadedCubeLeavesTheBoardAndTheTaps) {
  Figure& half = Left(AddFigure("GatheredFigure_Apple", 0.0f));
  RunFrames(1);
  half.FallToPieces(Settings().forceToFallToPieces);
  RunSeconds(0.3);
  const engine::Object& cube = half.cubes[0]->GetObject();
  EXPECT_TRUE(cube.IsActiveInHierarchy()) << "still fading";
  RunSeconds(2.0);
  const engine::LayerMask figures = engine::LayerMask::GetMask({"Figure"});
  for (const auto& entry : half.cubes) {
    engine::Object& faded = entry->GetObject();
    EXPECT_FALSE(faded.IsActiveInHierarchy()) << faded.Name();
    const auto found = engine::PhysicsWorld::Of(world).OverlapSphere(
        faded.GetTransform().Position(), 0.1f, figures);
    EXPECT_EQ(std::count(found.begin(), found.end(), engine::Ref<engine::Object>(faded)), 0)
        << faded.Name();
  }
}

constexpr std::string_view kOneCube = R"({
  "name": "Pip", "components": [ { "type": "GatheredFigure", "figures": ["Left"] } ],
  "children": [ { "name": "Left", "components": [ { "type": "Figure", "cubes": ["Cubes/Cube_0_0"],
      "cubesRoot": "Cubes" } ],
    "children": [ { "name": "Cubes", "components": [ { "type": "CubesRoot" } ],
      "children": [ { "name": "Cube_0_0", "components": [
        { "type": "MeshRenderer", "color": [0.2, 0.4, 0.6, 1] },
        { "type": "TrailRenderer", "materials": %MATERIALS% },
        { "type": "Cube", "cubeRenderer": ".", "trailRenderer": "." } ] } ] } ] } ]
})";

TEST_F(FigureTest, TheTrailsTailTakesTheCubesColourAndAShortTrailIsLeftWithAWarning) {
  struct Case {
    std::string_view materials;
    std::size_t count;
    bool tinted;
  };
  const Case cases[] = {
      {R"([ { "color": [1, 1, 1, 1] }, { "color": [1, 1, 1, 1] } ])", 2, true},
      {R"([ { "color": [1, 1, 1, 1] } ])", 1, false},
      {"[]", 0, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.materials);
    log.Clear();
    std::string text(kOneCube);
    text.replace(text.find("%MATERIALS%"), 11, test.materials);
    const auto original = engine::Template::Parse(text, "Levels/Figures/Pip", {});
    engine::Object& copy = world.Instantiate(*original);
    const auto& trail = *copy.Find("Left/Cubes/Cube_0_0")->GetComponent<engine::TrailRenderer>();
    ASSERT_EQ(trail.Materials().size(), test.count);
    if (test.tinted) {
      EXPECT_EQ(trail.Materials()[1].GetColor(engine::ShaderProperty::MainColor()),
                glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
      EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
    } else {
      EXPECT_EQ(
          log.Texts(engine::LogLevel::Warning),
          std::vector<std::string>{fmt::format(
              "Cube Cube_0_0: its trail has {} materials, the tail keeps its colour", test.count)});
    }
  }
}

}  // namespace
