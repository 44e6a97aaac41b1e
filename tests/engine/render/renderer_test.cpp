/*
 * Checks what the renderer collects from a world into a frame, and when it hands frames to a
 * device. Most tests build objects, call Frame to gather them, and inspect the lists of cubes, the
 * light, the matrices and the overlay commands without drawing. The fixture supplies one camera at
 * z = -10 and a frame that is refilled on each gather. The last test attaches a renderer to a
 * device that counts instead of drawing, and follows its statistics across frames.
 */
#include "engine/render/renderer.h"

#include <memory>
#include <string>
#include <variant>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/engine_components.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen_text.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "support/glm_expect.h"
#include "support/headless_engine.h"

namespace {

using engine::MeshRenderer;
using engine::Object;
using engine::RenderFrame;
using support::ExpectNear;

class RendererTest : public testing::Test {
 protected:
  // Component types are registered first because the template test names MeshRenderer in its JSON,
  // and the parser has to find the type by that name.
  RendererTest() {
    engine::RegisterEngineComponents();
    Object& cameraObject = world.CreateObject("Camera");
    cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<engine::Camera>();
  }

  // The alpha of the colour decides where the cube ends up: opaque list, transparent list or
  // neither.
  MeshRenderer& AddCube(const char* name, const glm::vec3& position, const glm::vec4& color) {
    Object& object = world.CreateObject(name);
    object.GetTransform().SetLocalPosition(position);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetColor(color);
    return renderer;
  }

  // The result refers to the fixture's own frame, so a later call overwrites what an earlier
  // reference shows. Check the old contents before gathering again.
  const RenderFrame& Frame() {
    engine::Renderer::Gather(world, frame);
    return frame;
  }

  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::Camera* camera = nullptr;
  RenderFrame frame;
};

TEST_F(RendererTest, OpaqueAndTransparentCubesAreApartAndTransparentOnesFarToNear) {
  // The near glass is added before the far one, so insertion order would give the wrong result.
  // Their distances from the camera are 5 and 15, and blending needs the farther one first.
  AddCube("Solid", {0, 0, 0}, {1, 0, 0, 1});
  AddCube("Near glass", {0, 0, -5}, {0, 1, 0, 0.5f});
  AddCube("Far glass", {0, 0, 5}, {0, 0, 1, 0.5f});
  // With an alpha of 0 this cube would leave no trace, and the counts below show that it enters
  // neither list.
  AddCube("Invisible", {0, 0, 1}, {1, 1, 1, 0});
  const RenderFrame& gathered = Frame();
  ASSERT_EQ(gathered.opaqueCubes.size(), 1u);
  EXPECT_EQ(gathered.opaqueCubes[0].color, glm::vec4(1, 0, 0, 1));
  ASSERT_EQ(gathered.transparentCubes.size(), 2u);
  EXPECT_EQ(gathered.transparentCubes[0].color, glm::vec4(0, 0, 1, 0.5f));
  EXPECT_EQ(gathered.transparentCubes[1].color, glm::vec4(0, 1, 0, 0.5f));
  // The fourth column of a model matrix is its translation, which ties the entry to the cube at z
  // = -5.
  ExpectNear(glm::vec3(gathered.transparentCubes[1].model[3]), {0, 0, -5});
}

TEST_F(RendererTest, OnlyActiveEnabledRenderersAreDrawn) {
  MeshRenderer& shown = AddCube("Shown", {}, {1, 1, 1, 1});
  MeshRenderer& disabled = AddCube("Disabled", {}, {1, 1, 1, 1});
  MeshRenderer& inactive = AddCube("Inactive", {}, {1, 1, 1, 1});
  disabled.SetEnabled(false);
  inactive.GetObject().SetActive(false);
  EXPECT_EQ(Frame().opaqueCubes.size(), 1u);
  // The destruction is given one frame to take effect before the list is checked.
  world.Destroy(shown.GetObject());
  headless.RunFrames(1);
  EXPECT_TRUE(Frame().opaqueCubes.empty());
  inactive.GetObject().SetActive(true);
  // Reactivating the object is enough to bring its renderer back; the one merely disabled stays
  // out.
  EXPECT_EQ(Frame().opaqueCubes.size(), 1u);
}

TEST_F(RendererTest, ThousandsOfRenderersComeAndGoInAnyOrder) {
  std::vector<Object*> objects;
  for (int index = 0; index < 2000; ++index)
    objects.push_back(&AddCube("Cube", {index, 0, 0}, {1, 1, 1, 1}).GetObject());
  for (std::size_t index = 0; index < objects.size(); index += 3)
    world.Destroy(*objects[index]);
  headless.RunFrames(1);
  const RenderFrame& gathered = Frame();
  // Indices 0, 3, ... 1998 are 667 objects, which leaves 1333.
  ASSERT_EQ(gathered.opaqueCubes.size(), 2000u - 667u);
  // Every survivor is there exactly once.
  std::vector<bool> seen(2000, false);
  // The order of the list is left open. Together with the count, no index divisible by 3 and none
  // seen twice means that precisely the survivors are present.
  for (const auto& cube : gathered.opaqueCubes) {
    const auto index = static_cast<std::size_t>(cube.model[3].x);
    EXPECT_NE(index % 3, 0u);
    EXPECT_FALSE(seen[index]);
    seen[index] = true;
  }
}

TEST_F(RendererTest, WithoutACameraOnlyTheTwoDimensionalLayerIsGathered) {
  AddCube("Cube", {}, {1, 1, 1, 1});
  world.CreateObject("Label").AddComponent<engine::ScreenText>().text = "still drawn";
  camera->SetEnabled(false);
  const RenderFrame& gathered = Frame();
  EXPECT_FALSE(gathered.hasCamera);
  EXPECT_TRUE(gathered.opaqueCubes.empty());
  ASSERT_EQ(gathered.overlay.Commands().size(), 1u);
  // The overlay holds variants of command types; std::get throws if this one is not a text.
  EXPECT_EQ(std::get<engine::TextCommand>(gathered.overlay.Commands()[0]).text, "still drawn");
}

TEST_F(RendererTest, TheLightComesFromTheLightsForwardAxisOrTheDefault) {
  // No light exists yet, so the default applies. This comparison is finished before the next
  // gather refills the frame.
  ExpectNear(Frame().light.direction, engine::Renderer::DefaultLighting().direction);
  Object& sun = world.CreateObject("Sun");
  // A turn of 90 degrees about +x carries the forward axis from +z to -y, so the light shines
  // straight down.
  sun.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  auto& light = sun.AddComponent<engine::Light>();
  light.intensity = 0.5f;
  const RenderFrame& gathered = Frame();
  ExpectNear(gathered.light.direction, {0, -1, 0});
  EXPECT_FLOAT_EQ(gathered.light.intensity, 0.5f);
}

TEST_F(RendererTest, FrameMatricesAndBackgroundComeFromTheMainCamera) {
  camera->backgroundTop = {1, 0, 0, 1};
  camera->backgroundBottom = {0, 0, 1, 1};
  const RenderFrame& gathered = Frame();
  EXPECT_EQ(gathered.width, 540);
  EXPECT_EQ(gathered.height, 960);
  // Exact equality, since the frame should carry the camera's own matrix.
  EXPECT_EQ(gathered.viewProjection, camera->ViewProjectionMatrix());
  EXPECT_EQ(gathered.backgroundTop, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(gathered.backgroundBottom, glm::vec4(0, 0, 1, 1));
}

TEST_F(RendererTest, ScreenTextPaintsInSortingOrderAndScalesWithTheScreen) {
  // Created first but with the higher sorting order, so it must come last; creation order alone
  // would fail here.
  auto& top = world.CreateObject("Top").AddComponent<engine::ScreenText>();
  top.text = "top";
  top.sortingOrder = 5;
  auto& bottom = world.CreateObject("Bottom").AddComponent<engine::ScreenText>();
  bottom.text = "bottom";
  bottom.anchor = {0.25f, 0.75f};
  bottom.shadowOffset = 2;
  world.CreateObject("Empty").AddComponent<engine::ScreenText>();
  // Twice 540 x 960 in both directions, so lengths given in text settings double.
  headless.engine.GetScreen().Resize(1080, 1920);
  const auto& commands = Frame().overlay.Commands();
  // The bottom text gives a shadow and the text itself, the top text one command, and the object
  // without text none. The shadow comes first so that the text covers it.
  ASSERT_EQ(commands.size(), 3u);
  const auto& shadow = std::get<engine::TextCommand>(commands[0]);
  const auto& text = std::get<engine::TextCommand>(commands[1]);
  EXPECT_EQ(shadow.text, "bottom");
  // The anchor is a fraction of the screen: 0.25 * 1080 = 270 and 0.75 * 1920 = 1440. The shadow
  // offset of 2 becomes 4 to the right and, since y grows upward, 4 down.
  ExpectNear(glm::vec3(text.position, 0), {270, 1440, 0});
  ExpectNear(glm::vec3(shadow.position - text.position, 0), {4, -4, 0});
  EXPECT_FLOAT_EQ(text.pixelSize, 64.0f);
  EXPECT_EQ(std::get<engine::TextCommand>(commands[2]).text, "top");
}

TEST_F(RendererTest, TemplatesSetTheMaterialColourAndCopiesKeepTheirOwn) {
  const auto original = engine::Template::Parse(
      R"({"name": "Cube", "components": [{"type": "MeshRenderer", "color": [0.5, 0.25, 1, 1]}]})",
      "Cube", {});
  Object& first = world.Instantiate(*original);
  Object& second = world.Instantiate(*original);
  auto* firstRenderer = first.GetComponent<MeshRenderer>();
  ASSERT_NE(firstRenderer, nullptr);
  EXPECT_EQ(firstRenderer->GetMaterial().GetColor("_Color"), glm::vec4(0.5f, 0.25f, 1, 1));
  // Recolouring one instance must leave the other at the template's colour, so instances may not
  // share a material that SetColor changes in place.
  firstRenderer->SetColor({0, 0, 0, 1});
  EXPECT_EQ(second.GetComponent<MeshRenderer>()->Color(), glm::vec4(0.5f, 0.25f, 1, 1));
}

TEST_F(RendererTest, TheRenderPhaseDrawsEveryFrameUnlessToldNot) {
  engine::NullRenderDevice device;
  // Declared after the device it draws to, and so destroyed before it.
  engine::Renderer renderer(world, device);
  AddCube("Cube", {}, {1, 1, 1, 1});
  headless.RunFrames(2);
  EXPECT_EQ(device.Stats().framesDrawn, 2);
  // Two frames have been drawn but one instance is reported, so this figure describes a single
  // frame while framesDrawn adds up.
  EXPECT_EQ(device.Stats().cubeInstances, 1);
  renderer.SetDrawEveryFrame(false);
  headless.RunFrames(2);
  EXPECT_EQ(device.Stats().framesDrawn, 2);
  // DrawNow works while the automatic drawing is off and counts like any other frame.
  renderer.DrawNow();
  EXPECT_EQ(device.Stats().framesDrawn, 3);
  // The null device has no image to return and throws instead. The cast to void marks the result
  // as deliberately unused.
  EXPECT_THROW((void)device.ReadPixels(), std::logic_error);
}

}  // namespace
