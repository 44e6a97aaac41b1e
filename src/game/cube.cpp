#include "game/cube.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/scene/object.h"
#include "game/animations_settings.h"
#include "game/world_random_streams.h"

namespace twindle {

namespace {

// The same stream whatever seed a run has: a cube made outside the container still breaks.
constexpr std::uint64_t kUninjectedSeed = 0;

glm::vec3 RandomInsideUnitSphere(engine::RandomStream& random) {
  for (;;) {
    const glm::vec3 point(random.Uniform(-1.0, 1.0), random.Uniform(-1.0, 1.0),
                          random.Uniform(-1.0, 1.0));
    if (glm::dot(point, point) <= 1.0f) return point;
  }
}

}  // namespace

void Cube::Inject(corvane::Injector& injector) {
  animationsSettings = injector.Get<AnimationsSettings>();
  randomStreams = injector.Get<engine::RandomStreams>();
}

void Cube::Awake() {
  TintTrail();
  // A cube trails once it flies free; carried with its half it would streak every lift and flight.
  if (engine::TrailRenderer* trail = trailRenderer.Get()) trail->SetEmitting(false);
}

void Cube::TintTrail() {
  engine::TrailRenderer* trail = trailRenderer.Get();
  const engine::MeshRenderer* renderer = cubeRenderer.Get();
  if (trail == nullptr || renderer == nullptr) return;
  auto& materials = trail->Materials();
  if (materials.size() < 2) {
    engine::log::Warning("Cube {}: its trail has {} materials, the tail keeps its colour",
                         GetObject().Name(), materials.size());
    return;
  }
  materials[1].SetColor(engine::ShaderProperty::MainColor(), renderer->Color());
}

void Cube::ApplyForce(const glm::vec3& impulse) {
  engine::RigidBody* body = rb.Get();
  if (body == nullptr) return;
  body->SetKinematic(false);
  body->SetUseGravity(true);
  static const engine::RandomStreams kUninjected{kUninjectedSeed};
  engine::RandomStream& random =
      WorldRandomStreams::Get(GetWorld(), randomStreams ? *randomStreams : kUninjected, "effects");
  const double largest =
      animationsSettings ? animationsSettings->Get().randomAngleInMergeStart : 0.0;
  const auto angleX = static_cast<float>(random.Uniform(-largest, largest));
  const auto angleZ = static_cast<float>(random.Uniform(-largest, largest));
  const glm::quat tilt(glm::radians(glm::vec3(angleX, 0.0f, angleZ)));
  const engine::Transform& transform = GetObject().GetTransform();
  const glm::vec3 position = transform.Position();
  // The point is off centre within the cube's own size: a unit sphere around a cube a third of a
  // unit wide would set it spinning hundreds of turns a second into its neighbours.
  const glm::vec3 spinOffset = RandomInsideUnitSphere(random) * (0.5f * transform.LossyScale());
  // The half hands over the vector from its origin; the cube flies up and back across it.
  body->AddForceAtPosition(tilt * -impulse, position + spinOffset, engine::ForceMode::Impulse);
  if (engine::TrailRenderer* trail = trailRenderer.Get()) {
    trail->Clear();
    trail->SetEmitting(true);
  }
  engine::TweenAnimation* fade = disappearAnimation.Get();
  if (fade == nullptr || !fade->PlayById("1")) return;
  // Faded out, the cube stays in the level but leaves the simulation and the taps: lying unseen
  // on the board it would still catch a tap meant for a half, and keep the physics busy.
  engine::Tween playing = fade->Current();
  playing.OnComplete([cube = engine::Ref<Cube>(this)] {
    if (Cube* faded = cube.Get()) faded->GetObject().SetActive(false);
  });
}

}  // namespace twindle
