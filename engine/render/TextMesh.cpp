/*
 * Splits the text into lines, has the shared cache rasterise them, and draws a textured quad per
 * line, with outline copies beneath. Line sizes are kept in ems: SplitLines fills in estimates,
 * Draw replaces them with measured sizes, and localBounds uses whichever are there. A change that
 * makes those sizes stale sets linesDirty_, and the next SplitLines starts again from estimates.
 * Ems become world units only at the end, through EmWorld.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/TextCache.h"

namespace engine {

namespace {
// Before a line is rasterised its size is guessed from typical glyph proportions.
constexpr float kEstimatedAdvance = 0.55f;
constexpr float kEstimatedLineHeight = 1.2f;

// The eight neighbours of a pixel, diagonals shortened so the outline is even all round.
constexpr float kDiagonal = 0.70710678f;
const Vec2 kOutlineDirections[8] = {
    {1.0f, 0.0f},  {kDiagonal, kDiagonal},   {0.0f, 1.0f},  {-kDiagonal, kDiagonal},
    {-1.0f, 0.0f}, {-kDiagonal, -kDiagonal}, {0.0f, -1.0f}, {kDiagonal, -kDiagonal}};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once and does not double the estimated width.
std::size_t CodePoints(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
}  // namespace

void TextMesh::Bind(Fields& fields) {
  Renderer::Bind(fields);
  fields("text", text_);
  fields("font", font_);
  fields("fontSize", fontSize_);
  fields("characterSize", characterSize_);
  fields("lineSpacing", lineSpacing_);
  fields("color", color_);
  fields("anchor", anchor_);
  fields("alignment", alignment_);
  fields("outlineColor", outlineColor_);
  fields("outlineWidth", outlineWidth_);
  // Loading writes the members directly, past the setters that mark the lines dirty.
  if (fields.loading()) linesDirty_ = true;
}

void TextMesh::SetText(std::string text) {
  // Setting the same text again keeps the measured sizes, so the bounds do not fall back to
  // estimates.
  if (text == text_) return;
  text_ = std::move(text);
  linesDirty_ = true;
}

void TextMesh::SetFont(std::shared_ptr<Font> font) {
  font_ = std::move(font);
  linesDirty_ = true;
}

void TextMesh::SetFontSize(int size) {
  fontSize_ = size;
  linesDirty_ = true;
}

// With the defaults this gives 13 * 1 * 0.1 = 1.3 world units; a negative size falls back to the
// default as 0 does.
float TextMesh::EmWorld() const {
  const int size = fontSize_ > 0 ? fontSize_ : kDefaultFontSize;
  return static_cast<float>(size) * characterSize_ * 0.1f;
}

// Const because localBounds needs it, hence the mutable members. It keeps lines_ and sizes_ the
// same length, which Draw relies on when it indexes both.
void TextMesh::SplitLines() const {
  if (!linesDirty_) return;
  linesDirty_ = false;
  lines_.clear();
  sizes_.clear();
  std::size_t start = 0;
  // The <= lets a trailing break yield a last empty line: "a\n" gives "a" and "". Empty text gives
  // one empty line. With no break left, end is the text's size and start moves past it, ending the
  // loop.
  while (start <= text_.size()) {
    const std::size_t end = std::min(text_.find('\n', start), text_.size());
    lines_.push_back(text_.substr(start, end - start));
    sizes_.push_back(
        {kEstimatedAdvance * static_cast<float>(CodePoints(lines_.back())), kEstimatedLineHeight});
    start = end + 1;
  }
}

// Relies on TextAnchor listing its values row by row, three to a row. MiddleRight is 5, so column
// 2 and row 1: the corner lies a full width to the left of the origin and half the height above
// it.
Vec2 TextMesh::BlockOrigin(float blockWidth, float blockHeight) const {
  const int a = static_cast<int>(anchor_);
  const int column = a % 3;  // left, center, right
  const int row = a / 3;     // upper, middle, lower
  return {-blockWidth * 0.5f * static_cast<float>(column),
          blockHeight * 0.5f * static_cast<float>(row)};
}

Bounds TextMesh::localBounds() const {
  SplitLines();
  float width = 0.0f, height = 0.0f;
  for (const LineSize& s : sizes_) {
    width = std::max(width, s.width);
    height += LineAdvance(s);
  }
  // Empty text still holds one line of estimated height, so the box is collapsed to a point here.
  if (text_.empty()) width = height = 0.0f;
  const float em = EmWorld();
  const Vec2 topLeft = BlockOrigin(width, height);
  return {Vec3{topLeft.x * em, (topLeft.y - height) * em, 0.0f},
          Vec3{(topLeft.x + width) * em, topLeft.y * em, 0.0f}};
}

Bounds TextMesh::worldBounds() const {
  return WorldBoundsOf(localBounds());
}

void TextMesh::Draw(DrawContext& ctx) {
  SplitLines();
  if (!font_ || text_.empty()) return;
  const float em = EmWorld();
  // Rasterise at the size the em covers on the output (the object's scale included).
  const Vec3 scale = transform().lossyScale();
  // Pixels per em: an em of 1.3 units at scale 2 and 100 pixels per unit gives 260. The absolute
  // value keeps a mirrored object from yielding a negative size.
  const float emPixels = em * std::abs(scale.y) * ctx.pixelsPerUnit();
  const int pixelSize = std::clamp(static_cast<int>(std::lround(emPixels)), 1, 512);

  // The pointers are held across the further Get calls of this draw, which is allowed because map
  // insertions do not move existing entries; EndFrame or Clear would invalidate them.
  std::vector<const CachedText*> rendered;
  rendered.reserve(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const CachedText& t = ctx.text().Get(ctx.device(), *font_, lines_[i], pixelSize, 0);
    rendered.push_back(&t);
    if (t.texture != 0) {
      // Dividing by the pixel size turns pixels back into ems, so the block keeps its world size
      // however finely it is rasterised.
      sizes_[i] = {static_cast<float>(t.width) / pixelSize,
                   static_cast<float>(t.height) / pixelSize};
    } else if (lines_[i].empty()) {
      sizes_[i].width = 0.0f;  // an empty line still takes a line's height
    }
  }
  // The block is measured only after all lines are, since anchor and alignment need the final
  // width and height.
  float blockW = 0.0f, blockH = 0.0f;
  for (const LineSize& s : sizes_) {
    blockW = std::max(blockW, s.width);
    blockH += LineAdvance(s);
  }
  const Vec2 topLeft = BlockOrigin(blockW, blockH);
  const Mat4 m = ctx.worldToDevice() * transform().localToWorldMatrix();
  float y = topLeft.y;  // top of the current line, in ems
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const LineSize& s = sizes_[i];
    const CachedText& t = *rendered[i];
    if (t.texture != 0) {
      const float slack = blockW - s.width;
      const float x = topLeft.x + (alignment_ == TextAlignment::Center  ? slack * 0.5f
                                   : alignment_ == TextAlignment::Right ? slack
                                                                        : 0.0f);
      const Vec2 corners[4] = {
          {x, y}, {x + s.width, y}, {x, y - s.height}, {x + s.width, y - s.height}};
      const Vec2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
      auto quad = [&](Vec2 offset, Color color) {
        auto& verts = ctx.vertices();
        auto& idx = ctx.indices();
        verts.clear();
        idx.clear();
        for (int k = 0; k < 4; ++k) {
          const Vec4 p = m * Vec4{(corners[k] + offset) * em, 0.0f, 1.0f};
          verts.push_back({{p.x, p.y}, color, uvs[k]});
        }
        // The corners are stored row by row, so 0, 1, 3, 2 walks around the quad instead of
        // crossing it.
        AppendQuad(idx, verts, 0, 1, 3, 2);
        Submit(ctx, t.texture, verts, idx);
      };
      if (HasOutline()) {
        // The glyphs' own coverage, tinted dark and drawn around the text: an outline
        // without a second rasterisation, fading with the text.
        Color around = outlineColor_;
        around.a *= color_.a;
        // The outline copies go first, so the text itself covers them.
        for (const Vec2 dir : kOutlineDirections) quad(dir * outlineWidth_, around);
      }
      quad(Vec2{0.0f}, color_);
    }
    // Lines without a texture advance too, which keeps blank lines as gaps.
    y -= LineAdvance(s);
  }
}

}  // namespace engine
