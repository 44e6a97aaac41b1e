/*
 * Checks how a camera maps between world, viewport and screen space, and which camera a world
 * treats as its main one. Most tests project a point, turn the result back into a ray or a world
 * point, and require the original again, so the two directions are held against each other. The
 * headless engine's screen starts at 540 x 960 and is resized in some tests, which the camera must
 * follow without being told. The last camera tests change depth, enabled state and the mainCamera
 * flag and look at the choice that follows.
 */
#include "engine/render/camera.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/loop/screen.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "support/glm_expect.h"
#include "support/headless_engine.h"

namespace {

using engine::Camera;
using engine::Object;
using support::Degrees;
using support::ExpectNear;

// In pixels, hence looser than the tolerances in world units: projected coordinates run into the
// hundreds, where a float holds fewer decimals.
constexpr float kPixelTolerance = 1e-2f;

class CameraTest : public testing::Test {
 protected:
  // The object has no parent, so the local pose set here is also its world pose.
  Camera& AddCamera(const char* name, const glm::vec3& position, const glm::quat& rotation) {
    Object& object = world.CreateObject(name);
    object.GetTransform().SetLocalPose(position, rotation, {1, 1, 1});
    return object.AddComponent<Camera>();
  }

  // Declared before the world, which takes a reference to its engine: members are built in this
  // order and destroyed in reverse.
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
};

TEST_F(CameraTest, AxesOfTheScreenFollowTheCamerasRightUpAndForward) {
  Camera& camera = AddCamera("Camera", {0, 0, -10}, glm::quat(1, 0, 0, 0));
  const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
  // The camera looks along +z from z = -10, so the origin falls on the middle of the 540 x 960
  // screen. The third component is no depth-buffer value but the distance along the view axis,
  // here 10.
  ExpectNear(centre, {270, 480, 10}, kPixelTolerance);
  const glm::vec3 right = camera.WorldToScreenPoint({1, 0, 0});
  const glm::vec3 up = camera.WorldToScreenPoint({0, 1, 0});
  const glm::vec3 farther = camera.WorldToScreenPoint({0, 0, 5});
  EXPECT_GT(right.x, centre.x);
  EXPECT_NEAR(right.y, centre.y, kPixelTolerance);
  // Screen y grows upward, so the origin of screen space is the bottom left corner.
  EXPECT_GT(up.y, centre.y);
  EXPECT_NEAR(up.x, centre.x, kPixelTolerance);
  EXPECT_FLOAT_EQ(farther.z, 15.0f);
}

TEST_F(CameraTest, ThePointAtTheTopEdgeIsHalfTheFieldOfViewUp) {
  Camera& camera = AddCamera("Camera", {0, 0, 0}, glm::quat(1, 0, 0, 0));
  camera.fieldOfView = 90.0f;
  // tan(45°) = 1: at distance 4, the top edge is 4 up; the right edge 4 * aspect across.
  ExpectNear(camera.WorldToViewportPoint({0, 4, 4}), {0.5f, 1.0f, 4.0f});
  // The field of view is vertical; the horizontal extent follows from the aspect: 4 * 540 / 960 =
  // 2.25 across at distance 4.
  ExpectNear(camera.WorldToViewportPoint({4 * 540.0f / 960.0f, 0, 4}), {1.0f, 0.5f, 4.0f});
}

TEST_F(CameraTest, RaysThroughProjectedPointsPassThroughThem) {
  struct Pose {
    glm::vec3 position;
    glm::quat rotation;
  };
  // The poses cover a straight view, one tilted down by 50 degrees, and one turned nearly
  // backwards with a pitch, so a swapped axis or a wrong rotation order cannot pass in all of
  // them.
  const Pose poses[] = {
      {{0, 0, -10}, glm::quat(1, 0, 0, 0)},
      {{3, 8, -6}, Degrees(50, {1, 0, 0})},
      {{-4, 2, 5}, Degrees(160, {0, 1, 0}) * Degrees(-20, {1, 0, 0})},
  };
  const glm::vec3 points[] = {{0, 0, 0}, {1.5f, -2, 0.5f}, {-3, 1, 2}};
  for (const Pose& pose : poses) {
    Object& object = world.CreateObject("Camera");
    object.GetTransform().SetLocalPose(pose.position, pose.rotation, {1, 1, 1});
    Camera& camera = object.AddComponent<Camera>();
    for (const glm::vec3& point : points) {
      const glm::vec3 screen = camera.WorldToScreenPoint(point);
      // The round trip makes sense just for points in front of the near plane; this guards the
      // test data.
      ASSERT_GT(screen.z, camera.nearClipPlane);
      SCOPED_TRACE(testing::Message() << "point " << point.x << ", " << point.y << ", " << point.z);
      const engine::Ray ray = camera.ScreenPointToRay(screen);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // Valid as a distance because the direction has unit length. GetPoint then gives the spot on
      // the ray nearest to the point, so the comparison measures how far the ray misses it.
      const float along = glm::dot(point - ray.origin, ray.direction);
      ExpectNear(ray.GetPoint(along), point, 1e-3f);
      // The ray starts on the near plane.
      const glm::vec3 forward = object.GetTransform().Forward();
      EXPECT_NEAR(glm::dot(ray.origin - pose.position, forward), camera.nearClipPlane, 1e-4f);
      // Unlike the ray, this needs the depth in screen.z to pick one point along the line of
      // sight.
      ExpectNear(camera.ScreenToWorldPoint(screen), point, 1e-3f);
    }
    world.Destroy(object);
  }
}

TEST_F(CameraTest, TheViewportCentreRayIsTheForwardAxis) {
  Camera& camera = AddCamera("Camera", {1, 2, 3}, Degrees(90, {0, 1, 0}));
  const engine::Ray ray = camera.ViewportPointToRay({0.5f, 0.5f, 0});
  // A turn of 90 degrees about +y carries the forward axis from +z to +x, so the near plane lies
  // along x from the camera.
  ExpectNear(ray.direction, {1, 0, 0});
  ExpectNear(ray.origin, glm::vec3(1, 2, 3) + glm::vec3(camera.nearClipPlane, 0, 0));
}

TEST_F(CameraTest, TheProjectionFollowsTheScreensShape) {
  Camera& camera = AddCamera("Camera", {0, 0, -10}, glm::quat(1, 0, 0, 0));
  const glm::vec3 portrait = camera.WorldToViewportPoint({2, 2, 0});
  headless.engine.GetScreen().Resize(960, 540);
  EXPECT_EQ(camera.PixelWidth(), 960);
  EXPECT_FLOAT_EQ(camera.Aspect(), 960.0f / 540.0f);
  const glm::vec3 landscape = camera.WorldToViewportPoint({2, 2, 0});
  // Same vertical field of view: y stays, x moves toward the centre on the wider screen.
  EXPECT_NEAR(landscape.y, portrait.y, 1e-5f);
  // The aspect goes from 0.5625 to about 1.78, so the offset from the centre shrinks to roughly a
  // third. The point at the origin stays central, now at (480, 270).
  EXPECT_LT(landscape.x, portrait.x);
  ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {480, 270, 10}, kPixelTolerance);
}

// What the renderer draws at a pixel is what a ray through that pixel finds, on any screen.
TEST_F(CameraTest, DrawingAndPickingAgreeAfterTheScreenIsResized) {
  Camera& camera = AddCamera("Camera", {3, 8, -6}, Degrees(50, {1, 0, 0}));
  // A portrait, a landscape and an odd-sized screen, so that neither a fixed orientation nor even
  // dimensions are taken for granted.
  const glm::ivec2 screens[] = {{540, 960}, {1280, 720}, {333, 777}};
  const glm::vec3 points[] = {{0, 0, 0}, {1.5f, -2, 0.5f}, {-2, 1, 2}};
  for (const glm::ivec2& size : screens) {
    headless.engine.GetScreen().Resize(size.x, size.y);
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    engine::RenderFrame frame;
    engine::Renderer::Gather(world, frame);
    // Exact equality: drawing and picking must use the same matrix, not two computed in slightly
    // different ways.
    EXPECT_EQ(frame.viewProjection, camera.ViewProjectionMatrix());
    for (const glm::vec3& point : points) {
      const glm::vec3 screen = camera.WorldToScreenPoint(point);
      // Where the device puts the point: clip space to the frame's pixels.
      const glm::vec4 clip = frame.viewProjection * glm::vec4(point, 1.0f);
      // The division by w gives coordinates from -1 to 1, which are moved to 0 to 1 and scaled by
      // the frame. An x of 0.5 becomes 0.75, and on a screen 540 wide that is pixel 405.
      const glm::vec2 drawn =
          (glm::vec2(clip) / clip.w * 0.5f + 0.5f) *
          glm::vec2(static_cast<float>(frame.width), static_cast<float>(frame.height));
      EXPECT_NEAR(screen.x, drawn.x, kPixelTolerance);
      EXPECT_NEAR(screen.y, drawn.y, kPixelTolerance);
      const engine::Ray ray = camera.ScreenPointToRay(screen);
      ExpectNear(ray.GetPoint(glm::dot(point - ray.origin, ray.direction)), point, 1e-3f);
      ExpectNear(camera.ScreenToWorldPoint(screen), point, 1e-3f);
      const glm::vec3 viewport = camera.ScreenToViewportPoint(screen);
      EXPECT_NEAR(viewport.x * static_cast<float>(size.x), screen.x, kPixelTolerance);
      // Going through the viewport must give the same direction as going straight from the screen
      // point.
      ExpectNear(camera.ViewportPointToRay(viewport).direction, ray.direction, 1e-5f);
    }
  }
}

TEST_F(CameraTest, MainIsTheLowestDepthThenTheFirstEnabled) {
  EXPECT_EQ(Camera::Main(world), nullptr);
  Camera& first = AddCamera("First", {}, glm::quat(1, 0, 0, 0));
  Camera& second = AddCamera("Second", {}, glm::quat(1, 0, 0, 0));
  // Both cameras have the same depth here, so the tie goes to the one that was there first.
  EXPECT_EQ(Camera::Main(world), &first);
  second.depth = -1;
  EXPECT_EQ(Camera::Main(world), &second);
  second.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), &first);
  // Deactivating the object removes its camera just as disabling the component does. With none
  // left, Main returns null rather than a camera that is off.
  first.GetObject().SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

// The splash's camera leads the drawing while it shows, yet a level laid out under it must be
// framed by the game's camera.
TEST_F(CameraTest, ACameraOfAPassingScreenDrawsButIsNeverTheMainOne) {
  Camera& game = AddCamera("Game", {}, glm::quat(1, 0, 0, 0));
  Camera& splash = AddCamera("Splash", {}, glm::quat(1, 0, 0, 0));
  splash.depth = -1;
  splash.mainCamera = false;
  const engine::RenderScene& scene = world.Service<engine::RenderScene>();
  // The lower depth wins the drawing, while the cleared mainCamera flag keeps the splash out of
  // Main. The two choices are therefore separate.
  EXPECT_EQ(scene.DrawingCamera(), &splash);
  EXPECT_EQ(Camera::Main(world), &game);
  game.SetEnabled(false);
  EXPECT_EQ(scene.DrawingCamera(), &splash);
  // Main does not fall back to the splash even when it is the last enabled camera, so callers have
  // to expect null while something is still being drawn.
  EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST(Screen, ResizeKeepsAtLeastOnePixel) {
  engine::Screen screen;
  // Zero and negative sizes both become 1, which keeps width / height finite for the aspect. A
  // pixel scale of zero becomes 1.
  screen.Resize(0, -5, 0.0f);
  EXPECT_EQ(screen.Width(), 1);
  EXPECT_EQ(screen.Height(), 1);
  EXPECT_FLOAT_EQ(screen.PixelScale(), 1.0f);
}

}  // namespace
