#pragma once

#include "app/Options.h"

namespace app {

/// Runs the game with the parsed options; returns the process exit code
/// (0 done, 1 the game could not start, 2 a bad option or missing file).
int Run(const Options& options);

}  // namespace app
