#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/RecyclingPool.h"
#include "engine/core/tween/Ease.h"

namespace engine {

class TweenManager;

enum class LoopType {
  Restart,  // each loop runs from the start again
  Yoyo,     // odd loops run back from the end
};

/// Time comparisons of tweens (end of the delay, of the tween, of a ramp) allow this much
/// slack, so 0.15 s made of nine 1/60 s steps ends on the ninth step, not the tenth.
inline constexpr double kTweenTimeEpsilon = 1e-9;

/// One animation over time, owned and stepped by a TweenManager; subclasses say what is
/// animated by overriding Apply.
///
/// Time: the tween first waits out its delay, then its position runs from 0 to
/// duration × loops. Each step of dt seconds (scaled or unscaled clock, see SetUpdate)
/// moves it by dt × timeScale, forward or backward; the delay counts down first at the same
/// rate and its leftover moves the position in the same step. A step past a loop's end
/// carries its leftover into the next loop. Completion (OnComplete, then auto-kill) happens
/// on the step that reaches the end; a backward run that reaches 0 stops there and fires
/// OnRewind.
///
/// Callbacks are set once, when the tween is made (a callback must not replace itself). They
/// run inside TweenManager::Update (and inside the control calls that say so) and may create,
/// kill, complete or jump any tween, this one included. A killed tween does nothing more from
/// that moment: no later callback of the same step runs.
///
/// Lifetime: a `Tween&` stays valid while the tween is active. Once it is killed (also by
/// auto-kill on completion) the manager destroys it at the end of its next Update; keep the
/// id and use TweenManager::Find for anything held across frames.
class Tween {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  // Tweens come from the recycling pool: ramps start and end on frames of play. Sized
  // delete through the virtual destructor gives the block's real size back.
  static void* operator new(std::size_t size) { return recycling_pool::Allocate(size); }
  static void operator delete(void* tween, std::size_t size) noexcept {
    recycling_pool::Release(tween, size);
  }
  Tween& operator=(const Tween&) = delete;

  // ---- settings: meant for the moment of creation; each returns *this for chaining.

  /// Seconds before the tween starts moving (counted on its own clock, at its time scale).
  /// Negative is 0.
  Tween& SetDelay(double seconds);
  Tween& SetEase(Ease ease);
  /// `loops` runs of the duration; -1 (or any negative) repeats forever, 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Identifier for TweenManager::Find / Kill; -1 means none.
  Tween& SetId(std::int64_t id);
  /// Key for TweenManager::KillTarget (usually the animated Transform).
  Tween& SetTarget(const void* target);
  /// True: steps on the unscaled clock (UI while the game is paused).
  Tween& SetUpdate(bool unscaled);
  /// False keeps the tween alive, paused at its end, after it completes (default true).
  Tween& SetAutoKill(bool autoKill);
  Tween& OnComplete(std::function<void()> fn);
  /// After every step that applied a value (not after Goto).
  Tween& OnUpdate(std::function<void()> fn);
  /// When a backward run reaches position 0.
  Tween& OnRewind(std::function<void()> fn);
  /// When the tween is killed, by any means.
  Tween& OnKill(std::function<void()> fn);

  // ---- state

  double duration() const { return duration_; }
  double delay() const { return delay_; }
  Ease ease() const { return ease_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  std::int64_t id() const { return id_; }
  const void* target() const { return target_; }
  bool unscaled() const { return unscaled_; }
  bool autoKill() const { return autoKill_; }
  bool isBackwards() const { return backwards_; }

  /// Position in seconds at time scale 1, excluding the delay, including completed loops.
  double elapsed() const { return elapsed_; }
  /// duration × loops; infinite for endless loops, 0 for a zero duration.
  double totalDuration() const;
  /// Loops run to their end so far (loops() once complete).
  int completedLoops() const;

  float timeScale() const { return timeScale_; }
  /// Sets the speed at once (negative and NaN are 0) and cancels a running ramp, whose
  /// onDone then never runs.
  void SetTimeScale(float scale);
  /// Moves timeScale from its current value to `to` over `seconds` of the tween's clock
  /// (the scaled clock unless SetUpdate(true)), on the default ease, whether or not the tween
  /// is playing. On the step where the ramp's own time reaches `seconds` timeScale becomes
  /// exactly `to` and `onDone` runs, after that step has moved the tween, so a Goto inside
  /// onDone is where the tween ends the step. A new ramp replaces a running one (the old
  /// onDone never runs); `seconds` <= 0 sets the scale and runs onDone at once. Killing the
  /// tween drops its ramp.
  void RampTimeScale(float to, double seconds, std::function<void()> onDone = {});
  bool IsRamping() const { return ramp_.active; }

  /// Not killed.
  bool IsActive() const { return active_; }
  bool IsPlaying() const { return active_ && playing_; }
  bool IsComplete() const { return complete_; }
  /// The delay has run out (or was skipped by Goto or SmoothRewind).
  bool IsDelayComplete() const { return delayComplete_; }

  // ---- control (no effect on a killed tween)

  /// Resumes in the current direction; does nothing when there is nowhere to go (forward and
  /// complete, or backward at position 0).
  void Play();
  void Pause();
  void PlayForward();
  void PlayBackwards();
  /// Runs backward from where the tween is (the same spot folded into the first loop) at the
  /// current time scale; at 0 it stops and fires OnRewind (at once when already at 0). While
  /// the delay is still running it only skips the rest of the delay, applies the start value
  /// and pauses there.
  void SmoothRewind();
  /// Jumps exactly to `position` (seconds excluding the delay, loops included; clamped into
  /// [0, totalDuration()]), skips any remaining delay, applies the value at once and plays or
  /// pauses. Callbacks of crossed points along the way (waypoints) do not fire, and OnUpdate
  /// does not run; landing on the end completes the tween (OnComplete, auto-kill).
  void Goto(double position, bool andPlay = false);
  /// Jumps to the end and completes (OnComplete, auto-kill). Endless loops: does nothing.
  void Complete();
  /// Stops for good; with `complete`, first applies the end value and fires OnComplete
  /// (unless already complete). OnKill fires last.
  void Kill(bool complete = false);

 protected:
  /// How a value is being applied: by a step of the clock, or by a jump (Goto, Complete).
  enum class Motion { Step, Jump };

  explicit Tween(double duration);

  /// Applies the value at eased progress `t` of the current loop (yoyo already folded in):
  /// 0 at the start, 1 at the end, beyond either with overshooting eases.
  virtual void Apply(double t, Motion motion) = 0;
  /// Once, just before the first value is applied: capture start values here.
  virtual void OnStart() {}

  /// Index of the loop the position lies in (0-based).
  int loopIndex() const;
  /// Bumped by every jump; lets a subclass notice that a callback it ran moved the tween.
  std::uint64_t jumpCount() const { return jumpCount_; }

 private:
  friend class TweenManager;

  struct Ramp {
    bool active = false;
    float from = 0.0f;
    float to = 0.0f;
    double seconds = 0.0;
    double elapsed = 0.0;
    std::function<void()> onDone;
  };

  /// One frame of `dt` seconds of this tween's clock.
  void Step(double dt);
  void Advance(double d);
  void StepRamp(double dt);
  void EnsureStarted();
  void ApplyPosition(Motion motion);
  /// Marks complete and fires OnComplete, then auto-kills unless a callback restarted it.
  void Finish();
  bool finite() const { return loops_ > 0; }

  double duration_;
  double delay_ = 0.0;
  double delayElapsed_ = 0.0;
  double elapsed_ = 0.0;
  Ease ease_ = kDefaultEase;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  std::int64_t id_ = -1;
  const void* target_ = nullptr;
  float timeScale_ = 1.0f;
  bool unscaled_ = false;
  bool autoKill_ = true;
  bool active_ = true;
  bool playing_ = true;
  bool backwards_ = false;
  bool complete_ = false;
  bool delayComplete_ = true;
  bool started_ = false;
  std::uint64_t jumpCount_ = 0;
  Ramp ramp_;
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;
  std::function<void()> onRewind_;
  std::function<void()> onKill_;
};

}  // namespace engine
