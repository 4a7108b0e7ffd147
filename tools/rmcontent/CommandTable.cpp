/*
 * Holds the table that drives the tool: main finds a command by name, checks the argument count
 * and options against its row and calls its function, and the help text prints the same rows. A
 * new command therefore needs a row here. The key loading that the handlers share is here too.
 */
#include <array>
#include <string_view>

#include "tools/rmcontent/CipherCommands.h"
#include "tools/rmcontent/Command.h"
#include "tools/rmcontent/PackCommands.h"
#include "tools/rmcontent/PublishCommands.h"

namespace rmcontent {
namespace {

constexpr std::array<std::string_view, 1> kPlainKey = {"PLAIN_KEY"};
constexpr std::array<std::string_view, 1> kFileName = {"FILE_NAME"};
constexpr std::array<std::string_view, 2> kInOut = {"IN", "OUT"};
constexpr std::array<std::string_view, 3> kBuildArgs = {"CONTENT_DIR", "STAGE_DIR", "OUT_DIR"};
constexpr std::array<std::string_view, 1> kBundleFile = {"FILE.up"};
constexpr std::array<std::string_view, 1> kOutDir = {"OUT_DIR"};

// Rows hold views, so the argument arrays must live as long as the table. An array's length is the
// count main demands: kInOut has 2 names, so encipher takes exactly 2 words. PublishOptions() runs
// at start-up but returns a constexpr array, so the initialisation order of the two files does not
// matter.
const std::array kCommands = {
    Command{"key", kPlainKey, "print the settings store name of a stored key", RunKey},
    Command{"name", kFileName, "print the scrambled content file name (no extension)", RunName},
    Command{"encipher", kInOut, "encipher IN into OUT with the file key", RunCipher},
    Command{"decipher", kInOut, "decipher IN into OUT with the file key", RunCipher},
    Command{"build", kBuildArgs, "pack sources and stage into OUT_DIR (keys: CONTENT_DIR/config)",
            RunBuild},
    Command{"list", kBundleFile, "decipher a bundle file and list its entries: kind, name, size",
            RunList},
    Command{"check", kOutDir,
            "validate a packaged content folder (keys from OUT_DIR/config); exit 1 on problems",
            RunCheck},
    Command{"publish",
            {},
            "write the content folder rmserver serves into ROOT",
            RunPublish,
            PublishOptions()},
};

}  // namespace

std::span<const Command> CommandTable() {
  return kCommands;
}

std::optional<ZOLT::CORE::CipherSettings> Context::LoadKeys(std::string& error) const {
  auto keys = ZOLT::CORE::CipherSettings::Load(keysFile, &error);
  // The prefix goes in front of the reason Load was given `error` to fill.
  if (!keys) error = "bad keys file: " + error;
  return keys;
}

}  // namespace rmcontent
