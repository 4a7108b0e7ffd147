#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatableColor.h"
#include "engine/render/EnumField.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
inline constexpr std::array<std::string_view, 9> kTextAnchorNames{
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
template <>
struct FieldCodec<TextAnchor> : NamedEnumCodec<TextAnchor, kTextAnchorNames> {};

enum class TextAlignment : std::uint8_t { Left, Center, Right };
inline constexpr std::array<std::string_view, 3> kTextAlignmentNames{"Left", "Center", "Right"};
template <>
struct FieldCodec<TextAlignment> : NamedEnumCodec<TextAlignment, kTextAlignmentNames> {};

/// Text in the world. A line's em is fontSize * characterSize / 10 world units tall (times
/// the object's scale); the text block sits on the object's origin by `anchor`, its lines
/// ('\n' separated) lined up by `alignment`. Glyphs are rasterised at the size they appear
/// on the output, so text stays sharp at any zoom. An outline (`outlineWidth` ems, 0 for
/// none) is the text drawn in `outlineColor` shifted eight ways under it; its alpha follows
/// the text's, and it is left out of the bounds.
class TextMesh final : public Renderer, public AnimatableColor {
 public:
  Color animColor() const override { return color_; }
  void SetAnimColor(Color c) override { color_ = c; }
  static constexpr int kDefaultFontSize = 13;

  /// Fields: text, font, fontSize, characterSize, lineSpacing, color, anchor, alignment,
  /// outlineColor, outlineWidth, plus the Renderer's.
  void Bind(Fields& fields) override;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> font);
  /// 0 means the default size.
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  float characterSize() const { return characterSize_; }
  void SetCharacterSize(float size) { characterSize_ = size; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  TextAnchor anchor() const { return anchor_; }
  void SetAnchor(TextAnchor a) { anchor_ = a; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a) { alignment_ = a; }
  Color outlineColor() const { return outlineColor_; }
  void SetOutlineColor(Color c) { outlineColor_ = c; }
  /// In ems; 0 (the default) draws no outline.
  float outlineWidth() const { return outlineWidth_; }
  void SetOutlineWidth(float ems) { outlineWidth_ = ems > 0.0f ? ems : 0.0f; }
  bool HasOutline() const { return outlineWidth_ > 0.0f && outlineColor_.a > 0.0f; }

  /// Box of the text in the object's own space: measured once drawn, estimated before.
  Bounds localBounds() const;
  Bounds worldBounds() const override;
  void Draw(DrawContext& ctx) override;

 private:
  /// A line's size in ems (width, height).
  struct LineSize {
    float width = 0.0f;
    float height = 0.0f;
  };
  float EmWorld() const;
  void SplitLines() const;
  /// The offset of the block's top-left corner from the origin, in ems.
  Vec2 BlockOrigin(float blockWidth, float blockHeight) const;
  float LineAdvance(const LineSize& line) const { return line.height * lineSpacing_; }

  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 0;
  float characterSize_ = 1.0f;
  float lineSpacing_ = 1.0f;
  Color color_ = Color::White();
  TextAnchor anchor_ = TextAnchor::UpperLeft;
  TextAlignment alignment_ = TextAlignment::Left;
  Color outlineColor_ = Color{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth_ = 0.0f;

  mutable std::vector<std::string> lines_;
  mutable std::vector<LineSize> sizes_;  // in ems; estimated until measured by a draw
  mutable bool linesDirty_ = true;
};

}  // namespace engine
