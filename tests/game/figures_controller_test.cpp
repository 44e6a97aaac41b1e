/*
 * Plays taps on figure halves in a headless stage and checks what the controller selects, lifts,
 * matches, breaks and drops. Each test adds figures through the base fixture, then alternates taps
 * with stretches of virtual time and reads the outcome from the halves, the controller's
 * selection, the sound log or two counters. Listeners on the right and wrong match signals raise
 * those counters, which tells a judged pair from a tap that judged nothing. Where a lifted half
 * has to be hit again, the lift must have run out first, since its colliders are off until then.
 */
#include "game/figures_controller.h"

#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "game/animations_settings.h"
#include "game/figure_stage.h"
#include "game/match_signals.h"
#include "game/screen_outline.h"
#include "levels/level_flow_signals.h"

namespace {

using twindle::Figure;
using twindle::GatheredFigure;

class FiguresControllerTest : public game_test::FigureStage {
 protected:
  FiguresControllerTest() {
    Get<twindle::RightMatch>()->AddListener([this] { ++rightMatches; });
    Get<twindle::WrongMatch>()->AddListener([this] { ++wrongMatches; });
  }

  [[nodiscard]] const twindle::AnimationsSettingsData& Settings() {
    return Get<twindle::AnimationsSettings>()->Get();
  }
  [[nodiscard]] static glm::vec3 PositionOf(const Figure& figure) {
    return figure.GetObject().GetTransform().Position();
  }
  // Long enough for any selection or match to have played out.
  void RunOut() { RunSeconds(3.0); }
  // A first pick's colliders come back once its lift is over.
  void FinishLift() {
    // One frame past moveUpTime, so that the next tap does not fall on the very frame where the
    // lift ends.
    RunSeconds(Settings().moveUpTime);
    RunFrames(1);
  }
  // A half is broken once none of its cubes is kinematic, that is, once physics moves them all. A
  // single kinematic cube makes it whole, and a half without cubes would count as broken.
  [[nodiscard]] static bool IsBroken(const Figure& figure) {
    for (const auto& cube : figure.cubes) {
      if (cube->rb->IsKinematic()) return false;
    }
    return true;
  }

  int rightMatches = 0;
  int wrongMatches = 0;
};

TEST_F(FiguresControllerTest, TappingOneHalfTwiceLiftsAndDropsItAndJudgesNothing) {
  Figure& half = Left(AddFigure("GatheredFigure_Apple", 0.0f));
  RunFrames(1);
  const glm::vec3 rest = PositionOf(half);
  Tap(half);
  EXPECT_TRUE(half.isUp);
  EXPECT_EQ(controller->SelectedFigure(), &half);
  FinishLift();
  // The lift is relative: moveUpHeight is added to the height where the half stood.
  EXPECT_NEAR(PositionOf(half).y, rest.y + Settings().moveUpHeight, 1e-4f);

  Tap(half);
  EXPECT_FALSE(half.isUp);
  // The selection is cleared by the tap itself, while the drop still has to play; hence the wait
  // before the height is read.
  EXPECT_EQ(controller->SelectedFigure(), nullptr);
  RunOut();
  EXPECT_NEAR(PositionOf(half).y, rest.y, 1e-4f);
  EXPECT_FALSE(half.isInMergeProcess);
  // Both taps so far, the pick and the drop, play the select sound.
  EXPECT_EQ(LogCount("GameSounds: SelectFigure"), 2u);
  EXPECT_EQ(rightMatches + wrongMatches, 0);
  // Free again.
  Tap(half);
  EXPECT_TRUE(half.isUp);
}

// Each column holds one half of every copy; only the two halves of one copy match, in either
// order and from either side.
TEST_F(FiguresControllerTest, OnlyTheTwoHalvesOfOneCopyMatch) {
  const GatheredFigure& apple = AddFigure("GatheredFigure_Apple", -2.0f);
  const GatheredFigure& second = AddFigure("GatheredFigure_Apple", 2.5f);
  RunFrames(1);
  Tap(Left(apple));
  FinishLift();
  // Both copies come from the same template, so a match by name would pass here. The wrong signal
  // shows that the copy decides.
  Tap(Right(second));
  RunOut();
  EXPECT_EQ(wrongMatches, 1);
  EXPECT_EQ(rightMatches, 0);

  // Left(apple) was in the wrong pair just judged and is back in play after RunOut, so it can now
  // close a right pair, this time as the second pick.
  Tap(Right(apple));
  FinishLift();
  Tap(Left(apple));
  RunOut();
  EXPECT_EQ(rightMatches, 1);
  EXPECT_EQ(wrongMatches, 1);
}

TEST_F(FiguresControllerTest, ARightPairSignalsAtTheCentreAndBreaksAtTheDeepestSqueeze) {
  const GatheredFigure& apple = AddFigure("GatheredFigure_Apple", 0.0f);
  Figure& left = Left(apple);
  Figure& right = Right(apple);
  RunFrames(1);
  const glm::vec3 center = Get<twindle::ScreenOutline>()->GetCenterMergePoint();
  std::vector<glm::vec3> atSignal;
  // Starts as true, so the check below can pass only if the listener ran and found both halves
  // whole.
  bool brokenAtSignal = true;
  Get<twindle::RightMatch>()->AddListener([&] {
    // Taken inside the listener, since the animation may have moved on from the signal by the time
    // RunSeconds returns.
    atSignal = {PositionOf(left), PositionOf(right)};
    brokenAtSignal = IsBroken(left) || IsBroken(right);
  });
  Tap(right);
  FinishLift();
  Tap(left);
  EXPECT_TRUE(left.isInMergeProcess);
  EXPECT_TRUE(right.isInMergeProcess);
  // The second half still has to lift, and then both go to their side points. This stretch ends
  // where the move to the centre begins, so the signal may not have come yet.
  RunSeconds(Settings().moveUpTime + Settings().moveToLeftAndRightMergePointsTime);
  EXPECT_EQ(rightMatches, 0) << "not before the pair reaches the centre";
  RunSeconds(Settings().moveToCenterMergePointTime);
  ASSERT_EQ(rightMatches, 1);
  ASSERT_EQ(atSignal.size(), 2u);
  EXPECT_LT(glm::distance(atSignal[0], center), 1e-3f);
  EXPECT_LT(glm::distance(atSignal[1], center), 1e-3f);
  EXPECT_FALSE(brokenAtSignal);
  EXPECT_EQ(LogCount("GameSounds: RightMerge"), 1u);

  // The squeeze's deepest point is rightMergeFiguresScaleTime after the signal.
  const auto squeezeFrames = static_cast<std::int64_t>(Settings().rightMergeFiguresScaleTime * 60);
  // Two frames short of the deepest point, then three more, which ends one frame past it. With a
  // scale time of 0.5 s the count is 30: the halves must be whole at frame 28 and broken at frame
  // 31.
  RunFrames(squeezeFrames - 2);
  EXPECT_FALSE(IsBroken(left));
  EXPECT_FALSE(IsBroken(right));
  RunFrames(3);
  EXPECT_TRUE(IsBroken(left));
  EXPECT_TRUE(IsBroken(right));
  RunOut();
  EXPECT_TRUE(left.isInMergeProcess) << "the pieces are out of play for good";
  Tap(left);
  Tap(right);
  EXPECT_EQ(controller->SelectedFigure(), nullptr);
  EXPECT_EQ(rightMatches, 1);
}

TEST_F(FiguresControllerTest, AWrongPairLiftsShakesSignalsAndDropsBackIntoPlay) {
  const GatheredFigure& apple = AddFigure("GatheredFigure_Apple", -2.0f);
  const GatheredFigure& other = AddFigure("GatheredFigure_Apple", 2.5f);
  Figure& first = Left(apple);
  Figure& second = Right(other);
  RunFrames(1);
  const glm::vec3 firstRest = PositionOf(first);
  const glm::vec3 secondRest = PositionOf(second);
  // Read before the first pick, while no float has moved the cubes, so that it can serve as their
  // rest below.
  const glm::vec3 cubesRest = first.GetOffset();
  std::size_t shakesBeforeSignal = 0;
  float secondHeightAtSignal = 0.0f;
  // Records the state at the signal itself: the sound count shows that the shake had begun, and
  // the height that the second half was still up.
  Get<twindle::WrongMatch>()->AddListener([&] {
    shakesBeforeSignal = LogCount("GameSounds: WrongSelectedFigures");
    secondHeightAtSignal = PositionOf(second).y;
  });
  Tap(first);
  FinishLift();
  Tap(second);
  // isUp changes at the judgement while the halves are still in the air, so it tells where a half
  // is heading and not where it is.
  EXPECT_FALSE(first.isUp) << "both are on their way down as soon as the pair is judged";
  EXPECT_FALSE(second.isUp);
  // The 0.05 s held back here and the 0.1 s run next bracket the signal: it has to come within
  // 0.05 s of the end of the lift and the shake together.
  RunSeconds(Settings().moveUpTime + first.shakeAnimation->Duration() - 0.05);
  EXPECT_EQ(wrongMatches, 0) << "not before the shake is over";
  RunSeconds(0.1);
  ASSERT_EQ(wrongMatches, 1);
  EXPECT_EQ(shakesBeforeSignal, 1u);
  EXPECT_NEAR(secondHeightAtSignal, secondRest.y + Settings().moveUpHeight, 1e-3f)
      << "the second pick lifts before it shakes";
  // The signal does not free the halves. They stay locked while they drop, and can be picked again
  // after that.
  EXPECT_TRUE(first.isInMergeProcess);

  RunOut();
  EXPECT_LT(glm::distance(PositionOf(first), firstRest), 1e-4f);
  EXPECT_LT(glm::distance(PositionOf(second), secondRest), 1e-4f);
  EXPECT_FALSE(first.isInMergeProcess);
  EXPECT_FALSE(second.isInMergeProcess);
  // The float stopped by the judgement leaves the cubes where they rest, not where it was.
  EXPECT_EQ(first.GetOffset(), cubesRest);
  Tap(second);
  EXPECT_EQ(controller->SelectedFigure(), &second);
}

// While one pair flies, others can be picked; the flying halves cannot.
TEST_F(FiguresControllerTest, TapsDuringAMatchLockOnlyTheHalvesInsideIt) {
  const GatheredFigure& apple = AddFigure("GatheredFigure_Apple", -2.0f);
  const GatheredFigure& other = AddFigure("GatheredFigure_Apple", 2.5f);
  RunFrames(1);
  // Worked out while the half is at rest, as its place on the screen changes once it lifts and
  // flies.
  const glm::vec2 leftPoint = ScreenPointOf(Left(apple));
  Tap(Left(apple));
  FinishLift();
  Tap(Right(apple));
  Tap(leftPoint);
  EXPECT_EQ(controller->SelectedFigure(), nullptr) << "a half in a merge is no first pick";
  Tap(Left(other));
  EXPECT_EQ(controller->SelectedFigure(), &Left(other));
  FinishLift();
  // A pick of a half in a merge as the second one is ignored too, and judges nothing, even
  // where a tap can reach it.
  Right(apple).SetActiveColliders(true);
  RunFrames(1);
  // Were this taken as the second pick, it would be judged against Left(other) as a wrong pair,
  // and wrongMatches could not be 0 at the end.
  Tap(Right(apple));
  EXPECT_EQ(controller->SelectedFigure(), &Left(other));
  Tap(Right(other));
  RunOut();
  // One match is apple's pair, which flew on through the other taps, and one is the pair of the
  // other copy.
  EXPECT_EQ(rightMatches, 2);
  EXPECT_EQ(wrongMatches, 0);
}

TEST_F(FiguresControllerTest, ATapOnTheGroundBesideAHalfPicksItAndOneFarFromAllDoesNothing) {
  Figure& half = Left(AddFigure("GatheredFigure_Apple", 0.0f));
  RunFrames(1);
  // Finds the cube with the smallest y; its x and z then place the tap beside the half.
  glm::vec3 lowest = half.cubes[0]->GetObject().GetTransform().Position();
  for (const auto& cube : half.cubes) {
    const glm::vec3 position = cube->GetObject().GetTransform().Position();
    if (position.y < lowest.y) lowest = position;
  }
  engine::Camera& camera = *engine::Camera::Main(world);
  // Nearer the camera than the half: the ray reaches the ground before any cube.
  const glm::vec3 beside(lowest.x, 0.0f, lowest.z - 0.6f);
  // The far tap comes first, with nothing selected, so the near one has to be a first pick.
  Tap(glm::vec2(camera.WorldToScreenPoint({-4.5f, 0.0f, -6.0f})));
  EXPECT_EQ(controller->SelectedFigure(), nullptr);
  Tap(glm::vec2(camera.WorldToScreenPoint(beside)));
  EXPECT_EQ(controller->SelectedFigure(), &half);
  EXPECT_TRUE(half.isUp);
}

// The half picked first went with its object: the next tap is a first pick, not a match with a
// half that is no longer there.
TEST_F(FiguresControllerTest, APickedHalfThatIsDestroyedIsForgotten) {
  const GatheredFigure& apple = AddFigure("GatheredFigure_Apple", -2.0f);
  const GatheredFigure& other = AddFigure("GatheredFigure_Apple", 2.5f);
  RunFrames(1);
  Tap(Left(apple));
  FinishLift();
  world.Destroy(Left(apple).GetObject());
  // The two halves are of different copies: if the destroyed one were still remembered, this tap
  // would be judged as a wrong pair instead of becoming the selection.
  Tap(Left(other));
  EXPECT_EQ(controller->SelectedFigure(), &Left(other));
  RunFrames(1);
  // The column keeps its entry for the destroyed half, and the entry reports that the half is
  // gone.
  EXPECT_FALSE(level->leftColumn[0].IsAlive());
  FinishLift();
  Tap(Right(other));
  RunOut();
  EXPECT_EQ(rightMatches, 1);
  EXPECT_EQ(wrongMatches, 0);
}

TEST_F(FiguresControllerTest, BetweenALevelsEndAndTheNextStartNothingIsPicked) {
  const GatheredFigure& apple = AddFigure("GatheredFigure_Apple", 0.0f);
  Figure& left = Left(apple);
  RunFrames(1);
  Tap(left);
  FinishLift();
  Get<twindle::LevelEnded>()->Dispatch();
  EXPECT_EQ(controller->SelectedFigure(), nullptr);
  EXPECT_TRUE(left.isUp) << "a lifted half stays up";
  // One tap for a half at rest and one for a half already up: neither may change its state or
  // judge a pair.
  Tap(Right(apple));
  Tap(left);
  RunOut();
  EXPECT_FALSE(Right(apple).isUp);
  EXPECT_TRUE(left.isUp);
  EXPECT_EQ(rightMatches + wrongMatches, 0);

  Get<twindle::LevelStarted>()->Dispatch();
  // A first pick again, although the other half of this copy is still up: what was selected before
  // the end does not carry over.
  Tap(Right(apple));
  EXPECT_EQ(controller->SelectedFigure(), &Right(apple));
}

TEST_F(FiguresControllerTest, ADestroyedControllerStopsListening) {
  Figure& half = Left(AddFigure("GatheredFigure_Apple", 0.0f));
  RunFrames(1);
  const glm::vec2 point = ScreenPointOf(half);
  world.Destroy(*controller);
  RunFrames(1);
  Tap(point);
  // A listener left behind would run here on a controller that no longer exists.
  Get<twindle::LevelEnded>()->Dispatch();
  EXPECT_FALSE(half.isUp);
}

}  // namespace
