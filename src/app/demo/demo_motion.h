#pragma once

// How the motion demo's figures move: authored on the MotionDemo component as "motion".

#include "engine/tween/ease.h"

namespace engine {
class FieldVisitor;
}

namespace twindle {

struct DemoMotion {
  void Visit(engine::FieldVisitor& visitor);

  // World units up (and half as much towards the camera), and seconds.
  float liftHeight = 1.2f;
  double liftSeconds = 0.35;
  engine::Ease liftEase = engine::Ease::OutBack;
  // How long a figure the demo plays by itself hovers, lifted, before it flies.
  double hoverSeconds = 0.45;
  // Each of the flight's two legs; then the figure throbs once, by up to punchScale, and bursts.
  double flightSeconds = 0.5;
  engine::Ease flightEase = engine::Ease::InOutSine;
  float punchScale = 0.3f;
  double punchSeconds = 0.3;
  // Newton-seconds on each cube of a burst, out from the figure's middle and up, tilted at
  // random by up to maxTiltDegrees.
  float burstImpulse = 2.5f;
  float upImpulse = 4.0f;
  float maxTiltDegrees = 25.0f;
  // Newton-seconds up for a loose cube that is clicked.
  float pokeImpulse = 4.5f;
  // Seconds the cubes lie loose before they shrink away and the figure forms again.
  double restSeconds = 2.4;
  double shrinkSeconds = 0.35;
  engine::Ease shrinkEase = engine::Ease::InBack;
  double regrowSeconds = 0.4;
  engine::Ease regrowEase = engine::Ease::OutBack;
};

}  // namespace twindle
