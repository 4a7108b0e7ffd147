#pragma once

#include <memory>
#include <string>

namespace app {

/// A run driven frame by frame.
class LoopedRun {
 public:
  virtual ~LoopedRun() = default;
  /// Runs one frame; false when the run is over (no frame was run).
  virtual bool Frame() = 0;
  /// Ends the run after its last frame; the program's exit code.
  virtual int Finish() = 0;
  /// Where the run is, as a JSON object: the active scene and the player's data as the
  /// report's "player" section gives them (what a page asks while the run goes on).
  virtual std::string Status() = 0;
};

/// Runs `run` to its end. Natively a plain loop that returns the exit code. In the browser
/// every frame is one turn of the page's event loop (an animation frame, or as fast as the
/// event loop turns for a headless run) and this returns at once; the program exits with the
/// code when the run ends.
int RunFrameLoop(std::unique_ptr<LoopedRun> run, bool headless);

}  // namespace app
