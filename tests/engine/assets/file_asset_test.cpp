// Pictures and fonts through Resources: the file kinds that are not JSON.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/font.h"
#include "engine/assets/image.h"
#include "engine/assets/resources.h"
#include "engine/assets/texture.h"
#include "engine/scene/asset_error.h"
#include "engine/storage/disk_file_system.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace {

using engine::AssetError;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Colour and alpha depend on position, so a swap of rows, columns or channels shows up in a
// comparison; pixel (3, 2), for example, gets 0, 30, 20, 131. The steps of 10 fit in a byte only
// up to coordinate 25, so the sides have to stay small.
engine::Image Checkerboard(int width, int height) {
  engine::Image image{width, height,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto on = static_cast<std::uint8_t>((x + y) % 2 == 0 ? 255 : 0);
      image.Set(x, y,
                {on, static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10),
                 static_cast<std::uint8_t>(128 + x)});
    }
  }
  return image;
}

TEST(Png, EncodedPicturesDecodeToTheSamePixels) {
  const engine::Image original = Checkerboard(7, 5);
  const engine::Image decoded = engine::DecodePng(engine::EncodePng(original), "board.png");
  EXPECT_EQ(decoded.width, 7);
  EXPECT_EQ(decoded.height, 5);
  EXPECT_EQ(decoded.pixels, original.pixels);
  EXPECT_EQ(decoded.At(3, 2), original.At(3, 2));
}

TEST(Png, UnusableBytesAreAssetErrorsNamingTheFile) {
  // A valid 1x1 picture whose width becomes 0x00010000, or 65536. The header's checksum is not
  // recomputed, and the expected message is still the one about size.
  std::string huge = engine::EncodePng(Checkerboard(1, 1));
  // IHDR width, big-endian, right after the 8-byte signature and the chunk's length and type.
  huge[16] = '\x00';
  huge[17] = '\x01';
  huge[18] = '\x00';
  huge[19] = '\x00';
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"empty", "", "Ui/a.png: not a picture"},
      {"text", "hello, world", "Ui/a.png: not a picture"},
      {"truncated", engine::EncodePng(Checkerboard(4, 4)).substr(0, 40), "Ui/a.png: not a picture"},
      {"too large", huge, "Ui/a.png: 65536x1 pixels is larger than 8192 on a side"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Only part of the message is matched, because a reason in parentheses can follow "not a
    // picture".
    EXPECT_THAT([&] { (void)engine::DecodePng(test.bytes, "Ui/a.png"); },
                ThrowsMessage<AssetError>(HasSubstr(test.message)));
  }
}

// Only PNG reaches the decoder: it reads other formats too, each a parser more for a broken or
// hostile file to meet, and none of them is what a ".png" holds.
TEST(Png, OtherPictureFormatsAreRefused) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes inside these literals, where a plain C string would end at
  // the first one. The GIF text is split before the D, since D is a hex digit and would join the
  // escape in front of it.
  const Case cases[] = {
      {"GIF",
       "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
       "D\x01\x00;"s},
      {"BMP",
       "BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x01\x00\x00\x00"
       "\x01\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x04\x00\x00\x00\x13\x0b\x00\x00"
       "\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x00"s},
      {"PPM", "P6\n1 1\n255\n\xff\x00\x00"s},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_THAT(
        [&] { (void)engine::DecodePng(test.bytes, "Ui/a.png"); },
        ThrowsMessage<AssetError>(testing::StrEq("Ui/a.png: not a picture (not a PNG file)")));
  }
}

// The decoder reserves what a chunk's length claims before it reads the chunk: this file of a
// hundred bytes would have it take two gigabytes.
TEST(Png, AChunkLongerThanTheFileIsRefusedBeforeDecoding) {
  std::string bytes = engine::EncodePng(Checkerboard(2, 2));
  // The last 12 bytes are the IEND chunk: length, type and checksum with no data. It is taken off
  // and put back after the forged chunk.
  const std::string end = bytes.substr(bytes.size() - 12);
  bytes.resize(bytes.size() - 12);
  // The claimed length 0x7ffffff0 is below PNG's own limit of 2^31 - 1, so only a comparison with
  // the bytes left in the file can refuse it.
  bytes += "\x7f\xff\xff\xf0IDAT" + std::string(8, '\x01') + end;

  EXPECT_THAT([&] { (void)engine::DecodePng(bytes, "Ui/a.png"); },
              ThrowsMessage<AssetError>(testing::StrEq(
                  "Ui/a.png: not a picture (a chunk runs past the end of the file)")));
}

TEST(Png, WhatFollowsTheEndChunkIsIgnored) {
  // Read as one more chunk, the letters "trai" would be a length of about 1.95 billion, so the
  // result depends on the reader stopping at IEND.
  const engine::Image original = Checkerboard(3, 2);
  const engine::Image decoded =
      engine::DecodePng(engine::EncodePng(original) + "trailing bytes", "board.png");
  EXPECT_EQ(decoded.pixels, original.pixels);
}

class FileAssetTest : public testing::Test {
 protected:
  // Members are built in this order, and resources needs the folder and files before it.
  support::TempDataFolder folder;
  engine::DiskFileSystem files;
  engine::Resources resources{files, folder.Path()};
};

TEST_F(FileAssetTest, PicturesLoadFromPngFilesAndAreCached) {
  folder.Plant("Ui/Icons/Coin.png", engine::EncodePng(Checkerboard(3, 2)));
  const auto coin = resources.Load<engine::Texture>("Ui/Icons/Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->Width(), 3);
  EXPECT_EQ(coin->Height(), 2);
  EXPECT_EQ(coin->Name(), "Ui/Icons/Coin.png");
  EXPECT_EQ(resources.Load<engine::Texture>("Ui/Icons/Coin"), coin);
  // This null is not remembered: once the file is planted, LoadAll finds the picture.
  EXPECT_EQ(resources.Load<engine::Texture>("Ui/Icons/Gem"), nullptr);
  folder.Plant("Ui/Icons/Gem.png", engine::EncodePng(Checkerboard(1, 1)));
  const auto all = resources.LoadAll<engine::Texture>("Ui/Icons");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_NE(all[0]->Id(), all[1]->Id());
}

TEST_F(FileAssetTest, FontsLoadFromTrueTypeFilesAndJunkIsRefused) {
  // The test needs a real font, so the environment must name the assets folder; without it the
  // test fails here rather than being skipped.
  const char* assets = std::getenv("TWINDLE_ASSETS_DIR");
  ASSERT_NE(assets, nullptr);
  const std::filesystem::path shipped =
      std::filesystem::path(assets) / "Resources/Fonts/DejaVuSans.ttf";
  folder.Plant("Fonts/Main.ttf", support::ReadTextFile(shipped));
  folder.Plant("Fonts/Broken.ttf", "not a font at all");
  const auto font = resources.Load<engine::Font>("Fonts/Main");
  ASSERT_NE(font, nullptr);
  // The size on disk is the measure, so a copy that stopped at a zero byte or changed line ends
  // would be noticed.
  EXPECT_EQ(font->Bytes().size(), std::filesystem::file_size(shipped));
  EXPECT_THAT([&] { (void)resources.Load<engine::Font>("Fonts/Broken"); },
              ThrowsMessage<AssetError>("Fonts/Broken.ttf: not a TrueType font"));
}

}  // namespace
