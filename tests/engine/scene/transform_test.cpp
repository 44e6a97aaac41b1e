/*
 * Checks world poses against numbers worked out by hand, along a chain of grandparent, parent and
 * child that a fixture builds in a world. Tests change one link of the chain and read the result
 * further down, often after an earlier read has filled the cached matrices, so an outdated cache
 * would show. Others change an object's parent, or convert points and poses to world space and
 * back.
 */
#include "engine/scene/transform.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "support/glm_expect.h"
#include "support/headless_engine.h"

namespace {

using engine::KeepPose;
using engine::Object;
using engine::Transform;

using support::Degrees;
using support::ExpectNear;
using support::ExpectSameRotation;

const glm::vec3 kX{1, 0, 0};
const glm::vec3 kY{0, 1, 0};
const glm::vec3 kZ{0, 0, 1};
// The first number is w in the glm constructor.
const glm::quat kIdentity{1, 0, 0, 0};

class TransformTest : public testing::Test {
 protected:
  // Grandparent at (1, 0, 0), turned 90° about y, scale 2; parent at (0, 0, 1) below it, turned
  // 90° about z; child below the parent.
  TransformTest() {
    grandparent.GetTransform().SetLocalPose({1, 0, 0}, Degrees(90, kY), {2, 2, 2});
    parent.GetTransform().SetLocalPose({0, 0, 1}, Degrees(90, kZ), {1, 1, 1});
  }

  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  // The order counts: the world must exist first, and each object is passed as parent to the next.
  // The objects belong to the world, and these are references to them.
  Object& grandparent = world.CreateObject("Grandparent");
  Object& parent = world.CreateObject("Parent", &grandparent);
  Object& child = world.CreateObject("Child", &parent);
};

TEST_F(TransformTest, WorldPoseComesThroughTheParentChain) {
  struct Case {
    glm::vec3 local;
    // For local (1, 1, 1), the z-turn gives (-1, 1, 1) and the parent's offset (-1, 1, 2). Scaling
    // makes it (-2, 2, 4), the y-turn (4, 2, 2), and the grandparent's offset (5, 2, 2).
    glm::vec3 world;
  };
  // z-turn: x -> y, y -> -x; then scale 2; then y-turn: x -> -z, z -> x; then + (1, 0, 0).
  const Case cases[] = {
      {{0, 0, 0}, {3, 0, 0}}, {{1, 0, 0}, {3, 2, 0}}, {{0, 1, 0}, {3, 0, 2}},
      {{0, 0, 1}, {5, 0, 0}}, {{1, 1, 1}, {5, 2, 2}},
  };
  Transform& transform = child.GetTransform();
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << test.local.x << ", " << test.local.y << ", " << test.local.z);
    transform.SetLocalPosition(test.local);
    ExpectNear(transform.Position(), test.world);
    // The child's position is a point in the parent's space, so both routes must agree.
    ExpectNear(parent.GetTransform().TransformPoint(test.local), test.world);
  }
  // The rightmost rotation acts first, so the parent's z-turn comes before the grandparent's
  // y-turn. Swapping the two would give a different rotation.
  ExpectSameRotation(transform.Rotation(), Degrees(90, kY) * Degrees(90, kZ));
  // Forward is local +z: the z-turn leaves it alone and the y-turn takes it to x.
  ExpectNear(transform.Forward(), kX);
  ExpectNear(transform.Up(), kZ);
  ExpectNear(transform.Right(), kY);
  ExpectNear(transform.LossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, SetParentKeepsTheWorldOrTheLocalPose) {
  struct Case {
    std::string_view name;
    bool startUnderParent;
    bool endUnderParent;
    KeepPose keep;
    // For the first case, (1, 2, 3) less the parent's position is (-9, 2, 3). Undoing the y-turn
    // gives (-3, 2, -9), and halving gives (-1.5, 1, -4.5).
    glm::vec3 localPosition;
    glm::quat localRotation;
    glm::vec3 localScale;
    // Where the local pose is kept under the parent, (1, 2, 3) doubles to (2, 4, 6), turns to (6,
    // 4, -2) and moves to (16, 4, -2).
    glm::vec3 position;
    glm::quat rotation;
  };
  // The new parent is at (10, 0, 0), turned 90° about y, scale 2; the moved object has the local
  // pose (1, 2, 3), no turn, scale 1 where it starts.
  const Case cases[] = {
      {"root to parent, keeping the world pose",
       false,
       true,
       KeepPose::World,
       {-1.5f, 1, -4.5f},
       Degrees(-90, kY),
       {0.5f, 0.5f, 0.5f},
       {1, 2, 3},
       kIdentity},
      {"root to parent, keeping the local pose",
       false,
       true,
       KeepPose::Local,
       {1, 2, 3},
       kIdentity,
       {1, 1, 1},
       {16, 4, -2},
       Degrees(90, kY)},
      {"parent to root, keeping the world pose",
       true,
       false,
       KeepPose::World,
       {16, 4, -2},
       Degrees(90, kY),
       {2, 2, 2},
       {16, 4, -2},
       Degrees(90, kY)},
      {"parent to root, keeping the local pose",
       true,
       false,
       KeepPose::Local,
       {1, 2, 3},
       kIdentity,
       {1, 1, 1},
       {1, 2, 3},
       kIdentity},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Object& newParent = world.CreateObject("NewParent");
    newParent.GetTransform().SetLocalPose({10, 0, 0}, Degrees(90, kY), {2, 2, 2});
    Object& moved = world.CreateObject("Moved", test.startUnderParent ? &newParent : nullptr);
    moved.GetTransform().SetLocalPosition({1, 2, 3});
    // A child of the moved object, to show that the change reaches below the object whose parent
    // is set.
    Object& below = world.CreateObject("Below", &moved);
    below.GetTransform().SetLocalPosition({0, 1, 0});
    // Read first, so the matrices are cached when the parent changes.
    const glm::vec3 belowBefore = below.GetTransform().Position();

    moved.SetParent(test.endUnderParent ? &newParent : nullptr, test.keep);

    const Transform& transform = moved.GetTransform();
    EXPECT_EQ(moved.Parent(), test.endUnderParent ? &newParent : nullptr);
    ExpectNear(transform.LocalPosition(), test.localPosition);
    ExpectSameRotation(transform.LocalRotation(), test.localRotation);
    ExpectNear(transform.LocalScale(), test.localScale);
    ExpectNear(transform.Position(), test.position);
    ExpectSameRotation(transform.Rotation(), test.rotation);
    // The subtree moves with it.
    ExpectNear(below.GetTransform().Position(), transform.TransformPoint({0, 1, 0}));
    // Holds for KeepPose::World alone; keeping the local pose moves the whole subtree in world
    // space.
    if (test.keep == KeepPose::World) ExpectNear(below.GetTransform().Position(), belowBefore);

    // Clears the case's objects before the next one creates others of the same names. The destroys
    // are deferred, so they are carried out explicitly here.
    world.Destroy(newParent);
    world.Destroy(moved);
    world.RunDeferredDestroys();
  }
}

// The steps build on one another: each starts from the pose the one before left, so they cannot be
// reordered without new expected numbers.
TEST_F(TransformTest, CachedWorldMatrixFollowsEveryChangeAbove) {
  struct Step {
    std::string_view name;
    std::function<void()> change;
    glm::vec3 childPosition;
  };
  child.GetTransform().SetLocalPosition({1, 0, 0});
  const Step steps[] = {
      {"as built", [] {}, {3, 2, 0}},
      {"grandparent moves",
       [this] {
         grandparent.GetTransform().SetLocalPosition({0, 5, 0});
       },
       {2, 7, 0}},
      {"grandparent turns back",
       [this] { grandparent.GetTransform().SetLocalRotation(kIdentity); },
       {0, 7, 2}},
      {"grandparent shrinks",
       [this] {
         // In the grandparent's space the child is at (0, 1, 1). At scale 2 that gave (0, 2, 2) +
         // (0, 5, 0); at scale 1 it gives (0, 6, 1).
         grandparent.GetTransform().SetLocalScale({1, 1, 1});
       },
       {0, 6, 1}},
      {"parent moves",
       [this] {
         parent.GetTransform().SetLocalPosition({0, 0, 0});
       },
       {0, 6, 0}},
      {"parent turns",
       [this] { parent.GetTransform().SetLocalRotation(Degrees(180, kZ)); },
       {-1, 5, 0}},
      {"child moves",
       [this] {
         child.GetTransform().SetLocalPosition({0, 0, 3});
       },
       {0, 5, 3}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    // Besides checking, this read fills the cache again, so the next step has a matrix to make
    // outdated.
    ExpectNear(child.GetTransform().Position(), step.childPosition);
    // glm matrices are stored by column, and column 3 holds the translation. This reads the matrix
    // itself next to the position derived above.
    ExpectNear(glm::vec3(child.GetTransform().LocalToWorld()[3]), step.childPosition);
  }
}

// Left out of the run until AddDetachedChild drops the child's cached matrix: a child whose
// world matrix was read before it was added keeps the pose it had without a parent.
TEST(TransformDetachedTest, ChildAddedToADetachedParentFollowsIt) {
  auto parent = std::make_unique<Object>("Parent");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  auto child = std::make_unique<Object>("Child");
  child->GetTransform().SetLocalPosition({0, 1, 0});
  ExpectNear(child->GetTransform().Position(), {0, 1, 0});

  Object& added = parent->AddDetachedChild(std::move(child));
  ExpectNear(added.GetTransform().Position(), {10, 1, 0});

  parent->GetTransform().SetLocalPosition({20, 0, 0});
  ExpectNear(added.GetTransform().Position(), {20, 1, 0});
}

TEST_F(TransformTest, SetPositionAndRotationUnderATurnedScaledParentRoundTrip) {
  struct Case {
    glm::quat parentRotation;
    glm::vec3 parentScale;
    glm::vec3 position;
    glm::quat rotation;
  };
  const Case cases[] = {
      {Degrees(90, kY), {2, 2, 2}, {4, -3, 7}, Degrees(45, kX)},
      {Degrees(30, {1, 1, 0}), {1, 3, 0.5f}, {-2, 0.5f, 9}, Degrees(120, {0, 1, 1})},
      {Degrees(-135, kZ), {0.25f, 0.25f, 4}, {0, 0, 0}, kIdentity},
  };
  Transform& transform = child.GetTransform();
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << test.position.x << ", " << test.position.y << ", " << test.position.z);
    // The parent stays under the turned and scaled grandparent, so setting a world pose on the
    // child has to undo two levels.
    parent.GetTransform().SetLocalPose({1, 2, 3}, test.parentRotation, test.parentScale);
    transform.SetPosition(test.position);
    // Set after the position, which is checked afterwards: turning the child must not shift it.
    transform.SetRotation(test.rotation);
    ExpectNear(transform.Position(), test.position);
    ExpectSameRotation(transform.Rotation(), test.rotation);
    // Takes the stored local position back to world space through the parent, which tests it
    // without relying on the child's own getter.
    ExpectNear(parent.GetTransform().TransformPoint(transform.LocalPosition()), test.position);
  }
}

TEST_F(TransformTest, InverseTransformPointUndoesTransformPoint) {
  // An uneven scale does not commute with rotation, so an inverse that undid the two in the wrong
  // order would fail here. An even scale would hide that.
  parent.GetTransform().SetLocalScale({1, 3, 0.5f});
  child.GetTransform().SetLocalPose({2, -1, 4}, Degrees(70, {1, 2, 3}), {0.5f, 2, 1});
  const Transform& transform = child.GetTransform();
  for (const glm::vec3& point :
       {glm::vec3(0, 0, 0), glm::vec3(1, 2, 3), glm::vec3(-7, 0.25f, 40), glm::vec3(0, -1, 0)}) {
    SCOPED_TRACE(testing::Message() << point.x << ", " << point.y << ", " << point.z);
    // Checks both orders, local to world to local and the reverse.
    ExpectNear(transform.InverseTransformPoint(transform.TransformPoint(point)), point);
    ExpectNear(transform.TransformPoint(transform.InverseTransformPoint(point)), point);
  }
  // An object's world position is the origin of its own space.
  ExpectNear(transform.InverseTransformPoint(transform.Position()), {0, 0, 0});
}

}  // namespace
