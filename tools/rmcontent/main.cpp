// rmcontent: the content tool. Usage: rmcontent [--keys FILE] COMMAND ARGS...
// Exit status 0 on success, 2 with one error line on stderr for bad input.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "tools/rmcontent/Command.h"

namespace {

constexpr int kBadInput = 2;

// Returns the exit status, so that callers can print the reason and leave main in one statement.
int Fail(const std::string& reason) {
  std::fprintf(stderr, "rmcontent: %s\n", reason.c_str());
  return kBadInput;
}

/// <binary folder>/../content/config/cipher.json: the packaged keys of the build tree.
std::filesystem::path DefaultKeysFile(const char* argv0) {
  std::error_code ec;
  // The link names the real binary even when the tool was started through PATH or a symlink;
  // argv[0] is used only if the link cannot be read.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  // For /b/tools/rmcontent the folder is /b/tools, and normalising gives
  // /b/content/config/cipher.json. This works on the text alone, so the file need not exist yet.
  return (self.parent_path() / ".." / "content" / "config" / "cipher.json").lexically_normal();
}

void PrintHelp() {
  std::printf("usage: rmcontent [--keys FILE] COMMAND ARGS...\n\ncommands:\n");
  for (const auto& command : rmcontent::CommandTable()) {
    std::string usage(command.name);
    for (const auto arg : command.argNames) usage.append(" ").append(arg);
    for (const auto option : command.options) usage.append(" [").append(option).append("]");
    std::printf("  %-22s %.*s\n", usage.c_str(), static_cast<int>(command.summary.size()),
                command.summary.data());
  }
  std::printf(
      "\noptions:\n  --keys FILE            keys file (default: "
      "<rmcontent folder>/../content/config/cipher.json)\n  --help                 this text\n");
}

}  // namespace

int main(int argc, char** argv) {
  engine::log::Configure(false);
  rmcontent::Context context{DefaultKeysFile(argv[0])};
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> commandOptions;  // checked once it is known
  // Options may stand before or after the command, since the remaining words are collected in
  // order and the command is looked up only after the loop.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    }
    if (arg == "--keys") {
      if (i + 1 >= argc) return Fail("--keys needs a file");
      context.keysFile = argv[++i];
    } else if (arg.starts_with("--")) {
      // Every other "--" word takes the next word as its value, whatever it looks like. As the
      // last word it has no value, and is reported as unknown even if a command lists it.
      if (i + 1 >= argc) return Fail("unknown option " + std::string(arg));
      commandOptions.emplace_back(arg.substr(2), argv[++i]);
    } else {
      words.emplace_back(arg);
    }
  }
  if (words.empty()) return Fail("no command given (try --help)");

  for (const auto& command : rmcontent::CommandTable()) {
    if (command.name != words.front()) continue;
    // A view into `words`, which must not change while the command runs.
    const std::span<const std::string> args(words.begin() + 1, words.end());
    if (args.size() != command.argNames.size()) {
      std::string usage(command.name);
      for (const auto arg : command.argNames) usage.append(" ").append(arg);
      return Fail("usage: " + usage);
    }
    for (const auto& option : commandOptions) {
      const std::string& name = option.first;
      const bool known = std::ranges::any_of(command.options, [&name](std::string_view usage) {
        // For "--out ROOT" the space is at index 5, so this takes 5 - 2 = 3 characters from index
        // 2: "out".
        return usage.substr(2, usage.find(' ') - 2) == name;
      });
      if (!known) return Fail("unknown option --" + name + " for " + words.front());
      // When an option is repeated, the last value wins.
      context.options.insert_or_assign(name, option.second);
    }
    std::string error;
    if (!command.run(context, args, error)) return Fail(error);
    // Output may still be buffered when the command succeeds; a failed flush, as on a full disk,
    // turns that success into status 2.
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
  }
  return Fail("unknown command " + words.front() + " (try --help)");
}
