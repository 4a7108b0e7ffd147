/*
 * Builds a robot's three keys from its index, then reads the profile through them.
 */
#include "game/content/IORobot.h"

#include <cstdio>
#include <string>

#include "game/content/IOManager.h"

namespace ZOLT::CORE {
namespace {

std::string RobotKey(int index, const char* suffix) {
  char digits[16];
  // Pads to at least two digits: index 3 with "_CHI" gives "KEY_ROBOT_03_CHI", while 100 keeps its
  // three digits.
  std::snprintf(digits, sizeof digits, "%02d", index);
  return std::string("KEY_ROBOT_") + digits + suffix;
}

}  // namespace

IORobot::IORobot(IOManager& io, int index)
    : IOUser(RobotKey(index, "_NAME_INDEX"), RobotKey(index, "_CHI"),
             RobotKey(index, "_AVARTAR_INDEX")),
      _index(index) {
  _NAME_INDEX = io.GetInt(_KEY_NAME, 0);
  _CHIP = io.GetString(_KEY_CHIP, "");
  _AVATAR_INDEX = io.GetInt(_KEY_AVATAR, 0);
}

}  // namespace ZOLT::CORE
