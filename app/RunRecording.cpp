/*
 * Turns a run into one line of JSON and back. ToJson packs frame times, events and stored values
 * through the helpers at the top; Parse undoes each step and checks it, and Save and Load put the
 * file access around the two. Both directions share the name tables and kMaxPeriod, so a change to
 * what is written needs its match in what is read. TakeSettings and PutSettings move player values
 * between a store and the recording, and ContentVersionOf fingerprints the content folder.
 */
#include "app/RunRecording.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>
#include <system_error>

#include "engine/core/Encoding.h"
#include "engine/core/FileBytes.h"
#include "engine/core/SettingsStore.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Indexed by InputEvent::Type when writing and cast back from the index when reading, so the order
// must follow the enum; kKeyNames is tied to engine::Key in the same way. Changing a name makes
// recordings that hold it unreadable.
constexpr const char* kEventTypes[] = {"down", "move", "up", "keydown", "keyup"};
constexpr const char* kKeyNames[] = {"escape", "space", "return", "left", "right", "up", "down"};

/// Frame times are stored as their deltas in runs of a repeated block: [count, d1 ... dp]
/// stands for d1 ... dp, `count` times. The headless backend's 1/60 s frames alternate
/// between two rounded lengths in a block of three, so a whole run is one entry.
constexpr std::size_t kMaxPeriod = 8;

// Greedy packing: at each position it tries blocks of 1 to kMaxPeriod deltas and keeps the one
// whose repeats cover the most frames. Times 10, 20, 30, 45 give deltas 10, 10, 10, 15 and the
// runs [3, 10] and [1, 15].
json FrameTimeRuns(const std::vector<engine::GameClock::Nanos>& times) {
  std::vector<engine::GameClock::Nanos> d(times.size());
  engine::GameClock::Nanos last = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    d[i] = times[i] - last;
    last = times[i];
  }
  json runs = json::array();
  std::size_t i = 0;
  while (i < d.size()) {
    std::size_t bestPeriod = 1, bestCount = 1;
    for (std::size_t p = 1; p <= kMaxPeriod && i + p <= d.size(); ++p) {
      std::size_t count = 1;
      // Each further block is compared with the first one at i, and the bound keeps it inside d.
      while (i + (count + 1) * p <= d.size() &&
             std::equal(d.begin() + static_cast<std::ptrdiff_t>(i),
                        d.begin() + static_cast<std::ptrdiff_t>(i + p),
                        d.begin() + static_cast<std::ptrdiff_t>(i + count * p))) {
        ++count;
      }
      // Strictly more coverage is needed, so ties keep the shorter block: 5, 5, 5, 5 becomes [4,
      // 5] and not [2, 5, 5].
      if (count * p > bestCount * bestPeriod && count > 1) {
        bestPeriod = p;
        bestCount = count;
      }
    }
    json run = json::array({bestCount});
    for (std::size_t j = 0; j < bestPeriod; ++j) run.push_back(d[i + j]);
    runs.push_back(std::move(run));
    i += bestCount * bestPeriod;
  }
  return runs;
}

// Keys give [frame, type, key] and touches [frame, type, finger, x, y], the two shapes ReadEvent
// takes.
json EventJson(const RunRecording::Event& e) {
  const auto type = static_cast<std::size_t>(e.event.type);
  json out = json::array({e.frame, kEventTypes[type]});
  if (e.event.type == engine::InputEvent::Type::KeyDown ||
      e.event.type == engine::InputEvent::Type::KeyUp) {
    out.push_back(kKeyNames[static_cast<std::size_t>(e.event.key)]);
  } else {
    out.push_back(e.event.finger);
    out.push_back(e.event.position.x);
    out.push_back(e.event.position.y);
  }
  return out;
}

bool ReadEvent(const json& j, RunRecording::Event& e, std::string& why) {
  // Three entries are the least both shapes need, so j[2] exists for the key branch; touches have
  // their exact five checked further down.
  if (!j.is_array() || j.size() < 3 || !j[0].is_number_unsigned() || !j[1].is_string()) {
    why = "an event is not [frame, type, ...]";
    return false;
  }
  e.frame = j[0].get<std::uint64_t>();
  const std::string type = j[1].get<std::string>();
  const auto* typeAt = std::find(std::begin(kEventTypes), std::end(kEventTypes), type);
  if (typeAt == std::end(kEventTypes)) {
    why = "unknown event type '" + type + "'";
    return false;
  }
  e.event.type = static_cast<engine::InputEvent::Type>(typeAt - std::begin(kEventTypes));
  if (e.event.type == engine::InputEvent::Type::KeyDown ||
      e.event.type == engine::InputEvent::Type::KeyUp) {
    const std::string key = j[2].is_string() ? j[2].get<std::string>() : "";
    const auto* keyAt = std::find(std::begin(kKeyNames), std::end(kKeyNames), key);
    if (keyAt == std::end(kKeyNames)) {
      why = "unknown key '" + key + "'";
      return false;
    }
    e.event.key = static_cast<engine::Key>(keyAt - std::begin(kKeyNames));
    return true;
  }
  if (j.size() != 5 || !j[2].is_number_integer() || !j[3].is_number() || !j[4].is_number()) {
    why = "a touch event is not [frame, type, finger, x, y]";
    return false;
  }
  e.event.finger = j[2].get<int>();
  e.event.position = {j[3].get<float>(), j[4].get<float>()};
  return true;
}

json SettingJson(const RunRecording::Setting& s) {
  switch (s.kind) {
    case RunRecording::Setting::Kind::Int:
      return json::array({s.key, "i", s.i});
    case RunRecording::Setting::Kind::Float:
      return json::array({s.key, "f", s.f});
    case RunRecording::Setting::Kind::String:
      break;
  }
  return json::array({s.key, "s", s.s});
}

bool ReadSetting(const json& j, RunRecording::Setting& s, std::string& why) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_string() || !j[1].is_string()) {
    why = "a stored value is not [key, type, value]";
    return false;
  }
  s.key = j[0].get<std::string>();
  const std::string kind = j[1].get<std::string>();
  // An int must be written as a whole number, while a float takes either form: 3 passes as "f",
  // but 3.0 fails as "i".
  if (kind == "i" && j[2].is_number_integer()) {
    s.kind = RunRecording::Setting::Kind::Int;
    s.i = j[2].get<int>();
  } else if (kind == "f" && j[2].is_number()) {
    s.kind = RunRecording::Setting::Kind::Float;
    s.f = j[2].get<float>();
  } else if (kind == "s" && j[2].is_string()) {
    s.kind = RunRecording::Setting::Kind::String;
    s.s = j[2].get<std::string>();
  } else {
    why = "the stored value '" + s.key + "' has a bad type";
    return false;
  }
  return true;
}

}  // namespace

void RunRecording::TakeSettings(const engine::SettingsStore& store) {
  settings.clear();
  store.ForEach(
      [&](const std::string& key, int v) {
        // Filled by position, so these lists depend on the order of Setting's fields: key, kind,
        // i, f, s.
        settings.push_back({key, Setting::Kind::Int, v, 0.0f, {}});
      },
      [&](const std::string& key, float v) {
        settings.push_back({key, Setting::Kind::Float, 0, v, {}});
      },
      [&](const std::string& key, const std::string& v) {
        settings.push_back({key, Setting::Kind::String, 0, 0.0f, v});
      });
}

// Sets the recorded keys without clearing others first, then saves once at the end; the result is
// that of the save.
bool RunRecording::PutSettings(engine::SettingsStore& store) const {
  for (const Setting& s : settings) {
    switch (s.kind) {
      case Setting::Kind::Int:
        store.SetInt(s.key, s.i);
        break;
      case Setting::Kind::Float:
        store.SetFloat(s.key, s.f);
        break;
      case Setting::Kind::String:
        store.SetString(s.key, s.s);
        break;
    }
  }
  return store.Save();
}

std::string RunRecording::ToJson() const {
  json deltas = FrameTimeRuns(times);
  json events_ = json::array();
  for (const Event& e : events) events_.push_back(EventJson(e));
  json stored = json::array();
  for (const Setting& s : settings) stored.push_back(SettingJson(s));
  const json doc = {{"format", kFormat},
                    {"program", programVersion},
                    {"content", contentVersion},
                    {"seed", seed},
                    {"clock", clockTicks},
                    {"level", level ? json(*level) : json(nullptr)},
                    {"scene", scene},
                    {"ads", ads},
                    {"autoplay", autoplay},
                    {"size", json::array({width, height})},
                    {"frames", times.size()},
                    {"frameTimes", deltas},
                    {"events", events_},
                    {"stored", stored}};
  // The replace handler turns invalid UTF-8 in a string into the replacement character, where the
  // default would throw.
  return doc.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

// Members are filled as they are read, so after a failure the recording may be partly overwritten.
// `error` may be null.
bool RunRecording::Parse(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "not a run recording: " + why;
    return false;
  };
  // With exceptions off, bad syntax yields a discarded value, which the object check below
  // refuses.
  const json doc = json::parse(text, nullptr, false);
  if (!doc.is_object()) return fail("not a JSON object");
  if (doc.value("format", 0) != kFormat) {
    return fail("format " + doc.value("format", json()).dump() + ", this program reads " +
                std::to_string(kFormat));
  }
  try {
    programVersion = doc.at("program").get<std::string>();
    contentVersion = doc.at("content").get<std::string>();
    seed = doc.at("seed").get<std::uint64_t>();
    clockTicks = doc.at("clock").get<std::int64_t>();
    const json& lv = doc.at("level");
    level = lv.is_null() ? std::nullopt : std::optional<int>(lv.get<int>());
    scene = doc.at("scene").get<std::string>();
    ads = doc.at("ads").get<std::string>();
    autoplay = doc.at("autoplay").get<bool>();
    width = doc.at("size").at(0).get<int>();
    height = doc.at("size").at(1).get<int>();
    const auto frames = doc.at("frames").get<std::uint64_t>();
    times.clear();
    engine::GameClock::Nanos t = 0;
    for (const json& run : doc.at("frameTimes")) {
      const auto count = run.at(0).get<std::uint64_t>();
      // An empty run has already thrown at at(0), so the subtraction can't wrap.
      const std::size_t period = run.size() - 1;
      // Dividing the frames left avoids the overflow that count * period could have with a huge
      // count. times never grows past frames, so the subtraction stays in range: with 10 frames, 4
      // read and a period of 3, count may be at most 2. The test for period 0 must come before the
      // division.
      if (period < 1 || period > kMaxPeriod || count == 0 ||
          count > (frames - times.size()) / period) {
        return fail("the frame times do not add up to " + std::to_string(frames) + " frames");
      }
      for (std::uint64_t k = 0; k < count; ++k) {
        for (std::size_t j = 1; j <= period; ++j) {
          const auto delta = run.at(j).get<engine::GameClock::Nanos>();
          if (delta < 0) return fail("a frame time goes back");
          // The running sum undoes the deltas: [3, 10] at the start gives 10, 20, 30.
          times.push_back(t += delta);
        }
      }
    }
    // The loop only refuses too many frames; this catches too few.
    if (times.size() != frames) return fail("the frame times do not cover every frame");
    std::string why;
    events.clear();
    for (const json& j : doc.at("events")) {
      Event e;
      if (!ReadEvent(j, e, why)) return fail(why);
      // Frames count from 1 and may repeat but not fall, as ReplayBackend walks the events once
      // with a single cursor.
      if (e.frame < 1 || e.frame > frames || (!events.empty() && e.frame < events.back().frame)) {
        return fail("event frames are not in order within the run");
      }
      events.push_back(e);
    }
    settings.clear();
    for (const json& j : doc.at("stored")) {
      Setting s;
      if (!ReadSetting(j, s, why)) return fail(why);
      settings.push_back(std::move(s));
    }
  } catch (const json::exception& e) {
    return fail(std::string("a member is missing or has the wrong type (") + e.what() + ")");
  }
  if (width < 1 || height < 1 || width > 16384 || height > 16384) return fail("bad window size");
  return true;
}

bool RunRecording::Load(const std::string& path, std::string* error) {
  const auto bytes = engine::ReadFileBytes(path);
  if (!bytes) {
    if (error) *error = "cannot read the recording '" + path + "'";
    return false;
  }
  return Parse(std::string(bytes->begin(), bytes->end()), error);
}

bool RunRecording::Save(const std::string& path, std::string* error) const {
  const std::string text = ToJson();
  std::string problem;
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  if (engine::WriteFileAtomically(path, bytes, problem)) return true;
  if (error) *error = "cannot write the recording '" + path + "': " + problem;
  return false;
}

// Hashes a list of "name:digest" lines, one per regular file directly in bundles; subfolders
// aren't entered. If the folder can't be opened, the loop doesn't run and the digest is that of an
// empty list, not an error.
std::string ContentVersionOf(const std::string& contentDir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(contentDir) / "bundles", ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  // Directory order is unspecified, so without sorting the same files could give different
  // digests.
  std::sort(files.begin(), files.end());
  std::string digests;
  for (const fs::path& file : files) {
    const auto bytes = engine::ReadFileBytes(file);
    // An unreadable file still counts by name, with a fixed word in place of its digest.
    digests += file.filename().string() + ":" +
               (bytes ? engine::encoding::Md5Hex(*bytes) : std::string("unreadable")) + "\n";
  }
  return engine::encoding::Md5Hex(digests);
}

}  // namespace app
