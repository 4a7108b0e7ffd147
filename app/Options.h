#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/LocalStore.h"

namespace app {

using Screenshot = engine::ScreenshotRequest;

/// The program's command line.
struct Options {
  bool headless = false;
  std::optional<std::uint64_t> frames;
  std::uint64_t seed = 1;
  std::string dataDir;
  std::string contentDir;
  std::string scene;
  std::string inputFile;
  std::string reportFile;
  std::vector<Screenshot> screenshots;
  /// The window's size in pixels (headless: the size it stands for, and of screenshots).
  int width = 540;
  int height = 960;
  /// Opens the game at this 0-based level right after start-up, classic or adventure as the
  /// level's rule names (development).
  std::optional<int> level;
  /// The local clock starts at this moment (ticks of engine::LocalClock) instead of the
  /// machine's, and runs on with the run's time.
  std::optional<std::int64_t> clockTicks;
  /// How the desktop's ad network answers (every ad filled, none, failing, or videos
  /// closed early).
  engine::LocalAdNetwork::Mode ads = engine::LocalAdNetwork::Mode::Fill;
  /// The online services' base address (--services, else $ROLLAMARBLE_SERVICES); empty: the
  /// content's config/services.json decides.
  std::string services;
  /// How the desktop's store answers a purchase (the player decides on its confirmation, or a
  /// scripted answer).
  engine::LocalStore::Mode store = engine::LocalStore::Mode::Ask;
  /// The store account's folder (what the player owns): $ROLLAMARBLE_STORE_DIR, else
  /// $XDG_CONFIG_HOME/rollamarble/store, else ~/.config/rollamarble/store.
  std::string storeDir;
  /// Whether the desktop's game services let the player log in.
  engine::LocalGameServices::Mode gameServices = engine::LocalGameServices::Mode::Ok;
  /// The built-in player plays (menus, result screens and games).
  bool autoplay = false;
  /// The window waits for the display's refresh before showing each frame (--vsync off lets
  /// frames go as fast as they are drawn, to measure them).
  bool vsync = true;
  /// The run ends after the first frame of the menu scene and reports the wall time from the
  /// program's start to the end of that frame.
  bool measureLaunch = false;
  /// Writes the run's frame times, touches and keys, seed, clock, level and stored data here
  /// at the end, for --replay.
  std::string recordFile;
  /// Plays a recorded run again, frame for frame, on a data folder of its own (made from the
  /// recording and removed afterwards); the recording chooses seed, clock, level and size.
  std::string replayFile;
  /// --data-dir was given (a replay refuses it: it never plays on a player's data).
  bool dataDirGiven = false;
  bool verbose = false;
  bool help = false;
};

/// Parses argv; on a bad option returns nullopt with a one-line reason in `error`.
/// `env` looks up environment variables (for the data folder defaults).
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error,
                                    const char* (*env)(const char*));

/// The persistent data folder: --data-dir, else $ROLLAMARBLE_DATA_DIR, else
/// $XDG_DATA_HOME/rollamarble, else ~/.local/share/rollamarble.
std::string DefaultDataDir(const char* (*env)(const char*));

/// The desktop store's account folder (see Options::storeDir).
std::string DefaultStoreDir(const char* (*env)(const char*));

const char* UsageText();

}  // namespace app
