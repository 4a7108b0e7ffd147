#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/content/CipherSettings.h"

namespace rmcontent {

/// What every command may use: the keys file named by --keys (or the default beside the build).
struct Context {
  std::filesystem::path keysFile;
  /// The command's own options given ("--out DIR" as {"out", "DIR"}); only names the command
  /// lists in `Command::options` get here.
  std::map<std::string, std::string, std::less<>> options = {};

  /// The keys, or nullopt with a one-line reason in `error`.
  std::optional<ZOLT::CORE::CipherSettings> LoadKeys(std::string& error) const;
};

/// One command of the tool. `run` gets exactly `argNames.size()` arguments, prints its result to
/// stdout and returns true, or returns false with a one-line reason in `error`. `options` are
/// the usage texts of the command's own options, each "--name VALUE" (one value each).
struct Command {
  using Run = bool (*)(const Context& context, std::span<const std::string> args,
                       std::string& error);
  std::string_view name;
  std::span<const std::string_view> argNames;
  std::string_view summary;
  Run run;
  std::span<const std::string_view> options = {};
};

/// Every command, in the order --help lists them.
std::span<const Command> CommandTable();

}  // namespace rmcontent
