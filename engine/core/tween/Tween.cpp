/*
 * Keeps a tween's clock and turns elapsed time into the eased fraction handed to the subclass's
 * Apply. Step is the regular entry: it uses up the delay, moves elapsed_, applies the value, runs
 * the callbacks and then moves the time-scale ramp. Goto, Kill and SmoothRewind place the tween
 * directly and raise jumpCount_, which tells Advance that a callback moved it. Callbacks may also
 * kill the tween, so active_ is checked again before work goes on.
 */
#include "engine/core/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

constexpr double kEps = kTweenTimeEpsilon;

float CleanScale(float s) {
  return s > 0.0f ? s : 0.0f;
}  // also NaN -> 0

}  // namespace

// A negative, infinite or NaN duration becomes 0. Such a tween completes on its first forward step
// after the delay, whatever its loop count.
Tween::Tween(double duration)
    : duration_(duration > 0.0 && std::isfinite(duration) ? duration : 0.0) {}

Tween& Tween::SetDelay(double seconds) {
  delay_ = seconds > 0.0 && std::isfinite(seconds) ? seconds : 0.0;
  if (!started_) {
    delayElapsed_ = 0.0;
    delayComplete_ = delay_ <= 0.0;
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless, and 0 is raised to 1.
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetId(std::int64_t id) {
  id_ = id;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  target_ = target;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  onUpdate_ = std::move(fn);
  return *this;
}

Tween& Tween::OnRewind(std::function<void()> fn) {
  onRewind_ = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  onKill_ = std::move(fn);
  return *this;
}

double Tween::totalDuration() const {
  if (duration_ <= 0.0) return 0.0;
  if (!finite()) return std::numeric_limits<double>::infinity();
  return duration_ * loops_;
}

int Tween::loopIndex() const {
  // A single run is always in loop 0; every marble asks twice a frame.
  if (duration_ <= 0.0 || loops_ == 1) return 0;
  // The epsilon lets a time just short of a boundary count as the next loop. The cap keeps the end
  // inside the last loop: 3 loops of 2 s at elapsed 6 give 3, capped to 2.
  double k = std::floor((elapsed_ + kEps) / duration_);
  if (finite()) k = std::min(k, static_cast<double>(loops_ - 1));
  return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(INT_MAX)));
}

int Tween::completedLoops() const {
  if (complete_) return loops_;
  if (duration_ <= 0.0) return 0;
  const double k = std::floor((elapsed_ + kEps) / duration_);
  // Not capped like loopIndex: at elapsed 6 of 3 loops of 2 s, this gives 3.
  if (finite() && k >= loops_) return loops_;
  return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(INT_MAX)));
}

void Tween::SetTimeScale(float scale) {
  // Setting a scale by hand cancels a running ramp, and its onDone is dropped without being
  // called.
  ramp_.active = false;
  ramp_.onDone = nullptr;
  timeScale_ = CleanScale(scale);
}

void Tween::RampTimeScale(float to, double seconds, std::function<void()> onDone) {
  if (!active_) return;
  to = CleanScale(to);
  if (!(seconds > kEps)) {
    SetTimeScale(to);
    if (onDone) onDone();
    return;
  }
  ramp_.active = true;
  ramp_.from = timeScale_;
  ramp_.to = to;
  ramp_.seconds = seconds;
  ramp_.elapsed = 0.0;
  ramp_.onDone = std::move(onDone);
}

void Tween::Play() {
  if (!active_) return;
  // A finished tween cannot be resumed forward, nor one already back at its start resumed
  // backward; Goto or a change of direction is needed first.
  if (!backwards_ && complete_) return;
  if (backwards_ && delayComplete_ && elapsed_ <= 0.0) return;
  playing_ = true;
}

void Tween::Pause() {
  playing_ = false;
}

void Tween::PlayForward() {
  if (!active_) return;
  backwards_ = false;
  Play();
}

void Tween::PlayBackwards() {
  if (!active_) return;
  backwards_ = true;
  if (elapsed_ > 0.0) complete_ = false;
  Play();
}

void Tween::SmoothRewind() {
  if (!active_) return;
  backwards_ = true;
  // Still in the delay, so there is nothing to run back: the delay is skipped, the start value
  // applied and the tween stopped.
  if (!delayComplete_) {
    delayComplete_ = true;
    delayElapsed_ = delay_;
    playing_ = false;
    EnsureStarted();
    if (!active_) return;
    ++jumpCount_;
    ApplyPosition(Motion::Jump);
    return;
  }
  if (duration_ > 0.0 && (complete_ || loopIndex() > 0)) {
    // Fold into the first loop at the same value, so the run back skips the loops.
    const int loop = loopIndex();
    double local = std::clamp(elapsed_ - loop * duration_, 0.0, duration_);
    if (complete_ && finite() && elapsed_ >= totalDuration()) local = duration_;
    // An odd Yoyo loop runs in reverse, so its time is mirrored. At elapsed 3.5 with 2 s loops,
    // local 1.5 becomes 0.5, which has the same value in loop 0.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) local = duration_ - local;
    elapsed_ = local;
    ++jumpCount_;
    ApplyPosition(Motion::Jump);
    if (!active_) return;
  }
  complete_ = false;
  if (elapsed_ <= kEps) {
    elapsed_ = 0.0;
    playing_ = false;
    if (onRewind_) onRewind_();
    return;
  }
  playing_ = true;
}

void Tween::Goto(double position, bool andPlay) {
  if (!active_) return;
  const double total = totalDuration();
  position = position > 0.0 ? std::min(position, total) : 0.0;  // NaN -> 0
  delayComplete_ = true;
  delayElapsed_ = delay_;
  EnsureStarted();
  if (!active_) return;
  const bool atEnd = finite() && position >= total - kEps;
  // Snaps to the exact total, so ApplyPosition takes its end case instead of a fraction just below
  // 1.
  elapsed_ = atEnd ? total : position;
  playing_ = andPlay;
  complete_ = false;
  ++jumpCount_;
  ApplyPosition(Motion::Jump);
  if (!active_) return;
  // Applies even when andPlay is true: reaching the end completes the tween, and kills it if
  // auto-kill is on.
  if (atEnd) Finish();
}

void Tween::Complete() {
  if (!active_ || complete_ || std::isinf(totalDuration())) return;
  Goto(totalDuration(), false);
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (complete && !complete_) {
    delayComplete_ = true;
    EnsureStarted();
    if (!active_) return;
    ++jumpCount_;
    if (std::isinf(totalDuration())) {
      // An endless tween has no final time, so it gets the value at the end of a forward loop.
      Apply(EvaluateEase(ease_, 1.0), Motion::Jump);
    } else {
      elapsed_ = totalDuration();
      ApplyPosition(Motion::Jump);
    }
    if (!active_) return;
    complete_ = true;
    playing_ = false;
    if (onComplete_) onComplete_();
    // If onComplete_ killed the tween, that nested call already ran the part below; going on would
    // run onKill_ twice.
    if (!active_) return;
  }
  // Cleared before onKill_ runs, so a Kill from inside that callback returns at once.
  active_ = false;
  playing_ = false;
  ramp_.active = false;
  ramp_.onDone = nullptr;
  if (onKill_) onKill_();
}

void Tween::Step(double dt) {
  if (!active_) return;
  if (!(dt > 0.0)) dt = 0.0;
  if (playing_) {
    Advance(dt * timeScale_);
    if (!active_) return;
  }
  // The ramp gets the unscaled dt and runs even while paused, so a tween slowed to scale 0 can
  // still speed up again. The new scale counts from the next step.
  if (ramp_.active) StepRamp(dt);
}

void Tween::Advance(double d) {
  if (!(d > 0.0)) d = 0.0;
  if (!delayComplete_) {
    delayElapsed_ += d;
    if (delayElapsed_ < delay_ - kEps) return;
    // Time beyond the delay carries over into the motion: 0.95 s waited of 1 s plus a step of 0.1
    // leaves 0.05.
    d = std::max(0.0, delayElapsed_ - delay_);
    delayElapsed_ = delay_;
    delayComplete_ = true;
  }
  EnsureStarted();
  if (!active_) return;

  const double total = totalDuration();
  bool reachedEnd = false;
  bool reachedStart = false;
  if (!backwards_) {
    elapsed_ += d;
    if (elapsed_ >= total - kEps) {
      elapsed_ = total;
      reachedEnd = true;
    }
  } else {
    elapsed_ -= d;
    if (elapsed_ <= kEps) {
      elapsed_ = 0.0;
      reachedStart = true;
    }
  }

  // If a callback jumps the tween, reachedEnd and reachedStart describe the old position, so the
  // rest of this step is dropped.
  const std::uint64_t jumps = jumpCount_;
  ApplyPosition(Motion::Step);
  if (!active_ || jumpCount_ != jumps) return;
  if (onUpdate_) {
    onUpdate_();
    if (!active_ || jumpCount_ != jumps) return;
  }
  if (reachedEnd) {
    Finish();
  } else if (reachedStart) {
    playing_ = false;
    if (onRewind_) onRewind_();
  }
}

void Tween::StepRamp(double dt) {
  ramp_.elapsed += dt;
  if (ramp_.elapsed >= ramp_.seconds - kEps) {
    timeScale_ = ramp_.to;
    ramp_.active = false;
    // Moved out first: onDone may start a new ramp.
    std::function<void()> done = std::move(ramp_.onDone);
    ramp_.onDone = nullptr;
    if (done) done();
    return;
  }
  const double e = EvaluateEase(kDefaultEase, ramp_.elapsed / ramp_.seconds);
  timeScale_ = static_cast<float>(ramp_.from * (1.0 - e) + ramp_.to * e);
}

void Tween::EnsureStarted() {
  if (started_) return;
  // Set before OnStart, so a call from there that leads back here does not start the tween twice.
  started_ = true;
  OnStart();
}

void Tween::ApplyPosition(Motion motion) {
  double t = 1.0;
  const int loop = loopIndex();
  if (duration_ > 0.0 && !(finite() && elapsed_ >= totalDuration())) {
    t = std::clamp((elapsed_ - loop * duration_) / duration_, 0.0, 1.0);
  }
  // Mirrored before the ease, so the way back retraces the same eased curve. At elapsed 2.5 with 2
  // s loops, t goes from 0.25 to 0.75. Two Yoyo loops end at t = 0, the start value.
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1.0 - t;
  Apply(EvaluateEase(ease_, t), motion);
}

void Tween::Finish() {
  complete_ = true;
  playing_ = false;
  if (onComplete_) onComplete_();
  if (!active_) return;
  // onComplete_ may have restarted the tween with Goto or PlayBackwards, which clears complete_;
  // it then lives on.
  if (autoKill_ && complete_) Kill();
}

}  // namespace engine
