/*
 * Steps the owned tweens in index order and answers lookups and kills by scanning the same vector.
 * A killed tween stays in the vector, inactive, until the erase at the end of Update, so lookups,
 * counts and kills test IsActive first. That single point of removal is what lets callbacks add or
 * kill tweens while a loop here is running.
 */
#include "engine/core/tween/TweenManager.h"

#include <algorithm>

namespace engine {

void TweenManager::Update(double scaledDt, double unscaledDt) {
  // A nested call would reach the erase below while the outer loop still indexes up to n and holds
  // a reference to one of the tweens.
  if (updating_) return;
  updating_ = true;
  // Tweens added during the loop wait for the next Update. Index, not iterator: a callback
  // may add tweens and so move the vector's storage (the tweens themselves stay put).
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    t.Step(t.unscaled() ? unscaledDt : scaledDt);
  }
  updating_ = false;
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t->IsActive(); });
}

Tween* TweenManager::Find(std::int64_t id) const {
  if (id == -1) return nullptr;
  for (const auto& t : tweens_) {
    if (t->IsActive() && t->id() == id) return t.get();
  }
  return nullptr;
}

template <typename Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
  int killed = 0;
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    // A callback run by an earlier Kill may already have killed this one; it then fails IsActive
    // and is not counted here.
    if (t.IsActive() && pred(t)) {
      t.Kill(complete);
      ++killed;
    }
  }
  return killed;
}

int TweenManager::Kill(std::int64_t id, bool complete) {
  if (id == -1) return 0;
  return KillWhere([id](const Tween& t) { return t.id() == id; }, complete);
}

int TweenManager::KillTarget(const void* target, bool complete) {
  if (!target) return 0;
  return KillWhere([target](const Tween& t) { return t.target() == target; }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillWhere([](const Tween&) { return true; }, complete);
}

std::size_t TweenManager::Count() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(),
                    [](const std::unique_ptr<Tween>& t) { return t->IsActive(); }));
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  return std::any_of(tweens_.begin(), tweens_.end(), [target](const std::unique_ptr<Tween>& t) {
    return t->IsActive() && t->target() == target;
  });
}

}  // namespace engine
