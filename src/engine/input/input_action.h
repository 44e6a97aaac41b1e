#pragma once

// One named action of an action map, fed by its bindings. A binding reads one control and turns
// its changes into phases through its interaction:
//   value actions  performed each time a move changes the control's value;
//   None, Press    started and performed when the button goes down, cancelled when it goes up;
//   Tap            started when the button goes down; performed when it goes up within the
//                  map's maximum tap duration, cancelled when it goes up later.
// A release that is no release (focus lost, a cancelled touch) cancels instead of performing. A
// button already held when the map is enabled was pressed before anybody listened: nothing
// starts or performs for it, and its release reports cancelled.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input.h"
#include "engine/input/input_control.h"

namespace engine {

enum class InputActionKind : std::uint8_t { Value, Button };
enum class InputInteraction : std::uint8_t { None, Tap, Press };
enum class InputActionPhase : std::uint8_t { Started, Performed, Cancelled };

struct InputBindingDef {
  std::string path;
  InputInteraction interaction = InputInteraction::None;
  // The binding groups (control schemes) it belongs to.
  std::vector<std::string> groups;
};

struct InputActionDef {
  std::string name;
  InputActionKind kind = InputActionKind::Button;
  std::vector<InputBindingDef> bindings;
};

struct InputActionContext {
  InputActionPhase phase = InputActionPhase::Performed;
  // The control of the binding that acted.
  std::string_view path;
  // Value actions: the control's new value.
  glm::vec2 value{0.0f};
  // realtimeSinceStartup of the event.
  double time = 0.0;
  // Button actions: seconds since the press (0 when it went down, or went down unseen).
  double duration = 0.0;
};

struct InputCallbackId {
  std::uint64_t value = 0;
  bool operator==(const InputCallbackId&) const = default;
};

class InputAction {
 public:
  using Callback = std::function<void(const InputActionContext&)>;

  // Throws std::invalid_argument for an unknown path, a button control on a value action (or
  // the other way round), or an interaction on a value action.
  explicit InputAction(InputActionDef def);
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  [[nodiscard]] const std::string& Name() const { return name; }
  [[nodiscard]] InputActionKind Kind() const { return kind; }

  // Callbacks of one phase run in the order added; one that throws is logged and the rest run.
  InputCallbackId OnStarted(Callback callback);
  InputCallbackId OnPerformed(Callback callback);
  InputCallbackId OnCancelled(Callback callback);
  // Takes effect at once, also while the action's callbacks run.
  void RemoveCallback(InputCallbackId id);

  // The value its bindings last read; (0, 0) for button actions.
  [[nodiscard]] glm::vec2 ReadVector() const;
  // Some binding's button is held.
  [[nodiscard]] bool IsPressed() const;

 private:
  friend class InputActionMap;

  struct Binding {
    InputControl control;
    InputInteraction interaction;
    std::vector<std::string> groups;
    bool held = false;
    glm::vec2 value{0.0f};
    // Pressed and not yet performed-and-done nor cancelled.
    bool inProgress = false;
    double pressTime = 0.0;
  };

  struct Entry {
    InputCallbackId id;
    InputActionPhase phase;
    Callback call;
    bool removed = false;
  };

  [[nodiscard]] static bool InGroup(const Binding& binding, const std::string* group);
  // Takes the controls' state as it is, reporting nothing.
  void Snapshot(const Input& input);
  void Apply(const InputEvent& event, const Input& input, const std::string* group);
  void ApplyButton(Binding& binding, const InputEvent& event, const Input& input);
  void ApplyVector(Binding& binding, const InputEvent& event, const Input& input);
  // Ends what is in progress (the map is being disabled).
  void CancelAll(double time, const std::string* group);
  void Fire(InputActionPhase phase, const Binding& binding, double time,
            glm::vec2 value = glm::vec2(0.0f));
  InputCallbackId Add(InputActionPhase phase, Callback callback);

  std::string name;
  InputActionKind kind;
  std::string label;
  std::vector<Binding> bindings;
  std::vector<std::shared_ptr<Entry>> entries;
  std::uint64_t nextCallbackId = 1;
  int firing = 0;
  double maxTapDuration = 0.0;
};

}  // namespace engine
