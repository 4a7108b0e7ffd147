/*
 * Numbers marble records from a shared counter and compares their colours.
 */
#include "game/data/MARMarble.h"

namespace ZOLT::MARBLE {

std::int32_t MARMarble::_IndexCounter = 0;

MARMarble::MARMarble(MARMarbleColor color) : _index(_IndexCounter++), _color(color) {}

bool MARMarble::IsSameColor(const MARMarble& other) const {
  // Tested first, so that a UniColor cannot match Unknown.
  if (_color == MARMarbleColor::Unknown || other._color == MARMarbleColor::Unknown) return false;
  if (_color == MARMarbleColor::UniColor) return true;
  return _color == other._color || other._color == MARMarbleColor::UniColor;
}

}  // namespace ZOLT::MARBLE
