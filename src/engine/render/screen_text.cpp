/*
 * Draws a label on the 2-D layer, with its size and shadow scaled to the screen's height, and
 * registers it with the RenderScene while enabled.
 */
#include "engine/render/screen_text.h"

#include "engine/loop/screen.h"
#include "engine/render/draw_list_2d.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/world.h"

namespace engine {

void ScreenText::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "text", text);
  VisitField(visitor, "fontSize", fontSize);
  VisitField(visitor, "color", color);
  VisitField(visitor, "anchor", anchor);
  VisitField(visitor, "pivot", pivot);
  VisitField(visitor, "shadowOffset", shadowOffset);
  VisitField(visitor, "shadowColor", shadowColor);
  VisitField(visitor, "sortingOrder", sortingOrder);
}

void ScreenText::Draw2D(DrawList2D& list, const Screen& screen) const {
  if (text.empty()) return;
  const float scale = static_cast<float>(screen.Height()) / kReferenceHeight;
  // The anchor is a fraction of the screen: (0.5, 1) on 1600 by 900 pixels gives (800, 900).
  const glm::vec2 position =
      anchor * glm::vec2(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
  if (shadowOffset != 0.0f) {
    // Screen y points up, so a positive offset moves the shadow right and down. It is added before
    // the text because later commands paint over earlier ones.
    const glm::vec2 offset = glm::vec2(shadowOffset, -shadowOffset) * scale;
    list.DrawText({text, position + offset, pivot, fontSize * scale, shadowColor, nullptr});
  }
  list.DrawText({text, position, pivot, fontSize * scale, color, nullptr});
}

void ScreenText::OnEnable() {
  GetWorld().Service<RenderScene>().Add(*this);
}

void ScreenText::OnDisable() {
  GetWorld().Service<RenderScene>().Remove(*this);
}

}  // namespace engine
