// The game's program: parses the command line, picks a backend and runs the frame loop.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(
      args, &error, [](const char* name) -> const char* { return std::getenv(name); });
  if (!options) {
    std::fprintf(stderr, "rollamarble: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
#if defined(ROLLAMARBLE_CONTENT_DIR)
  // A build whose content has a place of its own (the browser build's preloaded files).
  if (options->contentDir.empty()) options->contentDir = ROLLAMARBLE_CONTENT_DIR;
#endif
  if (options->contentDir.empty()) {
    // Next to the program in the build tree and in an install: <prefix>/content.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    options->contentDir = (exe.parent_path().parent_path() / "content").string();
  }
  return app::Run(*options);
}
