#pragma once

#include <string>

#include "game/content/IOUser.h"

namespace ZOLT::CORE {

class IOManager;

/// The player's profile under "KEY_PLAYER_NAME", "KEY_PLAYER_CHIP" and
/// "KEY_PLAYER_AVARTAR_INDEX".
class IOPlayer final : public IOUser {
 public:
  /// Reads the three values from `io` at once (defaults: empty name and chip, avatar 0), so the
  /// keys enter its caches.
  explicit IOPlayer(IOManager& io);

  const std::string& Name() const { return _NAME; }

 private:
  std::string _NAME;
};

}  // namespace ZOLT::CORE
