#pragma once

// The game's action map, "Gameplay", built from the definition the program carries:
//   PointerMove  value   <Pointer>/position                        Touchscreen, Keyboard&mouse
//   Tap          button  <Touchscreen>/press, Tap interaction      Touchscreen
//                        <Mouse>/leftButton, Press interaction     Keyboard&mouse
//   Hold         button  <Pointer>/press, Press interaction        Touchscreen, Keyboard&mouse
// The tap's maximum duration is the action map's default.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_action_map.h"

namespace twindle {

// Hears every phase of the three gameplay actions.
class IGameplayActions {
 public:
  virtual ~IGameplayActions() = default;
  virtual void OnPointerMove(const engine::InputActionContext& context) = 0;
  virtual void OnTap(const engine::InputActionContext& context) = 0;
  virtual void OnHold(const engine::InputActionContext& context) = 0;
};

// The "Gameplay" map by its actions.
class GameplayActions {
 public:
  explicit GameplayActions(engine::InputActionMap& map);
  ~GameplayActions();
  GameplayActions(const GameplayActions&) = delete;
  GameplayActions& operator=(const GameplayActions&) = delete;

  [[nodiscard]] engine::InputAction& PointerMove() const { return pointerMove; }
  [[nodiscard]] engine::InputAction& Tap() const { return tap; }
  [[nodiscard]] engine::InputAction& Hold() const { return hold; }
  [[nodiscard]] engine::InputActionMap& Get() const { return map; }

  void Enable() { map.Enable(); }
  void Disable() { map.Disable(); }
  [[nodiscard]] bool IsEnabled() const { return map.IsEnabled(); }

  // Takes the place of the previous receiver; null leaves none. The receiver must stay alive
  // until it is replaced.
  void SetCallbacks(IGameplayActions* receiver);

 private:
  void RemoveCallbacks();

  engine::InputActionMap& map;
  engine::InputAction& pointerMove;
  engine::InputAction& tap;
  engine::InputAction& hold;
  std::vector<std::pair<engine::InputAction*, engine::InputCallbackId>> callbacks;
};

class InputActions {
 public:
  static constexpr std::string_view kMapName = "Gameplay";
  static constexpr std::string_view kTouchscreenScheme = "Touchscreen";
  static constexpr std::string_view kKeyboardMouseScheme = "Keyboard&mouse";

  // Disabled until Enable. The input state must outlive it.
  explicit InputActions(engine::Input& input);

  [[nodiscard]] static engine::InputActionMapDef Definition();

  void Enable() { gameplay.Enable(); }
  void Disable() { gameplay.Disable(); }
  [[nodiscard]] GameplayActions& Gameplay() { return gameplay; }

  // A control scheme's binding group, or none for every binding; set while disabled.
  void SetBindingMask(std::optional<std::string> group) { map.SetBindingMask(std::move(group)); }
  [[nodiscard]] const engine::InputControlScheme& TouchscreenScheme() const;
  [[nodiscard]] const engine::InputControlScheme& KeyboardMouseScheme() const;
  [[nodiscard]] const std::vector<engine::InputControlScheme>& ControlSchemes() const {
    return map.ControlSchemes();
  }

 private:
  [[nodiscard]] const engine::InputControlScheme& Scheme(std::string_view name,
                                                         std::optional<std::size_t>& index) const;

  engine::InputActionMap map;
  GameplayActions gameplay{map};
  // Looked up on first use.
  mutable std::optional<std::size_t> touchscreenIndex;
  mutable std::optional<std::size_t> keyboardMouseIndex;
};

}  // namespace twindle
