/*
 * Moves a window through opening, hiding and closing. Show, Hide and Close each take a new step
 * number, start a fade and leave the rest to a Finish method that the fader's callback runs. The
 * callback carries its step number and does nothing if the window has since moved on, so a later
 * call overtakes an earlier one.
 */
#include "ui/window.h"

#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/default_fader.h"
#include "ui/window_signals.h"

namespace corvane {

void Window::Inject(Injector& injector) {
  windowOpening = injector.Get<WindowOpening>();
  windowOpened = injector.Get<WindowOpened>();
  windowClosing = injector.Get<WindowClosing>();
  windowClosed = injector.Get<WindowClosed>();
}

void Window::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "showBackground", showBackground);
}

UiFader& Window::Fader() {
  if (UiFader* current = fader.Get()) return *current;
  // Searched by base class, so a fader of another kind on the object is used before a default one
  // is added.
  UiFader* found = GetComponent<UiFader>();
  if (found == nullptr) found = &GetObject().AddComponent<DefaultFader>();
  fader = found;
  return *found;
}

void Window::Show() {
  if (GetObject().IsDestroyPending()) return;
  // Hiding is allowed, so a window can turn back halfway: Show takes step 1, Hide 2 and Show again
  // 3, and the fade-out's callback, holding 2, no longer deactivates it.
  if (state != State::Created && state != State::Hiding && state != State::Hidden) return;
  if (!GetObject().IsActiveSelf()) GetObject().SetActive(true);
  const std::uint64_t opening = BeginStep(State::Opening);
  Announce(windowOpening);
  // A listener may have closed or hidden the window already.
  if (step != opening) return;
  Fader().FadeIn([self = engine::Ref<Window>(this), opening] {
    Window* window = self.Get();
    if (window != nullptr && window->step == opening) window->FinishOpening();
  });
}

void Window::FinishOpening() {
  isHidden = false;
  state = State::Open;
  Opened.Invoke();
  OnWindowOpened();
  Announce(windowOpened);
}

void Window::Hide() {
  if (GetObject().IsDestroyPending()) return;
  if (state != State::Opening && state != State::Open) return;
  // Set when hiding starts but cleared only when opening ends, so a window fading back in still
  // counts as hidden.
  isHidden = true;
  const std::uint64_t hiding = BeginStep(State::Hiding);
  Fader().FadeOut([self = engine::Ref<Window>(this), hiding] {
    Window* window = self.Get();
    if (window != nullptr && window->step == hiding) window->FinishHiding();
  });
}

void Window::FinishHiding() {
  state = State::Hidden;
  GetObject().SetActive(false);
}

void Window::Close() {
  if (IsStatic() || IsClosing() || GetObject().IsDestroyPending()) return;
  const std::uint64_t closing = BeginStep(State::Closing);
  // The state is already Closing, so a Show, Hide or Close called from this hook or a listener
  // returns at once, and no step check is needed before the fade.
  BeforeClosing();
  Announce(windowClosing);
  Closing.Invoke();
  Fader().FadeOut([self = engine::Ref<Window>(this), closing] {
    Window* window = self.Get();
    if (window != nullptr && window->step == closing) window->FinishClosing();
  });
}

void Window::FinishClosing() {
  state = State::Closed;
  // Listeners run before the object is destroyed, so they can still read the window.
  Closed.Invoke();
  Announce(windowClosed);
  if (!GetObject().IsDestroyPending()) GetWorld().Destroy(GetObject());
}

void Window::ShowWithOptions(std::shared_ptr<IWindowOptions> /*options*/) {
  // The options are dropped and the window is not shown; WindowWithOptions overrides this.
  engine::log::Error("Window {} can not parse any options, use Window<T> instead", Describe());
}

void Window::AnchorToPoint(const glm::vec3& worldPoint) {
  const engine::Camera* camera = engine::Camera::Main(GetWorld());
  const engine::ui::Canvas* canvas = ParentCanvas();
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (camera == nullptr || canvas == nullptr || rect == nullptr) return;
  const glm::vec3 viewport = camera->WorldToViewportPoint(worldPoint);
  const glm::vec2 screen{static_cast<float>(camera->PixelWidth()),
                         static_cast<float>(camera->PixelHeight())};
  // Canvas units: a 1920 by 1080 screen at scale 2 gives 960 by 540, and a viewport point of
  // (0.75, 0.5) then lands at (240, 0) from the middle.
  const glm::vec2 canvasSize = screen / canvas->ScaleFactor(screen);
  rect->layout.anchoredPosition = {(viewport.x - 0.5f) * canvasSize.x,
                                   (viewport.y - 0.5f) * canvasSize.y};
}

engine::ui::Canvas* Window::ParentCanvas() const {
  // Starts at the parent, so a canvas on the window's own object is passed over.
  for (engine::Object* object = GetObject().Parent(); object != nullptr;
       object = object->Parent()) {
    if (auto* canvas = object->GetComponent<engine::ui::Canvas>()) return canvas;
  }
  return nullptr;
}

void Window::OnDestroy() {
  // Whatever was under way, nothing may reach this window any more.
  ++step;
  state = State::Closed;
}

std::uint64_t Window::BeginStep(State next) {
  state = next;
  return ++step;
}

template <typename S>
void Window::Announce(const std::shared_ptr<S>& signal) {
  if (signal != nullptr) signal->Dispatch(engine::Ref<Window>(this));
}

}  // namespace corvane
