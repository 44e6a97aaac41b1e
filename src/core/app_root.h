#pragma once

#include <memory>

#include "core/app_context.h"
#include "core/routine_runner_view.h"

namespace corvane {

// The application's root object: on its first frame it keeps itself across scene changes,
// creates the context and starts it. It lives for the whole run.
class AppRoot final : public RoutineRunnerView {
 public:
  static constexpr double kTargetFrameRate = 60.0;

  // False until a root of this world has created its context; never reset.
  [[nodiscard]] static bool Inited(engine::World& world);

  // Null before the first frame.
  [[nodiscard]] AppContext* Context() const { return context.get(); }

 protected:
  void Start() override;

 private:
  std::unique_ptr<AppContext> context;
};

}  // namespace corvane
