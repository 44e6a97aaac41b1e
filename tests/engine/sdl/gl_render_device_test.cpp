/*
 * Renders small scenes and hand-built frames with a GL render device, then checks colours at
 * chosen pixels and the counts in its statistics. Scene tests place a camera, light and cubes in
 * the fixture's world, render, and project world points through the same camera to find the pixels
 * to inspect. Expected colours come from a simple sum: the cube's colour times ambient 0.35 plus
 * the light falling on the face. Tests that need no scene fill a frame themselves, pass it to the
 * device and read the pixels back, an order that matters because reading before any draw throws.
 */
#include "engine/sdl/gl_render_device.h"

#include <array>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/sdl/gl_fixture.h"
#include "support/case_name.h"
#include "support/glm_expect.h"

namespace {

using gltest::ColorNear;
using gltest::SameHue;

class GlRenderDeviceTest : public gltest::GlDeviceTest {
 protected:
  // Drops the depth of the projected point, leaving the pixel position, from the bottom left, that
  // PixelAt takes.
  [[nodiscard]] glm::vec2 ScreenPoint(const engine::Camera& camera, const glm::vec3& world) const {
    return glm::vec2(camera.WorldToScreenPoint(world));
  }
};

TEST_F(GlRenderDeviceTest, CubesShowTheirColoursWhereTheCameraSeesThem) {
  struct Cube {
    glm::vec3 position;
    glm::vec3 color;
  };
  // Below full strength so that lighting brightens them without clipping a channel.
  const std::array<Cube, 5> cubes{{{{-2.0f, 2.0f, 0.0f}, {0.70f, 0.12f, 0.10f}},
                                   {{2.0f, 2.0f, 1.0f}, {0.10f, 0.65f, 0.15f}},
                                   {{-2.0f, -2.0f, 2.0f}, {0.12f, 0.20f, 0.70f}},
                                   {{2.0f, -2.0f, 0.0f}, {0.65f, 0.60f, 0.10f}},
                                   {{0.0f, 0.0f, 3.0f}, {0.55f, 0.15f, 0.60f}}}};
  const engine::Camera& camera = AddCamera({0.0f, 0.0f, -12.0f});
  AddLight({0.3f, -0.8f, 0.5f});
  for (const Cube& cube : cubes) {
    // Tilted cubes show faces of different brightness, so the test does not depend on which face
    // covers the sampled pixel.
    AddCube(cube.position, glm::vec4(cube.color, 1.0f), gltest::Facing({0.3f, -0.2f, 1.0f}));
  }

  const engine::Image image = Render();

  for (const Cube& cube : cubes) {
    // Lighting scales the channels together, so hue is compared instead of exact colour.
    EXPECT_TRUE(SameHue(PixelAt(image, ScreenPoint(camera, cube.position)), cube.color))
        << "cube at " << cube.position.x << ", " << cube.position.y;
  }
  // Opposite corners of the image lie outside the cubes, so the plain background must show there.
  EXPECT_TRUE(ColorNear(image.At(5, 5), kBackground, 1.0f));
  EXPECT_TRUE(ColorNear(image.At(image.width - 5, image.height - 5), kBackground, 1.0f));
  // Five opaque cubes of different colours and positions go out as instances of a single call.
  EXPECT_EQ(device.Stats().cubeDrawCalls, 1);
  EXPECT_EQ(device.Stats().cubeInstances, 5);
}

struct ViewCase {
  std::string name;
  glm::vec3 cameraPosition;
  friend void PrintTo(const ViewCase& view, std::ostream* out) { *out << view.name; }
};

class GlFacingTest : public GlRenderDeviceTest, public testing::WithParamInterface<ViewCase> {};

// With the light shining the way the camera looks, the face towards the camera gets all of it and
// the face behind none: culling the wrong winding would show the far face from inside, dark.
TEST_P(GlFacingTest, ShowsTheFaceTowardsTheCamera) {
  // The cube sits at the origin, so the negated position points from the camera to it. Its length
  // is 5, not 1, so the light and the rotation are given an unnormalised direction.
  const glm::vec3 forward = -GetParam().cameraPosition;
  const engine::Camera& camera = AddCamera(GetParam().cameraPosition, gltest::Facing(forward));
  AddLight(forward);
  AddCube(glm::vec3(0.0f), {0.5f, 0.5f, 0.5f, 1.0f});

  const engine::Image image = Render();

  // Grey times ambient plus full light; the far face would be grey times ambient alone.
  const glm::vec3 lit = glm::vec3(0.5f * (0.35f + 1.0f));
  // The view runs straight through the cube, so its centre projects onto the middle of the near
  // face. That face gives 0.5 * 1.35 = 0.675, about 172 of 255; the far one would give about 45.
  EXPECT_TRUE(ColorNear(PixelAt(image, ScreenPoint(camera, glm::vec3(0.0f))), lit, 3.0f));
}

INSTANTIATE_TEST_SUITE_P(Views, GlFacingTest,
                         testing::Values(ViewCase{"Front", {0.0f, 0.0f, -5.0f}},
                                         ViewCase{"Back", {0.0f, 0.0f, 5.0f}},
                                         ViewCase{"Above", {0.0f, 5.0f, 0.0f}},
                                         ViewCase{"Right", {5.0f, 0.0f, 0.0f}}),
                         support::CaseName());

struct LightCase {
  std::string name;
  // The way the light travels, not where it comes from: (1, 0, 0) moves towards +x and so strikes
  // from the left.
  glm::vec3 direction;
  bool leftFaceLit;
  friend void PrintTo(const LightCase& light, std::ostream* out) { *out << light.name; }
};

class GlLightingTest : public GlRenderDeviceTest, public testing::WithParamInterface<LightCase> {};

TEST_P(GlLightingTest, FacesTurnedToTheLightAreBrighterAndTheOthersNotBlack) {
  const engine::Camera& camera = AddCamera({0.0f, 0.0f, -5.0f});
  AddLight(GetParam().direction);
  // Turned half a right angle: two faces show, each at 45 degrees to the camera.
  engine::MeshRenderer& cube =
      AddCube(glm::vec3(0.0f), {0.6f, 0.6f, 0.6f, 1.0f}, support::Degrees(45.0f, {0, 1, 0}));
  const engine::Transform& transform = cube.GetObject().GetTransform();
  // Middle of the cube's own -z face, which the turn carries to the left; the +x face goes to the
  // right. Both stay visible to the camera.
  const glm::vec3 leftFace = transform.TransformPoint({0.0f, 0.0f, -0.5f});
  const glm::vec3 rightFace = transform.TransformPoint({0.5f, 0.0f, 0.0f});
  // Guards the meaning of left and right: if the cube turned the other way, the brightness checks
  // below would compare the wrong faces.
  ASSERT_LT(ScreenPoint(camera, leftFace).x, ScreenPoint(camera, rightFace).x);

  const engine::Image image = Render();

  // The cube is grey, so one channel is enough to compare brightness.
  const float left = gltest::Channels(PixelAt(image, ScreenPoint(camera, leftFace))).g;
  const float right = gltest::Channels(PixelAt(image, ScreenPoint(camera, rightFace))).g;
  const float lit = GetParam().leftFaceLit ? left : right;
  const float away = GetParam().leftFaceLit ? right : left;
  // The lit face meets the light at 45 degrees: 0.6 * (0.35 + 0.71) is about 0.63, against 0.21
  // for the other, a ratio of about 3.
  EXPECT_GT(lit, away * 2.0f);
  // Ambient alone gives 0.6 * 0.35 of full scale.
  EXPECT_GT(away, 0.6f * 0.35f * 255.0f - 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Directions, GlLightingTest,
                         testing::Values(LightCase{"FromTheLeft", {1.0f, 0.0f, 0.0f}, true},
                                         LightCase{"FromTheRight", {-1.0f, 0.0f, 0.0f}, false}),
                         support::CaseName());

// A turned cube inside a stretched parent is sheared: its normals need the inverse transpose.
TEST_F(GlRenderDeviceTest, NormalsStayPerpendicularToShearedFaces) {
  engine::Object& parent = world.CreateObject("Stretched");
  // The stretch is on the parent and the turn on the child, so the stretch applies after the turn
  // and the faces are no longer at right angles.
  parent.GetTransform().SetLocalScale({3.0f, 1.0f, 1.0f});
  engine::Object& child = world.CreateObject("Cube", &parent);
  child.GetTransform().SetLocalRotation(support::Degrees(45.0f, {0, 0, 1}));
  child.AddComponent<engine::MeshRenderer>().SetColor({0.5f, 0.5f, 0.5f, 1.0f});
  const glm::vec3 faceCentre = child.GetTransform().TransformPoint({0.5f, 0.0f, 0.0f});
  // Perpendicular to the sheared +x face: the face's edges run along S R y and S R z.
  const engine::Transform& transform = child.GetTransform();
  // Subtracting the transformed origin removes the translation and leaves the direction of the
  // cube's y axis: (-2.12, 0.71, 0) after the turn and the stretch.
  const glm::vec3 edge = transform.TransformPoint({0, 1, 0}) - transform.TransformPoint({0, 0, 0});
  // The turn is about z, so the face's other edge still runs along z. The cross product gives
  // about (0.32, 0.95, 0).
  const glm::vec3 normal = glm::normalize(glm::cross(edge, glm::vec3(0.0f, 0.0f, 1.0f)));
  // The cube is centred on the origin, so a positive product means the normal points outwards. The
  // camera would otherwise be placed behind the face.
  ASSERT_GT(glm::dot(normal, faceCentre), 0.0f);
  const engine::Camera& camera = AddCamera(faceCentre + 6.0f * normal, gltest::Facing(-normal));
  AddLight(-normal);

  const engine::Image image = Render();

  // Full light is reached only with the right normal. Transformed like an ordinary direction it
  // would be about (0.95, 0.32, 0), whose product with the true one is 0.6, and the face would
  // show 0.475 instead of 0.675.
  EXPECT_TRUE(ColorNear(PixelAt(image, ScreenPoint(camera, faceCentre)),
                        glm::vec3(0.5f * (0.35f + 1.0f)), 3.0f));
}

TEST_F(GlRenderDeviceTest, TransparentCubesBlendOverWhatIsBehind) {
  const engine::Camera& camera = AddCamera({0.0f, 0.0f, -6.0f});
  AddLight({0.0f, 0.0f, 1.0f});
  const glm::vec3 red(0.7f, 0.1f, 0.1f);
  const glm::vec3 blue(0.1f, 0.1f, 0.7f);
  // The identity rotation, w first, and a scale of 4: the red cube's near face is at z 1, behind
  // the blue cube and wider than it.
  AddCube({0.0f, 0.0f, 3.0f}, glm::vec4(red, 1.0f), {1, 0, 0, 0}, glm::vec3(4.0f));
  AddCube({0.0f, 0.0f, 0.0f}, glm::vec4(blue, 0.5f));

  const engine::Image image = Render();

  // Red face lit head on: red * (ambient + 1); the transparent one halves it and adds half its own.
  const glm::vec3 front = glm::vec3(0.0f, 0.0f, -0.5f);
  // Red and blue each come to 0.5 * 0.7 * 1.35 + 0.5 * 0.1 * 1.35 = 0.54, and green to 0.135.
  const glm::vec3 expected = 0.5f * red * 1.35f + 0.5f * blue * 1.35f;
  EXPECT_TRUE(ColorNear(PixelAt(image, ScreenPoint(camera, front)), expected, 3.0f));
  // On the red face but clear of the blue cube, whose front edge at 0.5 covers no more than about
  // 0.64 at this depth, seen from z -6.
  const glm::vec3 besideTheBlueOne = {1.2f, 0.0f, 1.0f};
  EXPECT_TRUE(ColorNear(PixelAt(image, ScreenPoint(camera, besideTheBlueOne)), red * 1.35f, 3.0f));
  // Opaque and transparent cubes are drawn in separate calls.
  EXPECT_EQ(device.Stats().cubeDrawCalls, 2);
}

TEST_F(GlRenderDeviceTest, TwoThousandCubesTakeTwoDrawCalls) {
  AddCamera({0.0f, 8.0f, -40.0f}, gltest::Facing({0.0f, -0.2f, 1.0f}));
  AddLight({0.3f, -1.0f, 0.5f});
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 10; ++y) {
      for (int z = 0; z < 10; ++z) {
        // The sum runs from 0 to 37, so it is divisible by 50 only at (0, 0, 0). That one
        // transparent cube is enough to need the second call.
        const float alpha = (x + y + z) % 50 == 0 ? 0.5f : 1.0f;
        AddCube({x - 10.0f, y - 5.0f, z * 1.0f}, {0.2f + 0.03f * x, 0.5f, 0.1f * y, alpha});
      }
    }
  }

  (void)Render();

  EXPECT_EQ(device.Stats().cubeDrawCalls, 2);
  EXPECT_EQ(device.Stats().cubeInstances, 2000);
  // The two cube calls and the background.
  EXPECT_EQ(device.Stats().drawCalls, 3);
}

TEST_F(GlRenderDeviceTest, BackgroundRunsFromTheTopColourToTheBottomOne) {
  engine::Camera& camera = AddCamera({0.0f, 0.0f, -5.0f});
  camera.backgroundTop = {1.0f, 0.4f, 0.0f, 1.0f};
  camera.backgroundBottom = {0.0f, 0.2f, 1.0f, 1.0f};

  const engine::Image image = Render();

  // Row 0 is the top of the image, so it must carry the top colour.
  EXPECT_TRUE(ColorNear(image.At(10, 0), {1.0f, 0.4f, 0.0f}, 1.0f));
  EXPECT_TRUE(ColorNear(image.At(10, image.height - 1), {0.0f, 0.2f, 1.0f}, 1.0f));
  // Halfway down, the two colours mix evenly: (1 + 0) / 2, (0.4 + 0.2) / 2 and (0 + 1) / 2.
  EXPECT_TRUE(ColorNear(image.At(10, image.height / 2), {0.5f, 0.3f, 0.5f}, 2.0f));
  EXPECT_EQ(device.Stats().drawCalls, 1);
}

TEST_F(GlRenderDeviceTest, WithoutACameraDrawsOnlyTheBackgroundAndTheOverlay) {
  // Built by hand and left without a camera, so the fixture's scene has no part in it.
  engine::RenderFrame bare;
  bare.width = 540;
  bare.height = 960;
  bare.backgroundTop = bare.backgroundBottom = {0.1f, 0.2f, 0.3f, 1.0f};
  // A cube is put in on purpose: with no camera to view it, the device must leave it out.
  bare.opaqueCubes.push_back({glm::mat4(1.0f), {1.0f, 0.0f, 0.0f, 1.0f}});
  bare.overlay.FillRect({100.0f, 100.0f, 50.0f, 50.0f}, {1.0f, 1.0f, 0.0f, 1.0f});

  device.Draw(bare);
  const engine::Image image = device.ReadPixels();

  EXPECT_EQ(device.Stats().cubeDrawCalls, 0);
  // One call for the background and one for the overlay.
  EXPECT_EQ(device.Stats().drawCalls, 2);
  EXPECT_EQ(device.Stats().overlayCommands, 1);
  EXPECT_TRUE(ColorNear(image.At(270, 480), {0.1f, 0.2f, 0.3f}, 1.0f));
  EXPECT_TRUE(ColorNear(PixelAt(image, {125.0f, 125.0f}), {1.0f, 1.0f, 0.0f}, 1.0f));
}

TEST_F(GlRenderDeviceTest, StatsDescribeTheLastFrameOnly) {
  AddCamera({0.0f, 0.0f, -5.0f});
  engine::MeshRenderer& cube = AddCube(glm::vec3(0.0f), glm::vec4(1.0f));
  (void)Render();
  // Destruction is deferred, so the pending destroys are run before the next frame is rendered.
  world.Destroy(cube.GetObject());
  world.RunDeferredDestroys();

  (void)Render();

  // This count keeps running across frames, unlike the cube and draw call counts below, which must
  // not carry over from the first frame.
  EXPECT_EQ(device.Stats().framesDrawn, 2);
  EXPECT_EQ(device.Stats().cubeInstances, 0);
  EXPECT_EQ(device.Stats().cubeDrawCalls, 0);
  EXPECT_EQ(device.Stats().drawCalls, 1);
}

TEST_F(GlRenderDeviceTest, ReadsBackTheFrameSizeTopRowFirst) {
  engine::RenderFrame split;
  split.width = 540;
  split.height = 960;
  // Only the bottom ten rows are red.
  split.overlay.FillRect({0.0f, 0.0f, 540.0f, 10.0f}, {1.0f, 0.0f, 0.0f, 1.0f});

  device.Draw(split);
  const engine::Image image = device.ReadPixels();

  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);
  // The ten red rows from y 0 to 9 come back as image rows 950 to 959. Row 949 is y 10, the first
  // one above the rectangle, and must still be black.
  EXPECT_TRUE(ColorNear(image.At(0, 959), {1.0f, 0.0f, 0.0f}, 0.0f));
  EXPECT_TRUE(ColorNear(image.At(0, 949), {0.0f, 0.0f, 0.0f}, 0.0f));
  // Alpha must read back as opaque even where nothing but the background was drawn.
  EXPECT_EQ(image.At(0, 0).a, 255);
}

TEST_F(GlRenderDeviceTest, ReadingBeforeAnyFrameIsALogicError) {
  // Caught by hand because the message is checked as well as the type. No frame has been drawn in
  // this test, which is what makes the read fail.
  try {
    (void)device.ReadPixels();
    // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
    FAIL() << "no exception";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "GlRenderDevice: no frame drawn to read back");
  }
}

}  // namespace
