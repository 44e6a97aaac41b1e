#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/scene/ref.h"
#include "engine/ui/ui_event.h"
#include "ui/ui_element.h"

namespace engine {
class FieldVisitor;
}

namespace engine::ui {
class Canvas;
}

namespace corvane {

class IWindowOptions;
class UiFader;
class WindowClosed;
class WindowClosing;
class WindowOpened;
class WindowOpening;

// A window shows, hides and closes itself through its fader, announcing each step. Each step
// happens once: Show while opening or open, Hide while hiding or hidden, and Close while closing
// do nothing, and a fader's late callback for a step that was overtaken is dropped. Closing ends
// with the window's object destroyed.
class Window : public UiElement {
 public:
  enum class State : std::uint8_t { Created, Opening, Open, Hiding, Hidden, Closing, Closed };

  void Inject(Injector& injector) override;
  void Visit(engine::FieldVisitor& visitor) override;

  // Members and overridables in the order windows are described in.
  bool showBackground = false;
  // Its own fader, or a `DefaultFader` added the first time one is needed.
  [[nodiscard]] UiFader& Fader();
  engine::ui::UiEvent<> Closing;
  engine::ui::UiEvent<> Closed;
  engine::ui::UiEvent<> Opened;
  [[nodiscard]] bool ShowBack() const { return showBackground; }
  [[nodiscard]] virtual bool CloseOnBackgroundClick() const { return false; }
  [[nodiscard]] virtual bool TransparentBack() const { return false; }
  // A static window ignores Close.
  [[nodiscard]] virtual bool IsStatic() const { return false; }
  // Pop-ups go under the root's pop-ups parent.
  [[nodiscard]] virtual bool IsPopup() const { return false; }
  virtual void OnBackPressed() {}

 protected:
  virtual void OnWindowOpened() {}

 public:
  virtual void Hide();

 protected:
  virtual void BeforeClosing() {}

 public:
  virtual void ShowWithOptions(std::shared_ptr<IWindowOptions> options);

  void Show();
  void Close();
  // Places the window over the screen position of a point in the world, inside its canvas.
  void AnchorToPoint(const glm::vec3& worldPoint);

  [[nodiscard]] State GetState() const { return state; }
  // From Close until the object is gone.
  [[nodiscard]] bool IsClosing() const { return state == State::Closing || state == State::Closed; }

 protected:
  void OnDestroy() override;

  // The canvas above the window, or null.
  [[nodiscard]] engine::ui::Canvas* ParentCanvas() const;

 private:
  // Starts a step: callbacks of earlier steps find another number and do nothing.
  std::uint64_t BeginStep(State next);
  void FinishOpening();
  void FinishHiding();
  void FinishClosing();
  template <typename S>
  void Announce(const std::shared_ptr<S>& signal);

  std::shared_ptr<WindowOpening> windowOpening;
  std::shared_ptr<WindowOpened> windowOpened;
  std::shared_ptr<WindowClosing> windowClosing;
  std::shared_ptr<WindowClosed> windowClosed;
  engine::Ref<UiFader> fader;
  State state = State::Created;
  std::uint64_t step = 0;
};

// A window class the builder can open: it names itself once, for its template's path and its
// cache entry ("UI/" + kName).
template <typename T>
concept WindowClass = std::derived_from<T, Window> && requires {
  { T::kName } -> std::convertible_to<std::string_view>;
};

}  // namespace corvane
