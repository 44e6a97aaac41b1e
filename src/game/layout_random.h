#pragma once

// The layout's draws: one "layout" stream for the whole run, so that two levels of the same size
// are not shuffled alike and a restart deals anew, while the seed still fixes every layout.

#include <memory>

#include "di/injector.h"
#include "engine/random/random.h"

namespace twindle {

class LayoutRandom final {
 public:
  void Inject(corvane::Injector& injector) {
    stream = std::make_unique<engine::RandomStream>(
        injector.Get<engine::RandomStreams>()->Stream("layout"));
  }

  [[nodiscard]] engine::RandomStream& Stream() { return *stream; }

 private:
  std::unique_ptr<engine::RandomStream> stream;
};

}  // namespace twindle
