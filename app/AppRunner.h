#pragma once

#include "app/Options.h"

namespace app {

/// Runs the game with the parsed options; returns the process exit code
/// (0 done, 1 the game could not start, 2 a bad option or missing file, 3 the content is
/// broken: the message is in the log, on screen and in the report's "startupError").
int Run(const Options& options);

}  // namespace app
