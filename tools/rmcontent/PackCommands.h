#pragma once

#include <span>
#include <string>

#include "tools/rmcontent/Command.h"

namespace rmcontent {

/// build CONTENT_DIR STAGE_DIR OUT_DIR: packs the sources (keys from CONTENT_DIR/config) and
/// the content build's stage into the packaged content folder; prints one line per bundle.
bool RunBuild(const Context& context, std::span<const std::string> args, std::string& error);
/// list FILE: deciphers a bundle file and prints its entries (kind, name, size).
bool RunList(const Context& context, std::span<const std::string> args, std::string& error);
/// check OUT_DIR: validates a packaged content folder (keys from OUT_DIR/config). Prints each
/// problem and ends the program with status 1 when there is any; "ok" and true when clean.
bool RunCheck(const Context& context, std::span<const std::string> args, std::string& error);

}  // namespace rmcontent
