#include <array>
#include <string_view>

#include "tools/rmcontent/CipherCommands.h"
#include "tools/rmcontent/Command.h"

namespace rmcontent {
namespace {

constexpr std::array<std::string_view, 1> kPlainKey = {"PLAIN_KEY"};
constexpr std::array<std::string_view, 1> kFileName = {"FILE_NAME"};
constexpr std::array<std::string_view, 2> kInOut = {"IN", "OUT"};

const std::array kCommands = {
    Command{"key", kPlainKey, "print the settings store name of a stored key", RunKey},
    Command{"name", kFileName, "print the scrambled content file name (no extension)", RunName},
    Command{"encipher", kInOut, "encipher IN into OUT with the file key", RunCipher},
    Command{"decipher", kInOut, "decipher IN into OUT with the file key", RunCipher},
};

}  // namespace

std::span<const Command> CommandTable() {
  return kCommands;
}

std::optional<ZOLT::CORE::CipherSettings> Context::LoadKeys(std::string& error) const {
  auto keys = ZOLT::CORE::CipherSettings::Load(keysFile, &error);
  if (!keys) error = "bad keys file: " + error;
  return keys;
}

}  // namespace rmcontent
