#pragma once

// A world on the headless engine's virtual clock (every frame exactly 1/60 s) with its tween
// engine, and a float to tween.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_engine.h"
#include "support/headless_engine.h"

namespace support {

// Notes the frame its object went.
class GoneWitness final : public engine::Component {
 public:
  bool* gone = nullptr;

 protected:
  void OnDestroy() override { *gone = true; }
};

// Members are public so that tables of cases can reach them.
class TweenFixture : public ::testing::Test {
 public:
  // Tweens `value`, counting every write.
  engine::Tween FloatTo(float end, double duration) {
    return tweens.To<float>([this] { return value; },
                            [this](const float& written) {
                              value = written;
                              ++writes;
                            },
                            end, duration);
  }

  // Records the frame it is called in, counted from 1.
  [[nodiscard]] auto NoteFrame(std::vector<std::int64_t>& frames) {
    return [this, &frames] { frames.push_back(headless.engine.GetTime().frameCount + 1); };
  }

  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::TweenEngine& tweens = engine::Tweens(world);
  float value = 0.0f;
  int writes = 0;
};

}  // namespace support
