// rmlevels: the level report. Plays levels headless with the built-in player, one game a run,
// exactly as `rollamarble --headless --level N --autoplay --seed S` does (each run is the
// program's own run loop, in a child process with a fresh data folder), and writes what
// happened:
//   <out>/levels.csv   level, map kind, law, colours, chain length, seed, won, shots, time,
//                      stars, score (one line a run)
//   <out>/curve.svg    the difficulty curve: median shots and game time by level, losses marked
//   <out>/summary.txt  win rate and median shots by groups of 20 levels, and the levels that
//                      are much harder than the ten after them
// With --require-win it ends with 1, naming every level no seed won (the test of every level).
//
//   rmlevels [--levels A-B] [--shard K/N] [--seeds 1,2,3] [--jobs J] [--out DIR]
//            [--content-dir DIR] [--source DIR] [--require-win] [--quiet]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "app/Options.h"
#include "game/dev/MMGameRecorder.h"

namespace fs = std::filesystem;

namespace {

/// A game of the built-in player: about four minutes of play is more than any level takes.
constexpr std::uint64_t kFrameBudget = 60ull * 60 * 4;

struct LevelInfo {
  std::string mapKind;
  int law = 0;
  int colours = 0;
  int marbles = 0;
};

struct RunResult {
  int level = 0;
  std::uint64_t seed = 1;
  bool finished = false;  // the child wrote a report with a game in it
  bool won = false;
  int shots = 0;
  int score = 0;
  double seconds = 0;  // game time: the game scene's frames at 60 a second
  int stars = 0;
  double wallMs = 0;
};

struct Args {
  int first = 0;
  int last = -1;  // -1: the last level of the catalogue
  std::vector<std::uint64_t> seeds{1};
  int jobs = 1;
  fs::path out = "level-report";
  std::string contentDir;
  fs::path source = ROLLAMARBLE_CONTENT_SOURCE;
  int shard = 0, shards = 1;  // plays the levels whose index leaves `shard` mod `shards`
  bool requireWin = false;
  bool quiet = false;
};

int Usage() {
  std::fputs(
      "usage: rmlevels [--levels A-B] [--shard K/N] [--seeds 1,2,3] [--jobs J] [--out DIR]\n"
      "                [--content-dir DIR] [--source DIR] [--require-win] [--quiet]\n"
      "  levels are 0-based; the default is every level of the source catalogue;\n"
      "  --shard K/N plays every Nth of them from the Kth (for tests run side by side)\n",
      stderr);
  return 2;
}

bool ParseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string k = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (k == "--require-win") {
      a.requireWin = true;
    } else if (k == "--quiet") {
      a.quiet = true;
    } else if (const char* v = (k.rfind("--", 0) == 0) ? next() : nullptr) {
      const std::string value = v;
      if (k == "--levels") {
        const auto dash = value.find('-');
        a.first = std::stoi(value.substr(0, dash));
        a.last = dash == std::string::npos ? a.first : std::stoi(value.substr(dash + 1));
      } else if (k == "--seeds") {
        a.seeds.clear();
        std::stringstream in(value);
        for (std::string s; std::getline(in, s, ',');) a.seeds.push_back(std::stoull(s));
      } else if (k == "--shard") {
        const auto slash = value.find('/');
        if (slash == std::string::npos) return false;
        a.shard = std::stoi(value.substr(0, slash));
        a.shards = std::stoi(value.substr(slash + 1));
        if (a.shards < 1 || a.shard < 0 || a.shard >= a.shards) return false;
      } else if (k == "--jobs") {
        a.jobs = std::max(1, std::stoi(value));
      } else if (k == "--out") {
        a.out = value;
      } else if (k == "--content-dir") {
        a.contentDir = value;
      } else if (k == "--source") {
        a.source = value;
      } else {
        return false;
      }
    } else {
      return false;
    }
  }
  return !a.seeds.empty();
}

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

/// What the level files say of every level: its map kind, law, colours and marbles.
std::vector<LevelInfo> ReadCatalogue(const fs::path& source) {
  const nlohmann::json levels = ReadJson(source / "data" / "levels.json");
  const nlohmann::json collections = ReadJson(source / "data" / "collection_marbles.json");
  std::vector<LevelInfo> out;
  if (!levels.is_object() || !collections.is_object()) return out;
  for (std::size_t i = 0;; ++i) {
    const auto it = levels.find("map_" + std::to_string(i));
    if (it == levels.end()) break;
    LevelInfo info;
    info.mapKind = it->value("mapkind", "");
    const auto c = collections.find(it->value("collection", ""));
    if (c != collections.end()) {
      info.law = c->value("GameLaw", 0);
      std::set<std::string> colours;
      for (const char* member : {"CollectionMarbleOne", "CollectionMarbleTwo"}) {
        const std::string chain = c->value(member, "");
        for (std::size_t k = 0; k + 8 <= chain.size(); k += 8) {
          colours.insert(chain.substr(k, 2));
          ++info.marbles;
        }
      }
      info.colours = static_cast<int>(colours.size());
    }
    out.push_back(info);
  }
  return out;
}

/// The child's side: the program's run, stopped when its first game ends. Never returns.
[[noreturn]] void PlayInChild(const Args& a, int level, std::uint64_t seed, const fs::path& data,
                              const fs::path& report) {
  // The program's log is noise here; the report holds what is wanted.
  if (std::FILE* null = std::fopen("/dev/null", "w")) {
    dup2(fileno(null), STDOUT_FILENO);
    dup2(fileno(null), STDERR_FILENO);
  }
  app::Options o;
  o.headless = true;
  o.autoplay = true;
  o.level = level;
  o.seed = seed;
  o.frames = kFrameBudget;
  o.dataDir = data.string();
  o.contentDir = a.contentDir;
  o.reportFile = report.string();
  ZOLT::MARBLE::MMGameRecorder::QuitAfterFirstGame(true);
  std::_Exit(app::Run(o));
}

RunResult ReadResult(int level, std::uint64_t seed, const fs::path& report) {
  RunResult r;
  r.level = level;
  r.seed = seed;
  const nlohmann::json doc = ReadJson(report);
  if (!doc.is_object() || !doc.contains("game")) return r;
  const nlohmann::json& g = doc["game"];
  r.finished = g.value("level", -1) == level;
  r.won = r.finished && g.value("result", "") == "win";
  r.shots = g.value("shots", 0);
  r.score = g.value("score", 0);
  r.seconds = static_cast<double>(g.value("frames", 0)) / 60.0;
  r.stars = g.value("stars", 0);
  return r;
}

struct Job {
  int level;
  std::uint64_t seed;
};

/// Plays every job, `jobs` children at a time.
std::vector<RunResult> PlayAll(const Args& a, const std::vector<Job>& todo) {
  const fs::path scratch = fs::temp_directory_path() / ("rmlevels-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  struct Running {
    Job job;
    fs::path dir;
    std::chrono::steady_clock::time_point started;
  };
  std::map<pid_t, Running> running;
  std::vector<RunResult> results;
  std::size_t next = 0;
  while (next < todo.size() || !running.empty()) {
    while (next < todo.size() && static_cast<int>(running.size()) < a.jobs) {
      const Job job = todo[next++];
      const fs::path dir = scratch / (std::to_string(job.level) + "-" + std::to_string(job.seed));
      fs::remove_all(dir);
      fs::create_directories(dir / "data");
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) PlayInChild(a, job.level, job.seed, dir / "data", dir / "report.json");
      if (pid < 0) {
        std::perror("rmlevels: fork");
        std::exit(1);
      }
      running[pid] = {job, dir, std::chrono::steady_clock::now()};
    }
    int status = 0;
    const pid_t done = wait(&status);
    if (done < 0) break;
    const auto it = running.find(done);
    if (it == running.end()) continue;
    RunResult r =
        ReadResult(it->second.job.level, it->second.job.seed, it->second.dir / "report.json");
    r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                         it->second.started)
                   .count();
    if (!a.quiet) {
      std::printf("level %3d seed %llu: %s, %d shots, %.0f s, %d stars (%.0f ms)\n", r.level + 1,
                  static_cast<unsigned long long>(r.seed),
                  r.won ? "won" : (r.finished ? "lost" : "no game"), r.shots, r.seconds, r.stars,
                  r.wallMs);
      std::fflush(stdout);
    }
    results.push_back(r);
    fs::remove_all(it->second.dir);
    running.erase(it);
  }
  fs::remove_all(scratch);
  std::sort(results.begin(), results.end(), [](const RunResult& x, const RunResult& y) {
    return x.level != y.level ? x.level < y.level : x.seed < y.seed;
  });
  return results;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/// Per level over its seeds: won by any, median shots and seconds of the games won (of all
/// games when none was won).
struct LevelFigures {
  int level = 0;
  int runs = 0, wins = 0;
  double shots = 0, seconds = 0;
};

std::vector<LevelFigures> ByLevel(const std::vector<RunResult>& results) {
  std::vector<LevelFigures> out;
  for (std::size_t i = 0; i < results.size();) {
    LevelFigures f;
    f.level = results[i].level;
    std::vector<double> shots, seconds, allShots, allSeconds;
    for (; i < results.size() && results[i].level == f.level; ++i) {
      const RunResult& r = results[i];
      ++f.runs;
      allShots.push_back(r.shots);
      allSeconds.push_back(r.seconds);
      if (!r.won) continue;
      ++f.wins;
      shots.push_back(r.shots);
      seconds.push_back(r.seconds);
    }
    f.shots = Median(f.wins ? shots : allShots);
    f.seconds = Median(f.wins ? seconds : allSeconds);
    out.push_back(f);
  }
  return out;
}

std::string Fixed(double v, int digits = 1) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

void WriteCsv(const fs::path& file, const std::vector<RunResult>& results,
              const std::vector<LevelInfo>& catalogue) {
  std::ofstream out(file);
  out << "level,map_kind,law,colours,chain_length,seed,won,shots,time_s,stars,score\n";
  for (const RunResult& r : results) {
    const LevelInfo info =
        r.level < static_cast<int>(catalogue.size()) ? catalogue[r.level] : LevelInfo{};
    out << r.level + 1 << ',' << info.mapKind << ',' << info.law << ',' << info.colours << ','
        << info.marbles << ',' << r.seed << ',' << (r.won ? 1 : 0) << ',' << r.shots << ','
        << Fixed(r.seconds) << ',' << r.stars << ',' << r.score << '\n';
  }
}

/// Levels whose median shots are more than a quarter above the largest of the ten levels
/// after them (and by more than two shots): a wall met before the levels that should be harder.
/// The last ten levels have no ten after them and are left out.
std::vector<int> Spikes(const std::vector<LevelFigures>& levels) {
  std::vector<int> out;
  for (std::size_t i = 0; i + 10 < levels.size(); ++i) {
    double later = 0;
    for (std::size_t k = i + 1; k <= i + 10; ++k) {
      later = std::max(later, levels[k].shots);
    }
    if (levels[i].shots > 1.25 * later + 2) out.push_back(levels[i].level);
  }
  return out;
}

std::string Summary(const std::vector<RunResult>& results,
                    const std::vector<LevelFigures>& levels) {
  std::ostringstream o;
  o << "levels  runs  won   win%  median shots  median time (s)\n";
  for (std::size_t g = 0; g < levels.size(); g += 20) {
    const int from = levels[g].level, to = levels[std::min(g + 20, levels.size()) - 1].level;
    int runs = 0, wins = 0;
    std::vector<double> shots, seconds;
    for (const RunResult& r : results) {
      if (r.level < from || r.level > to) continue;
      ++runs;
      if (!r.won) continue;
      ++wins;
      shots.push_back(r.shots);
      seconds.push_back(r.seconds);
    }
    char line[128];
    std::snprintf(line, sizeof line, "%3d-%-3d %4d %4d %6.1f %13.1f %16.1f\n", from + 1, to + 1,
                  runs, wins, runs ? 100.0 * wins / runs : 0.0, Median(shots), Median(seconds));
    o << line;
  }
  int runs = 0, wins = 0;
  std::vector<double> wallMs;
  for (const RunResult& r : results) {
    ++runs;
    wins += r.won ? 1 : 0;
    wallMs.push_back(r.wallMs);
  }
  o << "all: " << wins << " of " << runs << " games won; wall time of a run (start-up and game) "
    << "median " << Fixed(Median(wallMs), 0) << " ms, slowest "
    << Fixed(wallMs.empty() ? 0 : *std::max_element(wallMs.begin(), wallMs.end()), 0) << " ms\n";
  std::vector<int> lost;
  for (const LevelFigures& f : levels) {
    if (f.wins == 0) lost.push_back(f.level);
  }
  o << "levels no seed won:";
  for (int l : lost) o << ' ' << l + 1;
  o << (lost.empty() ? " none\n" : "\n");
  o << "levels much harder than the ten after them:";
  const std::vector<int> spikes = Spikes(levels);
  for (int l : spikes) o << ' ' << l + 1;
  o << (spikes.empty() ? " none\n" : "\n");
  return o.str();
}

/// The difficulty curve: median shots (bars of the games won) and game time (a line) by level;
/// adventure levels are drawn in gold, levels no seed won get a red cross.
void WriteCurve(const fs::path& file, const std::vector<LevelFigures>& levels,
                const std::vector<LevelInfo>& catalogue) {
  const double w = 1200, h = 560, left = 60, right = 60, top = 40, bottom = 50;
  const double plotW = w - left - right, plotH = h - top - bottom;
  double maxShots = 10, maxSeconds = 30;
  int firstLevel = levels.empty() ? 0 : levels.front().level;
  int lastLevel = levels.empty() ? 0 : levels.back().level;
  for (const LevelFigures& f : levels) {
    maxShots = std::max(maxShots, f.shots);
    maxSeconds = std::max(maxSeconds, f.seconds);
  }
  maxShots = std::ceil(maxShots / 10) * 10;
  maxSeconds = std::ceil(maxSeconds / 30) * 30;
  const double count = lastLevel - firstLevel + 1;
  auto x = [&](int level) { return left + (level - firstLevel + 0.5) * plotW / count; };
  auto yShots = [&](double v) { return top + plotH - v / maxShots * plotH; };
  auto ySeconds = [&](double v) { return top + plotH - v / maxSeconds * plotH; };
  std::ofstream o(file);
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
    << "\" font-family=\"DejaVu Sans\" font-size=\"12\">\n"
    << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
    << "<text x=\"" << left << "\" y=\"24\" font-size=\"15\" font-weight=\"bold\">Difficulty "
    << "by level: median shots (bars; gold: adventure) and game time (line)</text>\n";
  for (int k = 0; k <= 5; ++k) {
    const double v = maxShots * k / 5, y = yShots(v);
    o << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << w - right << "\" y2=\"" << y
      << "\" stroke=\"#dddddd\"/>\n<text x=\"" << left - 8 << "\" y=\"" << y + 4
      << "\" text-anchor=\"end\">" << Fixed(v, 0) << "</text>\n<text x=\"" << w - right + 8
      << "\" y=\"" << y + 4 << "\" fill=\"#1f6fd0\">" << Fixed(maxSeconds * k / 5, 0)
      << " s</text>\n";
  }
  const double barW = std::max(1.0, plotW / count - 1);
  for (const LevelFigures& f : levels) {
    const bool adventure = f.level < static_cast<int>(catalogue.size()) && catalogue[f.level].law;
    o << "<rect x=\"" << x(f.level) - barW / 2 << "\" y=\"" << yShots(f.shots) << "\" width=\""
      << barW << "\" height=\"" << top + plotH - yShots(f.shots) << "\" fill=\""
      << (adventure ? "#e0a020" : "#7a9a6a") << "\"/>\n";
    if (f.wins == 0) {
      o << "<text x=\"" << x(f.level) << "\" y=\"" << top + plotH - 4
        << "\" text-anchor=\"middle\" fill=\"#d02020\" font-weight=\"bold\">x</text>\n";
    }
  }
  o << "<polyline fill=\"none\" stroke=\"#1f6fd0\" stroke-width=\"1.5\" points=\"";
  for (const LevelFigures& f : levels) o << x(f.level) << ',' << ySeconds(f.seconds) << ' ';
  o << "\"/>\n";
  for (int l = firstLevel; l <= lastLevel; ++l) {
    if ((l + 1) % 20 != 0 && l != firstLevel) continue;
    o << "<text x=\"" << x(l) << "\" y=\"" << top + plotH + 18 << "\" text-anchor=\"middle\">"
      << l + 1 << "</text>\n";
  }
  o << "<text x=\"" << left + plotW / 2 << "\" y=\"" << h - 10
    << "\" text-anchor=\"middle\">level</text>\n</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!ParseArgs(argc, argv, a)) return Usage();
  if (a.contentDir.empty()) {
    // build/tools/rmlevels plays the content of build/content, as the program does.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    a.contentDir = (exe.parent_path().parent_path() / "content").string();
  }
  const std::vector<LevelInfo> catalogue = ReadCatalogue(a.source);
  if (catalogue.empty()) {
    std::fprintf(stderr, "rmlevels: no levels in %s/data\n", a.source.string().c_str());
    return 2;
  }
  const int count = static_cast<int>(catalogue.size());
  if (a.last < 0 || a.last >= count) a.last = count - 1;
  if (a.first < 0 || a.first > a.last) {
    std::fprintf(stderr, "rmlevels: levels %d-%d are not in the catalogue of %d\n", a.first, a.last,
                 count);
    return 2;
  }
  std::vector<Job> todo;
  for (int l = a.first; l <= a.last; ++l) {
    if (l % a.shards != a.shard) continue;
    for (std::uint64_t s : a.seeds) todo.push_back({l, s});
  }
  const std::vector<RunResult> results = PlayAll(a, todo);
  const std::vector<LevelFigures> levels = ByLevel(results);

  std::error_code ec;
  fs::create_directories(a.out, ec);
  WriteCsv(a.out / "levels.csv", results, catalogue);
  WriteCurve(a.out / "curve.svg", levels, catalogue);
  const std::string summary = Summary(results, levels);
  std::ofstream(a.out / "summary.txt") << summary;
  std::fputs(summary.c_str(), stdout);

  if (!a.requireWin) return 0;
  std::vector<int> lost;
  for (const LevelFigures& f : levels) {
    if (f.wins == 0) lost.push_back(f.level);
  }
  if (lost.empty()) return 0;
  std::fprintf(stderr, "rmlevels: not won:");
  for (int l : lost) std::fprintf(stderr, " level %d", l + 1);
  std::fprintf(stderr, "\n");
  return 1;
}
