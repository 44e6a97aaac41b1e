// Physics costs: 1,000 free cubes falling onto a floor for 120 fixed steps (ms per step, p50 and
// p99) and 10,000 ray casts into 1,000 boxes, each beside the same work done on a bare Bullet
// world in the same run, so the ratio is what our components, transform sync and exact box tests
// add.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/loop/engine.h"
#include "engine/loop/wall_clock.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/fixed_step_accumulator.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "recording_reporter.h"

namespace {

using Clock = std::chrono::steady_clock;

// Used three ways: cubed as the loop bound in both cube benchmarks, and as the divisor that splits
// an index in CubePosition. Changing it changes both scenes alike.
constexpr int kCubesPerSide = 10;  // 10 x 10 x 10
constexpr int kSteps = 120;
// RayAt lays these out as 100 rows of 100, so a larger number adds rows that run past the boxes.
constexpr int kRays = 10'000;
// Squared this is 1,024 boxes. At a spacing of 2 their centres run from 0 to 62 on both axes.
constexpr int kBoxesPerSide = 32;  // about 1,000 on a grid
// A ray starts at y = 20 and drops almost straight, reaching y = 0 after about 20.1 units, so this
// length carries each one well past the floor's top.
constexpr float kRayLength = 100.0f;

// [SECTION] Scenes, the same for the engine and for bare Bullet

// Stacked loosely and offset a little, so that the cubes tumble and collide as they land.
glm::vec3 CubePosition(int index) {
  // x changes fastest, then z, and the layer y slowest: index 234 gives x = 4, z = 3, y = 2, which
  // lands at (4.9, 3.6, 3.6).
  const int x = index % kCubesPerSide;
  const int y = index / (kCubesPerSide * kCubesPerSide);
  const int z = index / kCubesPerSide % kCubesPerSide;
  // Unit cubes 1.2 apart sideways and 1.3 apart upwards start without touching. The lowest layer
  // has its underside at 0.5, above a floor whose top is at 0.
  return {x * 1.2f + 0.05f * static_cast<float>(y % 3), 1.0f + y * 1.3f,
          z * 1.2f - 0.05f * static_cast<float>(x % 2)};
}

// Unit boxes centred at 0.5 stand on the floor's top at 0, with a gap one unit wide between
// neighbours. Index 33 is column 1 of row 1, at (2, 0.5, 2).
glm::vec3 BoxPosition(int index) {
  return {(index % kBoxesPerSide) * 2.0f, 0.5f, (index / kBoxesPerSide) * 2.0f};
}

// Straight down onto the grid, through boxes and the gaps between them alike.
engine::Ray RayAt(int index) {
  // A pitch of 0.64 spreads 100 rays from 0 to 63.36, just over the width of the grid. Ray 1234
  // starts at x = 21.76, z = 7.68.
  const float x = static_cast<float>(index % 100) * 0.64f;
  const float z = static_cast<float>(index / 100) * 0.64f;
  // The slant carries a ray 2 units along x and 1 along z by the time it has fallen 20, so it can
  // meet the side of a box as well as its top.
  return {{x, 20.0f, z}, glm::normalize(glm::vec3(0.1f, -1.0f, 0.05f))};
}

// Takes the samples by value because it sorts them. With no samples it adds no counters, which
// also keeps the size() - 1 below from wrapping round.
void ReportSteps(benchmark::State& state, std::vector<double> milliseconds) {
  if (milliseconds.empty()) return;
  double total = 0.0;
  for (const double each : milliseconds)
    total += each;
  std::sort(milliseconds.begin(), milliseconds.end());
  // Picks the nearest sample and does not interpolate. With 120 samples p50 is rank 0.50 * 119 +
  // 0.5 = 60 and p99 is 118.31, cut to 118, the second slowest step.
  const auto at = [&milliseconds](double fraction) {
    const auto rank =
        static_cast<std::size_t>(fraction * static_cast<double>(milliseconds.size() - 1) + 0.5);
    return milliseconds[std::min(rank, milliseconds.size() - 1)];
  };
  state.counters["ms_per_step"] = total / static_cast<double>(milliseconds.size());
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
}

// Declaration order matters: the engine is built on the clock and the world on the engine, and
// they are destroyed in reverse.
struct EngineScene {
  engine::SystemWallClock wallClock;
  engine::Engine engine{wallClock};
  engine::World world{engine};

  // Hands the object back so that the caller can add a RigidBody. The floor and the ray targets
  // are left with the collider alone.
  engine::Object& AddBox(const glm::vec3& position, const glm::vec3& size) {
    engine::Object& object = world.CreateObject("Box");
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    return object;
  }
};

// Bullet with nothing of ours on top: what stepping and casting cost at the least.
struct BareScene {
  // Set explicitly because Bullet's own default is -10.
  BareScene() { dynamics.setGravity(btVector3(0, -9.81f, 0)); }
  // The world holds plain pointers to the bodies. The members go in reverse order, bodies before
  // world, so without this the world's destructor would reach bodies that are already freed.
  ~BareScene() {
    for (const auto& object : objects)
      dynamics.removeCollisionObject(object.get());
  }
  BareScene(const BareScene&) = delete;
  BareScene& operator=(const BareScene&) = delete;

  void AddBox(const glm::vec3& position, const glm::vec3& size, float mass) {
    // btBoxShape wants half extents, so a size of 1 becomes 0.5. The shape is kept in `shapes`
    // because a body only points at it.
    auto& shape = shapes.emplace_back(
        std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * btScalar(0.5)));
    btVector3 inertia(0, 0, 0);
    // Mass 0 is how Bullet marks a static body, and its inertia stays zero. A unit cube of mass 1
    // gets about 0.167 on each axis.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    // With no motion state the body takes its first pose from m_startWorldTransform, which is why
    // the origin is set on `info` before the body is made.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform.setOrigin(btVector3(position.x, position.y, position.z));
    // RigidBody's default angular drag, so that both worlds simulate the same motion.
    info.m_angularDamping = 0.05f;
    auto body = std::make_unique<btRigidBody>(info);
    dynamics.addRigidBody(body.get());
    // Moving the unique_ptr does not move the body, so the pointer the world was just given stays
    // valid.
    objects.push_back(std::move(body));
  }

  // Each of these is handed by pointer to the world below, so they must be declared before it and
  // outlive it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> objects;
};

// [SECTION] 1,000 free cubes, 120 steps

void BM_PhysicsThousandFreeCubes(benchmark::State& state) {
  // Collects the steps of every iteration, so the percentiles cover all of them together.
  std::vector<double> milliseconds;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<EngineScene>();
    scene->AddBox({0, -0.5f, 0}, {200, 1, 200});
    for (int index = 0; index < kCubesPerSide * kCubesPerSide * kCubesPerSide; ++index)
      scene->AddBox(CubePosition(index), glm::vec3(1.0f)).AddComponent<engine::RigidBody>();
    // Looked up while the timer is paused, so the lookup is not counted.
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(scene->world);
    state.ResumeTiming();
    for (int step = 0; step < kSteps; ++step) {
      const Clock::time_point start = Clock::now();
      physics.Advance(engine::FixedStepAccumulator::kStep);
      milliseconds.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.PauseTiming();
    // Torn down here by hand, as leaving it to the end of the loop body would free 1,000 cubes
    // with the timer running.
    scene.reset();
    state.ResumeTiming();
  }
  // An item is one step, so the items rate reads as steps per second.
  state.SetItemsProcessed(state.iterations() * kSteps);
  ReportSteps(state, std::move(milliseconds));
}
BENCHMARK(BM_PhysicsThousandFreeCubes)->Unit(benchmark::kMillisecond);

void BM_BaselineBareBulletThousandFreeCubes(benchmark::State& state) {
  std::vector<double> milliseconds;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<BareScene>();
    scene->AddBox({0, -0.5f, 0}, {200, 1, 200}, 0.0f);
    for (int index = 0; index < kCubesPerSide * kCubesPerSide * kCubesPerSide; ++index)
      scene->AddBox(CubePosition(index), glm::vec3(1.0f), 1.0f);
    state.ResumeTiming();
    for (int step = 0; step < kSteps; ++step) {
      const Clock::time_point start = Clock::now();
      // With 0 as the maximum of substeps Bullet takes the given time as one whole step, with no
      // accumulator or interpolation of its own.
      scene->dynamics.stepSimulation(static_cast<btScalar>(engine::FixedStepAccumulator::kStep), 0);
      milliseconds.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
  ReportSteps(state, std::move(milliseconds));
}
BENCHMARK(BM_BaselineBareBulletThousandFreeCubes)->Unit(benchmark::kMillisecond);

// [SECTION] 10,000 ray casts

void BM_PhysicsTenThousandRaycasts(benchmark::State& state) {
  EngineScene scene;
  // Centred under the grid, whose middle is at 31. The floor spans -69 to 131, so a ray that
  // passes between the boxes still ends on it.
  scene.AddBox({31, -0.5f, 31}, {200, 1, 200});
  for (int index = 0; index < kBoxesPerSide * kBoxesPerSide; ++index)
    scene.AddBox(BoxPosition(index), glm::vec3(1.0f));
  const engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(scene.world);
  int hits = 0;
  for (auto _ : state) {
    for (int ray = 0; ray < kRays; ++ray)
      hits += physics.Raycast(RayAt(ray), kRayLength).has_value() ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  // A run without a single hit would be timing misses, so it is reported as an error and yields no
  // ratio.
  if (hits == 0) state.SkipWithError("no ray hit anything");
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_PhysicsTenThousandRaycasts)->Unit(benchmark::kMillisecond);

void BM_BaselineBareBulletTenThousandRaycasts(benchmark::State& state) {
  BareScene scene;
  scene.AddBox({31, -0.5f, 31}, {200, 1, 200}, 0.0f);
  for (int index = 0; index < kBoxesPerSide * kBoxesPerSide; ++index)
    scene.AddBox(BoxPosition(index), glm::vec3(1.0f), 0.0f);
  // Nothing steps this world, and a step is where Bullet would otherwise refresh the bounding
  // boxes that rays are tested against.
  scene.dynamics.updateAabbs();
  int hits = 0;
  for (auto _ : state) {
    for (int ray = 0; ray < kRays; ++ray) {
      // Built inside the timed loop here as in the engine's benchmark, so its cost falls on both
      // sides of the ratio.
      const engine::Ray cast = RayAt(ray);
      const glm::vec3 end = cast.GetPoint(kRayLength);
      const btVector3 from(cast.origin.x, cast.origin.y, cast.origin.z);
      const btVector3 to(end.x, end.y, end.z);
      // Made anew for each ray because it carries the nearest hit found so far, which would cut
      // the next ray short.
      btCollisionWorld::ClosestRayResultCallback closest(from, to);
      scene.dynamics.rayTest(from, to, closest);
      hits += closest.hasHit() ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  if (hits == 0) state.SkipWithError("no ray hit anything");
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_BaselineBareBulletTenThousandRaycasts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The names must match the benchmark functions exactly: a pair that is not found prints no ratio
  // and gives no error.
  bench::RunWithRatios({{"1,000 cubes step / bare Bullet", "BM_PhysicsThousandFreeCubes",
                         "BM_BaselineBareBulletThousandFreeCubes"},
                        {"10,000 ray casts / bare Bullet", "BM_PhysicsTenThousandRaycasts",
                         "BM_BaselineBareBulletTenThousandRaycasts"}});
  benchmark::Shutdown();
  return 0;
}
