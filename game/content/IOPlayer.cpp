/*
 * Hands the three player keys to the base class, then reads each value through the stored key.
 */
#include "game/content/IOPlayer.h"

#include "game/content/IOManager.h"

namespace ZOLT::CORE {

IOPlayer::IOPlayer(IOManager& io)
    : IOUser("KEY_PLAYER_NAME", "KEY_PLAYER_CHIP", "KEY_PLAYER_AVARTAR_INDEX") {
  _NAME = io.GetString(_KEY_NAME, "");
  _CHIP = io.GetString(_KEY_CHIP, "");
  _AVATAR_INDEX = io.GetInt(_KEY_AVATAR, 0);
}

}  // namespace ZOLT::CORE
