#pragma once

#include <span>

#include "engine/core/Math.h"

namespace ZOLT::MARBLE {

/// A floating label's box in world units.
struct LabelBox {
  engine::Vec2 center{0.0f};
  engine::Vec2 half{0.0f};  // half the width and height
};

/// The disc a label must keep off (the shooter and the marble it holds next).
struct LabelKeepOut {
  engine::Vec2 center{0.0f};
  float radius = 0.0f;  // 0 or less keeps nothing out
};

/// Where the label boxes may stand, as the lowest bottom edge and highest top edge.
struct LabelArea {
  float bottom = -1e9f;
  float top = 1e9f;
};

/// The centre a new label takes so it is readable: where it wants to be when that is clear;
/// else, keeping its x, the nearest height (below first on a tie) where it overlaps no label
/// already shown (with `gap` between them), stays off the keep-out disc and stays in the
/// area. When no such height exists, the nearest one that at least leaves the disc clear
/// (a hidden next marble costs more than two labels touching), else where it wanted to be.
engine::Vec2 PlaceLabel(const LabelBox& wanted, std::span<const LabelBox> shown,
                        const LabelKeepOut& keepOut, const LabelArea& area, float gap);

}  // namespace ZOLT::MARBLE
