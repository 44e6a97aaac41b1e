#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include <btBulletDynamicsCommon.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/box_queries.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Bullet's box margin eats into small boxes; it never takes more than this share of one.
constexpr float kMarginShare = 0.2f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kMinimumMass = 0.001f;
// A ray longer than this is cut here, so that the broadphase works with finite ends.
constexpr float kLongestRay = 1.0e6f;

btVector3 ToBullet(const glm::vec3& value) {
  return {value.x, value.y, value.z};
}
btQuaternion ToBullet(const glm::quat& value) {
  return {value.x, value.y, value.z, value.w};
}
glm::vec3 FromBullet(const btVector3& value) {
  return {value.x(), value.y(), value.z()};
}
glm::quat FromBullet(const btQuaternion& value) {
  return {value.w(), value.x(), value.y(), value.z()};
}

bool IsFinite(const btVector3& value) {
  return std::isfinite(value.x()) && std::isfinite(value.y()) && std::isfinite(value.z());
}

bool IsFinite(const btTransform& pose) {
  const btMatrix3x3& basis = pose.getBasis();
  return IsFinite(pose.getOrigin()) && IsFinite(basis[0]) && IsFinite(basis[1]) &&
         IsFinite(basis[2]);
}

glm::vec3 HalfExtents(const BoxCollider& collider, const glm::vec3& scale) {
  return glm::abs(collider.Size() * scale) * 0.5f;
}

// Collects what the broadphase finds along a ray or in a box; the exact tests come after.
class Candidates final : public btBroadphaseRayCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

  void AimAlong(const btVector3& from, const btVector3& to) {
    const btVector3 direction = (to - from).normalized();
    for (int axis = 0; axis < 3; ++axis) {
      m_rayDirectionInverse[axis] =
          direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
      m_signs[axis] = m_rayDirectionInverse[axis] < btScalar(0) ? 1u : 0u;
    }
    // A little past the end: a box whose face is exactly at the end has its bounds there too,
    // and the broadphase keeps only bounds strictly nearer. The exact test has the last word.
    m_lambda_max = direction.dot(to - from) * btScalar(1.001) + btScalar(0.001);
  }

  std::vector<const btCollisionObject*> found;
};

}  // namespace

// [SECTION] Entries

// One per object with an enabled box collider or rigid body: the simulation's copy of it.
struct PhysicsEntry {
  Object* object = nullptr;
  // Enabled, in the order they were enabled.
  std::vector<BoxCollider*> colliders;
  RigidBody* body = nullptr;
  bool frozen = false;
  std::unique_ptr<btCollisionShape> shape;
  // The boxes of a compound shape.
  std::vector<std::unique_ptr<btBoxShape>> parts;
  // A btRigidBody when `body` was set at the last build.
  std::unique_ptr<btCollisionObject> collisionObject;
  // The object's world pose and scale as last read or written, to notice code moving it.
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::size_t slot = 0;

  [[nodiscard]] btRigidBody* Rigid() const {
    return collisionObject == nullptr ? nullptr : btRigidBody::upcast(collisionObject.get());
  }
  // What the next build makes of the settings.
  [[nodiscard]] bool FollowsTransform() const {
    return body == nullptr || body->IsKinematic() || frozen;
  }
  // The simulated body when it is a dynamic one, as built (settings may have changed since).
  [[nodiscard]] btRigidBody* Dynamic() const {
    btRigidBody* rigid = Rigid();
    return rigid != nullptr && !rigid->isStaticOrKinematicObject() ? rigid : nullptr;
  }
  [[nodiscard]] OrientedBox Box(const BoxCollider& collider) const {
    return {position + rotation * (collider.Center() * scale), rotation,
            HalfExtents(collider, scale)};
  }
};

class PhysicsWorld::Impl {
 public:
  Impl() {
    dynamics.setGravity(ToBullet(kGravity));
    // Plain colliders move only when their transform does; SyncTransforms refreshes those.
    dynamics.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (const auto& entry : entries)
      Unlink(*entry);
  }

  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  [[nodiscard]] PhysicsEntry* Find(const Object& object) const {
    const auto found = byObject.find(&object);
    return found == byObject.end() ? nullptr : found->second;
  }

  PhysicsEntry& Obtain(Object& object) {
    if (PhysicsEntry* known = Find(object)) return *known;
    auto made = std::make_unique<PhysicsEntry>();
    made->object = &object;
    made->slot = entries.size();
    PhysicsEntry& entry = *made;
    entries.push_back(std::move(made));
    byObject.emplace(&object, &entry);
    return entry;
  }

  // Builds the entry's simulation copy anew, or lets the entry go when nothing is left in it.
  void Rebuild(PhysicsEntry& entry) {
    btVector3 velocity(0, 0, 0);
    btVector3 spin(0, 0, 0);
    if (const btRigidBody* dynamic = entry.Dynamic()) {
      velocity = dynamic->getLinearVelocity();
      spin = dynamic->getAngularVelocity();
    }
    Unlink(entry);
    if (entry.colliders.empty() && entry.body == nullptr) {
      Erase(entry);
      return;
    }
    ReadTransform(entry);
    BuildShape(entry);
    const btTransform pose(ToBullet(entry.rotation), ToBullet(entry.position));
    if (entry.body == nullptr) {
      auto still = std::make_unique<btCollisionObject>();
      still->setCollisionShape(entry.shape.get());
      still->setWorldTransform(pose);
      still->setInterpolationWorldTransform(pose);
      still->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      // As Bullet does for its own static bodies: never active, so the world leaves it alone.
      still->setActivationState(ISLAND_SLEEPING);
      still->setUserPointer(&entry);
      entry.collisionObject = std::move(still);
      dynamics.addCollisionObject(entry.collisionObject.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      return;
    }
    const RigidBody& settings = *entry.body;
    const bool followsTransform = entry.FollowsTransform();
    const float given = settings.Mass();
    const float usable = std::isfinite(given) ? std::max(given, kMinimumMass) : kMinimumMass;
    const btScalar mass = followsTransform ? btScalar(0) : usable;
    btVector3 inertia(0, 0, 0);
    if (!followsTransform) entry.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, entry.shape.get(), inertia);
    info.m_startWorldTransform = pose;
    info.m_linearDamping = settings.Drag();
    info.m_angularDamping = settings.AngularDrag();
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&entry);
    if (followsTransform) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    } else {
      body->setLinearVelocity(velocity);
      body->setAngularVelocity(spin);
    }
    // Without the flag the world would hand the body its gravity when added.
    if (!settings.UseGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    btRigidBody& added = *body;
    entry.collisionObject = std::move(body);
    dynamics.addRigidBody(&added);
  }

  // Reads the pose from the transform when code moved the object since the last look.
  void Sync(PhysicsEntry& entry) {
    const Transform& transform = entry.object->GetTransform();
    if (transform.LossyScale() != entry.scale) {
      Rebuild(entry);
      return;
    }
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    if (position == entry.position && rotation == entry.rotation) return;
    entry.position = position;
    entry.rotation = rotation;
    const btTransform pose(ToBullet(rotation), ToBullet(position));
    btCollisionObject& simulated = *entry.collisionObject;
    const bool still = entry.body == nullptr;
    // A plain collider moving away from or into sleeping bodies must wake them.
    if (still) WakeAround(simulated);
    simulated.setWorldTransform(pose);
    // A kinematic body keeps its previous pose there: Bullet makes its velocity from the move.
    if (still || entry.Dynamic() != nullptr) simulated.setInterpolationWorldTransform(pose);
    if (btRigidBody* dynamic = entry.Dynamic()) dynamic->activate(true);
    dynamics.updateSingleAabb(&simulated);
    if (still) WakeAround(simulated);
  }

  void WriteBack(PhysicsEntry& entry) {
    const btRigidBody* dynamic = entry.Dynamic();
    if (dynamic == nullptr) return;
    const btTransform& pose = dynamic->getWorldTransform();
    Transform& transform = entry.object->GetTransform();
    transform.SetRotation(FromBullet(pose.getRotation()));
    transform.SetPosition(FromBullet(pose.getOrigin()));
    // What the transform made of it, so that the next Sync sees no move.
    entry.position = transform.Position();
    entry.rotation = transform.Rotation();
  }

  // A non-finite pose, speed or force would reach the object's transform and, through
  // contacts, the bodies around it. The body stops where its transform last was.
  void FreezeIfBroken(PhysicsEntry& entry) {
    const btRigidBody* dynamic = entry.Dynamic();
    if (dynamic == nullptr) return;
    if (IsFinite(dynamic->getWorldTransform()) && IsFinite(dynamic->getLinearVelocity()) &&
        IsFinite(dynamic->getAngularVelocity()) && IsFinite(dynamic->getTotalForce()) &&
        IsFinite(dynamic->getTotalTorque())) {
      return;
    }
    log::Warning(
        "Physics: the rigid body of '{}' got a non-finite pose or velocity and was frozen at its "
        "last finite pose",
        entry.object->Name());
    entry.frozen = true;
    Rebuild(entry);
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  // Stable addresses: Bullet's objects point at their entry.
  std::vector<std::unique_ptr<PhysicsEntry>> entries;
  std::unordered_map<const Object*, PhysicsEntry*> byObject;
  unsigned long long nextSequence = 1;

 private:
  void ReadTransform(PhysicsEntry& entry) const {
    const Transform& transform = entry.object->GetTransform();
    entry.position = transform.Position();
    entry.rotation = transform.Rotation();
    entry.scale = transform.LossyScale();
  }

  void BuildShape(PhysicsEntry& entry) {
    entry.parts.clear();
    if (entry.colliders.empty()) {
      entry.shape = std::make_unique<btEmptyShape>();
      return;
    }
    const auto makeBox = [&entry](const BoxCollider& collider) {
      const glm::vec3 half = HalfExtents(collider, entry.scale);
      auto box = std::make_unique<btBoxShape>(ToBullet(half));
      const float smallest = std::min({half.x, half.y, half.z});
      box->setMargin(std::min(kDefaultMargin, smallest * kMarginShare));
      return box;
    };
    const BoxCollider& first = *entry.colliders.front();
    if (entry.colliders.size() == 1 && first.Center() == glm::vec3(0.0f)) {
      entry.shape = makeBox(first);
      return;
    }
    auto compound = std::make_unique<btCompoundShape>();
    for (const BoxCollider* collider : entry.colliders) {
      entry.parts.push_back(makeBox(*collider));
      const btTransform offset(btQuaternion::getIdentity(),
                               ToBullet(collider->Center() * entry.scale));
      compound->addChildShape(offset, entry.parts.back().get());
    }
    entry.shape = std::move(compound);
  }

  // Bodies asleep on something that goes or moves would otherwise hang in the air.
  void WakeAround(const btCollisionObject& object) {
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    Candidates near;
    broadphase.aabbTest(low, high, near);
    for (const btCollisionObject* found : near.found) {
      const auto& other = *static_cast<const PhysicsEntry*>(found->getUserPointer());
      if (btRigidBody* dynamic = other.Dynamic(); dynamic != nullptr && found != &object) {
        dynamic->activate(true);
      }
    }
  }

  void Unlink(PhysicsEntry& entry) {
    if (entry.collisionObject == nullptr) return;
    WakeAround(*entry.collisionObject);
    // The dynamics world's override tells bodies from plain colliders.
    dynamics.removeCollisionObject(entry.collisionObject.get());
    entry.collisionObject.reset();
    entry.shape.reset();
    entry.parts.clear();
  }

  void Erase(PhysicsEntry& entry) {
    byObject.erase(entry.object);
    const std::size_t slot = entry.slot;
    std::swap(entries[slot], entries.back());
    entries[slot]->slot = slot;
    entries.pop_back();
  }
};

// [SECTION] Set-up

PhysicsWorld& PhysicsWorld::Of(World& world) {
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  if (physics.engine == nullptr) physics.Attach(world);
  return physics;
}

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  if (engine != nullptr) engine->RemovePhaseHook(physicsHook);
}

void PhysicsWorld::Attach(World& world) {
  engine = &world.GetEngine();
  physicsHook =
      engine->AddPhaseHook(FramePhase::Physics, [this] { Advance(engine->GetTime().deltaTime); });
}

// [SECTION] Queries

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                LayerMask mask) const {
  const float length = glm::length(ray.direction);
  if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(ray.origin.x) ||
      !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z) || !(maxDistance > 0.0f)) {
    return std::nullopt;
  }
  const Ray unit{ray.origin, ray.direction / length};
  const float reach = std::min(maxDistance, kLongestRay);
  Candidates candidates;
  const btVector3 from = ToBullet(unit.origin);
  const btVector3 to = ToBullet(unit.GetPoint(reach));
  candidates.AimAlong(from, to);
  impl->broadphase.rayTest(from, to, candidates);

  std::optional<RaycastHit> nearest;
  unsigned long long nearestSequence = 0;
  for (const btCollisionObject* found : candidates.found) {
    const auto& entry = *static_cast<const PhysicsEntry*>(found->getUserPointer());
    if (!mask.Contains(entry.object->Layer())) continue;
    for (BoxCollider* collider : entry.colliders) {
      const std::optional<BoxRayHit> hit = IntersectRayBox(unit, reach, entry.Box(*collider));
      if (!hit) continue;
      // Equally near boxes: the one enabled first, whatever order the broadphase visits in.
      const bool nearer =
          !nearest || hit->distance < nearest->distance ||
          (hit->distance == nearest->distance && collider->sequence < nearestSequence);
      if (!nearer) continue;
      nearest = RaycastHit{unit.GetPoint(hit->distance), hit->normal, hit->distance,
                           Ref<Object>(entry.object), Ref<BoxCollider>(collider)};
      nearestSequence = collider->sequence;
    }
  }
  return nearest;
}

std::vector<Ref<Object>> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                     LayerMask mask) const {
  if (!(radius >= 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x) ||
      !std::isfinite(center.y) || !std::isfinite(center.z)) {
    return {};
  }
  Candidates candidates;
  impl->broadphase.aabbTest(ToBullet(center - glm::vec3(radius)),
                            ToBullet(center + glm::vec3(radius)), candidates);
  std::vector<std::pair<unsigned long long, Object*>> touching;
  for (const btCollisionObject* found : candidates.found) {
    const auto& entry = *static_cast<const PhysicsEntry*>(found->getUserPointer());
    if (!mask.Contains(entry.object->Layer())) continue;
    // Colliders are in enabling order: the first that touches is the earliest.
    for (const BoxCollider* collider : entry.colliders) {
      if (!SphereTouchesBox(center, radius, entry.Box(*collider))) continue;
      touching.emplace_back(collider->sequence, entry.object);
      break;
    }
  }
  std::sort(touching.begin(), touching.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Ref<Object>> objects;
  objects.reserve(touching.size());
  for (const auto& [sequence, object] : touching)
    objects.emplace_back(object);
  return objects;
}

// [SECTION] Stepping

int PhysicsWorld::Advance(double deltaSeconds) {
  const int steps = accumulator.Advance(deltaSeconds);
  SyncTransforms();
  if (steps == 0) return 0;
  for (int step = 0; step < steps; ++step) {
    // Before as well as after: a non-finite impulse must not reach the bodies it touches.
    for (const auto& entry : impl->entries)
      impl->FreezeIfBroken(*entry);
    impl->dynamics.stepSimulation(static_cast<btScalar>(FixedStepAccumulator::kStep), 0);
    for (const auto& entry : impl->entries)
      impl->FreezeIfBroken(*entry);
    ++stepsTaken;
  }
  for (const auto& entry : impl->entries)
    impl->WriteBack(*entry);
  // Bullet refreshes bounds before it moves bodies; queries until the next step need them after.
  impl->dynamics.updateAabbs();
  return steps;
}

void PhysicsWorld::SyncTransforms() {
  // By index: a scale change rebuilds an entry, which never adds or removes one here.
  for (std::size_t index = 0; index < impl->entries.size(); ++index)
    impl->Sync(*impl->entries[index]);
}

// [SECTION] Components

void PhysicsWorld::Add(BoxCollider& collider) {
  PhysicsEntry& entry = impl->Obtain(collider.GetObject());
  if (std::find(entry.colliders.begin(), entry.colliders.end(), &collider) !=
      entry.colliders.end()) {
    return;
  }
  collider.sequence = impl->nextSequence++;
  entry.colliders.push_back(&collider);
  impl->Rebuild(entry);
}

void PhysicsWorld::Remove(BoxCollider& collider) {
  PhysicsEntry* entry = impl->Find(collider.GetObject());
  if (entry == nullptr) return;
  std::erase(entry->colliders, &collider);
  impl->Rebuild(*entry);
}

void PhysicsWorld::ShapeChanged(BoxCollider& collider) {
  if (PhysicsEntry* entry = impl->Find(collider.GetObject())) impl->Rebuild(*entry);
}

void PhysicsWorld::Add(RigidBody& body) {
  PhysicsEntry& entry = impl->Obtain(body.GetObject());
  // A second body on one object is not simulated.
  if (entry.body != nullptr) return;
  entry.body = &body;
  entry.frozen = false;
  impl->Rebuild(entry);
}

void PhysicsWorld::Remove(RigidBody& body) {
  PhysicsEntry* entry = impl->Find(body.GetObject());
  if (entry == nullptr || entry->body != &body) return;
  entry->body = nullptr;
  entry->frozen = false;
  impl->Rebuild(*entry);
}

void PhysicsWorld::SettingsChanged(RigidBody& body) {
  PhysicsEntry* entry = impl->Find(body.GetObject());
  if (entry != nullptr && entry->body == &body) impl->Rebuild(*entry);
}

namespace {

// The entry's dynamic body when it is `body`'s, else null.
btRigidBody* DynamicOf(PhysicsEntry* entry, const RigidBody& body) {
  if (entry == nullptr || entry->body != &body) return nullptr;
  return entry->Dynamic();
}

btVector3 Scaled(const glm::vec3& vector, const btRigidBody& body, ForceMode mode) {
  const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  const btScalar mass = body.getInvMass() > 0 ? btScalar(1) / body.getInvMass() : btScalar(0);
  return ToBullet(vector) * (perMass ? mass : btScalar(1));
}

bool AtOnce(ForceMode mode) {
  return mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
}

}  // namespace

glm::vec3 PhysicsWorld::Velocity(const RigidBody& body) const {
  const btRigidBody* dynamic = DynamicOf(impl->Find(body.GetObject()), body);
  return dynamic == nullptr ? glm::vec3(0.0f) : FromBullet(dynamic->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(RigidBody& body, const glm::vec3& value) {
  btRigidBody* dynamic = DynamicOf(impl->Find(body.GetObject()), body);
  if (dynamic == nullptr) return;
  dynamic->setLinearVelocity(ToBullet(value));
  dynamic->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(const RigidBody& body) const {
  const btRigidBody* dynamic = DynamicOf(impl->Find(body.GetObject()), body);
  return dynamic == nullptr ? glm::vec3(0.0f) : FromBullet(dynamic->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(RigidBody& body, const glm::vec3& value) {
  btRigidBody* dynamic = DynamicOf(impl->Find(body.GetObject()), body);
  if (dynamic == nullptr) return;
  dynamic->setAngularVelocity(ToBullet(value));
  dynamic->activate(true);
}

void PhysicsWorld::AddForce(RigidBody& body, const glm::vec3& force, ForceMode mode) {
  btRigidBody* dynamic = DynamicOf(impl->Find(body.GetObject()), body);
  if (dynamic == nullptr) return;
  const btVector3 amount = Scaled(force, *dynamic, mode);
  if (AtOnce(mode)) {
    dynamic->applyCentralImpulse(amount);
  } else {
    dynamic->applyCentralForce(amount);
  }
  dynamic->activate(true);
}

void PhysicsWorld::AddForceAtPosition(RigidBody& body, const glm::vec3& force,
                                      const glm::vec3& position, ForceMode mode) {
  btRigidBody* dynamic = DynamicOf(impl->Find(body.GetObject()), body);
  if (dynamic == nullptr) return;
  const btVector3 amount = Scaled(force, *dynamic, mode);
  const btVector3 lever = ToBullet(position) - dynamic->getCenterOfMassPosition();
  if (AtOnce(mode)) {
    dynamic->applyImpulse(amount, lever);
  } else {
    dynamic->applyForce(amount, lever);
  }
  dynamic->activate(true);
}

bool PhysicsWorld::IsSleeping(const RigidBody& body) const {
  const PhysicsEntry* entry = impl->Find(body.GetObject());
  if (entry == nullptr || entry->body != &body) return false;
  if (entry->frozen) return true;
  const btRigidBody* dynamic = entry->Dynamic();
  return dynamic != nullptr && !dynamic->isActive();
}

bool PhysicsWorld::IsFrozen(const RigidBody& body) const {
  const PhysicsEntry* entry = impl->Find(body.GetObject());
  return entry != nullptr && entry->body == &body && entry->frozen;
}

std::optional<RigidBodyPose> PhysicsWorld::Pose(const RigidBody& body) const {
  const PhysicsEntry* entry = impl->Find(body.GetObject());
  if (entry == nullptr || entry->body != &body) return std::nullopt;
  const btRigidBody* rigid = entry->Rigid();
  if (rigid == nullptr) return std::nullopt;
  const btTransform& pose = rigid->getWorldTransform();
  return RigidBodyPose{FromBullet(pose.getOrigin()), FromBullet(pose.getRotation())};
}

}  // namespace engine
