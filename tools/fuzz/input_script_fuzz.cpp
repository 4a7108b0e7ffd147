// libFuzzer target for the touch-script parser. Any text must either parse or be refused with
// one "line N: ..." line naming a line of the text; a parsed script must hand out its events in
// frame order: asked for the events due by a frame, it gives exactly those written for that
// frame or earlier (taps and keys count twice, their release falling on the next frame).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The frames of the events each line writes, read the way the format is documented: the first
// field is the frame, "tap" and "key" add a release on the next frame. Only used on scripts
// the parser accepted, so every non-blank line is well formed.
std::vector<std::uint64_t> WrittenFrames(const std::string& text) {
  std::vector<std::uint64_t> frames;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line.resize(std::min(line.size(), line.find('#')));
    std::istringstream in(line);
    long long frame = 0;
    std::string action;
    if (!(in >> frame >> action)) continue;
    const auto at = static_cast<std::uint64_t>(frame);
    frames.push_back(at);
    if (action == "tap" || action == "key") frames.push_back(at + 1);
  }
  return frames;
}

int LineCount(const std::string& text) {
  int count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::InputScript script;
  std::string error;
  if (!script.Parse(text, &error)) {
    Check(script.size() == 0);
    Check(error.rfind("line ", 0) == 0 && error.find('\n') == std::string::npos);
    std::size_t digits = 0;
    const int line = std::stoi(error.substr(5), &digits);
    Check(digits > 0 && error.compare(5 + digits, 2, ": ") == 0);
    Check(line >= 1 && line <= LineCount(text));
    return 0;
  }

  std::vector<std::uint64_t> sorted = WrittenFrames(text);
  Check(sorted.size() == script.size());
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::uint64_t> frames = sorted;
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());

  // Each due frame in turn, including the one just before it: a step out of order would either
  // come out early or hold back the ones behind it.
  std::size_t given = 0;
  std::size_t expected = 0;
  const auto take = [&](std::uint64_t frame) {
    script.Take(frame, [&](const engine::InputEvent&) { ++given; });
  };
  for (std::uint64_t frame : frames) {
    if (frame > 0) {
      take(frame - 1);
      Check(given == expected);
    }
    take(frame);
    expected = static_cast<std::size_t>(std::upper_bound(sorted.begin(), sorted.end(), frame) -
                                        sorted.begin());
    Check(given == expected);
  }
  take(std::numeric_limits<std::uint64_t>::max());
  Check(given == script.size());

  // Parsing again starts over.
  Check(script.Parse(text, &error));
  given = 0;
  take(std::numeric_limits<std::uint64_t>::max());
  Check(given == script.size());
  return 0;
}
