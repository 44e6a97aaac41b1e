#include "app/bot/autoplay_bot.h"

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/bot_stage.h"
#include "app/bot/partner_query.h"
#include "engine/input/input_event.h"
#include "engine/log/log.h"
#include "engine/loop/synthetic_input.h"
#include "support/log_capture.h"

namespace {

using twindle::Figure;

struct SeenTap {
  double time = 0.0;
  // What the ray through the tap hit, as the selection controller would see it.
  Figure* half = nullptr;
};

// The bot on a hand-laid stage, with a stand-in for the selection controller that lifts the first
// pick of a pair and takes both halves of the pair into a merge that never ends.
class AutoplayBotTest : public testing::Test, protected app_test::BotStage {
 protected:
  AutoplayBotTest() {
    listener = headless.engine.GetInput().AddListener([this](const engine::InputEvent& event) {
      const auto* pointer = std::get_if<engine::PointerEvent>(&event);
      if (pointer == nullptr || pointer->phase != engine::PointerPhase::Down) return;
      Figure* half = HalfUnder(pointer->position);
      taps.push_back({headless.engine.GetTime().realtimeSinceStartup, half});
      if (controllerPlays && half != nullptr) Select(*half);
    });
  }
  ~AutoplayBotTest() override { headless.engine.GetInput().RemoveListener(listener); }

  void Select(Figure& half) {
    if (half.isInMergeProcess) return;
    if (picked == nullptr) {
      half.isUp = true;
      picked = &half;
      return;
    }
    half.isUp = true;
    half.isInMergeProcess = true;
    picked->isInMergeProcess = true;
    picked = nullptr;
  }

  void StartBot(twindle::AutoplayBotDef def = {}) {
    bot = std::make_unique<twindle::AutoplayBot>(
        world, input, engine::RandomStreams(7).Stream("bot"),
        twindle::AutoplayBotView{
            .openWindows = [] { return std::vector<engine::Ref<corvane::Window>>{}; },
            .levelView = [this] { return level; },
            .levelInPlay = [this] { return inPlay; },
            .levelNumber = [] { return 4; }},
        def, [this] { ++gaveUp; });
  }

  engine::SyntheticInput input{headless.engine};
  std::unique_ptr<twindle::AutoplayBot> bot;
  std::vector<SeenTap> taps;
  engine::InputListenerId listener;
  bool controllerPlays = true;
  bool inPlay = true;
  Figure* picked = nullptr;
  int gaveUp = 0;
};

// Two copies of one figure and another figure, the right column in another order: every pair is
// picked once, left half first, and each tap lands on the half it meant.
TEST_F(AutoplayBotTest, TapsEachLeftHalfThenItsOwnPartnerWhereTheRaysHitThem) {
  AddFigure("Cat", {-1.8f, 0.0f, 2.5f}, {1.8f, 0.0f, -2.5f});
  AddFigure("Dog", {-1.8f, 0.0f, 0.0f}, {1.8f, 0.0f, 2.5f});
  AddFigure("Cat", {-1.8f, 0.0f, -2.5f}, {1.8f, 0.0f, 0.0f});
  StartBot();
  RunFrames(300);

  ASSERT_EQ(taps.size(), 6u);
  for (std::size_t pair = 0; pair < 3; ++pair) {
    const SeenTap& first = taps[2 * pair];
    const SeenTap& second = taps[2 * pair + 1];
    EXPECT_EQ(first.half, level->leftColumn[pair].Get()) << "pair " << pair;
    ASSERT_NE(second.half, nullptr) << "pair " << pair;
    EXPECT_EQ(twindle::WholeFigureOf(*second.half), twindle::WholeFigureOf(*first.half))
        << "pair " << pair;
    EXPECT_NE(second.half, first.half);
  }
  // A player's pace: a quarter to half a second between taps, a frame's rounding aside.
  for (std::size_t index = 1; index < taps.size(); ++index) {
    const double pause = taps[index].time - taps[index - 1].time;
    EXPECT_GE(pause, 0.25 - 1e-9) << index;
    EXPECT_LE(pause, 0.5 + 1.0 / 60.0 + 1e-9) << index;
  }
}

TEST_F(AutoplayBotTest, WithMistakesAtOneTheSecondTapGoesToAnotherRightHalf) {
  AddFigure("Cat", {-1.8f, 0.0f, 2.5f}, {1.8f, 0.0f, 2.5f});
  AddFigure("Dog", {-1.8f, 0.0f, 0.0f}, {1.8f, 0.0f, 0.0f});
  StartBot({.mistakes = 1.0});
  RunFrames(60);

  ASSERT_GE(taps.size(), 2u);
  EXPECT_EQ(taps[0].half, level->leftColumn[0].Get());
  EXPECT_EQ(taps[1].half, level->rightColumn[1].Get());
}

// A half the camera does not show is not tapped, nor is the pair it belongs to.
TEST_F(AutoplayBotTest, LeavesOutHalvesOffTheScreen) {
  AddFigure("Cat", {-80.0f, 0.0f, 0.0f}, {1.8f, 0.0f, 0.0f});
  AddFigure("Dog", {-1.8f, 0.0f, 2.5f}, {1.8f, 0.0f, 2.5f});
  StartBot();
  RunFrames(120);

  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[0].half, level->leftColumn[1].Get());
  EXPECT_EQ(taps[1].half, level->rightColumn[1].Get());
}

// The partner is taken by a match still running: the bot waits with its second tap until the
// half is let go, and taps nothing meanwhile.
TEST_F(AutoplayBotTest, WaitsWhileTheHalfToTapIsTakenByAMatch) {
  AddFigure("Cat", {-1.8f, 0.0f, 0.0f}, {1.8f, 0.0f, 0.0f});
  controllerPlays = false;
  StartBot();
  RunFrames(2);
  ASSERT_EQ(taps.size(), 1u);
  Figure& partner = *level->rightColumn[0].Get();
  partner.isInMergeProcess = true;
  RunFrames(120);
  EXPECT_EQ(taps.size(), 1u);
  partner.isInMergeProcess = false;
  RunFrames(2);
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[1].half, &partner);
}

TEST_F(AutoplayBotTest, TapsNothingWhileNoLevelIsInPlay) {
  AddFigure("Cat", {-1.8f, 0.0f, 0.0f}, {1.8f, 0.0f, 0.0f});
  inPlay = false;
  StartBot();
  RunFrames(120);
  EXPECT_TRUE(taps.empty());
  inPlay = true;
  RunFrames(2);
  EXPECT_EQ(taps.size(), 1u);
}

// No level starts or ends: after its patience the bot logs why it stops, says so once, and taps
// no more.
TEST_F(AutoplayBotTest, GivesUpWithAnErrorLineWhenNoLevelEndsInTime) {
  support::LogCapture log;
  AddFigure("Cat", {-1.8f, 0.0f, 0.0f}, {1.8f, 0.0f, 0.0f});
  // Taps that change nothing: the bot would go on tapping the same pair.
  controllerPlays = false;
  StartBot({.patience = 2.0});
  RunFrames(60);
  bot->NoteProgress();
  RunFrames(110);
  EXPECT_EQ(gaveUp, 0);
  RunFrames(20);
  EXPECT_EQ(gaveUp, 1);
  EXPECT_TRUE(bot->GaveUp());
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{
                "Autoplay gave up on level 4: no level started or ended in 2 s of game time"});
  const std::size_t tapped = taps.size();
  RunFrames(300);
  EXPECT_EQ(taps.size(), tapped);
  EXPECT_EQ(gaveUp, 1);
}

}  // namespace
