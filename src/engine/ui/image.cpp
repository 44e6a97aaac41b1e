/*
 * Paints an interface image as a plain rectangle, a whole picture, a nine-slice or a part-filled
 * bar. Visit exposes the saved fields, while Draw works from the rectangle, tint and picture its
 * caller passes in. Draw multiplies the tint into the image's own colour, then either hands a
 * sliced picture to DrawSliced or trims the rectangle and texture window together. Nothing here
 * changes the image, so drawing can be repeated freely.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>

namespace engine::ui {

namespace {

// Cuts the rectangle and the picture by the same four columns and rows of edges, then draws up to
// nine cells. `pixelsPerPicturePixel` sizes only the borders on screen; texture coordinates depend
// on the picture's own size.
void DrawSliced(DrawList2D& list, const ScreenRect& rect, const glm::vec4& tint,
                const std::shared_ptr<const Texture>& picture, const glm::vec4& border,
                float pixelsPerPicturePixel) {
  const float width = static_cast<float>(picture->Width());
  const float height = static_cast<float>(picture->Height());
  // Borders shrink together when the rectangle is smaller than the two of them.
  const float fitX =
      std::min(1.0f, rect.width / std::max(1e-3f, (border.x + border.z) * pixelsPerPicturePixel));
  // The lower bound on the divisor covers a zero border, which would otherwise divide by zero; the
  // ratio is then capped at 1.
  const float fitY =
      std::min(1.0f, rect.height / std::max(1e-3f, (border.y + border.w) * pixelsPerPicturePixel));
  // With x 0, width 100, side borders of 20 and scale 1 the edges are 0, 20, 80, 100. At width 30
  // the fit is 0.75, so both borders become 15 and the middle column has no width.
  const std::array<float, 4> xs{rect.x, rect.x + border.x * pixelsPerPicturePixel * fitX,
                                rect.x + rect.width - border.z * pixelsPerPicturePixel * fitX,
                                rect.x + rect.width};
  const std::array<float, 4> ys{rect.y, rect.y + border.y * pixelsPerPicturePixel * fitY,
                                rect.y + rect.height - border.w * pixelsPerPicturePixel * fitY,
                                rect.y + rect.height};
  // The cuts in the texture ignore the fit: a squeezed corner shows its whole piece of the
  // picture, only smaller.
  const std::array<float, 4> us{0.0f, border.x / width, 1.0f - border.z / width, 1.0f};
  // v runs from the picture's top, y from the screen's bottom.
  const std::array<float, 4> vs{1.0f, 1.0f - border.y / height, border.w / height, 0.0f};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const ScreenRect cell{xs[column], ys[row], xs[column + 1] - xs[column],
                            ys[row + 1] - ys[row]};
      // Drops cells emptied by a zero border or by borders that shrank until they met.
      if (cell.width <= 0.0f || cell.height <= 0.0f) continue;
      // Row 0 is the bottom one on screen, so its upper texture edge is vs[1] and its lower one
      // vs[0].
      list.DrawSprite(cell, picture, tint, {us[column], vs[row + 1], us[column + 1], vs[row]});
    }
  }
}

}  // namespace

void Image::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "color", color);
  VisitField(visitor, "sprite", spritePath);
  VisitField(visitor, "imageType", type);
  VisitField(visitor, "border", border);
  VisitField(visitor, "borderScale", borderScale);
  VisitField(visitor, "cornerRadius", cornerRadius);
  VisitField(visitor, "fillMethod", fillMethod);
  VisitField(visitor, "fillOrigin", fillOrigin);
  VisitField(visitor, "fillAmount", fillAmount);
  VisitField(visitor, "catchesPointer", catchesPointer);
}

void Image::Draw(DrawList2D& list, const ScreenRect& rect, const glm::vec4& tint,
                 const std::shared_ptr<const Texture>& picture, float pixelsPerUnit) const {
  const glm::vec4 shade = color * tint;
  if (shade.a <= 0.0f) return;
  if (type == ImageType::Sliced && picture) {
    DrawSliced(list, rect, shade, picture, border, borderScale * pixelsPerUnit);
    return;
  }
  // The rectangle and the texture window are trimmed by the same share, so a part-filled picture
  // is uncovered, not squashed.
  ScreenRect shown = rect;
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  if (type == ImageType::Filled) {
    // Values outside 0 to 1 are clamped, so the fill can't spill past the rectangle; an amount of
    // zero draws nothing.
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const bool fromEnd = fillOrigin == FillOrigin::End;
    if (fillMethod == FillMethod::Horizontal) {
      shown.width = rect.width * amount;
      if (fromEnd) shown.x = rect.x + rect.width - shown.width;
      // At amount 0.25 from the end, a 200 wide bar shows its last 50 pixels with u from 0.75 to
      // 1.
      uv = fromEnd ? glm::vec4{1.0f - amount, 0.0f, 1.0f, 1.0f}
                   : glm::vec4{0.0f, 0.0f, amount, 1.0f};
    } else {
      shown.height = rect.height * amount;
      if (fromEnd) shown.y = rect.y + rect.height - shown.height;
      // Since v grows downwards, filling from the bottom takes the high end: amount 0.25 shows v
      // from 0.75 to 1.
      uv = fromEnd ? glm::vec4{0.0f, 0.0f, 1.0f, amount}
                   : glm::vec4{0.0f, 1.0f - amount, 1.0f, 1.0f};
    }
  }
  if (picture) {
    list.DrawSprite(shown, picture, shade, uv);
    return;
  }
  // Reached without a picture, even for the Sliced type, which then ignores its border.
  list.FillRect(shown, shade, cornerRadius * pixelsPerUnit);
}

}  // namespace engine::ui
