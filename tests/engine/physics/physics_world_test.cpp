/*
 * Places boxes in a headless world and checks what ray casts and sphere overlaps find among them.
 * PhysicsQueryTest sets up the shared scene, and two table-driven suites derive from it to run
 * many rays and spheres. Further tests change the scene between queries, to show which changes
 * count at once and which need a physics phase or the end of a frame. The last ones go through a
 * camera and through template text.
 */
#include "engine/physics/physics_world.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/template.h"
#include "support/case_name.h"
#include "support/glm_expect.h"

namespace {

using engine::LayerMask;
using engine::Object;
using engine::Ray;
using engine::RaycastHit;
using support::BoxDef;
using support::Degrees;
using support::ExpectNear;

const LayerMask kPlane = LayerMask::GetMask({"Plane"});
const LayerMask kFigure = LayerMask::GetMask({"Figure"});

// A ground slab whose top is y = 0 and three unit boxes standing 5 in front of the origin: one
// plain, one turned 30 degrees about y, one whose collider is switched off.
class PhysicsQueryTest : public support::PhysicsFixture {
 protected:
  // The boxes below are member initialisers, so they already exist when this body runs.
  PhysicsQueryTest() { off.GetComponent<engine::BoxCollider>()->SetEnabled(false); }

  // Gives "nothing" for a miss, so hits and misses can be compared as plain strings.
  [[nodiscard]] std::string HitName(const Ray& ray, float distance, LayerMask mask) {
    const std::optional<RaycastHit> hit = Physics().Raycast(ray, distance, mask);
    return hit ? hit->object->Name() : "nothing";
  }

  [[nodiscard]] std::vector<std::string> OverlapNames(const glm::vec3& center, float radius,
                                                      LayerMask mask = LayerMask()) {
    std::vector<std::string> names;
    for (const engine::Ref<Object>& object : Physics().OverlapSphere(center, radius, mask))
      names.push_back(object->Name());
    return names;
  }

  // Centred at -0.5 with height 1, which puts its top at y = 0. The order of these members is the
  // order in which the colliders are enabled, and the overlap case that checks list order depends
  // on it.
  Object& ground =
      AddBox("Ground", {.position = {0, -0.5f, 0}, .size = {40, 1, 40}, .layer = "Plane"});
  Object& figure = AddBox("Figure", {.position = {0, 1, 5}, .layer = "Figure"});
  Object& turned = AddBox(
      "Turned", {.position = {-3, 1, 5}, .layer = "Figure", .rotation = Degrees(30, {0, 1, 0})});
  Object& off = AddBox("Off", {.position = {3, 1, 5}, .layer = "Figure"});
};

struct RaycastCase {
  const char* name;
  Ray ray;
  float maxDistance;
  LayerMask mask;
  const char* hit;  // "nothing" for a miss
  // Ignored for a miss, as is the normal.
  float distance;
  glm::vec3 normal;
};

// Figure is centred at z = 5 with half size 0.5, so a ray along z from the origin meets it at 4.5;
// a limit of 4.5 still hits and 4.4 does not. The slanted ray reaches z = 4.5 halfway to its
// ground point, at height 0.6 and so inside the face, hence half the full length. The turned box
// is met at about 5 - 0.577 = 4.423.
const RaycastCase kRaycastCases[] = {
    {"HitsTheNearestFace", {{0, 1, 0}, {0, 0, 1}}, 100, LayerMask(), "Figure", 4.5f, {0, 0, -1}},
    {"HitsThroughAMaskNamingTheLayer",
     {{0, 1, 0}, {0, 0, 1}},
     100,
     kFigure,
     "Figure",
     4.5f,
     {0, 0, -1}},
    {"MissesByMask", {{0, 1, 0}, {0, 0, 1}}, 100, kPlane, "nothing", 0, {}},
    {"MissesByDistance", {{0, 1, 0}, {0, 0, 1}}, 4.4f, LayerMask(), "nothing", 0, {}},
    {"ReachesExactlyTheFace",
     {{0, 1, 0}, {0, 0, 1}},
     4.5f,
     LayerMask(),
     "Figure",
     4.5f,
     {0, 0, -1}},
    {"MissesADisabledCollider", {{3, 1, 0}, {0, 0, 1}}, 100, LayerMask(), "nothing", 0, {}},
    {"HitsTheGroundFromAbove", {{2, 10, 2}, {0, -1, 0}}, 100, kPlane, "Ground", 10, {0, 1, 0}},
    // Down through the box's near face to the ground at z = 9.
    {"HitsTheBoxInFrontOfTheGround",
     {{0, 1.2f, 0}, {0, -1.2f, 9}},
     100,
     LayerMask(),
     "Figure",
     0.5f * std::sqrt(1.44f + 81.0f),
     {0, 0, -1}},
    {"SkipsTheBoxInFrontByMask",
     {{0, 1.2f, 0}, {0, -1.2f, 9}},
     100,
     kPlane,
     "Ground",
     std::sqrt(1.44f + 81.0f),
     {0, 1, 0}},
    {"TakesAnUnnormalisedDirection",
     {{0, 1, 0}, {0, 0, 7}},
     100,
     LayerMask(),
     "Figure",
     4.5f,
     {0, 0, -1}},
    // The face turned toward -z: its plane is 0.5 / cos 30 from the centre along the ray.
    {"HitsATurnedBox",
     {{-3, 1, 0}, {0, 0, 1}},
     100,
     kFigure,
     "Turned",
     5.0f - 0.5f / std::cos(glm::radians(30.0f)),
     {-std::sin(glm::radians(30.0f)), 0, -std::cos(glm::radians(30.0f))}},
    {"MissesTheBoxItStartsIn", {{0, 1, 5}, {0, 0, 1}}, 100, kFigure, "nothing", 0, {}},
    {"MissesWithAnEmptyMask", {{0, 1, 0}, {0, 0, 1}}, 100, LayerMask(0), "nothing", 0, {}},
    {"MissesWithAZeroDirection", {{0, 1, 0}, {0, 0, 0}}, 100, LayerMask(), "nothing", 0, {}},
};

class PhysicsRaycastTest : public PhysicsQueryTest,
                           public testing::WithParamInterface<RaycastCase> {};

TEST_P(PhysicsRaycastTest, FindsTheNearestColliderInTheMaskWithinTheDistance) {
  const RaycastCase& test = GetParam();
  const std::optional<RaycastHit> hit = Physics().Raycast(test.ray, test.maxDistance, test.mask);
  // Stops the test on a wrong name, so what follows runs just for an expected hit, and a correct
  // miss leaves at the next line.
  ASSERT_EQ(hit ? hit->object->Name() : "nothing", test.hit);
  if (!hit) return;
  EXPECT_NEAR(hit->distance, test.distance, 1e-4f);
  ExpectNear(hit->normal, test.normal);
  // The distance is measured along a unit direction, whatever the length of the one given. The
  // case with a zero direction, which can't be normalised, is a miss and has already returned.
  const glm::vec3 direction = glm::normalize(test.ray.direction);
  ExpectNear(hit->point, test.ray.origin + direction * test.distance);
  EXPECT_EQ(&hit->collider->GetObject(), hit->object.Get());
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsRaycastTest, testing::ValuesIn(kRaycastCases),
                         support::CaseName());

struct OverlapCase {
  const char* name;
  glm::vec3 center;
  float radius;
  LayerMask mask;
  std::vector<std::string> found;
};

// Boxes count as solid: a sphere of radius 0.1 at the centre touches no face but is still found.
// The radius of 4 also reaches Off, 3 away, which stays out of the list because its collider is
// disabled.
const OverlapCase kOverlapCases[] = {
    // The box's near face is 0.9 away, the ground 1.2.
    {"TouchesABox", {0, 1.2f, 3.6f}, 1.0f, LayerMask(), {"Figure"}},
    {"MissesByRadius", {0, 1.2f, 3.6f}, 0.8f, LayerMask(), {}},
    {"MissesByMask", {0, 1.2f, 3.6f}, 1.0f, kPlane, {}},
    {"InsideABox", {0, 1, 5}, 0.1f, LayerMask(), {"Figure"}},
    {"NeverFindsADisabledCollider", {3, 1, 5}, 0.6f, LayerMask(), {}},
    {"ListsInTheOrderCollidersWereEnabled",
     {0, 1, 5},
     4.0f,
     LayerMask(),
     {"Ground", "Figure", "Turned"}},
    {"OnlyTheLayersOfTheMask", {0, 1, 5}, 4.0f, kFigure, {"Figure", "Turned"}},
};

class PhysicsOverlapTest : public PhysicsQueryTest,
                           public testing::WithParamInterface<OverlapCase> {};

TEST_P(PhysicsOverlapTest, FindsTheObjectsWhoseCollidersTouchTheSphere) {
  const OverlapCase& test = GetParam();
  EXPECT_EQ(OverlapNames(test.center, test.radius, test.mask), test.found);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsOverlapTest, testing::ValuesIn(kOverlapCases),
                         support::CaseName());

TEST_F(PhysicsQueryTest, SwitchingAColliderOffAndOnAgainTakesItOutAndBack) {
  const Ray ray{{0, 1, 0}, {0, 0, 1}};
  auto& collider = *figure.GetComponent<engine::BoxCollider>();
  // No frame is run in this test, so switching has to take effect in the very next query.
  collider.SetEnabled(false);
  EXPECT_EQ(HitName(ray, 100, LayerMask()), "nothing");
  EXPECT_TRUE(OverlapNames({0, 1, 5}, 0.1f).empty());
  collider.SetEnabled(true);
  EXPECT_EQ(HitName(ray, 100, LayerMask()), "Figure");
  // The collider itself stays enabled here; its object being inactive is enough to take it out.
  collider.GetObject().SetActive(false);
  EXPECT_EQ(HitName(ray, 100, LayerMask()), "nothing");
}

TEST_F(PhysicsQueryTest, QueriesReadTheLayerTheObjectHasNow) {
  // Neither a frame nor a sync follows, so the query must look at the object's current layer and
  // not at one stored when the collider was added.
  figure.SetLayer(LayerMask::NameToLayer("Default"));
  EXPECT_EQ(HitName({{0, 1, 0}, {0, 0, 1}}, 100, kFigure), "nothing");
  EXPECT_EQ(HitName({{0, 1, 0}, {0, 0, 1}}, 100, LayerMask::GetMask({"Default"})), "Figure");
}

TEST_F(PhysicsQueryTest, MovedAndResizedCollidersAreHitWhereTheyAreAfterTheNextPhysicsPhase) {
  figure.GetTransform().SetPosition({0, 1, 8});
  // The frame includes the physics phase that picks up the new position: 8 - 0.5 = 7.5.
  headless.RunFrames(1);
  EXPECT_FLOAT_EQ(Physics().Raycast({{0, 1, 0}, {0, 0, 1}}, 100, kFigure)->distance, 7.5f);
  figure.GetTransform().SetLocalScale({1, 1, 3});
  // Does by hand what the frame did above. The scale of 3 makes the half depth 1.5, so the face is
  // at 8 - 1.5 = 6.5.
  Physics().SyncTransforms();
  EXPECT_FLOAT_EQ(Physics().Raycast({{0, 1, 0}, {0, 0, 1}}, 100, kFigure)->distance, 6.5f);
  // The centre is in local space and is scaled too, which moves the box by 3 to z = 11 and its
  // face to 9.5. No sync is called after this change.
  figure.GetComponent<engine::BoxCollider>()->SetCenter({0, 0, 1});
  EXPECT_FLOAT_EQ(Physics().Raycast({{0, 1, 0}, {0, 0, 1}}, 100, kFigure)->distance, 9.5f);
}

TEST_F(PhysicsQueryTest, ADestroyedObjectIsHitUntilTheEndOfItsFrameAndThenGone) {
  world.Destroy(figure);
  // Destruction is put off, so the collider still answers queries until the frame has run.
  EXPECT_EQ(HitName({{0, 1, 0}, {0, 0, 1}}, 100, kFigure), "Figure");
  headless.RunFrames(1);
  EXPECT_EQ(HitName({{0, 1, 0}, {0, 0, 1}}, 100, kFigure), "nothing");
  EXPECT_EQ(OverlapNames({0, 1, 5}, 4.0f), (std::vector<std::string>{"Ground", "Turned"}));
}

TEST_F(PhysicsQueryTest, AnObjectWithTwoCollidersIsHitOnEitherAndListedOnce) {
  Object& pair = AddBox("Pair", {.position = {10, 1, 5}});
  // The first box spans z from 4.5 to 5.5, and this one, centred at 8, from 7.5 to 8.5. A ray from
  // z = 20 going back therefore meets it after 11.5.
  pair.AddComponent<engine::BoxCollider>().SetCenter({0, 0, 3});
  EXPECT_EQ(HitName({{10, 1, 0}, {0, 0, 1}}, 100, LayerMask()), "Pair");
  const std::optional<RaycastHit> back = Physics().Raycast({{10, 1, 20}, {0, 0, -1}}, 100);
  ASSERT_TRUE(back);
  EXPECT_FLOAT_EQ(back->distance, 11.5f);
  // AddBox added the first collider as component 0, so index 1 is the one added here.
  EXPECT_EQ(back->collider.Get(), pair.Components()[1].get());
  // The sphere lies 1.0 from both boxes and 1.4 from the ground. With radius 1.2 it touches both
  // colliders, yet the object may be listed once.
  EXPECT_EQ(OverlapNames({10, 1.4f, 6.5f}, 1.2f), std::vector<std::string>{"Pair"});
}

// Picking as the game does it: a point on the screen, a ray through the camera, a hit.
TEST_F(PhysicsQueryTest, ARayThroughTheScreenPointOfABoxHitsItBeforeAndAfterAResize) {
  Object& eye = world.CreateObject("Camera");
  // Above and behind the origin, tilted 45 degrees down toward the boxes.
  eye.GetTransform().SetLocalPose({0, 8, -6}, Degrees(45, {1, 0, 0}), {1, 1, 1});
  const engine::Camera& camera = eye.AddComponent<engine::Camera>();
  const glm::ivec2 screens[] = {{540, 960}, {1280, 720}, {333, 777}};
  for (const glm::ivec2& screen : screens) {
    // The camera is kept across the sizes, so its conversions must follow the screen as it is now,
    // in portrait and in landscape.
    headless.engine.GetScreen().Resize(screen.x, screen.y);
    SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
    const glm::vec3 pixel = camera.WorldToScreenPoint({0, 1, 5});
    EXPECT_EQ(HitName(camera.ScreenPointToRay(pixel), 100, kFigure), "Figure");
    const glm::vec3 viewport = camera.WorldToViewportPoint({-3, 1, 5});
    EXPECT_EQ(HitName(camera.ViewportPointToRay(viewport), 100, kFigure), "Turned");
    // A full round trip: a known ground point is projected to the screen, and the ray back through
    // that pixel must land on it again, within a wider tolerance for the added rounding.
    const std::optional<RaycastHit> landing = Physics().Raycast(
        camera.ScreenPointToRay(camera.WorldToScreenPoint({2, 0, 9})), 100, kPlane);
    ASSERT_TRUE(landing);
    ExpectNear(landing->point, {2, 0, 9}, 1e-3f);
  }
}

TEST(PhysicsComponents, TemplatesSetTheFieldsOfCollidersAndBodies) {
  engine::RegisterPhysicsComponents();
  // Called twice on purpose: registering the same components again has to be allowed.
  engine::RegisterPhysicsComponents();
  const auto original = engine::Template::Parse(R"({ "name": "Cube", "layer": 2, "components": [
      { "type": "BoxCollider", "size": [2, 1, 0.5], "center": [0, 0.5, 0] },
      { "type": "RigidBody", "mass": 3, "isKinematic": true, "useGravity": false,
        "drag": 0.25, "angularDrag": 0.5 } ] })",
                                                "Test/Cube", {});
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  Object& cube = world.Instantiate(*original);
  const auto& collider = *cube.GetComponent<engine::BoxCollider>();
  ExpectNear(collider.Size(), {2, 1, 0.5f});
  ExpectNear(collider.Center(), {0, 0.5f, 0});
  const auto& body = *cube.GetComponent<engine::RigidBody>();
  EXPECT_FLOAT_EQ(body.Mass(), 3.0f);
  EXPECT_TRUE(body.IsKinematic());
  EXPECT_FALSE(body.UseGravity());
  EXPECT_FLOAT_EQ(body.Drag(), 0.25f);
  EXPECT_FLOAT_EQ(body.AngularDrag(), 0.5f);
  // Layer 2 in the template is Figure, so the mask matches. The ray runs at the height of the
  // centre offset, 0.5, and meets the face at z = -0.25, which is 9.75 from its start.
  const std::optional<RaycastHit> hit =
      engine::PhysicsWorld::Of(world).Raycast({{0, 0.5f, -10}, {0, 0, 1}}, 100, kFigure);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 9.75f);
}

}  // namespace
