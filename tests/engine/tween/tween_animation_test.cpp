/*
 * Checks the component that plays a tween described in a template's JSON. Each test parses a
 * template, instantiates it into a world on the headless engine, starts the tween by id or through
 * autoPlay, runs frames and reads the transform or renderer. The component types must be
 * registered before a template naming them is parsed, which the fixture's constructor sees to.
 */
#include "engine/tween/tween_animation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/engine_components.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_components.h"
#include "engine/tween/tween_error.h"
#include "support/glm_expect.h"
#include "support/headless_engine.h"

namespace {

using engine::Object;
using engine::TweenAnimation;

// Half a second at 60 frames a second.
constexpr int kHalfSecond = 30;

class TweenAnimationTest : public testing::Test {
 protected:
  TweenAnimationTest() {
    engine::RegisterEngineComponents();
    engine::RegisterTweenComponents();
  }

  Object& Make(std::string_view text) {
    // The vector keeps the parsed template alive for the rest of the test, beside the object made
    // from it.
    originals.push_back(engine::Template::Parse(text, "Test/Animated", {}));
    return world.Instantiate(*originals.back());
  }

  // The world is built on this engine, so it has to be declared after it and is destroyed before
  // it.
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  std::vector<std::shared_ptr<const engine::Template>> originals;
};

TEST_F(TweenAnimationTest, PlaysOnlyForItsOwnIdAndCanBePlayedAgainWhenKeptAlive) {
  Object& cube = Make(R"({ "name": "Cube", "components": [
      { "type": "MeshRenderer", "color": [1, 0, 0, 1] },
      { "type": "TweenAnimation", "id": "1", "kind": "Fade", "endValue": [0, 0, 0, 0],
        "duration": 0.5, "ease": "Linear", "autoKill": false } ] })");
  auto& animation = *cube.GetComponent<TweenAnimation>();
  auto& renderer = *cube.GetComponent<engine::MeshRenderer>();
  // A foreign id returns false and starts nothing: after the full length of the fade alpha is
  // still 1.
  EXPECT_FALSE(animation.PlayById("2"));
  headless.RunFrames(kHalfSecond);
  EXPECT_FLOAT_EQ(renderer.Color().a, 1.0f);

  EXPECT_TRUE(animation.PlayById("1"));
  headless.RunFrames(kHalfSecond + 1);
  EXPECT_NEAR(renderer.Color().a, 0.0f, 1e-5);
  // Fade takes only the alpha from endValue; its zeros for red, green and blue must not reach the
  // colour.
  support::ExpectNear(glm::vec3(renderer.Color()), glm::vec3(1, 0, 0));

  // With alpha back at 1, the final 0 can only come from a second run. That needs autoKill off, so
  // that the finished tween is still there to play.
  renderer.SetColor({1, 0, 0, 1});
  EXPECT_TRUE(animation.PlayById("1"));
  headless.RunFrames(kHalfSecond + 1);
  EXPECT_NEAR(renderer.Color().a, 0.0f, 1e-5);
}

TEST_F(TweenAnimationTest, AnimatesEachKindOfValueToItsEnd) {
  struct Case {
    std::string_view kind;
    glm::vec3 position;
    glm::vec3 scale;
  };
  // One endValue serves all rows, so each also checks that the property its kind does not drive
  // stays at its default.
  const Case cases[] = {
      {"Position", {1, 2, 3}, {1, 1, 1}},
      {"Scale", {0, 0, 0}, {1, 2, 3}},
      // A shake ends where it began.
      {"Shake", {0, 0, 0}, {1, 1, 1}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.kind);
    Object& object =
        Make(std::string(R"({ "name": "Moved", "components": [
        { "type": "TweenAnimation", "kind": ")") +
             std::string(test.kind) +
             R"(", "endValue": [1, 2, 3, 0], "duration": 0.5, "autoPlay": true } ] })");
    headless.RunFrames(kHalfSecond + 2);
    support::ExpectNear(object.GetTransform().LocalPosition(), test.position);
    support::ExpectNear(object.GetTransform().LocalScale(), test.scale);
  }
}

TEST_F(TweenAnimationTest, RefusesAColourTweenWithoutAMeshRenderer) {
  Object& object = Make(R"({ "name": "Bare", "components": [
      { "type": "TweenAnimation", "id": "1", "kind": "Color", "endValue": [0, 0, 0, 1] } ] })");
  try {
    // The template without a renderer instantiates without complaint, outside the try; the refusal
    // comes when the tween is asked to play.
    static_cast<void>(object.GetComponent<TweenAnimation>()->PlayById("1"));
    FAIL() << "no error";
  } catch (const engine::TweenError& error) {
    EXPECT_STREQ(error.what(), "TweenAnimation: no mesh renderer to colour");
  }
}

}  // namespace
