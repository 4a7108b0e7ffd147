#pragma once

#include <span>
#include <string>

#include "tools/rmcontent/Command.h"

namespace rmcontent {

/// key PLAIN_KEY: the settings store name of a stored key.
bool RunKey(const Context& context, std::span<const std::string> args, std::string& error);
/// name FILE_NAME: the scrambled content file name, without extension.
bool RunName(const Context& context, std::span<const std::string> args, std::string& error);
/// encipher IN OUT / decipher IN OUT: the file cipher (its own inverse) with the file key.
bool RunCipher(const Context& context, std::span<const std::string> args, std::string& error);

}  // namespace rmcontent
