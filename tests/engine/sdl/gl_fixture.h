/*
 * Supplies the helpers and the fixture for tests that compare rendered pixels. A test adds
 * cameras, lights, cubes, text or raw 2-D commands to the world and then calls Render, which
 * gathers the world into a frame, draws it on the device and returns the image. PixelAt picks
 * pixels from that image by screen point, and ColorNear and SameHue turn them into assertion
 * results with readable messages. The window has to exist before the device, and the offscreen
 * driver has to be chosen before the window.
 */
#pragma once

// A hidden 540x960 window on SDL's offscreen driver, a GL render device drawing DejaVu Sans, and
// a world to build scenes in, so tests run the whole chain: components, Renderer::Gather, the
// device, pixels read back.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "engine/assets/font.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/engine_components.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_text.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/sdl/gl_render_device.h"
#include "engine/sdl/sdl_window.h"
#include "support/headless_engine.h"
#include "support/text_file.h"

namespace gltest {

// Takes the font from the directory in TWINDLE_ASSETS_DIR if that is set, otherwise from the
// system's font directory.
inline std::shared_ptr<const engine::Font> LoadDejaVuSans() {
  const char* assets = std::getenv("TWINDLE_ASSETS_DIR");
  const std::string path = assets != nullptr
                               ? std::string(assets) + "/Resources/Fonts/DejaVuSans.ttf"
                               : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bytes = support::ReadTextFile(path);
  // ADD_FAILURE marks the test as failed but does not leave the function; the fatal assertions
  // cannot be used where a value is returned.
  if (bytes.empty()) ADD_FAILURE() << "cannot read " << path;
  return std::make_shared<const engine::Font>(std::move(bytes), "DejaVuSans.ttf");
}

// Choosing the driver is tied to making the definition, because the definition is evaluated before
// the SdlWindow constructor that receives it runs.
inline engine::SdlWindowDef HiddenWindow() {
  engine::SdlWindow::UseOffscreenDriver();
  return {.visible = false, .resizable = false, .vsync = false};
}

// The rotation whose forward axis (+z) points along `direction`.
inline glm::quat Facing(const glm::vec3& direction) {
  // `direction` needs no unit length but must not be zero, which cannot be normalised.
  const glm::vec3 forward = glm::normalize(direction);
  // The look-at rotation is undefined when forward and up are parallel. For straight down, (0, -1,
  // 0), the absolute y is 1, so +z serves as up instead; the limit of 0.99 switches about 8
  // degrees from the vertical.
  const glm::vec3 up = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(forward, up);
}

// Paints fixed 2-D commands, standing in for interface elements.
class OverlayCommands final : public engine::Component, public engine::IScreenDrawable {
 public:
  void Draw2D(engine::DrawList2D& list, const engine::Screen& /*screen*/) const override {
    for (const engine::DrawCommand2D& command : commands) {
      if (const auto* rect = std::get_if<engine::RectCommand>(&command)) {
        list.FillRect(rect->rect, rect->color, rect->cornerRadius);
      } else if (const auto* sprite = std::get_if<engine::SpriteCommand>(&command)) {
        list.DrawSprite(sprite->rect, sprite->texture, sprite->tint, sprite->uv);
      } else {
        // The last branch assumes a text command: std::get throws std::bad_variant_access if the
        // variant holds anything else.
        list.DrawText(std::get<engine::TextCommand>(command));
      }
    }
  }

  std::vector<engine::DrawCommand2D> commands;

 protected:
  // Add and Remove are paired through enabling and disabling, so the render scene refers to the
  // overlay only while it is enabled. Dropping the Remove would leave a reference to a destroyed
  // component behind.
  void OnEnable() override { GetWorld().Service<engine::RenderScene>().Add(*this); }
  void OnDisable() override { GetWorld().Service<engine::RenderScene>().Remove(*this); }
};

// 0..255 per channel, as read back.
inline glm::vec4 Channels(glm::u8vec4 pixel) {
  return glm::vec4(pixel);
}

// Within `tolerance` (0..255) of `expected` (0..1) in every colour channel.
inline testing::AssertionResult ColorNear(glm::u8vec4 pixel, const glm::vec3& expected,
                                          float tolerance) {
  const glm::vec3 actual = glm::vec3(Channels(pixel));
  // An expected 0.20 becomes 51, so a tolerance of 3 accepts 48 to 54. Alpha is not compared.
  const glm::vec3 wanted = expected * 255.0f;
  const glm::vec3 difference = glm::abs(actual - wanted);
  if (difference.x <= tolerance && difference.y <= tolerance && difference.z <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "pixel (" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
         << tolerance << " of (" << wanted.x << ", " << wanted.y << ", " << wanted.z << ")";
}

// The same hue whatever the shading: the colours point the same way in RGB space.
inline testing::AssertionResult SameHue(glm::u8vec4 pixel, const glm::vec3& expected) {
  const glm::vec3 actual = glm::vec3(Channels(pixel));
  // The small offset keeps a black pixel from being normalised as a zero vector. Brightness drops
  // out: (200, 0, 0) and (100, 0, 0) both align with red at about 1, while a grey pixel reaches
  // only about 0.58 and fails. `expected` gets no offset and must not be black.
  const float alignment = glm::dot(glm::normalize(actual + 1e-3f), glm::normalize(expected));
  if (alignment > 0.99f) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "pixel (" << actual.x << ", " << actual.y << ", " << actual.z << ") is not the hue of ("
         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Member order matters: the device is built on the window and is destroyed before it, and the
// world likewise goes before its engine.
class GlDeviceTest : public ::testing::Test {
 protected:
  GlDeviceTest() { engine::RegisterEngineComponents(); }

  // The quaternion lists w first, so the default {1, 0, 0, 0} is no rotation and the camera looks
  // along +z.
  engine::Camera& AddCamera(const glm::vec3& position, const glm::quat& rotation = {1, 0, 0, 0}) {
    engine::Object& object = world.CreateObject("Camera");
    object.GetTransform().SetLocalPose(position, rotation, glm::vec3(1.0f));
    auto& camera = object.AddComponent<engine::Camera>();
    // Equal top and bottom colours turn the gradient into a flat one, so a background pixel can be
    // compared with kBackground wherever it lies.
    camera.backgroundTop = camera.backgroundBottom = glm::vec4(kBackground, 1.0f);
    return camera;
  }

  // The light travels along `direction`.
  engine::Light& AddLight(const glm::vec3& direction) {
    engine::Object& object = world.CreateObject("Light");
    object.GetTransform().SetLocalRotation(Facing(direction));
    return object.AddComponent<engine::Light>();
  }

  engine::MeshRenderer& AddCube(const glm::vec3& position, const glm::vec4& color,
                                const glm::quat& rotation = {1, 0, 0, 0},
                                const glm::vec3& scale = glm::vec3(1.0f)) {
    engine::Object& object = world.CreateObject("Cube");
    object.GetTransform().SetLocalPose(position, rotation, scale);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetColor(color);
    return renderer;
  }

  OverlayCommands& AddOverlay(std::vector<engine::DrawCommand2D> commands) {
    auto& overlay = world.CreateObject("Overlay").AddComponent<OverlayCommands>();
    overlay.commands = std::move(commands);
    return overlay;
  }

  engine::ScreenText& AddText(std::string text, const glm::vec2& anchor, const glm::vec2& pivot,
                              float fontSize = 40.0f) {
    auto& label = world.CreateObject("Label").AddComponent<engine::ScreenText>();
    label.text = std::move(text);
    label.anchor = anchor;
    label.pivot = pivot;
    label.fontSize = fontSize;
    return label;
  }

  // Gathers the world as it is, draws it and reads it back.
  engine::Image Render() {
    // No engine frame runs here. Changes made to components just before the call are gathered
    // directly, without RunFrames.
    engine::Renderer::Gather(world, frame);
    device.Draw(frame);
    return device.ReadPixels();
  }

  // At a screen point (origin bottom left), as WorldToScreenPoint gives.
  static glm::u8vec4 PixelAt(const engine::Image& image, glm::vec2 screenPoint) {
    const int x = static_cast<int>(std::floor(screenPoint.x));
    const int y = static_cast<int>(std::floor(screenPoint.y));
    // Image rows count from the top, so y is flipped: in an image 960 high, y = 0.5 reads row 959
    // and y = 959.5 reads row 0. A y of 960 would give row -1, so points must lie inside the
    // image.
    return image.At(x, image.height - 1 - y);
  }

  static constexpr glm::vec3 kBackground{0.20f, 0.30f, 0.45f};

  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::SdlWindow window{HiddenWindow()};
  engine::GlRenderDevice device{window, LoadDejaVuSans()};
  engine::RenderFrame frame;
};

}  // namespace gltest
