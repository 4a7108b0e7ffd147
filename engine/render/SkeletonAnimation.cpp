/*
 * Plays named animations made of sprite frames, motion tracks or both, one at a time, with a queue
 * of those to follow. Update advances the time, reports completions to the handlers, starts queued
 * entries that are due, then lets Apply show the pose. Begin, ClearTrack and SetAnimations raise
 * epoch_, which is how Update notices that a handler changed the playback under it.
 */
#include "engine/render/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// A stalled frame over a very short looping animation reports a bounded number of passes.
constexpr int kMaxCompletionsPerFrame = 16;
const std::string kNone;
}  // namespace

void SkeletonAnimation::Bind(Fields& f) {
  f("animations", animations_);
  f("animation", startAnimation_);
  f("loop", startLoop_);
  f("timeScale", timeScale_);
  if (!f.loading()) return;
  for (std::size_t i = 0; i < animations_.size(); ++i) {
    // Index returns the first match, so a repeated name gives an earlier index than its own and is
    // caught here.
    if (Index(animations_[i].name) != static_cast<int>(i)) {
      throw FieldError("two animations named '" + animations_[i].name + "'");
    }
  }
  if (!startAnimation_.empty() && Index(startAnimation_) < 0) {
    throw FieldError("unknown animation '" + startAnimation_ + "'");
  }
  timeScale_ = std::max(0.0f, timeScale_);
  current_ = -1;
  queue_.clear();
}

void SkeletonAnimation::SetAnimations(std::vector<SkeletonAnimationData> animations) {
  animations_ = std::move(animations);
  for (SkeletonAnimationData& a : animations_) a.motion.name = a.name;
  // current_ and the queue hold indices into the list just replaced, so neither may outlive it.
  current_ = -1;
  queue_.clear();
  ++epoch_;
}

const SkeletonAnimationData* SkeletonAnimation::FindAnimation(std::string_view name) const {
  const int i = Index(name);
  return i < 0 ? nullptr : &animations_[i];
}

int SkeletonAnimation::Index(std::string_view name) const {
  for (std::size_t i = 0; i < animations_.size(); ++i) {
    if (animations_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Each enable restarts the start animation from time 0 and drops whatever was queued.
void SkeletonAnimation::OnEnable() {
  if (!startAnimation_.empty()) SetAnimation(startAnimation_, startLoop_);
}

bool SkeletonAnimation::SetAnimation(std::string_view name, bool loop) {
  const int i = Index(name);
  if (i < 0) {
    log::Warn("[SkeletonAnimation] - [SetAnimation] - '{}': no animation '{}'", gameObject().name(),
              name);
    return false;
  }
  queue_.clear();
  Begin(i, loop, 0.0);
  return true;
}

bool SkeletonAnimation::AddAnimation(std::string_view name, bool loop, float delay) {
  const int i = Index(name);
  if (i < 0) {
    log::Warn("[SkeletonAnimation] - [AddAnimation] - '{}': no animation '{}'", gameObject().name(),
              name);
    return false;
  }
  if (current_ < 0) {
    // With nothing playing there is no animation to wait for, so the delay is ignored.
    Begin(i, loop, 0.0);
  } else {
    queue_.push_back({i, loop, delay});
  }
  return true;
}

void SkeletonAnimation::ClearTrack() {
  current_ = -1;
  queue_.clear();
  frameIndex_ = -1;
  ++epoch_;
}

const std::string& SkeletonAnimation::currentAnimation() const {
  return current_ >= 0 ? animations_[current_].name : kNone;
}

void SkeletonAnimation::OnComplete(CompleteHandler handler) {
  if (handler) onComplete_.push_back(std::move(handler));
}

// Starts an animation at a given time, which is above 0 when a queued one is entered late. The
// tracks are resolved against the object before Apply uses the binding.
void SkeletonAnimation::Begin(int animation, bool loop, double time) {
  current_ = animation;
  loop_ = loop;
  time_ = time;
  frameIndex_ = -1;
  ++epoch_;
  const SkeletonAnimationData& a = animations_[animation];
  if (!a.motion.tracks.empty()) binding_.Resolve(a.motion, gameObject());
  Apply();
}

// Returns false once a handler has switched or cleared the animation or made the component
// inactive. Update must then stop, because its local values describe playback that has ended.
bool SkeletonAnimation::Complete(const std::string& name, std::uint32_t epoch) {
  const auto handlers = onComplete_;  // a handler may add handlers
  for (const auto& h : handlers) {
    h(name);
    if (epoch != epoch_ || !isActiveAndEnabled()) return false;
  }
  return true;
}

void SkeletonAnimation::Update() {
  if (current_ < 0) return;
  const std::uint32_t epoch = epoch_;
  const double duration = animations_[current_].duration();
  const double from = time_;
  time_ += engine().clock().deltaTime() * timeScale_;

  int completions = 0;
  if (loop_) {
    if (duration > 0.0) {
      // Counts the loop ends crossed in this step: with a duration of 0.5, going from 0.4 to 1.1
      // gives floor(2.2) - floor(0.8) = 2.
      completions = static_cast<int>(std::floor(time_ / duration) - std::floor(from / duration));
    }
  } else if (time_ >= duration && (from < duration || (from == 0.0 && duration == 0.0))) {
    // Only the step that crosses the end counts, since later ones begin at or past it. A
    // zero-length animation has no end to cross, so starting from time 0 takes its place.
    completions = 1;
  }
  const std::string name = animations_[current_].name;  // a handler may replace the list
  for (int n = 0; n < std::min(completions, kMaxCompletionsPerFrame); ++n) {
    if (!Complete(name, epoch)) return;
  }

  while (!queue_.empty()) {
    const Queued next = queue_.front();
    const double length = animations_[current_].duration();
    // A positive delay counts from the current animation's start, others from its end: with length
    // 2, a delay of -0.5 starts the next at 1.5. As time_ is not wrapped, a looping animation also
    // gives way.
    const double startAt = next.delay > 0.0f ? next.delay : std::max(0.0, length + next.delay);
    if (time_ < startAt) break;
    queue_.pop_front();
    // The surplus carries over: at time 2.1 with a start at 2, the next begins at 0.1. One long
    // step can thus pass through several entries.
    Begin(next.animation, next.loop, time_ - startAt);
  }
  Apply();
}

void SkeletonAnimation::Apply() {
  if (current_ < 0) return;
  const SkeletonAnimationData& a = animations_[current_];
  const double duration = a.duration();
  double local = 0.0;
  if (duration > 0.0) local = loop_ ? std::fmod(time_, duration) : std::min(time_, duration);
  if (!a.frames.empty()) {
    const int last = static_cast<int>(a.frames.size()) - 1;
    // The cap matters at the very end: 5 frames at 10 fps and a local time of 0.5 give index 5,
    // held to 4.
    frameIndex_ = std::min(static_cast<int>(std::floor(local * a.fps)), last);
    if (!renderer_) renderer_ = GetComponent<SpriteRenderer>();
    if (SpriteRenderer* r = renderer_.get(); r && r->sprite() != a.frames[frameIndex_]) {
      r->SetSprite(a.frames[frameIndex_]);
    }
  }
  if (!a.motion.tracks.empty()) binding_.Apply(static_cast<float>(local));
}

}  // namespace engine
