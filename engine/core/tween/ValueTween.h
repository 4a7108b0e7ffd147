#pragma once

#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/tween/Tween.h"

namespace engine {

// Interpolation of tweened values; written a·(1−t) + b·t so that t = 0 and t = 1 give a and b
// bit for bit. Values outside [0, 1] (overshooting eases) extrapolate.
inline float TweenLerp(float a, float b, double t) {
  return static_cast<float>(a * (1.0 - t) + b * t);
}
inline double TweenLerp(double a, double b, double t) {
  return a * (1.0 - t) + b * t;
}
inline Vec2 TweenLerp(Vec2 a, Vec2 b, double t) {
  return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t)};
}
inline Vec3 TweenLerp(Vec3 a, Vec3 b, double t) {
  return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t), TweenLerp(a.z, b.z, t)};
}
inline Vec4 TweenLerp(Vec4 a, Vec4 b, double t) {
  return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t), TweenLerp(a.z, b.z, t),
          TweenLerp(a.w, b.w, t)};
}
inline Color TweenLerp(const Color& a, const Color& b, double t) {
  return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t),
          TweenLerp(a.a, b.a, t)};
}
/// The shorter way round.
inline Quat TweenLerp(const Quat& a, const Quat& b, double t) {
  if (t == 0.0) return a;
  if (t == 1.0) return b;
  return glm::slerp(a, b, static_cast<float>(t));
}

// End value of a relative tween: `delta` applied on top of `from`.
template <typename T>
T TweenOffset(const T& from, const T& delta) {
  return from + delta;
}
inline Color TweenOffset(const Color& from, const Color& delta) {
  return {from.r + delta.r, from.g + delta.g, from.b + delta.b, from.a + delta.a};
}
inline Quat TweenOffset(const Quat& from, const Quat& delta) {
  return delta * from;
}

/// Tweens a value of type T through a setter: from a fixed start, or from what a getter
/// reads when the tween starts (after its delay, or at its first Goto). T needs a TweenLerp
/// (float, double, Vec2, Vec3, Vec4, Color, Quat are provided).
template <typename T>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(T from, T to, double duration, Setter setter)
      : Tween(duration), from_(from), to_(to), value_(from), setter_(std::move(setter)) {}
  ValueTween(Getter getter, Setter setter, T to, double duration)
      : Tween(duration), to_(to), getter_(std::move(getter)), setter_(std::move(setter)) {}

  /// Makes `to` an offset from the start value (set before the tween starts).
  ValueTween& SetRelative(bool relative = true) {
    relative_ = relative;
    return *this;
  }

  const T& from() const { return from_; }
  /// The end value (with a relative tween: once started).
  const T& to() const { return started_ && relative_ ? end_ : to_; }
  /// The value applied last (the start value until then).
  const T& value() const { return value_; }

 private:
  void OnStart() override {
    if (getter_) from_ = getter_();
    end_ = relative_ ? TweenOffset(from_, to_) : to_;
    started_ = true;
  }
  void Apply(double t, Motion) override {
    value_ = TweenLerp(from_, end_, t);
    if (setter_) setter_(value_);
  }

  T from_{};
  T to_{};
  T end_{};
  T value_{};
  Getter getter_;
  Setter setter_;
  bool relative_ = false;
  bool started_ = false;
};

}  // namespace engine
