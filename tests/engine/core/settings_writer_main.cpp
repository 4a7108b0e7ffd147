// Helper for the settings store crash test: `settings_writer <dbpath> <rounds>`.
// Continues from the generation already stored: for each following generation g it sets the keys
// gen-00 .. gen-49 all to g, saves, and prints g on its own line once Save() has returned true.
// The test kills it at a random moment and checks that the database holds one whole generation.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/SettingsStore.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: settings_writer <dbpath> <rounds>\n");
    return 64;
  }
  constexpr int kKeys = 50;
  const long rounds = std::strtol(argv[2], nullptr, 10);
  engine::SettingsStore store(argv[1]);
  const int first = store.GetInt("gen-00") + 1;
  char key[16];
  for (long round = 0; round < rounds; ++round) {
    const int generation = first + static_cast<int>(round);
    for (int i = 0; i < kKeys; ++i) {
      std::snprintf(key, sizeof key, "gen-%02d", i);
      store.SetInt(key, generation);
    }
    if (!store.Save()) return 2;
    std::printf("%d\n", generation);
    std::fflush(stdout);
  }
  return 0;
}
