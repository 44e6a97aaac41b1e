/*
 * Finds partners by climbing from each half to its whole figure and comparing the two addresses.
 */
#include "app/bot/partner_query.h"

#include "engine/scene/object.h"

namespace twindle {

const GatheredFigure* WholeFigureOf(const Figure& half) {
  for (const engine::Object* object = &half.GetObject(); object != nullptr;
       object = object->Parent()) {
    if (const auto* whole = object->GetComponent<GatheredFigure>()) return whole;
  }
  return nullptr;
}

Figure* FindPartner(const Figure& half, std::span<const engine::Ref<Figure>> candidates) {
  const GatheredFigure* whole = WholeFigureOf(half);
  // Needed for the comparison below: two halves with no whole figure above them would otherwise
  // pass as partners, null being equal to null.
  if (whole == nullptr) return nullptr;
  for (const engine::Ref<Figure>& candidate : candidates) {
    Figure* other = candidate.Get();
    if (other != nullptr && other != &half && WholeFigureOf(*other) == whole) return other;
  }
  return nullptr;
}

}  // namespace twindle
