// Helper for the player data kill test: `player_data_writer <datadir>
// [focus|pause|quit|setter|none]`. Sets gold, items and an item counter through MMDataManager (none
// of which flushes), then makes the store flush the way the mode names: an application event (focus
// lost, pause, quit), a flushing setter, or nothing at all. Prints "flushed" (or "not flushed") and
// waits to be killed, so nothing that happens at a normal exit can save the values.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "game/data/MMDataManager.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: player_data_writer <datadir> [focus|pause|quit|setter|none]\n");
    return 64;
  }
  const std::string mode = argc == 3 ? argv[2] : "focus";
  engine::Engine::Options options;
  options.dataDir = argv[1];
  engine::Engine engine(options);
  using ZOLT::MARBLE::MMDataManager;
  MMDataManager& data = MMDataManager::Instance();
  data.Gold(4321);
  data.TimesBoom(12);
  data.TimesDestroy(9);
  data.TotalTimesUseItem(3);

  using Event = engine::Engine::AppEvent;
  bool flushed = true;
  if (mode == "focus") {
    engine.SendAppEvent(Event::FocusLost);
  } else if (mode == "pause") {
    engine.SendAppEvent(Event::Pause);
  } else if (mode == "quit") {
    engine.SendAppEvent(Event::Quit);
  } else if (mode == "setter") {
    data.SaveGameLevel(2, 700, 2);
  } else if (mode == "none") {
    flushed = false;
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 64;
  }
  std::puts(flushed ? "flushed" : "not flushed");
  std::fflush(stdout);
  for (;;) pause();
}
