#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/animation/AnimationBinding.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorParameter.h"
#include "engine/animation/AnimatorState.h"
#include "engine/animation/AnimatorTransition.h"
#include "engine/core/Component.h"

namespace engine {

/// A state machine of clips, defined in content:
///
///   { "type": "Animator", "defaultState": "Open", "speed": 1, "unscaledTime": true,
///     "parameters": [ { "name": "Close", "value": false } ],
///     "clips": [ { "name": "open", "tracks": [ { "path": "Panel", "property": "scale",
///                  "keys": [[0, 0], [0.25, 1]] } ],
///                  "events": [ { "time": 0.25, "name": "OnOpened" } ] } ],
///     "states": [ { "name": "Open", "clip": "open", "loop": false } ],
///     "transitions": [ { "from": "Any", "to": "Closing",
///                        "conditions": [ { "parameter": "Close", "value": true } ] } ] }
///
/// Each Update advances the current state by the frame time (scaled, or real time with
/// `unscaledTime`) times `speed` and the state's speed, fires the events passed, writes the
/// clip's values to the targets, then takes the first transition that holds ("Any" ones
/// first; an "Any" transition never re-enters the state it leads to). Transitions are
/// instant. Enabling the animator restarts it: parameters take their declared values and
/// the default state (else the first) starts, its first pose written at once.
/// Content errors (unknown clip, state or parameter names) fail the load with a message.
class Animator final : public Component {
 public:
  void Bind(Fields& fields) override;
  void OnEnable() override;
  void Update() override;

  /// Sets a bool parameter; an undeclared name is added (with a warning the first time).
  void SetBool(std::string_view name, bool value);
  /// The parameter's value; false for an undeclared name.
  bool GetBool(std::string_view name) const;
  /// Starts the named state from its beginning; an unknown name is logged and ignored.
  void Play(std::string_view stateName);

  /// Multiplies time; 0 freezes the current pose (transitions still follow parameters).
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  /// Runs on real time, so the animator plays while the game is paused.
  bool unscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

  bool IsInState(std::string_view name) const;
  /// The current state's name; "" when the animator has no states.
  const std::string& currentStateName() const;
  /// Passes of the current state's clip so far: 0 at entry, 1 at the end of the first
  /// pass, 2.5 halfway through a looping clip's third; keeps growing after a one-shot clip
  /// ends. A state without a clip (or of zero length) reads 1.
  float normalizedTime() const;

  /// Calls `handler` each time playback passes a clip event called `name`; a name may have
  /// several handlers. Handlers may change state, deactivate or destroy the object.
  void AddEventHandler(std::string name, std::function<void()> handler);
  void RemoveEventHandlers(std::string_view name);

 private:
  struct CompiledTransition {
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<std::pair<int, bool>> conditions;  // parameter index, wanted value
    bool hasExitTime = false;
    float exitTime = 1.0f;
  };

  void Rebuild();
  int StateIndex(std::string_view name) const;
  int ParameterIndex(std::string_view name) const;
  const AnimationClip* ClipOf(int state) const;
  void Enter(int state);
  void Advance(double seconds);
  void FireEvents(const AnimationClip& clip, bool loop, double from, double to, bool includeFrom);
  bool Holds(const CompiledTransition& t) const;
  void ApplyPose();

  // content
  std::vector<AnimationClip> clips_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<AnimatorParameter> parameters_;
  std::string defaultState_;
  float speed_ = 1.0f;
  bool unscaledTime_ = false;

  // compiled from the content
  std::vector<int> stateClip_;  // clip index of each state, -1 for none
  std::vector<CompiledTransition> compiled_;
  std::vector<AnimationBinding> bindings_;  // one per clip

  // playback
  std::vector<bool> values_;
  int current_ = -1;
  double time_ = 0.0;             // seconds of clip time in the current state
  bool eventsFromStart_ = false;  // events at time 0 are still due
  std::uint32_t epoch_ = 0;       // bumped on each state entry
  std::unordered_map<std::string, std::vector<std::function<void()>>> handlers_;
};

}  // namespace engine
