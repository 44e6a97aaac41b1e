// The home and in-level windows drawn by the desktop renderer on the offscreen driver at the
// headless screen's portrait shape, read back.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/sdl/gl_fixture.h"
#include "engine/ui/rect_transform.h"
#include "levels/game_window.h"
#include "levels/home_window.h"
#include "levels/level_windows_stage.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class LevelWindowsGlTest : public support::LevelWindowsStage {
 protected:
  LevelWindowsGlTest() { headless.engine.GetScreen().Resize(kWidth, kHeight); }

  engine::Image Render() {
    headless.RunFrames(30);
    engine::RenderFrame frame;
    engine::Renderer::Gather(world, frame);
    device.Draw(frame);
    return device.ReadPixels();
  }

  // The read-back rows run bottom up.
  static glm::u8vec4 PixelAt(const engine::Image& image, glm::vec2 screenPoint) {
    const int x = static_cast<int>(std::floor(screenPoint.x));
    const int y = static_cast<int>(std::floor(screenPoint.y));
    return image.At(x, image.height - 1 - y);
  }

  // A point of a window's part, as a fraction of its rectangle on this screen.
  static glm::vec2 Within(const corvane::Window& window, std::string_view path,
                          glm::vec2 fraction) {
    const engine::Object* found = window.GetObject().Find(path);
    EXPECT_NE(found, nullptr) << path;
    const engine::ScreenRect& rect =
        found->GetComponent<engine::ui::RectTransform>()->ScreenRectPixels();
    return rect.Min() + glm::vec2(rect.width, rect.height) * fraction;
  }

  // White glyph pixels along the middle line of a label.
  static int WhiteAcross(const engine::Image& image, const corvane::Window& window,
                         std::string_view path) {
    int white = 0;
    for (float x = 0.1f; x < 0.9f; x += 0.005f) {
      const glm::u8vec4 pixel = PixelAt(image, Within(window, path, {x, 0.5f}));
      if (pixel.r > 235 && pixel.g > 235 && pixel.b > 235) ++white;
    }
    return white;
  }

  engine::SdlWindow sdlWindow{[] {
    engine::SdlWindowDef def = gltest::HiddenWindow();
    def.width = kWidth;
    def.height = kHeight;
    return def;
  }()};
  engine::GlRenderDevice device{sdlWindow, gltest::LoadDejaVuSans()};
};

TEST_F(LevelWindowsGlTest, TheHomeWindowShowsTheTitleOnItsRibbonAndAGreenPlayButton) {
  const auto& home = builder->CreateWindow<twindle::HomeWindow>();
  const engine::Image image = Render();
  ASSERT_EQ(image.width, kWidth);
  EXPECT_TRUE(gltest::SameHue(PixelAt(image, Within(home, "Play", {0.5f, 0.75f})), {88, 204, 92}));
  // The ribbon's red beside the title.
  const glm::u8vec4 ribbon = PixelAt(image, Within(home, "Ribbon", {0.06f, 0.6f}));
  EXPECT_GT(ribbon.r, 200);
  EXPECT_LT(ribbon.g, 140);
  EXPECT_GT(WhiteAcross(image, home, "Ribbon/Title"), 20);
  EXPECT_GT(WhiteAcross(image, home, "Play/Label"), 20);
}

TEST_F(LevelWindowsGlTest, TheGameWindowShowsTheLevelInATopBarAndLeavesThePlayAreaClear) {
  levelProvider->number = 3;
  const engine::Image before = Render();
  const auto& game = builder->CreateWindow<twindle::GameWindow>();
  const engine::Image image = Render();
  EXPECT_GT(WhiteAcross(image, game, "TopBar/LevelText"), 20);
  // Screen rectangles count up from the bottom.
  EXPECT_GT(Within(game, "TopBar", {0.5f, 0.0f}).y, kHeight * 0.85f);
  // Nothing of the window below its bar: the figures fill the middle of the screen.
  int changed = 0;
  for (int y = kHeight / 5; y < kHeight; y += 8) {
    for (int x = 0; x < kWidth; x += 8) {
      if (before.At(x, y) != image.At(x, y)) ++changed;
    }
  }
  EXPECT_EQ(changed, 0);
}

}  // namespace
