/*
 * Opens a hidden window and checks its video driver and its drawable size.
 */
#include "engine/sdl/sdl_window.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlWindowOffscreen, GivesAnOpenGlContextWithoutADisplay) {
  const engine::SdlWindow window({.visible = false});
  EXPECT_EQ(window.VideoDriver(), "offscreen");
  EXPECT_EQ(window.DrawableSize(), glm::ivec2(540, 960));
}

}  // namespace
