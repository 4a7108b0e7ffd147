/*
 * Turns the command-line arguments and a few environment variables into one Options value, or into
 * an error text for the first problem met. ParseOptions walks the arguments once, left to right,
 * and hands numbers, sizes and clock times to strict parsers that accept a text only as a whole.
 * Combinations of options are checked after the last argument, so their order does not matter
 * there. Defaults from the environment come last, through a lookup function the caller passes in.
 * Paths given as options are only checked for being non-empty; the disk is not touched here.
 */
#include "app/Options.h"

#include <charconv>
#include <limits>

#include "engine/core/LocalClock.h"
#include "engine/net/HttpClient.h"

namespace app {

namespace {
// Accepts decimal digits only: from_chars takes no sign, blank or "0x" for an unsigned type, and a
// number beyond 64 bits gives an error code. The end pointer must reach the end of the text, so
// "12a" is refused; `out` already holds 12 by then, so callers must not use it after false.
bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
  if (text.empty()) return false;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// "WIDTHxHEIGHT", each side 1 to 16384 pixels (the largest texture a renderer is asked for).
bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
  // height, which ParseUnsigned refuses.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  std::uint64_t w = 0, h = 0;
  if (!ParseUnsigned(text.substr(0, x), w) || !ParseUnsigned(text.substr(x + 1), h)) return false;
  // The range is checked on the 64-bit values, before the casts to int could cut them down; width
  // and height are written only once both sides pass.
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// "YYYY-MM-DDTHH:MM:SS" as local-clock ticks; nothing when malformed or not a real date.
std::optional<std::int64_t> ParseClock(const std::string& text) {
  // The length test comes first, so the fixed positions indexed after it, and the fields cut out
  // below, lie inside the text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  // Each field must be digits throughout, so "+5" or " 5" in a two-character field fails.
  auto field = [&](std::size_t at, std::size_t len, std::uint64_t& out) {
    return ParseUnsigned(text.substr(at, len), out);
  };
  std::uint64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!field(0, 4, y) || !field(5, 2, mo) || !field(8, 2, d) || !field(11, 2, h) ||
      !field(14, 2, mi) || !field(17, 2, s)) {
    return std::nullopt;
  }
  // The day has no upper limit here and can be as high as 99; the comparison after the conversion
  // refuses a day its month lacks. Four digits keep the year at 9999 or below.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const std::int64_t ticks =
      engine::TicksFromDate(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d),
                            static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s));
  // A day past the month's end (February 30) rolls over; refuse it.
  if (engine::DateFromTicks(ticks).day != static_cast<int>(d)) return std::nullopt;
  return ticks;
}
}  // namespace

// One string literal joined from adjacent pieces, so the pointer stays valid for the whole
// program. ParseOptions does not read it: an option or default changed there has to be changed
// here too.
const char* UsageText() {
  return "usage: rollamarble [options]\n"
         "  --headless            no window: fixed 1/60 s frames as fast as the machine runs\n"
         "  --frames N            stop after N frames\n"
         "  --seed N              seed of the random ranges (default 1)\n"
         "  --data-dir DIR        persistent data (default $ROLLAMARBLE_DATA_DIR, else\n"
         "                        $XDG_DATA_HOME/rollamarble)\n"
         "  --content-dir DIR     packaged content (default: the content folder of the build)\n"
         "  --scene NAME          open this scene after start-up (development)\n"
         "  --input FILE          scripted touches and keys by frame\n"
         "  --report FILE         write a JSON summary at exit\n"
         "  --screenshot FILE@N   save frame N as a PNG (repeatable)\n"
         "  --size WxH            window size in pixels (default 540x960); a wider window\n"
         "                        shows the portrait game between bars\n"
         "  --level N             after start-up open level N (0-based), classic or adventure\n"
         "                        as the level's rule names (development)\n"
         "  --clock YYYY-MM-DDTHH:MM:SS\n"
         "                        the local clock starts at this time (days, spin, lives)\n"
         "  --ads fill|none|fail|skip\n"
         "                        how the local ad network answers: every ad shown (default),\n"
         "                        none to show, shown ads failing, videos closed early\n"
         "  --services URL        the online services' base address (http:// or https://;\n"
         "                        default $ROLLAMARBLE_SERVICES, else the content's\n"
         "                        config/services.json; none: the packaged content only)\n"
         "  --store ask|ok|cancel|fail|pending|offline\n"
         "                        how the desktop store answers a purchase: the player\n"
         "                        decides on its confirmation (default), or a scripted answer\n"
         "                        (the account folder: $ROLLAMARBLE_STORE_DIR)\n"
         "  --game-services ok|refuse\n"
         "                        whether the desktop's game services (leaderboards) let the\n"
         "                        player log in (default ok)\n"
         "  --autoplay            the built-in player plays, from the menu on or the level\n"
         "  --vsync on|off        the window waits for the display's refresh (default on)\n"
         "  --measure-launch      stop after the menu's first frame and print the wall time\n"
         "                        from the program's start to its end (also in the report's\n"
         "                        timing); headless, the start-up waits pass in frames\n"
         "  --record FILE         write the run (frame times, touches, keys, seed, clock,\n"
         "                        level, stored data) to FILE at its end, for --replay\n"
         "  --replay FILE         play a recorded run again, frame for frame (headless with\n"
         "                        --headless, else in a window), on a data folder of its own\n"
         "  --verbose             debug log lines\n"
         "  --help                this text\n";
}

// The first variable that is set and not empty wins. The program's own variable is used as it
// stands, the shared ones get a subfolder: HOME=/home/u gives /home/u/.local/share/rollamarble.
// The last resort is relative to the working directory.
std::string DefaultDataDir(const char* (*env)(const char*)) {
  if (const char* d = env("ROLLAMARBLE_DATA_DIR"); d && *d) return d;
  if (const char* x = env("XDG_DATA_HOME"); x && *x) return std::string(x) + "/rollamarble";
  if (const char* h = env("HOME"); h && *h) return std::string(h) + "/.local/share/rollamarble";
  return ".rollamarble";
}

// Same order of choice as DefaultDataDir, but under the configuration folder, so the store's
// account is kept apart from the player data and --data-dir does not move it.
std::string DefaultStoreDir(const char* (*env)(const char*)) {
  if (const char* d = env("ROLLAMARBLE_STORE_DIR"); d && *d) return d;
  if (const char* x = env("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/rollamarble/store";
  if (const char* h = env("HOME"); h && *h) return std::string(h) + "/.config/rollamarble/store";
  return ".rollamarble-store";
}

// `args` must not include the program's name, since an argument that is no known option is an
// error. `error` may be null, and `env` must be callable. A repeated option replaces its earlier
// value, except --screenshot, which adds to a list.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error,
                                    const char* (*env)(const char*)) {
  Options o;
  auto fail = [&](std::string why) -> std::optional<Options> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` on to the value, so the loop does not read it as an option next; `a` still refers
    // to the option's name. The next argument is taken whatever it looks like: "--report
    // --headless" names a report file "--headless".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later on still gives an error instead of the
      // help.
      o.help = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--frames") {
      std::uint64_t n = 0;
      if (!value(v) || !ParseUnsigned(v, n)) return fail("--frames needs a whole number");
      // Zero is a real budget, distinct from no limit: RunSession::Frame then ends the run before
      // its first frame.
      o.frames = n;
    } else if (a == "--seed") {
      if (!value(v) || !ParseUnsigned(v, o.seed)) return fail("--seed needs a whole number");
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
      o.dataDirGiven = true;
    } else if (a == "--content-dir") {
      if (!value(o.contentDir) || o.contentDir.empty()) return fail("--content-dir needs a folder");
    } else if (a == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
    } else if (a == "--input") {
      if (!value(o.inputFile) || o.inputFile.empty()) return fail("--input needs a file");
    } else if (a == "--report") {
      if (!value(o.reportFile) || o.reportFile.empty()) return fail("--report needs a file");
    } else if (a == "--level") {
      std::uint64_t n = 0;
      // Compared as unsigned 64-bit before the cast, so a number too large for int is refused
      // instead of wrapping to another level.
      if (!value(v) || !ParseUnsigned(v, n) ||
          n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        return fail("--level needs a level number from 0");
      }
      o.level = static_cast<int>(n);
    } else if (a == "--size") {
      if (!value(v) || !ParseSize(v, o.width, o.height)) {
        return fail("--size needs WIDTHxHEIGHT in pixels, each 1 to 16384");
      }
    } else if (a == "--clock") {
      // Assigns and tests in one step; the test asks whether a time was parsed, not whether its
      // tick count is nonzero.
      if (!value(v) || !(o.clockTicks = ParseClock(v))) {
        return fail("--clock needs a local time YYYY-MM-DDTHH:MM:SS");
      }
    } else if (a == "--ads") {
      std::optional<engine::LocalAdNetwork::Mode> mode;
      if (!value(v) || !(mode = engine::LocalAdNetwork::ParseMode(v))) {
        return fail("--ads needs fill, none, fail or skip");
      }
      o.ads = *mode;
    } else if (a == "--services") {
      if (!value(o.services) || !engine::IsHttpUrl(o.services)) {
        return fail(
            "--services needs an http:// or https:// address with no name or password in it");
      }
    } else if (a == "--record") {
      if (!value(o.recordFile) || o.recordFile.empty()) return fail("--record needs a file");
    } else if (a == "--replay") {
      if (!value(o.replayFile) || o.replayFile.empty()) return fail("--replay needs a file");
    } else if (a == "--store") {
      std::optional<engine::LocalStore::Mode> mode;
      if (!value(v) || !(mode = engine::LocalStore::ParseMode(v))) {
        return fail("--store needs ask, ok, cancel, fail, pending or offline");
      }
      o.store = *mode;
    } else if (a == "--game-services") {
      std::optional<engine::LocalGameServices::Mode> mode;
      if (!value(v) || !(mode = engine::LocalGameServices::ParseMode(v))) {
        return fail("--game-services needs ok or refuse");
      }
      o.gameServices = *mode;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--vsync") {
      if (!value(v) || (v != "on" && v != "off")) return fail("--vsync needs on or off");
      o.vsync = v == "on";
    } else if (a == "--measure-launch") {
      o.measureLaunch = true;
    } else if (a == "--screenshot") {
      if (!value(v)) return fail("--screenshot needs FILE@FRAME");
      const auto at = v.rfind('@');
      Screenshot s;
      if (at == std::string::npos || at == 0 || !ParseUnsigned(v.substr(at + 1), s.frame)) {
        return fail("--screenshot needs FILE@FRAME, got '" + v + "'");
      }
      s.path = v.substr(0, at);
      o.screenshots.push_back(s);
    } else {
      return fail("unknown option '" + a + "' (see --help)");
    }
  }
  if (!o.replayFile.empty()) {
    // The recording decides what the run is; options that would change it are refused.
    if (!o.recordFile.empty()) return fail("--replay and --record cannot be used together");
    if (o.dataDirGiven) return fail("--replay plays on a data folder of its own; drop --data-dir");
    if (!o.inputFile.empty())
      return fail("--replay takes its touches from the recording; drop --input");
    // The seed, size and ad mode are not refused here, because ApplyRecording replaces them with
    // the recorded ones. --frames stays useful: it can end a replay early but not extend it.
    if (o.level || o.clockTicks || o.autoplay || !o.scene.empty()) {
      return fail("--replay takes the level, clock, scene and player from the recording");
    }
  }
  // Must follow the replay checks and the loop: the environment is asked only when no --data-dir
  // was given.
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir(env);
  if (o.services.empty()) {
    // The command line wins over the variable, and an empty variable counts as unset. A malformed
    // address fails the whole parse, as it does for --services. If the address is still empty
    // afterwards, ServicesAddress looks in the content's configuration.
    if (const char* s = env("ROLLAMARBLE_SERVICES"); s && *s) {
      if (!engine::IsHttpUrl(s)) {
        return fail(
            "ROLLAMARBLE_SERVICES needs an http:// or https:// address with no name or password in "
            "it");
      }
      o.services = s;
    }
  }
  // Set from the environment on every successful parse, as no option names this folder.
  o.storeDir = DefaultStoreDir(env);
  return o;
}

}  // namespace app
