#pragma once

// How the motion demo's figures move: authored on the MotionDemo component as "motion".

namespace engine {
class FieldVisitor;
}

namespace twindle {

struct DemoMotion {
  void Visit(engine::FieldVisitor& visitor);

  // World units up, and seconds.
  float liftHeight = 1.2f;
  double liftSeconds = 0.35;
  // How long a figure the demo plays by itself hovers, lifted, before it flies.
  double hoverSeconds = 0.45;
  // Each of the flight's two legs; then the figure throbs once and bursts.
  double flightSeconds = 0.5;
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
  double reformSeconds = 0.45;
};

}  // namespace twindle
