/*
 * Checks that a texture is uploaded once, found again afterwards and dropped when its last owner
 * lets go, and that unusable images give the name 0 without an upload.
 */
#include "engine/sdl/gl_texture_cache.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/sdl/gl_fixture.h"

namespace {

class GlTextureCacheTest : public testing::Test {
 protected:
  // Declared before the cache, so the cache is destroyed while the window still exists.
  engine::SdlWindow window{gltest::HiddenWindow()};
  engine::GlTextureCache cache;
  engine::RenderStats stats;
};

TEST_F(GlTextureCacheTest, UploadsATextureOnceAndFreesItsCopyWhenItGoes) {
  auto texture = std::make_shared<const engine::Texture>(engine::Image{1, 1, {1, 2, 3, 4}}, "dot");

  const engine::GlName first = cache.Find(texture, stats);
  const engine::GlName again = cache.Find(texture, stats);
  EXPECT_NE(first, 0u);
  EXPECT_EQ(again, first);
  EXPECT_EQ(stats.textureUploads, 1);

  // The test held the texture through this pointer alone; an owning reference in the cache would
  // keep the entry alive.
  texture.reset();
  cache.DropExpired();
  EXPECT_EQ(cache.Size(), 0u);
}

TEST_F(GlTextureCacheTest, NothingToUploadGivesNoTexture) {
  const auto empty = std::make_shared<const engine::Texture>(engine::Image{}, "empty");
  // A 4 x 4 image at four bytes a pixel needs 64 bytes, and this one has two.
  const auto cutShort =
      std::make_shared<const engine::Texture>(engine::Image{4, 4, {0, 0}}, "short");

  EXPECT_EQ(cache.Find(nullptr, stats), 0u);
  EXPECT_EQ(cache.Find(empty, stats), 0u);
  EXPECT_EQ(cache.Find(cutShort, stats), 0u);
  EXPECT_EQ(stats.textureUploads, 0);
}

}  // namespace
