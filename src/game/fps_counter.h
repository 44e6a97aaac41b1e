#pragma once

// Frame-time statistics over windows of 1200 frames, announced by FPSCounterSignal after each.
// Unscaled frame times, so a paused game still measures its frames. Once filled it binds itself
// as the FPSCounter of the context, until it is destroyed.

#include <memory>
#include <vector>

#include "di/injectable.h"
#include "di/self_binding.h"
#include "engine/scene/component.h"

namespace corvane {
class InjectionBinder;
}

namespace twindle {

class FPSCounterSignal;

class FPSCounter final : public engine::Component, public corvane::IInjectable {
 public:
  static constexpr int kFramesCount = 1200;

  void Inject(corvane::Injector& injector) override;
  void PostConstruct() override;

  // Milliseconds, of the last finished window; 0 before the first.
  [[nodiscard]] float AvgFrameLenght() const { return avgFrameLenght; }
  [[nodiscard]] float MaxFrameLenght() const { return maxFrameLenght; }
  [[nodiscard]] float MedianFrameLenght() const { return medianFrameLenght; }
  [[nodiscard]] float PercentileFrameLenght_80() const { return percentileFrameLenght80; }
  [[nodiscard]] float PercentileFrameLenght_95() const { return percentileFrameLenght95; }

  // Adds one frame of `seconds`, first finishing the window when it is full. Update passes the
  // frame's unscaled time.
  void Measure(float seconds);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Compute();

  std::shared_ptr<FPSCounterSignal> signal;
  corvane::InjectionBinder* binder = nullptr;
  corvane::SelfBinding<FPSCounter> selfBinding;
  int framesCount = kFramesCount;
  std::vector<float> framesLenghtData = std::vector<float>(kFramesCount, 0.0f);
  int currentFrame = 0;
  float avgFrameLenght = 0.0f;
  float maxFrameLenght = 0.0f;
  float medianFrameLenght = 0.0f;
  float percentileFrameLenght80 = 0.0f;
  float percentileFrameLenght95 = 0.0f;
};

}  // namespace twindle
