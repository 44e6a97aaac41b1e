/*
 * Shows a text for a limited real time, then closes. Prepare either removes the pop-up as a
 * duplicate or sets its label and deadline, and Update compares the clock with that deadline.
 */
#include "ui/info_pop_up.h"

#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"

namespace corvane {

void InfoPopUp::Visit(engine::FieldVisitor& visitor) {
  Window::Visit(visitor);
  engine::VisitField(visitor, "text", text);
  engine::VisitField(visitor, "lifetime", lifetime);
}

std::string InfoPopUp::ShownText() const {
  const engine::ui::Text* label = text.Get();
  return label != nullptr ? label->text : std::string();
}

void InfoPopUp::Prepare() {
  const std::string& shown = Options()->Text;
  if (AnotherShows(shown)) {
    // Leaves before `closeAt` is set, so Update does not also close the duplicate.
    GetWorld().Destroy(GetObject());
    return;
  }
  if (engine::ui::Text* label = text.Get()) label->text = shown;
  closeAt = GetWorld().GetTime().realtimeSinceStartup + lifetime;
}

void InfoPopUp::Update() {
  if (closeAt && GetWorld().GetTime().realtimeSinceStartup >= *closeAt) {
    // Cleared first, so that Close is not called again on later frames while the window is
    // closing.
    closeAt.reset();
    Close();
  }
}

bool InfoPopUp::AnotherShows(const std::string& shown) const {
  for (const InfoPopUp* other : GetWorld().FindObjectsOfType<InfoPopUp>()) {
    // Pop-ups on their way out do not count, so the same message can be shown again while the old
    // one closes.
    if (other == this || other->GetObject().IsDestroyPending() || other->IsClosing()) continue;
    if (other->ShownText() == shown) return true;
  }
  return false;
}

}  // namespace corvane
