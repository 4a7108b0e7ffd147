/*
 * Runs a state machine that plays animation clips on a game object. Loading resolves the names in
 * the content to indices, so that playback compares integers; enabling enters a state, and each
 * update then advances time, fires events, writes the pose and tests transitions, in that order.
 * Every state change goes through Enter, which bumps epoch_. Event handlers may call back into the
 * animator, so code that runs them compares the epoch afterwards and stops if it moved.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// A huge frame over a tiny looping clip must not spin: later passes' events are dropped.
constexpr int kMaxEventPasses = 64;
// Lets currentStateName return a reference even when no state is current.
const std::string kNoState;
}  // namespace

void Animator::Bind(Fields& f) {
  f("clips", clips_);
  f("states", states_);
  f("transitions", transitions_);
  f("parameters", parameters_);
  f("defaultState", defaultState_);
  f("speed", speed_);
  f("unscaledTime", unscaledTime_);
  // Resolving names needs all the lists above to be filled, so it comes last.
  if (f.loading()) Rebuild();
}

void Animator::Rebuild() {
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    for (std::size_t k = 0; k < i; ++k) {
      if (clips_[k].name == clips_[i].name)
        throw FieldError("two clips named '" + clips_[i].name + "'");
    }
  }
  stateClip_.assign(states_.size(), -1);
  for (std::size_t i = 0; i < states_.size(); ++i) {
    const AnimatorState& s = states_[i];
    // StateIndex returns the first match, so a repeated name shows up as a smaller index: in A, B,
    // A the third state finds 0, not 2.
    if (StateIndex(s.name) != static_cast<int>(i))
      throw FieldError("two states named '" + s.name + "'");
    if (s.clip.empty()) continue;
    for (std::size_t c = 0; c < clips_.size(); ++c) {
      if (clips_[c].name == s.clip) stateClip_[i] = static_cast<int>(c);
    }
    if (stateClip_[i] < 0)
      throw FieldError("state '" + s.name + "' plays unknown clip '" + s.clip + "'");
  }
  if (!defaultState_.empty() && StateIndex(defaultState_) < 0) {
    throw FieldError("unknown default state '" + defaultState_ + "'");
  }
  compiled_.clear();
  for (const AnimatorTransition& t : transitions_) {
    CompiledTransition c;
    // For "Any", from stays -1, which the partition below and Update test for.
    if (t.from != AnimatorTransition::kAnyState) {
      c.from = StateIndex(t.from);
      if (c.from < 0) throw FieldError("transition from unknown state '" + t.from + "'");
    }
    c.to = StateIndex(t.to);
    if (c.to < 0) throw FieldError("transition to unknown state '" + t.to + "'");
    for (const AnimatorCondition& cond : t.conditions) {
      const int p = ParameterIndex(cond.parameter);
      if (p < 0) {
        throw FieldError("transition to '" + t.to + "' tests undeclared parameter '" +
                         cond.parameter + "'");
      }
      c.conditions.emplace_back(p, cond.value);
    }
    c.hasExitTime = t.hasExitTime;
    c.exitTime = t.exitTime;
    // Update takes the first transition that holds, so content order is priority; the stable
    // partition keeps that order within each group.
    compiled_.push_back(std::move(c));
  }
  // "Any" transitions are tried first.
  std::stable_partition(compiled_.begin(), compiled_.end(),
                        [](const CompiledTransition& c) { return c.from < 0; });
  bindings_.assign(clips_.size(), AnimationBinding{});
  values_.assign(parameters_.size(), false);
  // Update does nothing until OnEnable or Play enters a state of the new content.
  current_ = -1;
}

int Animator::StateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Animator::ParameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const AnimationClip* Animator::ClipOf(int state) const {
  if (state < 0 || state >= static_cast<int>(stateClip_.size())) return nullptr;
  const int c = stateClip_[state];
  return c < 0 ? nullptr : &clips_[c];
}

void Animator::OnEnable() {
  // Values set through SetBool before this point are replaced by the declared ones.
  values_.resize(parameters_.size());
  for (std::size_t i = 0; i < parameters_.size(); ++i) values_[i] = parameters_[i].value;
  if (states_.empty()) {
    current_ = -1;
    return;
  }
  const int d = defaultState_.empty() ? 0 : StateIndex(defaultState_);
  Enter(d < 0 ? 0 : d);
}

void Animator::Update() {
  if (current_ < 0) return;
  const GameClock& clock = engine().clock();
  const double dt = unscaledTime_ ? clock.unscaledDeltaTime() : clock.deltaTime();
  // Comparing current_ would miss a handler that replays the same state; the epoch changes on each
  // entry.
  const std::uint32_t epoch = epoch_;
  Advance(dt * speed_ * states_[current_].speed);
  if (epoch != epoch_ || !isActiveAndEnabled()) return;  // an event handler took over
  for (const CompiledTransition& t : compiled_) {
    // Without the first test, an "Any" transition would restart its own target on each update
    // while its conditions hold. A transition that names its source may still lead back to it.
    if ((t.from < 0 && t.to == current_) || (t.from >= 0 && t.from != current_)) continue;
    if (Holds(t)) {
      Enter(t.to);
      break;
    }
  }
}

bool Animator::Holds(const CompiledTransition& t) const {
  for (const auto& [param, wanted] : t.conditions) {
    if (values_[param] != wanted) return false;
  }
  // A one-shot clip of 0.5 seconds reaches an exit time of 1.5 at 0.75 seconds, as time runs on
  // past the end. A state without a clip reads 1, so an exit time of 1 holds at once.
  return !t.hasExitTime || normalizedTime() >= t.exitTime;
}

void Animator::Enter(int state) {
  current_ = state;
  time_ = 0.0;
  // Enter calls no handlers itself; events at time 0 wait for the next Advance.
  eventsFromStart_ = true;
  ++epoch_;
  const int c = stateClip_[state];
  if (c >= 0) bindings_[c].Resolve(clips_[c], gameObject());
  ApplyPose();
}

void Animator::Advance(double seconds) {
  const AnimationClip* clip = ClipOf(current_);
  const double from = time_;
  // A negative speed holds the time still; clips do not play backwards.
  time_ += std::max(0.0, seconds);
  const bool fromStart = eventsFromStart_;
  // Cleared before any handler runs: a handler that calls Play sets it again through Enter, and
  // that must survive.
  eventsFromStart_ = false;
  if (!clip) return;
  const std::uint32_t epoch = epoch_;
  if (!clip->events.empty() && (time_ > from || fromStart)) {
    FireEvents(*clip, states_[current_].loop, from, time_, fromStart);
    // If a handler entered another state, Enter has already written its pose.
    if (epoch != epoch_ || !isActiveAndEnabled()) return;
  }
  ApplyPose();
}

void Animator::FireEvents(const AnimationClip& clip, bool loop, double from, double to,
                          bool includeFrom) {
  const double length = clip.duration();
  const std::uint32_t epoch = epoch_;
  // Passes whose span meets (from, to]; a one-shot clip has only the first.
  const int firstPass = loop && length > 0.0 ? static_cast<int>(std::floor(from / length)) : 0;
  const int lastPass = loop && length > 0.0 ? std::min(static_cast<int>(std::floor(to / length)),
                                                       firstPass + kMaxEventPasses)
                                            : 0;
  // Time keeps growing after a one-shot clip ends. With length 0.3, a step from 0.25 to 0.4 still
  // fires an event at 0.3, and later steps find nothing due.
  const double end = loop ? to : std::min(to, length);
  for (int pass = firstPass; pass <= lastPass; ++pass) {
    for (const AnimationEvent& e : clip.events) {
      if (!loop && e.time > length) continue;
      // Places the event on the state's running time. In a loop of 0.5 seconds, a step from 1.2 to
      // 2.1 covers passes 2 to 4; an event at 0.25 falls at 1.25, 1.75 and 2.25, and the first two
      // are due.
      const double at = pass * length + e.time;
      // The start is excluded and the end included, so an event exactly on a frame boundary fires
      // in one step, not two.
      const bool due = (at > from || (includeFrom && at == from)) && at <= end;
      if (!due) continue;
      auto it = handlers_.find(e.name);
      if (it == handlers_.end() || it->second.empty()) {
        log::Debug("[Animator] - [Event] - '{}': no handler for '{}'", gameObject().name(), e.name);
        continue;
      }
      const auto handlers = it->second;  // a handler may add or remove handlers
      for (const auto& handler : handlers) {
        handler();
        if (epoch != epoch_ || !isActiveAndEnabled()) return;
      }
    }
  }
}

void Animator::ApplyPose() {
  const AnimationClip* clip = ClipOf(current_);
  if (!clip) return;
  const double length = clip->duration();
  double t = 0.0;  // a clip without length holds its first pose
  if (length > 0.0) {
    // With length 1, time 2.5 shows the pose at 0.5 when looping and the last pose otherwise. A
    // loop at exactly 1 is back at its first pose.
    t = states_[current_].loop ? std::fmod(time_, length) : std::min(time_, length);
  }
  bindings_[stateClip_[current_]].Apply(static_cast<float>(t));
}

void Animator::SetBool(std::string_view name, bool value) {
  int p = ParameterIndex(name);
  if (p < 0) {
    log::Warn("[Animator] - [SetBool] - '{}': undeclared parameter '{}' added", gameObject().name(),
              name);
    // Declared as false, so the next enable resets it to false whatever is set now.
    parameters_.push_back({std::string(name), false});
    values_.resize(parameters_.size());
    p = static_cast<int>(parameters_.size()) - 1;
  }
  values_[p] = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int p = ParameterIndex(name);
  return p >= 0 && p < static_cast<int>(values_.size()) && values_[p];
}

void Animator::Play(std::string_view stateName) {
  const int s = StateIndex(stateName);
  if (s < 0) {
    log::Warn("[Animator] - [Play] - '{}': no state '{}'", gameObject().name(), stateName);
    return;
  }
  // Playing the current state restarts it.
  Enter(s);
}

bool Animator::IsInState(std::string_view name) const {
  return current_ >= 0 && states_[current_].name == name;
}

const std::string& Animator::currentStateName() const {
  return current_ >= 0 ? states_[current_].name : kNoState;
}

float Animator::normalizedTime() const {
  const AnimationClip* clip = ClipOf(current_);
  const double length = clip ? clip->duration() : 0.0;
  if (length <= 0.0) return 1.0f;
  return static_cast<float>(time_ / length);
}

void Animator::AddEventHandler(std::string name, std::function<void()> handler) {
  // An empty function is dropped here, since calling one would throw.
  if (handler) handlers_[std::move(name)].push_back(std::move(handler));
}

void Animator::RemoveEventHandlers(std::string_view name) {
  // While an event is firing, FireEvents works on its own copy of the list, so handlers removed
  // here can still run for that event.
  handlers_.erase(std::string(name));
}

}  // namespace engine
