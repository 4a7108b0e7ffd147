#pragma once

#include "game/content/IOUser.h"

namespace ZOLT::CORE {

class IOManager;

/// A robot opponent's profile under "KEY_ROBOT_<nn>_NAME_INDEX", "KEY_ROBOT_<nn>_CHI" and
/// "KEY_ROBOT_<nn>_AVARTAR_INDEX", <nn> the index with two digits.
class IORobot final : public IOUser {
 public:
  /// Reads the three values from `io` at once (defaults: name index 0, empty chip, avatar 0).
  IORobot(IOManager& io, int index);

  int Index() const { return _index; }
  int NameIndex() const { return _NAME_INDEX; }

 private:
  /// Kept with the profile's layout; nothing reads or stores it.
  [[maybe_unused]] int _NAME = 0;
  int _index = 0;
  int _NAME_INDEX = -1;
};

}  // namespace ZOLT::CORE
