/*
 * Prints scrambled names and runs the file cipher for the command line. The handlers index args
 * without a check, because main has already matched their number to the command table. RunName and
 * RunCipher load the keys before anything else; RunKey needs none.
 */
#include "tools/rmcontent/CipherCommands.h"

#include <cstdio>

#include "game/content/Encrypt.h"
#include "game/content/IOManager.h"
#include "tools/rmcontent/FileIO.h"

namespace rmcontent {

bool RunKey(const Context&, std::span<const std::string> args, std::string&) {
  std::printf("%s\n", ZOLT::CORE::IOManager::ScrambleKey(args[0]).c_str());
  return true;
}

bool RunName(const Context& context, std::span<const std::string> args, std::string& error) {
  const auto keys = context.LoadKeys(error);
  if (!keys) return false;
  std::printf("%s\n", ZOLT::UTILS::Encrypt::EncryptName(keys->nameKey, args[0]).c_str());
  return true;
}

bool RunCipher(const Context& context, std::span<const std::string> args, std::string& error) {
  const auto keys = context.LoadKeys(error);
  if (!keys) return false;
  auto bytes = ReadFile(args[0], error);
  if (!bytes) return false;
  // DecryptBytes is called without a key below, so the key has to be set here first.
  ZOLT::UTILS::Encrypt::Initialize(keys->fileKey, "");
  ZOLT::UTILS::Encrypt::DecryptBytes(*bytes);
  return WriteFile(args[1], *bytes, error);
}

}  // namespace rmcontent
