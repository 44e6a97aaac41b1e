/*
 * Draws 2D text, rectangles and sprites through a GL render device and judges the result by the
 * pixels of the rendered image or by the device's statistics. A test queues commands on the
 * fixture, renders a frame, then compares what came back with positions and colours worked out
 * beforehand. For text the expected box comes from the device's own measurement, so measuring and
 * drawing are checked against each other. Command positions are in pixels from the bottom left
 * while image rows run from the top, so searches for ink flip the row first. Other tests count
 * draw calls and texture uploads, or use a second device that has no font.
 */
#include "engine/sdl/gl_overlay_pass.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/image.h"
#include "engine/assets/texture.h"
#include "engine/sdl/gl_fixture.h"
#include "support/case_name.h"
#include "support/log_capture.h"

namespace {

using gltest::ColorNear;

// Without a camera the background is black, so brightness is coverage.
constexpr glm::vec3 kBlack{0.0f};
constexpr glm::vec4 kWhite{1.0f};

// Channels up to 8 count as black, so the faintest edge pixels do not stretch the ink bounds.
// Alpha plays no part.
[[nodiscard]] bool Lit(glm::u8vec4 pixel) {
  return pixel.r > 8 || pixel.g > 8 || pixel.b > 8;
}

// The smallest box (screen pixels, bottom-left origin) holding every lit pixel; empty if none.
struct InkBounds {
  // Starts beyond any real pixel, as max does on the other side, so the first lit pixel sets both.
  // With no ink min stays above max, so check count before trusting the corners.
  glm::ivec2 min{1 << 20};
  glm::ivec2 max{-(1 << 20)};
  int count = 0;
};

// The band from fromY up to but not including toY is counted from the bottom of the image; the
// defaults take in the whole picture.
InkBounds FindInk(const engine::Image& image, int fromY = 0, int toY = 1 << 20) {
  InkBounds ink;
  for (int row = 0; row < image.height; ++row) {
    // Image rows run downwards: in a 960-row image row 0 is y 959 and row 959 is y 0.
    const int y = image.height - 1 - row;
    if (y < fromY || y >= toY) continue;
    for (int x = 0; x < image.width; ++x) {
      if (!Lit(image.At(x, row))) continue;
      ink.min = glm::min(ink.min, glm::ivec2(x, y));
      ink.max = glm::max(ink.max, glm::ivec2(x, y));
      ++ink.count;
    }
  }
  return ink;
}

class GlOverlayTest : public gltest::GlDeviceTest {
 protected:
  // Size in pixels of the laid out text. Tests that compare it with text from AddText rely on both
  // using the same pixel size; a test that draws at another size must pass that size here.
  [[nodiscard]] glm::vec2 Measure(const std::string& text, float pixelSize = 40.0f) {
    return device.MeasureText({text, glm::vec2(0.0f), glm::vec2(0.0f), pixelSize, kWhite, {}});
  }
};

// The pivot is a fraction of the text box: (0, 0) is its bottom left corner and (1, 1) its top
// right. GoogleTest finds PrintTo by argument lookup and prints the name instead of raw bytes.
struct PivotCase {
  std::string name;
  glm::vec2 pivot;
  friend void PrintTo(const PivotCase& pivot, std::ostream* out) { *out << pivot.name; }
};

class GlTextPlacementTest : public GlOverlayTest, public testing::WithParamInterface<PivotCase> {};

TEST_P(GlTextPlacementTest, PutsTheBoxPivotOnThePosition) {
  const glm::vec2 position(270.0f, 480.0f);
  // The position goes in as a fraction of the 540 by 960 frame, here (0.5, 0.5), while the
  // expected box below stays in pixels.
  AddText("Hello, Twindle", position / glm::vec2(540.0f, 960.0f), GetParam().pivot);

  const engine::Image image = Render();

  const glm::vec2 size = Measure("Hello, Twindle");
  // The pivot's share of the box lies left of and below the position. A box 200 wide with pivot
  // 0.5 starts at 270 - 100 = 170, with pivot 1 at 70.
  const glm::vec2 boxMin = position - GetParam().pivot * size;
  const glm::vec2 boxMax = boxMin + size;
  const InkBounds ink = FindInk(image);
  // This has to be checked as well: with no ink at all, the starting values of the bounds would
  // pass the four box checks below.
  EXPECT_GT(ink.count, 200);
  // Two pixels of slack on each side allow for soft glyph edges that reach slightly past the
  // measured box.
  EXPECT_GE(static_cast<float>(ink.min.x), boxMin.x - 2.0f);
  EXPECT_GE(static_cast<float>(ink.min.y), boxMin.y - 2.0f);
  EXPECT_LE(static_cast<float>(ink.max.x), boxMax.x + 2.0f);
  EXPECT_LE(static_cast<float>(ink.max.y), boxMax.y + 2.0f);
  // The ink fills most of the box across.
  EXPECT_GT(static_cast<float>(ink.max.x - ink.min.x), size.x * 0.9f);
}

// Uneven pairs such as (0, 1) matter: they would expose a swap of the axes or a flipped y, which
// the centre pivot cannot.
INSTANTIATE_TEST_SUITE_P(Pivots, GlTextPlacementTest,
                         testing::Values(PivotCase{"BottomLeft", {0.0f, 0.0f}},
                                         PivotCase{"Centre", {0.5f, 0.5f}},
                                         PivotCase{"TopRight", {1.0f, 1.0f}},
                                         PivotCase{"TopLeft", {0.0f, 1.0f}}),
                         support::CaseName());

// The width is that of the widest line, so repeating a line leaves it unchanged. A trailing
// newline counts as one more line even though nothing stands on it.
TEST_F(GlOverlayTest, EachLineAddsALineSkip) {
  const glm::vec2 one = Measure("Twindle");
  const glm::vec2 two = Measure("Twindle\nTwindle");
  const glm::vec2 three = Measure("Twindle\nTwindle\n");
  EXPECT_FLOAT_EQ(two.x, one.x);
  // Not a full factor of two, because the skip between lines may differ from the height of a
  // single line.
  EXPECT_GT(two.y, one.y * 1.8f);
  EXPECT_FLOAT_EQ(three.y - two.y, two.y - one.y);

  AddText("Twindle\nTwindle", {0.5f, 0.5f}, {0.5f, 0.5f});
  const InkBounds ink = FindInk(Render());
  // Ink stays short of the box height, since the box also has room above and below these letters.
  // One line's ink alone could not reach 0.8 of a two-line box.
  EXPECT_GT(static_cast<float>(ink.max.y - ink.min.y), two.y * 0.8f);
}

// Each glyph takes the colour of the span its character's bytes fall in; bytes before the first
// span are the command's colour.
TEST_F(GlOverlayTest, SpansColourTheirGlyphs) {
  // Fourteen bytes: 0 to 4 come before any span and stay white, 5 to 9 are red, 10 to 13 are blue.
  // Position and pivot are zero, so the text starts at x 0 and x / width is the share of the line.
  engine::TextCommand text{"IIII IIII IIII", {0.0f, 0.0f}, {0.0f, 0.0f}, 60.0f, kWhite};
  text.spans = {{5, {1.0f, 0.0f, 0.0f, 1.0f}}, {10, {0.0f, 0.0f, 1.0f, 1.0f}}};
  const float width = Measure("IIII IIII IIII", 60.0f).x;
  AddOverlay({text});
  const engine::Image image = Render();
  int white = 0;
  int red = 0;
  int blue = 0;
  int misplaced = 0;
  for (int row = 0; row < image.height; ++row) {
    for (int x = 0; x < image.width; ++x) {
      const glm::u8vec4 pixel = image.At(x, row);
      // Skips the background and the dim edges of glyphs, which have no clear colour to classify.
      if (pixel.r < 200 && pixel.g < 200 && pixel.b < 200) continue;
      const float share = static_cast<float>(x) / width;
      const bool isWhite = pixel.r >= 200 && pixel.g >= 200 && pixel.b >= 200;
      const bool isRed = pixel.r >= 200 && pixel.g < 60 && pixel.b < 60;
      const bool isBlue = pixel.b >= 200 && pixel.r < 60 && pixel.g < 60;
      if (isWhite && share < 0.33f) ++white;
      if (isRed && share > 0.33f && share < 0.67f) ++red;
      if (isBlue && share > 0.67f) ++blue;
      // These limits are looser than the ones above, so a pixel close to a border, such as white
      // at 0.34, counts neither as found nor as misplaced.
      if ((isWhite && share > 0.36f) || (isRed && (share < 0.3f || share > 0.7f)) ||
          (isBlue && share < 0.64f))
        ++misplaced;
    }
  }
  EXPECT_GT(white, 50);
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  EXPECT_EQ(misplaced, 0);
}

// Bold must not change the measured size, or text would shift when a span switches it on.
TEST_F(GlOverlayTest, ABoldSpanThickensItsGlyphsWithoutWideningTheLine) {
  engine::TextCommand regular{"IIII", {0.0f, 0.0f}, {0.0f, 0.0f}, 40.0f, kWhite};
  engine::TextCommand bold = regular;
  // A span starting at byte 0 with no other after it covers the whole text.
  bold.spans = {{0, kWhite, true}};
  EXPECT_EQ(device.MeasureText(bold), device.MeasureText(regular));
  auto& overlay = AddOverlay({regular});
  const InkBounds thin = FindInk(Render());
  // Replaces the commands of the overlay already in place. Adding a second overlay would draw the
  // bold text on top of the regular one and spoil the count.
  overlay.commands = {bold};
  const InkBounds thick = FindInk(Render());
  // At least a tenth more lit pixels, in whole numbers: 300 thin ones call for more than 330.
  EXPECT_GT(thick.count, thin.count * 11 / 10);
  // Bold ink may grow to the right or upwards, but its left and bottom edges stay on the same
  // pixels.
  EXPECT_EQ(thick.min, thin.min);
}

struct AlignCase {
  std::string name;
  float pivotX;
  friend void PrintTo(const AlignCase& align, std::ostream* out) { *out << align.name; }
};

class GlTextAlignmentTest : public GlOverlayTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(GlTextAlignmentTest, LinesAlignByThePivot) {
  const glm::vec2 position(270.0f, 480.0f);
  // A vertical pivot of 0 rests the box on y 480, so the short second line is the lowest thing
  // drawn.
  const glm::vec2 pivot(GetParam().pivotX, 0.0f);
  AddText("A much wider line\nmm", position / glm::vec2(540.0f, 960.0f), pivot);

  const engine::Image image = Render();

  const glm::vec2 box = Measure("A much wider line\nmm");
  const float shortWidth = Measure("mm").x;
  // The left edge of the box plus the pivot's share of the space the short line leaves free. With
  // a box of 300, a short line of 60 and pivot 0.5 that is 270 - 150 + 120 = 240, so the line runs
  // from 240 to 300, centred on 270.
  const float left = position.x - pivot.x * box.x + (box.x - shortWidth) * pivot.x;
  // The bottom line's ink, below the first line's baseline region.
  const InkBounds ink =
      FindInk(image, static_cast<int>(position.y), static_cast<int>(position.y + box.y * 0.4f));
  // Stops here if the band holds no ink, since the edges would then be mere starting values.
  ASSERT_GT(ink.count, 0);
  EXPECT_NEAR(static_cast<float>(ink.min.x), left, 4.0f);
  EXPECT_NEAR(static_cast<float>(ink.max.x), left + shortWidth, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Pivots, GlTextAlignmentTest,
                         testing::Values(AlignCase{"Left", 0.0f}, AlignCase{"Centre", 0.5f},
                                         AlignCase{"Right", 1.0f}),
                         support::CaseName());

// The point is in screen pixels from the bottom left; filled says whether it should show the white
// rectangle or the black background.
struct RoundedCase {
  std::string name;
  float cornerRadius;
  glm::vec2 point;
  bool filled;
  friend void PrintTo(const RoundedCase& rounded, std::ostream* out) { *out << rounded.name; }
};

class GlRoundedRectTest : public GlOverlayTest, public testing::WithParamInterface<RoundedCase> {};

// The rectangle spans (170, 430) to (370, 530): 200 by 100 pixels.
TEST_P(GlRoundedRectTest, CutsItsCorners) {
  AddOverlay(
      {engine::RectCommand{{170.0f, 430.0f, 200.0f, 100.0f}, kWhite, GetParam().cornerRadius}});

  const engine::Image image = Render();

  const glm::vec3 expected = GetParam().filled ? glm::vec3(1.0f) : kBlack;
  EXPECT_TRUE(ColorNear(PixelAt(image, GetParam().point), expected, 1.0f));
}

// With radius 30 the lower left arc is centred on (200, 460); (171, 431) lies 29 off on both axes,
// about 41 away, so it is cut. For the pill that centre is (220, 480): (171, 480) is 49 away and
// filled, (180, 440) about 57 away and empty.
INSTANTIATE_TEST_SUITE_P(
    Points, GlRoundedRectTest,
    testing::Values(RoundedCase{"Centre", 30.0f, {270.0f, 480.0f}, true},
                    RoundedCase{"InsideTheCornerCut", 30.0f, {171.0f, 431.0f}, false},
                    RoundedCase{"InsideTheTopRightCut", 30.0f, {368.0f, 528.0f}, false},
                    RoundedCase{"AlongTheStraightEdge", 30.0f, {270.0f, 430.0f}, true},
                    RoundedCase{"SquareCornerIsFilled", 0.0f, {170.0f, 430.0f}, true},
                    RoundedCase{"JustOutsideTheEdge", 0.0f, {169.0f, 480.0f}, false},
                    // Clamped to 50: a pill whose round ends still reach the middle of each side.
                    RoundedCase{"HugeRadiusMakesAPill", 1000.0f, {171.0f, 480.0f}, true},
                    RoundedCase{"PillCorner", 1000.0f, {180.0f, 440.0f}, false}),
    support::CaseName());

TEST_F(GlOverlayTest, RoundedCornersBlendOverAboutOnePixel) {
  AddOverlay({engine::RectCommand{{170.0f, 430.0f, 200.0f, 100.0f}, kWhite, 40.0f}});

  const engine::Image image = Render();

  // Along the diagonal from the corner to the centre of its arc, (210, 470).
  int partial = 0;
  // Starts on a pixel centre and moves one pixel on both axes, about 1.41 in distance. The arc of
  // radius 40 is crossed near step 11.2, where (39.5 - 11.2) * 1.41 is about 40.
  for (int step = 0; step < 40; ++step) {
    const glm::u8vec4 pixel = PixelAt(image, {170.5f + step, 430.5f + step});
    if (pixel.r > 10 && pixel.r < 245) ++partial;
  }
  // A hard edge would give no partial pixel and a wide blur more than two.
  EXPECT_GE(partial, 1);
  EXPECT_LE(partial, 2);
}

struct SpriteCase {
  std::string name;
  // Left, top, right and bottom of the shown part as fractions of the picture, with v counted from
  // its top row.
  glm::vec4 uv;
  glm::vec4 tint;
  // Screen points in the 200-pixel sprite at (100, 200), and the colours expected there.
  std::vector<std::pair<glm::vec2, glm::vec3>> samples;
  friend void PrintTo(const SpriteCase& sprite, std::ostream* out) { *out << sprite.name; }
};

class GlSpriteTest : public GlOverlayTest, public testing::WithParamInterface<SpriteCase> {
 protected:
  // Red, green on the top row; blue, white below.
  static std::shared_ptr<const engine::Texture> Checker() {
    // Two by two texels of four channels make 16 bytes. Set takes the column, then the row from
    // the top.
    engine::Image image{2, 2, std::vector<std::uint8_t>(16)};
    image.Set(0, 0, {255, 0, 0, 255});
    image.Set(1, 0, {0, 255, 0, 255});
    image.Set(0, 1, {0, 0, 255, 255});
    image.Set(1, 1, {255, 255, 255, 255});
    return std::make_shared<const engine::Texture>(std::move(image), "checker");
  }
};

TEST_P(GlSpriteTest, ShowsItsPicture) {
  const auto texture = Checker();
  AddOverlay({engine::SpriteCommand{
      {100.0f, 200.0f, 200.0f, 200.0f}, texture, GetParam().uv, GetParam().tint}});

  const engine::Image image = Render();

  for (const auto& [point, color] : GetParam().samples)
    EXPECT_TRUE(ColorNear(PixelAt(image, point), color, 4.0f)) << point.x << ", " << point.y;
}

constexpr glm::vec4 kWholePicture{0.0f, 0.0f, 1.0f, 1.0f};
// Quarter centres of the sprite, which covers (100, 200) to (300, 400). With the whole picture
// shown they are also texel centres, where even linear filtering leaves the colour almost unmixed.
constexpr glm::vec2 kTopLeftQuarter{150.0f, 350.0f};
constexpr glm::vec2 kTopRightQuarter{250.0f, 350.0f};
constexpr glm::vec2 kBottomLeftQuarter{150.0f, 250.0f};
constexpr glm::vec2 kBottomRightQuarter{250.0f, 250.0f};
// Suits the cases that show a single texel. With the whole picture, four texels meet here.
constexpr glm::vec2 kMiddle{200.0f, 300.0f};

// The tint multiplies the picture: green times (1, 0.5, 0) is (0, 0.5, 0), while red is unchanged.
// An alpha of 0.5 over the black background halves the colour.
INSTANTIATE_TEST_SUITE_P(
    Pictures, GlSpriteTest,
    testing::Values(
        SpriteCase{"WholePicture",
                   kWholePicture,
                   kWhite,
                   {{kTopLeftQuarter, {1, 0, 0}},
                    {kTopRightQuarter, {0, 1, 0}},
                    {kBottomLeftQuarter, {0, 0, 1}},
                    {kBottomRightQuarter, {1, 1, 1}}}},
        SpriteCase{"TopRightTexel", {0.5f, 0.0f, 1.0f, 0.5f}, kWhite, {{kMiddle, {0, 1, 0}}}},
        SpriteCase{"BottomLeftTexel", {0.0f, 0.5f, 0.5f, 1.0f}, kWhite, {{kMiddle, {0, 0, 1}}}},
        SpriteCase{"Tinted",
                   kWholePicture,
                   {1.0f, 0.5f, 0.0f, 1.0f},
                   {{kBottomRightQuarter, {1.0f, 0.5f, 0.0f}},
                    {kTopLeftQuarter, {1, 0, 0}},
                    {kTopRightQuarter, {0.0f, 0.5f, 0.0f}}}},
        SpriteCase{
            "HalfTransparent",
            kWholePicture,
            {1.0f, 1.0f, 1.0f, 0.5f},
            {{kTopLeftQuarter, {0.5f, 0.0f, 0.0f}}, {kBottomRightQuarter, {0.5f, 0.5f, 0.5f}}}}),
    support::CaseName());

struct BatchCase {
  std::string name;
  // 'r' rectangle, 't' text, 'a' and 'b' sprites of two pictures.
  std::string commands;
  // Draw calls for the overlay alone, without the one for the background.
  int overlayDrawCalls;
  friend void PrintTo(const BatchCase& batch, std::ostream* out) { *out << batch.name; }
};

class GlOverlayBatchTest : public GlOverlayTest, public testing::WithParamInterface<BatchCase> {};

TEST_P(GlOverlayBatchTest, StartsADrawCallOnlyWhereTheTextureChanges) {
  const auto first =
      std::make_shared<const engine::Texture>(engine::Image{1, 1, {255, 255, 255, 255}}, "first");
  const auto second =
      std::make_shared<const engine::Texture>(engine::Image{1, 1, {255, 0, 255, 255}}, "second");
  std::vector<engine::DrawCommand2D> commands;
  float y = 10.0f;
  for (const char kind : GetParam().commands) {
    // Rectangles 40 high at steps of 50 never overlap, yet the expected counts still follow the
    // order of the commands.
    const engine::ScreenRect rect{10.0f, y, 100.0f, 40.0f};
    y += 50.0f;
    if (kind == 'r') commands.emplace_back(engine::RectCommand{rect, kWhite, 8.0f});
    if (kind == 't') {
      commands.emplace_back(engine::TextCommand{"Level 12", rect.Center(), {0.5f, 0.5f}, 24.0f});
    }
    if (kind == 'a') commands.emplace_back(engine::SpriteCommand{rect, first});
    if (kind == 'b') commands.emplace_back(engine::SpriteCommand{rect, second});
  }
  // The vector is moved away here, so the number of commands is later taken from the case's
  // string.
  AddOverlay(std::move(commands));

  (void)Render();

  // One call is taken off for the background, which is drawn even when the overlay is empty.
  EXPECT_EQ(device.Stats().drawCalls - 1, GetParam().overlayDrawCalls);
  EXPECT_EQ(device.Stats().overlayCommands, static_cast<int>(GetParam().commands.size()));
}

// Rectangles fit into the batch of text or of a picture, so "arara" is one call. Text and pictures
// need different textures: "ata" goes picture, text, picture and takes three, as the two sprites
// are not joined across the text.
INSTANTIATE_TEST_SUITE_P(Sequences, GlOverlayBatchTest,
                         testing::Values(BatchCase{"Nothing", "", 0},
                                         BatchCase{"RectanglesOnly", "rrr", 1},
                                         BatchCase{"TextBetweenRectangles", "rtrtr", 1},
                                         BatchCase{"OnePictureAroundRectangles", "arara", 1},
                                         BatchCase{"TwoPictures", "ab", 2},
                                         BatchCase{"PictureTextPicture", "ata", 3}),
                         support::CaseName());

TEST_F(GlOverlayTest, RepeatedFramesUploadNothingNew) {
  const auto picture =
      std::make_shared<const engine::Texture>(engine::Image{1, 1, {255, 255, 255, 255}}, "picture");
  AddText("Coins: 120", {0.5f, 0.8f}, {0.5f, 0.5f});
  AddOverlay({engine::SpriteCommand{{10.0f, 10.0f, 64.0f, 64.0f}, picture}});

  (void)Render();
  // One atlas page and one picture.
  EXPECT_EQ(device.Stats().textureUploads, 2);

  (void)Render();
  // The count covers one frame, so zero means that both the glyphs and the picture were reused
  // from the first.
  EXPECT_EQ(device.Stats().textureUploads, 0);
}

TEST_F(GlOverlayTest, WithoutAnyFontTextIsSkippedWithOneWarning) {
  // Created before the device, so a warning logged while the device is being built would be caught
  // too.
  const support::LogCapture log;
  engine::GlRenderDevice fontless(window, nullptr);
  engine::RenderFrame texts;
  texts.width = 540;
  texts.height = 960;
  texts.overlay.DrawText({"One"});
  texts.overlay.DrawText({"Two"});
  texts.overlay.FillRect({0.0f, 0.0f, 10.0f, 10.0f}, kWhite);

  fontless.Draw(texts);
  // Two texts in two frames make four skipped commands, which must still leave a single warning.
  fontless.Draw(texts);

  // The background and the rectangle: skipped text must not stop the commands after it.
  EXPECT_EQ(fontless.Stats().drawCalls, 2);
  EXPECT_EQ(fontless.MeasureText({"One"}), glm::vec2(0.0f));
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            std::vector<std::string>{
                "Text without a font is not drawn: the render device has no default font"});
}

}  // namespace
