/*
 * Turns a tree of objects into a flat list of screen rectangles, which painting and hit-testing
 * share. Layout walks the tree parent first, carrying scale, opacity and pointer rules down, and
 * refills the list. Draw2D lays out and paints it front to back of the list, so later nodes cover
 * earlier ones, and HitTest reads it in reverse to find the topmost. Update lays out afresh on a
 * frame with a pointer edge, then passes the press and release on. The held element is remembered
 * between the two, and a click needs both to land on it.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/loop/screen.h"
#include "engine/render/draw_list_2d.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::ui {

namespace {

// A disabled component counts as absent, so callers need only one null test.
template <typename T>
T* Enabled(const Object& object) {
  T* component = object.GetComponent<T>();
  return component != nullptr && component->IsEnabled() ? component : nullptr;
}

// Scales a rectangle while its pivot point stays put: x 0, width 100, pivot 0.5 and scale 2 give x
// -50, width 200.
ScreenRect ScaledAbout(const ScreenRect& rect, glm::vec2 pivot, glm::vec2 scale) {
  const glm::vec2 centre = rect.Min() + glm::vec2(rect.width, rect.height) * pivot;
  const glm::vec2 low = centre + (rect.Min() - centre) * scale;
  return {low.x, low.y, rect.width * scale.x, rect.height * scale.y};
}

}  // namespace

void Canvas::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "referenceResolution", referenceResolution);
  VisitField(visitor, "matchWidthOrHeight", matchWidthOrHeight);
  VisitField(visitor, "sortingOrder", sortingOrder);
}

// Mixing logarithms lets opposite changes cancel: at 2160 x 960 against 1080 x 1920 the terms are
// 1 and -1, so a match of 0.5 gives a scale of 1. Sizes must be above zero.
float Canvas::ScaleFactor(glm::vec2 screenSize) const {
  const float byWidth = std::log2(screenSize.x / referenceResolution.x);
  const float byHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

// Const so that Draw2D can call it; the results go into mutable members. Nodes hold plain object
// pointers, so the list is good only while those objects live.
void Canvas::Layout(glm::vec2 screenSize) const {
  nodes.clear();
  pixelsPerUnit = ScaleFactor(screenSize);
  LayoutChildren(GetObject(), {0.0f, 0.0f, screenSize.x, screenSize.y}, glm::vec2(pixelsPerUnit),
                 1.0f, true, false);
}

void Canvas::LayoutChildren(const Object& parent, const ScreenRect& parentRect, glm::vec2 unitScale,
                            float alpha, bool interactable, bool passesPointer) const {
  for (const std::unique_ptr<Object>& child : parent.Children()) {
    // Skipping a child here, or below for want of an enabled RectTransform, drops its whole
    // subtree from painting and hit-testing.
    if (!child->IsActiveSelf()) continue;
    RectTransform* transform = Enabled<RectTransform>(*child);
    if (transform == nullptr) continue;
    // Works on a copy, so the authored layout stays in canvas units and is not scaled again next
    // time.
    RectLayout scaled = transform->layout;
    scaled.anchoredPosition *= unitScale;
    scaled.sizeDelta *= unitScale;
    // A SafeArea element ignores its own anchors and takes the safe rectangle, or the parent's
    // when none is set.
    ScreenRect rect = Enabled<SafeArea>(*child) != nullptr ? safeArea.value_or(parentRect)
                                                           : scaled.Place(parentRect);
    rect = ScaledAbout(rect, transform->layout.pivot, transform->scale);
    transform->SetScreenRectPixels(rect);

    float childAlpha = alpha;
    bool childInteractable = interactable;
    bool childPasses = passesPointer;
    bool catches = false;
    if (const CanvasGroup* group = Enabled<CanvasGroup>(*child)) {
      childAlpha *= group->alpha;
      childInteractable = childInteractable && group->interactable;
      // Once an outer group lets presses through, a blocking group inside it cannot take them
      // back.
      childPasses = childPasses || !group->blocksPointer;
      catches = group->blocksPointer;
    }
    if (!childPasses) {
      const Image* image = Enabled<Image>(*child);
      catches = catches || Enabled<Button>(*child) != nullptr ||
                Enabled<Toggle>(*child) != nullptr || (image != nullptr && image->catchesPointer);
    }
    // Added before its children, which therefore paint over it and are hit first.
    nodes.push_back({child.get(), rect, childAlpha, childInteractable, catches && !childPasses});
    // The child's scale also multiplies the offsets and sizes of everything below it, in step with
    // its scaled rectangle.
    LayoutChildren(*child, rect, unitScale * transform->scale, childAlpha, childInteractable,
                   childPasses);
  }
}

void Canvas::Draw2D(DrawList2D& list, const Screen& screen) const {
  Layout({static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
  for (const Node& node : nodes)
    Paint(list, node);
}

void Canvas::Paint(DrawList2D& list, const Node& node) const {
  if (node.alpha <= 0.0f) return;
  const glm::vec4 fade{1.0f, 1.0f, 1.0f, node.alpha};
  if (const Image* image = Enabled<Image>(*node.object)) {
    const Button* button = Enabled<Button>(*node.object);
    const bool lookPressed = button != nullptr && button->IsPressed();
    const bool pressedPicture = lookPressed && button->pressedSprite != nullptr;
    // A pressed picture replaces the tint; without one the tint multiplies the fade, so group
    // opacity still applies.
    const glm::vec4 tint = lookPressed && !pressedPicture ? fade * button->pressedTint : fade;
    image->Draw(list, node.rect, tint, pressedPicture ? button->pressedSprite : image->sprite,
                pixelsPerUnit);
  }
  if (const Text* text = Enabled<Text>(*node.object)) {
    text->Draw(list, node.rect, pixelsPerUnit, node.alpha);
  }
}

Object* Canvas::HitTest(glm::vec2 point) const {
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    if (node->catchesPointer && node->rect.Contains(point)) return node->object;
  }
  return nullptr;
}

bool Canvas::PointerDown(glm::vec2 point) {
  Object* target = HitTest(point);
  pressed = nullptr;
  if (target == nullptr) return false;
  // HitTest returns only the object, so its node is looked up for the inherited interactable flag.
  // An element that may not act still swallows the press.
  for (const Node& node : nodes) {
    if (node.object != target || !node.interactable) continue;
    if (Button* button = Enabled<Button>(*target); button != nullptr && button->interactable) {
      button->SetPressed(true);
      pressed = target;
    } else if (Toggle* toggle = Enabled<Toggle>(*target);
               toggle != nullptr && toggle->interactable) {
      // A toggle is only remembered here; its value flips on release.
      pressed = target;
    }
  }
  return true;
}

void Canvas::PointerUp(glm::vec2 point) {
  Object* target = pressed.Get();
  pressed = nullptr;
  if (target == nullptr) return;
  // Looked up even if disabled, so a button switched off while held still loses its pressed look.
  Button* button = target->GetComponent<Button>();
  if (button != nullptr) button->SetPressed(false);
  // Releasing anywhere else cancels the click.
  if (HitTest(point) != target) return;
  if (button != nullptr) {
    button->onClick.Invoke();
  } else if (Toggle* toggle = target->GetComponent<Toggle>()) {
    toggle->SetIsOn(!toggle->IsOn());
  }
}

void Canvas::OnEnable() {
  GetWorld().Service<RenderScene>().Add(*this);
}

void Canvas::Update() {
  const Engine& engine = GetWorld().GetEngine();
  const Input& input = engine.GetInput();
  // Cleared before the early return, so the answer lasts a single frame.
  tookPress = false;
  if (!input.PointerWentDown() && !input.PointerWentUp()) return;
  const Screen& screen = engine.GetScreen();
  Layout({static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
  // A tap within one frame goes down and then up.
  if (input.PointerWentDown()) tookPress = PointerDown(input.PointerPosition());
  if (input.PointerWentUp()) PointerUp(input.PointerPosition());
}

void Canvas::OnDisable() {
  // No release will reach a disabled canvas's held button, so its pressed look ends here.
  if (Object* target = pressed.Get()) {
    if (Button* button = target->GetComponent<Button>()) button->SetPressed(false);
  }
  pressed = nullptr;
  GetWorld().Service<RenderScene>().Remove(*this);
}

}  // namespace engine::ui
