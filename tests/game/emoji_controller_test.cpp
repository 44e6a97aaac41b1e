/*
 * Checks the emoji shown between levels: LevelEnded makes a copy of one template under the
 * controller's object, picked by the provider's level number, and LevelStarted takes it away. The
 * fixture sets the controller off the origin and gives it an offset and a rotation, so both show
 * in the copy's pose. The other tests cover an empty template list and two ends with no start
 * between them.
 */
#include "game/emoji_controller.h"

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/scene/template.h"
#include "game/figure_stage.h"
#include "levels/level_flow_signals.h"

namespace {

class EmojiControllerTest : public game_test::FigureStage {
 protected:
  EmojiControllerTest() {
    engine::Object& object = world.CreateObject("Emoji Controller");
    object.GetTransform().SetPosition({0.0f, 1.0f, 4.0f});
    emoji = &object.AddComponent<twindle::EmojiController>();
    emoji->emojiPosition = {0.0f, 2.0f, 0.5f};
    emoji->emojiRotation = {55.0f, 0.0f, 0.0f};
    RunFrames(1);
  }

  [[nodiscard]] engine::TemplateRef Emoji(std::string_view name) {
    const std::string path = "Feedback/" + std::string(name);
    return {path, resources.Load<engine::Template>(path)};
  }

  twindle::EmojiController* emoji = nullptr;
};

// After a completed level the provider already reports the next level's number.
TEST_F(EmojiControllerTest, TheLevelNumberPicksTheEmojiAndTheNextStartTakesItAway) {
  emoji->emojis = {Emoji("Emoji_Happy"), Emoji("Emoji_Cool"), Emoji("Emoji_Love")};
  struct Case {
    int levelNumber;
    std::string shown;
  };
  // The expected index is the level number modulo the three templates: 1 gives index 1, 3 wraps to
  // index 0, and 4 gives index 1 again.
  const Case cases[] = {
      {1, "Emoji_Cool"}, {2, "Emoji_Love"}, {3, "Emoji_Happy"}, {4, "Emoji_Cool"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.levelNumber);
    levelProvider->number = test.levelNumber;
    Get<twindle::LevelEnded>()->Dispatch();
    const engine::Object* shown = emoji->InstantiatedEmoji().Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name(), test.shown);
    EXPECT_EQ(shown->Parent(), &emoji->GetObject());
    // The controller's position (0, 1, 4) plus the offset (0, 2, 0.5) gives (0, 3, 4.5).
    EXPECT_LT(glm::distance(shown->GetTransform().Position(), glm::vec3(0.0f, 3.0f, 4.5f)), 1e-5f);
    const glm::quat turn(glm::radians(glm::vec3(55.0f, 0.0f, 0.0f)));
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_GT(std::abs(glm::dot(shown->GetTransform().Rotation(), turn)), 0.9999f);
    Get<twindle::LevelStarted>()->Dispatch();
    RunFrames(1);
    EXPECT_FALSE(emoji->InstantiatedEmoji().IsAlive());
    EXPECT_EQ(emoji->GetObject().Children().size(), 0u);
  }
}

TEST_F(EmojiControllerTest, WithoutTemplatesAnEndShowsNothingAndSaysSo) {
  Get<twindle::LevelEnded>()->Dispatch();
  EXPECT_FALSE(emoji->InstantiatedEmoji().IsAlive());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "EmojiController: no emoji templates, none is shown"));
  // A start with no emoji to take away has to pass as well.
  Get<twindle::LevelStarted>()->Dispatch();
}

TEST_F(EmojiControllerTest, TwoEndsInARowShowOneEmoji) {
  emoji->emojis = {Emoji("Emoji_Happy")};
  Get<twindle::LevelEnded>()->Dispatch();
  Get<twindle::LevelEnded>()->Dispatch();
  RunFrames(1);
  EXPECT_EQ(emoji->GetObject().Children().size(), 1u);
}

}  // namespace
