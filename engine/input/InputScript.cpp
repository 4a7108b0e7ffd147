/*
 * Reads a line-based text script into steps sorted by frame and plays them back as input events.
 * Parse fills steps_ and rewinds next_; Feed goes through Take, which moves that cursor forward,
 * so a step is handed out once per Parse and frames should be asked for in rising order.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

bool InputScript::Parse(const std::string& text, std::string* error) {
  steps_.clear();
  next_ = 0;
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  // A failed parse leaves the script empty rather than half loaded.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    steps_.clear();
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    long long frame = 0;
    std::string action;
    if (!(in >> frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      return fail("expected a frame number");
    }
    if (frame < 0) return fail("frame numbers start at 0");
    if (!(in >> action)) return fail("expected an action after the frame number");
    Step s;
    s.frame = static_cast<std::uint64_t>(frame);
    if (action == "down" || action == "move" || action == "up" || action == "tap") {
      float x = 0, y = 0;
      if (!(in >> x >> y)) return fail("'" + action + "' needs x and y");
      s.event.position = {x, y};
      s.event.type = action == "move" ? InputEvent::Type::TouchMove
                     : action == "up" ? InputEvent::Type::TouchUp
                                      : InputEvent::Type::TouchDown;
      steps_.push_back(s);
      if (action == "tap") {
        // A tap lasts one frame: "10 tap 5 5" becomes a down at frame 10 and an up at frame 11.
        s.frame += 1;
        s.event.type = InputEvent::Type::TouchUp;
        steps_.push_back(s);
      }
    } else if (action == "key" || action == "keyup") {
      std::string name;
      if (!(in >> name) || !Input::ParseKey(name, s.event.key)) {
        return fail("unknown key '" + name + "'");
      }
      s.event.type = action == "key" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      steps_.push_back(s);
      if (action == "key") {
        s.frame += 1;
        s.event.type = InputEvent::Type::KeyUp;
        steps_.push_back(s);
      }
    } else {
      return fail("unknown action '" + action + "'");
    }
    std::string extra;
    if (in >> extra) return fail("unexpected '" + extra + "'");
  }
  // The added releases can be out of order: "10 tap 5 5" followed by "10 key space" gives frames
  // 10, 11, 10, 11. Take relies on rising frames, and the stable sort keeps the file's order
  // within a frame.
  std::stable_sort(steps_.begin(), steps_.end(),
                   [](const Step& a, const Step& b) { return a.frame < b.frame; });
  return true;
}

// An unreadable file leaves earlier steps in place; a parse error clears them.
bool InputScript::LoadFile(const std::string& path, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    if (error) *error = "cannot read input script '" + path + "'";
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  std::string err;
  if (!Parse(ss.str(), &err)) {
    if (error) *error = "input script '" + path + "': " + err;
    return false;
  }
  return true;
}

void InputScript::Feed(std::uint64_t frame, int screenHeight, Input& input) {
  Take(frame, [&](InputEvent e) {
    // Script y counts down from the top edge: on a screen 720 pixels high, y 100 becomes 620.
    e.position.y = static_cast<float>(screenHeight) - e.position.y;
    input.Push(e);
  });
}

void InputScript::Take(std::uint64_t frame, const std::function<void(const InputEvent&)>& push) {
  // Steps of frames that were passed over are delivered late, not lost: Take for frame 5 hands out
  // pending steps of frames 3 and 5.
  while (next_ < steps_.size() && steps_[next_].frame <= frame) {
    push(steps_[next_].event);
    ++next_;
  }
}

}  // namespace engine
