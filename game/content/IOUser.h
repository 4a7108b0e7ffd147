#pragma once

#include <string>

namespace ZOLT::CORE {

/// A stored profile: the names of its three keys and the values read under them. Subclasses
/// read their values from IOManager when they are made.
class IOUser {
 public:
  virtual ~IOUser() = default;

  const std::string& KeyName() const { return _KEY_NAME; }
  const std::string& KeyChip() const { return _KEY_CHIP; }
  const std::string& KeyAvatar() const { return _KEY_AVATAR; }
  const std::string& Chip() const { return _CHIP; }
  int AvatarIndex() const { return _AVATAR_INDEX; }

 protected:
  IOUser(std::string keyName, std::string keyChip, std::string keyAvatar);

  std::string _KEY_NAME;
  std::string _KEY_CHIP;
  std::string _KEY_AVATAR;
  std::string _CHIP = "0";
  int _AVATAR_INDEX = 0;
};

}  // namespace ZOLT::CORE
