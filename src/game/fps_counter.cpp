/*
 * Gathers frame times into a buffer and, at the end of each window, turns them into average,
 * maximum, median and percentile figures in milliseconds. The signal only announces that new
 * figures are there.
 */
#include "game/fps_counter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "di/injection_binder.h"
#include "engine/scene/world.h"
#include "game/fps_counter_signal.h"

namespace twindle {

namespace {

constexpr float kMilliseconds = 1000.0f;

// The nearest index, a tie going to the even one (the default rounding mode).
std::size_t PercentileIndex(int count, double fraction) {
  // For a count of 100, the fractions 0.8 and 0.95 give the indices 80 and 95 in the sorted times.
  return static_cast<std::size_t>(std::nearbyint(static_cast<double>(count) * fraction));
}

}  // namespace

void FPSCounter::Inject(corvane::Injector& injector) {
  // A game scene opened without the game's module (tests of the start) measures for nobody.
  if (!injector.Binder().HasBinding<FPSCounterSignal>()) return;
  signal = injector.Get<FPSCounterSignal>();
  binder = &injector.Binder();
}

void FPSCounter::PostConstruct() {
  if (binder != nullptr) selfBinding.Take(*binder, *this);
}

void FPSCounter::OnDestroy() {
  selfBinding.Release(*this);
}

void FPSCounter::Update() {
  // Unscaled time, so that slowed or paused game time does not distort the figures.
  Measure(static_cast<float>(GetWorld().GetTime().unscaledDeltaTime));
}

void FPSCounter::Measure(float seconds) {
  if (currentFrame >= framesCount - 1) {
    // The figures are computed before the buffer is cleared and announced after both. The frame
    // that closes a window is stored as the first of the next.
    Compute();
    std::fill(framesLenghtData.begin(), framesLenghtData.end(), 0.0f);
    currentFrame = 0;
    if (signal != nullptr) signal->Dispatch();
  }
  framesLenghtData[static_cast<std::size_t>(currentFrame)] = seconds;
  ++currentFrame;
}

void FPSCounter::Compute() {
  // Ascending order puts the longest frame last and lets the median and percentiles be read by
  // index. The order of arrival is lost, which does no harm as Measure clears the buffer next.
  std::sort(framesLenghtData.begin(), framesLenghtData.end());
  const float sum = std::accumulate(framesLenghtData.begin(), framesLenghtData.end(), 0.0f);
  avgFrameLenght = sum / static_cast<float>(framesCount) * kMilliseconds;
  maxFrameLenght = framesLenghtData.back() * kMilliseconds;
  medianFrameLenght = framesLenghtData[static_cast<std::size_t>(framesCount / 2)] * kMilliseconds;
  percentileFrameLenght80 = framesLenghtData[PercentileIndex(framesCount, 0.8)] * kMilliseconds;
  percentileFrameLenght95 = framesLenghtData[PercentileIndex(framesCount, 0.95)] * kMilliseconds;
}

}  // namespace twindle
