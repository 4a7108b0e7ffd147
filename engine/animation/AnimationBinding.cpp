/*
 * Links a clip's tracks to the objects and colour components they drive, then writes the tracks'
 * values to them. Resolve stores one target per track, and Apply pairs the two again by index. The
 * clip is kept by pointer, so a change to its track list calls for a new Resolve before the next
 * Apply.
 */
#include "engine/animation/AnimationBinding.h"

#include "engine/animation/AnimatableColor.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void AnimationBinding::Resolve(const AnimationClip& clip, GameObject& root) {
  clip_ = &clip;
  targets_.assign(clip.tracks.size(), Target{});
  bool missing = false;
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    Transform* t = track.path.empty() ? &root.transform() : root.transform().Find(track.path);
    if (!t) {
      if (!reported_) {
        log::Warn("[Animation] - [Resolve] - '{}' clip '{}': no child '{}'", root.name(), clip.name,
                  track.path);
      }
      missing = true;
      continue;
    }
    Target& target = targets_[i];
    target.object = &t->gameObject();
    if (!track.drivesColor()) continue;
    for (const auto& c : t->gameObject().components()) {
      auto* color = dynamic_cast<AnimatableColor*>(c.get());
      // With no component name on the track, the first colour component in list order wins;
      // otherwise the type name must match too.
      if (!color || (!track.component.empty() && c->typeName() != track.component)) continue;
      target.colorOwner = c.get();
      target.color = color;
      break;
    }
    if (!target.color) {
      if (!reported_) {
        log::Warn("[Animation] - [Resolve] - '{}' clip '{}': '{}' has no colour component {}",
                  root.name(), clip.name, track.path.empty() ? root.name() : track.path,
                  track.component);
      }
      missing = true;
    }
  }
  // Updated after the loop, so the first call with gaps logs each of them and later calls log
  // none, whichever clip they get.
  reported_ = reported_ || missing;
}

void AnimationBinding::Apply(float time) const {
  if (!clip_) return;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    const Target& target = targets_[i];
    GameObject* obj = target.object.get();
    if (!obj) continue;
    // The raw colour pointer is valid just while its component lives, so the weak owner is checked
    // first.
    AnimatableColor* color = target.colorOwner ? target.color : nullptr;
    clip_->tracks[i].Apply(*obj, color, time);
  }
}

}  // namespace engine
