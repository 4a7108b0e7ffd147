/*
 * Blocks the caller until Frame returns false; the run is destroyed on return, after Finish.
 */
#include "app/FrameLoop.h"

namespace app {

int RunFrameLoop(std::unique_ptr<LoopedRun> run, bool /*headless*/) {
  while (run->Frame()) {
  }
  return run->Finish();
}

}  // namespace app
