/*
 * Lists the motion settings for the engine's field visitor, pairing each one with its name.
 */
#include "app/demo/demo_motion.h"

#include "engine/scene/field_visitor.h"

namespace twindle {

// The strings are the names the visitor sees, so they have to agree with the authored data, and
// renaming a member alone does not change them. A new setting needs a line here too, or the
// visitor does not learn of it.
void DemoMotion::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "liftHeight", liftHeight);
  engine::VisitField(visitor, "liftSeconds", liftSeconds);
  engine::VisitField(visitor, "liftEase", liftEase);
  engine::VisitField(visitor, "hoverSeconds", hoverSeconds);
  engine::VisitField(visitor, "flightSeconds", flightSeconds);
  engine::VisitField(visitor, "flightEase", flightEase);
  engine::VisitField(visitor, "punchScale", punchScale);
  engine::VisitField(visitor, "punchSeconds", punchSeconds);
  engine::VisitField(visitor, "burstImpulse", burstImpulse);
  engine::VisitField(visitor, "upImpulse", upImpulse);
  engine::VisitField(visitor, "maxTiltDegrees", maxTiltDegrees);
  engine::VisitField(visitor, "pokeImpulse", pokeImpulse);
  engine::VisitField(visitor, "restSeconds", restSeconds);
  engine::VisitField(visitor, "shrinkSeconds", shrinkSeconds);
  engine::VisitField(visitor, "shrinkEase", shrinkEase);
  engine::VisitField(visitor, "regrowSeconds", regrowSeconds);
  engine::VisitField(visitor, "regrowEase", regrowEase);
}

}  // namespace twindle
