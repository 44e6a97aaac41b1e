// Tween update cost: one step of 10,000 float tweens through our tween engine, beside the same
// tweens on the same eases stepped by tweeny in the same run.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
// After <cstdint>: tweeny's headers use its types without including it.
#include <tweeny/tweeny.h>

#include "engine/loop/engine.h"
#include "engine/loop/wall_clock.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_engine.h"
#include "recording_reporter.h"

namespace {

constexpr int kTweens = 10'000;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::int32_t kFrameMilliseconds = 16;
// Ours: long enough that no tween ends while it is measured. tweeny keeps durations as 16-bit
// milliseconds; its tweens reach their end after 3,750 steps and then go on working out the
// value there, which costs the same.
constexpr double kTweenSeconds = 1.0e6;
constexpr std::uint16_t kTweenyMilliseconds = 60'000;

// The eases both engines step, one per tween in turn.
constexpr std::array kEases = {engine::Ease::OutQuad, engine::Ease::InOutSine,
                               engine::Ease::OutBack, engine::Ease::OutBounce};

tweeny::tween<float> TweenyTween(std::size_t index) {
  auto tween = tweeny::from(0.0f).to(1.0f).during(kTweenyMilliseconds);
  switch (kEases[index % kEases.size()]) {
    case engine::Ease::InOutSine: return tween.via(tweeny::easing::sinusoidalInOut);
    case engine::Ease::OutBack: return tween.via(tweeny::easing::backOut);
    case engine::Ease::OutBounce: return tween.via(tweeny::easing::bounceOut);
    default: return tween.via(tweeny::easing::quadraticOut);
  }
}

void BM_TweenEngineTenThousandFloats(benchmark::State& state) {
  engine::SystemWallClock wallClock;
  engine::Engine frameLoop(wallClock);
  engine::TweenEngine tweens(frameLoop);
  std::vector<float> values(kTweens, 0.0f);
  for (std::size_t index = 0; index < values.size(); ++index) {
    float* value = &values[index];
    tweens
        .To<float>([value] { return *value; }, [value](const float& eased) { *value = eased; },
                   1.0f, kTweenSeconds)
        .SetEase(kEases[index % kEases.size()]);
  }
  // The first step reads the start values; measure the steps after it.
  tweens.Update(kFrameSeconds, kFrameSeconds);
  for (auto _ : state) {
    tweens.Update(kFrameSeconds, kFrameSeconds);
    benchmark::DoNotOptimize(values.data());
  }
  if (tweens.ActiveCount() != values.size()) state.SkipWithError("a tween ended early");
  if (values.back() <= 0.0f) state.SkipWithError("the tweens did not move");
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenEngineTenThousandFloats)->Unit(benchmark::kMicrosecond);

// Baseline: tweeny's tweens on the same eases, each stepped and its value stored.
void BM_BaselineTweenyTenThousandFloats(benchmark::State& state) {
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(kTweens);
  for (std::size_t index = 0; index < kTweens; ++index)
    tweens.push_back(TweenyTween(index));
  std::vector<float> values(kTweens, 0.0f);
  for (auto _ : state) {
    for (std::size_t index = 0; index < tweens.size(); ++index)
      values[index] = tweens[index].step(kFrameMilliseconds);
    benchmark::DoNotOptimize(values.data());
  }
  if (values.back() <= 0.0f) state.SkipWithError("the tweens did not move");
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_BaselineTweenyTenThousandFloats)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RunWithRatios({{"tween update ours / tweeny", "BM_TweenEngineTenThousandFloats",
                         "BM_BaselineTweenyTenThousandFloats"}});
  benchmark::Shutdown();
  return 0;
}
