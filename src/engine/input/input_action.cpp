/*
 * Turns input events into started, performed and cancelled callbacks for one action. On each event
 * Apply reads the bindings' controls again from the Input state and compares them with what was
 * stored at the last read, so only a difference can fire. The event itself just tells a move from
 * a press, and a real release from a cancel. Snapshot has to run before events are applied, or old
 * stored state would look like a change. Fire and RemoveCallback share the firing depth, which
 * keeps the callback list from shrinking while it is walked.
 */
#include "engine/input/input_action.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include <fmt/core.h>

#include "engine/log/logged_call.h"

namespace engine {

namespace {

// These events also end a hold, so the held flag alone cannot keep them from counting as a tap.
bool IsCancel(const InputEvent& event) {
  if (std::holds_alternative<FocusLostEvent>(event)) return true;
  const auto* pointer = std::get_if<PointerEvent>(&event);
  return pointer != nullptr && pointer->phase == PointerPhase::Cancel;
}

void CheckBinding(std::string_view action, InputActionKind kind, const InputBindingDef& binding,
                  const InputControl& control) {
  const bool wantsVector = kind == InputActionKind::Value;
  // One comparison rejects both mismatches: a button control on a value action and a vector
  // control on a button action.
  if (wantsVector != (control.Kind() == InputControlKind::Vector)) {
    throw std::invalid_argument(fmt::format("InputAction {}: {} cannot drive a {} action", action,
                                            binding.path, wantsVector ? "value" : "button"));
  }
  if (wantsVector && binding.interaction != InputInteraction::None) {
    throw std::invalid_argument(
        fmt::format("InputAction {}: interactions apply to button actions only", action));
  }
}

}  // namespace

InputAction::InputAction(InputActionDef def)
    : name(std::move(def.name)), kind(def.kind), label(fmt::format("Input action {}", name)) {
  for (InputBindingDef& binding : def.bindings) {
    InputControl control = InputControl::FromPath(binding.path);
    CheckBinding(name, kind, binding, control);
    bindings.push_back({.control = std::move(control),
                        .interaction = binding.interaction,
                        .groups = std::move(binding.groups)});
  }
}

InputCallbackId InputAction::OnStarted(Callback callback) {
  return Add(InputActionPhase::Started, std::move(callback));
}

InputCallbackId InputAction::OnPerformed(Callback callback) {
  return Add(InputActionPhase::Performed, std::move(callback));
}

InputCallbackId InputAction::OnCancelled(Callback callback) {
  return Add(InputActionPhase::Cancelled, std::move(callback));
}

// Erasing during a Fire would shift entries under its index loop, so the entry is only marked
// then, and the mark alone makes Fire skip it. An unknown id changes nothing.
void InputAction::RemoveCallback(InputCallbackId id) {
  for (const auto& entry : entries) {
    if (entry->id == id) entry->removed = true;
  }
  if (firing == 0) std::erase_if(entries, [](const auto& entry) { return entry->removed; });
}

// Gives the stored value of the first vector binding in definition order, not a fresh read.
glm::vec2 InputAction::ReadVector() const {
  for (const Binding& binding : bindings) {
    if (binding.control.Kind() == InputControlKind::Vector) return binding.value;
  }
  return glm::vec2(0.0f);
}

// Also true for a button Snapshot found already down, though no start was reported for it.
bool InputAction::IsPressed() const {
  return std::any_of(bindings.begin(), bindings.end(),
                     [](const Binding& binding) { return binding.held; });
}

// A null group lets every binding through; with a group set, a binding that lists no groups is
// left out.
bool InputAction::InGroup(const Binding& binding, const std::string* group) {
  if (group == nullptr) return true;
  return std::find(binding.groups.begin(), binding.groups.end(), *group) != binding.groups.end();
}

void InputAction::Snapshot(const Input& input) {
  for (Binding& binding : bindings) {
    binding.value = binding.control.ReadVector(input);
    binding.held = binding.control.ReadButton(input);
    // A press from before: its release can only cancel, whatever the interaction.
    binding.inProgress = binding.held;
    // The time since such a press is infinite, so it exceeds any finite tap limit, and Fire
    // reports its duration as 0.
    binding.pressTime = -std::numeric_limits<double>::infinity();
  }
}

void InputAction::Apply(const InputEvent& event, const Input& input, const std::string* group) {
  for (Binding& binding : bindings) {
    if (!InGroup(binding, group)) continue;
    if (binding.control.Kind() == InputControlKind::Vector) {
      ApplyVector(binding, event, input);
    } else {
      ApplyButton(binding, event, input);
    }
  }
}

void InputAction::ApplyVector(Binding& binding, const InputEvent& event, const Input& input) {
  const glm::vec2 value = binding.control.ReadVector(input);
  if (value == binding.value) return;
  // Stored even when nothing fires: a press at (10, 5) updates the value silently, and a move to
  // (10, 5) right after it reports nothing.
  binding.value = value;
  if (InputControl::IsMove(event))
    Fire(InputActionPhase::Performed, binding, input.FrameTime(), value);
}

void InputAction::ApplyButton(Binding& binding, const InputEvent& event, const Input& input) {
  const bool held = binding.control.ReadButton(input);
  if (held == binding.held) return;
  // Updated before firing, so a callback that asks IsPressed sees the new state.
  binding.held = held;
  const double time = input.FrameTime();
  if (held) {
    binding.inProgress = true;
    binding.pressTime = time;
    Fire(InputActionPhase::Started, binding, time);
    if (binding.interaction != InputInteraction::Tap)
      Fire(InputActionPhase::Performed, binding, time);
    return;
  }
  // Clearing the flag lets a press end only once. It is already false if an earlier binding's
  // callback disabled the map during this Apply, because CancelAll has then reported the cancel.
  if (!std::exchange(binding.inProgress, false)) return;
  // With a limit of 0.2, a tap pressed at 10.0 performs when released at 10.15 and cancels at
  // 10.3. Other interactions performed on the press, so their release cancels.
  const bool tapped = binding.interaction == InputInteraction::Tap && !IsCancel(event) &&
                      time - binding.pressTime <= maxTapDuration;
  Fire(tapped ? InputActionPhase::Performed : InputActionPhase::Cancelled, binding, time);
}

void InputAction::CancelAll(double time, const std::string* group) {
  for (Binding& binding : bindings) {
    // The group is tested first, so a binding outside it keeps its flag.
    if (!InGroup(binding, group) || !std::exchange(binding.inProgress, false)) continue;
    Fire(InputActionPhase::Cancelled, binding, time);
  }
}

void InputAction::Fire(InputActionPhase phase, const Binding& binding, double time,
                       glm::vec2 value) {
  if (entries.empty()) return;
  const InputActionContext context{
      .phase = phase,
      .path = binding.control.Path(),
      .value = value,
      .time = time,
      .duration = std::isfinite(binding.pressTime) ? std::max(0.0, time - binding.pressTime) : 0.0,
  };
  // A depth rather than a flag: a callback can lead to another Fire, for example by disabling the
  // map, and only the outermost one may erase.
  ++firing;
  // Callbacks added meanwhile sit past this count and wait for the next event.
  const std::size_t count = entries.size();
  for (std::size_t index = 0; index < count; ++index) {
    // Entries are shared pointers so that the running function stays in place when a callback adds
    // another and the vector reallocates.
    const std::shared_ptr<Entry> entry = entries[index];
    if (entry->removed || entry->phase != phase) continue;
    CallLogged(label, [&] { entry->call(context); });
  }
  if (--firing == 0) std::erase_if(entries, [](const auto& entry) { return entry->removed; });
}

InputCallbackId InputAction::Add(InputActionPhase phase, Callback callback) {
  if (!callback) throw std::invalid_argument("InputAction: a callback must be callable");
  // Refused here, where the caller is at fault, instead of failing on a later event. Ids start at
  // 1, so a default InputCallbackId matches no callback.
  const InputCallbackId id{nextCallbackId++};
  entries.push_back(std::make_shared<Entry>(Entry{id, phase, std::move(callback)}));
  return id;
}

}  // namespace engine
