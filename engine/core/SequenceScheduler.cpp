#include "engine/core/SequenceScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameClock.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// The sequence being resumed and the clock it reads. One main thread runs sequences.
struct CurrentFrame {
  std::coroutine_handle<> leaf;
  WaitState* wait = nullptr;
  bool waited = false;
};
CurrentFrame* g_current = nullptr;
const GameClock* g_clock = nullptr;
}  // namespace

namespace detail {
void SetCurrentWait(std::coroutine_handle<> leaf, WaitState wait) {
  if (!g_current) {
    log::Error("a sequence waited outside the sequence scheduler; it will never resume");
    return;
  }
  g_current->leaf = leaf;
  *g_current->wait = std::move(wait);
  g_current->waited = true;
}
std::int64_t ScaledNowNanos() {
  return g_clock ? g_clock->scaledNanos() : 0;
}
std::int64_t RealNowNanos() {
  return g_clock ? g_clock->realNanos() : 0;
}
std::int64_t SecondsToNanos(double seconds) {
  if (!(seconds > 0.0)) return 0;
  return static_cast<std::int64_t>(std::llround(seconds * GameClock::kSecond));
}
}  // namespace detail

std::string SequenceName(std::string_view function) {
  // GCC spells "engine::Sequence ns::Class::Function(params) [with T = ...]"; clang 14 gives
  // the bare name. Both may carry "operator()" or "(anonymous namespace)".
  constexpr std::string_view kAnonymous = "(anonymous namespace)";
  constexpr std::string_view kCall = "operator()";
  if (const auto with = function.find(" [with "); with != std::string_view::npos) {
    function = function.substr(0, with);
  }
  std::size_t end = function.size();
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < function.size(); ++i) {
    const char c = function[i];
    if (c == '<') ++depth;
    if (c == '>' && depth > 0) --depth;
    if (depth > 0) continue;
    if (c == ' ') start = i + 1;  // past the return type and "static"
    if (c != '(') continue;
    if (function.substr(i).starts_with(kAnonymous)) {
      i += kAnonymous.size() - 1;
    } else if (i + 2 >= kCall.size() && function.substr(i + 2 - kCall.size()).starts_with(kCall)) {
      ++i;
    } else {
      end = i;
      break;
    }
  }
  // Template arguments go; the last two parts of the qualified name stay.
  std::string name;
  depth = 0;
  for (const char c : function.substr(start, end - start)) {
    if (c == '<') ++depth;
    if (depth == 0) name += c;
    if (c == '>' && depth > 0) --depth;
  }
  std::string_view parts[2];
  for (std::string_view rest = name; !rest.empty();) {
    const std::size_t colons = rest.find("::");
    const std::string_view part = rest.substr(0, colons);
    rest = colons == std::string_view::npos ? std::string_view{} : rest.substr(colons + 2);
    if (part.empty() || part == "{anonymous}" || part == kAnonymous) continue;
    parts[0] = parts[1];
    parts[1] = part;
  }
  if (parts[1].empty()) return "sequence";
  if (parts[0].empty()) return std::string(parts[1]);
  return std::string(parts[0]) + "::" + std::string(parts[1]);
}

detail::WaitAwaiter Wait(double seconds) {
  return {{WaitKind::ScaledTime, detail::ScaledNowNanos() + detail::SecondsToNanos(seconds), {}}};
}
detail::WaitAwaiter WaitRealtime(double seconds) {
  return {{WaitKind::RealTime, detail::RealNowNanos() + detail::SecondsToNanos(seconds), {}}};
}
detail::WaitAwaiter NextFrame() {
  return {{WaitKind::NextFrame, 0, {}}};
}
detail::WaitAwaiter EndOfFrame() {
  return {{WaitKind::EndOfFrame, 0, {}}};
}
detail::WaitAwaiter NextFixedStep() {
  return {{WaitKind::FixedStep, 0, {}}};
}
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {{WaitKind::Condition, 0, std::move(predicate)}};
}

SequenceScheduler::SequenceScheduler(const GameClock& clock) : clock_(clock) {
  g_clock = &clock_;
  running_.reserve(256);
  starting_.reserve(64);
}

SequenceScheduler::~SequenceScheduler() {
  StopEverything();
  // Sequences started inside another's first steps wait in starting_ for the next phase;
  // without one they would never reach Reap and their frames would leak.
  for (auto& s : starting_) running_.push_back(std::move(s));
  starting_.clear();
  Reap();
  if (g_clock == &clock_) g_clock = nullptr;
}

void SequenceScheduler::Resume(Running& r) {
  CurrentFrame frame{{}, &r.wait, false};
  CurrentFrame* outer = g_current;
  g_current = &frame;
  const GameClock* outerClock = g_clock;
  g_clock = &clock_;
  ++depth_;
  r.leaf.resume();
  --depth_;
  g_current = outer;
  g_clock = outerClock;

  if (r.root.done()) {
    if (auto ex = r.root.promise().exception) {
      try {
        std::rethrow_exception(ex);
      } catch (const std::exception& e) {
        log::Error("sequence '{}' failed: {}", NameOf(r), e.what());
      } catch (...) {
        log::Error("sequence '{}' failed", NameOf(r));
      }
    }
    r.dead = true;
    anyDead_ = true;
    return;
  }
  if (frame.waited) {
    r.leaf = frame.leaf;
    r.startFrame = clock_.frameCount();
  }
}

SequenceId SequenceScheduler::Start(Component* owner, Sequence sequence, std::string_view name) {
  if (!sequence.valid()) return 0;
  Running local;
  local.id = nextId_++;
  local.owner = owner;
  local.name = std::string(name);
  local.function = sequence.function();
  local.root = sequence.release();
  local.leaf = local.root;
  const SequenceId id = local.id;
  // It runs from this local (the lists may grow while it does); a placeholder with its id and
  // owner sits in starting_ so that a stop from inside its first steps reaches it.
  Running placeholder;
  placeholder.id = id;
  placeholder.owner = owner;
  placeholder.name = local.name;
  placeholder.function = local.function;
  placeholder.placeholder = true;
  starting_.push_back(std::move(placeholder));
  Resume(local);
  auto it = std::find_if(starting_.begin(), starting_.end(),
                         [id](const Running& x) { return x.id == id; });
  const bool stopped = it != starting_.end() && it->dead;
  if (it != starting_.end()) starting_.erase(it);
  if (stopped || local.dead) {
    if (local.root) local.root.destroy();
    return 0;
  }
  (depth_ > 0 ? starting_ : running_).push_back(std::move(local));
  return id;
}

void SequenceScheduler::Stop(SequenceId id) {
  for (auto* list : {&running_, &starting_}) {
    for (Running& r : *list) {
      if (r.id == id && !r.dead) {
        r.dead = true;
        anyDead_ = true;
      }
    }
  }
}

void SequenceScheduler::StopAll(const Component* owner) {
  for (auto* list : {&running_, &starting_}) {
    for (Running& r : *list) {
      if (r.owner == owner && !r.dead) {
        r.dead = true;
        anyDead_ = true;
      }
    }
  }
}

void SequenceScheduler::StopEverything() {
  for (auto* list : {&running_, &starting_}) {
    for (Running& r : *list) r.dead = true;
  }
  anyDead_ = true;
}

bool SequenceScheduler::Due(const Running& r, WaitKind phase) const {
  switch (phase) {
    case WaitKind::EndOfFrame:
      return r.wait.kind == WaitKind::EndOfFrame;
    case WaitKind::FixedStep:
      return r.wait.kind == WaitKind::FixedStep;
    default:
      break;
  }
  // Frame-phase waits begun in this frame are not over before the next one.
  if (r.startFrame >= clock_.frameCount()) return false;
  switch (r.wait.kind) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::ScaledTime:
      return clock_.scaledNanos() >= r.wait.until;
    case WaitKind::RealTime:
      return clock_.realNanos() >= r.wait.until;
    case WaitKind::Condition:
      return r.wait.predicate && r.wait.predicate();
    default:
      return false;
  }
}

void SequenceScheduler::RunPhase(WaitKind phase) {
  // Decide first, then resume: a sequence that waits again during this pass waits for the
  // next pass, and sequences started meanwhile join after it.
  const std::size_t n = running_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Running& r = running_[i];
    if (r.dead || !Due(r, phase)) continue;
    // Index access: running_ never grows during a pass (new ones go to starting_).
    Resume(running_[i]);
  }
  for (auto& s : starting_) running_.push_back(std::move(s));
  starting_.clear();
  Reap();
}

void SequenceScheduler::RunFrameWaits() {
  RunPhase(WaitKind::NextFrame);
}
void SequenceScheduler::RunEndOfFrame() {
  RunPhase(WaitKind::EndOfFrame);
}
void SequenceScheduler::RunFixedStep() {
  RunPhase(WaitKind::FixedStep);
}

void SequenceScheduler::Reap() {
  if (!anyDead_ || depth_ > 0) return;
  anyDead_ = false;
  auto dead = [](Running& r) {
    if (!r.dead) return false;
    if (r.root) r.root.destroy();
    r.root = {};
    return true;
  };
  running_.erase(std::remove_if(running_.begin(), running_.end(), dead), running_.end());
}

std::string SequenceScheduler::NameOf(const Running& r) {
  return r.name.empty() ? SequenceName(r.function) : r.name;
}

std::size_t SequenceScheduler::count() const {
  std::size_t n = 0;
  for (const auto& r : running_) n += r.dead ? 0 : 1;
  return n;
}

bool SequenceScheduler::IsRunning(SequenceId id) const {
  for (const auto& r : running_) {
    if (r.id == id) return !r.dead;
  }
  for (const auto& r : starting_) {
    if (r.id == id) return !r.dead;
  }
  return false;
}

}  // namespace engine
