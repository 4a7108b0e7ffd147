#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// A UI label: a string in a TrueType font, sized in canvas units (reference pixels) and so
/// scaled with the canvas, placed inside the element's rectangle by its alignment.
///
/// With `wrap` the text breaks at the rectangle's width; without it, lines run past the
/// edges. Text taller than the rectangle overflows it, aligned the same way. `bestFit`
/// picks the largest size from minSize..maxSize (maxSize defaults to fontSize) that fits the
/// rectangle. The rasterised text comes from the shared TextCache, so it is made again only
/// when the string, the size on screen, the font or the wrap width change.
class Text final : public Graphic {
 public:
  // Numbered as content files write them.
  enum class Alignment {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
  int fontSize() const { return fontSize_; }
  /// Sizes below 1 count as 1.
  void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  Alignment alignment() const { return alignment_; }
  void SetAlignment(Alignment a) { alignment_ = a; }
  bool wrap() const { return wrap_; }
  void SetWrap(bool on) { wrap_ = on; }
  bool bestFit() const { return bestFit_; }
  void SetBestFit(bool on, int minSize = 10, int maxSize = 0);

  /// The size in canvas units used by the last draw (the best fit, when on).
  int drawnFontSize() const { return drawnSize_; }

  void Draw(UiDrawContext& context, const UiLayout& layout, float alpha) override;
  void Bind(Fields& fields) override;

 private:
  int FitSize(UiDrawContext& context, Vec2 boxPixels, float pixelsPerUnit);

  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 40;
  Alignment alignment_ = Alignment::UpperLeft;
  bool wrap_ = true;
  bool bestFit_ = false;
  int minSize_ = 10;
  int maxSize_ = 0;  // 0: fontSize
  int drawnSize_ = 0;
  // The last best fit, reused while nothing it depends on changes.
  struct FitKey {
    std::string text;
    std::uint64_t font = 0;
    int boxW = 0, boxH = 0, minSize = 0, maxSize = 0;
    bool wrap = false;
    bool operator==(const FitKey&) const = default;
  };
  FitKey fitKey_;
  int fitSize_ = 0;
};

}  // namespace engine::ui
