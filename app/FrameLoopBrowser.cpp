#include <emscripten.h>

#include <string>

#include "app/FrameLoop.h"

namespace app {

namespace {

LoopedRun* g_run = nullptr;

// The loop owns the run, and ends the program with the run's exit code.
void Step(void* arg) {
  auto* run = static_cast<LoopedRun*>(arg);
  if (run->Frame()) return;
  emscripten_cancel_main_loop();
  const int code = run->Finish();
  g_run = nullptr;
  delete run;
  emscripten_force_exit(code);
}

}  // namespace

int RunFrameLoop(std::unique_ptr<LoopedRun> run, bool headless) {
  g_run = run.get();
  emscripten_set_main_loop_arg(Step, run.release(), 0, 0);
  if (headless) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  // Leaves main with the runtime kept alive: the stack is unwound and used again by every
  // frame, which is why nothing of the run lives on it.
  emscripten_exit_with_live_runtime();
  return 0;
}

}  // namespace app

// The page's window on the run (the web page's `rollamarble.status()`): the run's Status, or
// "null" when no run goes on. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rollamarble_status() {
  static std::string text;
  text = app::g_run != nullptr ? app::g_run->Status() : "null";
  return text.c_str();
}
