#include "game/phrase_setter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/random/random.h"
#include "engine/ui/text.h"
#include "game/figure_stage.h"

namespace {

class PhraseSetterTest : public game_test::FigureStage {
 protected:
  // A fresh element each time, as each completed level opens a fresh window.
  std::string ShowPhrase(std::vector<std::string> phrases) {
    engine::Object& object = world.CreateObject("Message");
    auto& text = object.AddComponent<engine::ui::Text>();
    text.text = "unchanged";
    auto& setter = object.AddComponent<twindle::PhraseSetter>();
    setter.phrases = std::move(phrases);
    setter.phrase = text;
    RunFrames(1);
    std::string shown = text.text;
    world.Destroy(object);
    return shown;
  }
};

// From the run's seed, and on from one window to the next rather than the same word each time.
TEST_F(PhraseSetterTest, EachWindowDrawsTheNextPhraseOfTheSeededStream) {
  const std::vector<std::string> phrases = {"Great", "Awesome", "Superb", "Bravo", "Perfect"};
  engine::RandomStream expected = random.Stream("phrases");
  for (int window = 0; window < 6; ++window) {
    SCOPED_TRACE(window);
    const auto index = static_cast<std::size_t>(expected.Range(0, 5));
    EXPECT_EQ(ShowPhrase(phrases), phrases[index] + "!");
  }
}

TEST_F(PhraseSetterTest, WithoutPhrasesTheTextStaysAndAWarningSaysWhy) {
  EXPECT_EQ(ShowPhrase({}), "unchanged");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "PhraseSetter: no phrases or no text to show one in"));
}

}  // namespace
