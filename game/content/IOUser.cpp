/*
 * Takes over the three key names; the values keep their defaults until a subclass reads them.
 */
#include "game/content/IOUser.h"

#include <utility>

namespace ZOLT::CORE {

IOUser::IOUser(std::string keyName, std::string keyChip, std::string keyAvatar)
    : _KEY_NAME(std::move(keyName)),
      _KEY_CHIP(std::move(keyChip)),
      _KEY_AVATAR(std::move(keyAvatar)) {}

}  // namespace ZOLT::CORE
