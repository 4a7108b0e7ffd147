#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

/// Clips the object's children to the screen bounds of its rectangle, for drawing and for
/// the pointer alike (a scroll view's viewport). The object's own graphic is not clipped.
class RectMask final : public Component {};

}  // namespace engine::ui
