#pragma once

#include <string>

#include "game/data/MARMarbleColor.h"
#include "game/gameplay/UIColor.h"

namespace ZOLT::MARBLE {

/// The fixed mapping between level-data colours (UIColor), record colours (MARMarbleColor)
/// and colour names. The name of a colour is also the name of its rolling animation.
/// The two colour tables are exact inverses; tables are built once, on first use.
class UIConvert final {
 public:
  UIConvert() = delete;

  /// The record colour of `color`; `Unknown` for a value outside the table.
  static MARMarbleColor ConvertDataColor(UIColor color);
  /// The level-data colour of `color`; `UNKNOWN` (sprite index 10) for a value outside the table.
  static UIColor ConvertColor(MARMarbleColor color);
  /// "Red", "Boom", "UniColor", ...; "Unknown" for a value outside the table.
  static const std::string& ConvertColorString(MARMarbleColor color);
  static const std::string& ConvertColorString(UIColor color);
};

}  // namespace ZOLT::MARBLE
