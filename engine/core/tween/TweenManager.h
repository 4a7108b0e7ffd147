#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/tween/Tween.h"

namespace engine {

/// Owns every tween and steps them once per frame, in creation order.
///
/// Changes from inside callbacks during Update are safe: a tween created there is first
/// stepped by the next Update; a tween killed there stops at once (it is skipped, and its
/// remaining callbacks of the step do not run) and is destroyed when Update ends.
///
/// Allocation: a steady-state Update allocates nothing. Tweens are stepped in place, no
/// callback is copied, and dead tweens are compacted out of the vector in place (its capacity
/// only grows when tweens are added). Keep it that way: the frame loop runs hundreds of path
/// tweens every frame.
class TweenManager final {
 public:
  TweenManager() = default;
  /// Destroys the remaining tweens without running their callbacks.
  ~TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Creates a tween of type T, playing, and takes ownership of it.
  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<Tween, T>, "TweenManager holds tweens only");
    auto tween = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *tween;
    tweens_.push_back(std::move(tween));
    return ref;
  }

  /// Steps every tween by the scaled or the unscaled delta (seconds) it runs on, then
  /// destroys the killed ones. A call from inside a tween callback does nothing.
  void Update(double scaledDt, double unscaledDt);

  /// The first active tween with this id; null when none (or for id -1).
  Tween* Find(std::int64_t id) const;
  /// The first active tween with this id that is a T.
  template <typename T>
  T* Find(std::int64_t id) const {
    if (id == -1) return nullptr;
    for (const auto& t : tweens_) {
      if (t->IsActive() && t->id() == id) {
        if (auto* typed = dynamic_cast<T*>(t.get())) return typed;
      }
    }
    return nullptr;
  }

  /// Kill every active tween with this id / target / at all; each returns how many it
  /// killed. Tweens created by their OnKill (or OnComplete) callbacks survive the call.
  int Kill(std::int64_t id, bool complete = false);
  int KillTarget(const void* target, bool complete = false);
  int KillAll(bool complete = false);

  /// Active tweens.
  std::size_t Count() const;
  /// Whether an active tween has this target.
  bool IsTweening(const void* target) const;

  /// Room for `n` tweens, so that adding up to that many never grows the storage.
  void Reserve(std::size_t n) { tweens_.reserve(n); }

 private:
  template <typename Pred>
  int KillWhere(Pred pred, bool complete);

  std::vector<std::unique_ptr<Tween>> tweens_;
  bool updating_ = false;
};

}  // namespace engine
