#pragma once

// The input module installed as the game installs it, in a headless application context, with
// a journal of what the input provider reports.

#include <memory>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "core/app_root.h"
#include "core/core_installer.h"
#include "core/start_app.h"
#include "core/start_modules_command.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "input/drag_info.h"
#include "input/input_installer.h"
#include "input/input_provider.h"
#include "input/vector_text.h"
#include "support/app/app_harness.h"
#include "support/app/test_installer.h"

namespace support {

using Journal = std::vector<std::string>;

inline corvane::ModuleInstallerList CoreAndInput() {
  corvane::ModuleInstallerList installers;
  installers.push_back(std::make_unique<corvane::CoreInstaller>());
  installers.push_back(std::make_unique<twindle::InputInstaller>());
  // The flow module binds the start-up sequence in the game; here it only prepares modules.
  installers.push_back(std::make_unique<TestInstaller>(
      TestModuleDef{
          .name = "Start",
          .onBind =
              [](corvane::InjectionBinder&, corvane::CommandBinder& commands) {
                commands.Bind<corvane::StartApp>().To<corvane::StartModulesCommand>().InSequence();
              }},
      std::make_shared<Journal>()));
  return installers;
}

class InputModuleTest : public testing::Test {
 protected:
  InputModuleTest() : harness(corvane::BuildType::Release, CoreAndInput) {
    root = &harness.AddRoot();
    harness.RunFrames(1);
  }

  template <typename T>
  [[nodiscard]] std::shared_ptr<T> Get() {
    return root->Context()->GetInjectionBinder().GetInstance<T>();
  }

  [[nodiscard]] engine::Engine& Engine() { return harness.headless.engine; }

  // Pushes the events into the engine's input queue, as the window's pump does, and runs the
  // frame that takes them in.
  void Frame(std::initializer_list<engine::InputEvent> events = {}) {
    for (const auto& event : events)
      Engine().GetInput().Push(event);
    harness.RunFrames(1);
  }

  // Asks for the provider (made and prepared at the first request) and notes its events.
  twindle::IInputProvider& Listen() {
    provider = Get<twindle::IInputProvider>();
    const auto position = [this](std::string what) {
      return [this, what](const glm::vec2& at) {
        journal.push_back(what + " " + twindle::VectorText(at));
      };
    };
    provider->AddOnTap(position("tap"));
    provider->AddOnPointerDown(position("down"));
    provider->AddOnPointerMove(position("move"));
    provider->AddOnPointerUp(position("up"));
    provider->AddOnDragStart([this](const twindle::DragInfo& drag) {
      journal.push_back(fmt::format("drag start {} delta {}",
                                    twindle::VectorText(drag.StartPosition()),
                                    twindle::VectorText(drag.Delta())));
    });
    provider->AddOnDrag([this](const twindle::DragInfo& drag) {
      journal.push_back(
          fmt::format("drag {} delta {} overall {}", twindle::VectorText(drag.CurrentPosition()),
                      twindle::VectorText(drag.Delta()), twindle::VectorText(drag.OverallDelta())));
    });
    provider->AddOnDragEnd([this](const twindle::DragInfo& drag) {
      journal.push_back(fmt::format(
          "drag end {} previous {} start {}", twindle::VectorText(drag.CurrentPosition()),
          twindle::VectorText(drag.PreviousPosition()), twindle::VectorText(drag.StartPosition())));
    });
    return *provider;
  }

  AppHarness harness;
  corvane::AppRoot* root = nullptr;
  std::shared_ptr<twindle::IInputProvider> provider;
  Journal journal;
};

inline engine::PointerEvent Mouse(engine::PointerPhase phase, glm::vec2 position,
                                  engine::MouseButton button = engine::MouseButton::Left) {
  return {engine::PointerKind::Mouse, phase, position, 0,
          phase == engine::PointerPhase::Move ? engine::MouseButton::None : button};
}

inline engine::PointerEvent Finger(engine::PointerPhase phase, glm::vec2 position,
                                   std::int64_t finger = 1) {
  return {engine::PointerKind::Touch, phase, position, finger, engine::MouseButton::None};
}

}  // namespace support
