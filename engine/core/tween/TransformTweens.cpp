/*
 * Builds tweens that read and write a Transform, or a plain value, through getter and setter
 * callbacks. Make covers the value tweens of a transform: it adds the tween to the manager and
 * sets the transform as target. The shakes do the same by hand, and MovePath passes the transform
 * to the PathTween. The lambdas hold the transform by reference, so these tweens must be killed
 * before it goes away. TweenValue and TweenColor work on the caller's own callbacks and set no
 * target.
 */
#include "engine/core/tween/TransformTweens.h"

#include <cmath>
#include <utility>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// Callers name T explicitly, because it cannot be deduced from a lambda passed as a std::function.
template <typename T>
ValueTween<T>& Make(TweenManager& tweens, Transform& tr, std::function<T()> get,
                    std::function<void(T)> set, T to, double duration) {
  auto& t = tweens.Add<ValueTween<T>>(std::move(get), std::move(set), to, duration);
  t.SetTarget(&tr);
  return t;
}

/// `to` minus the shorter signed turn from `from` to it, so that lerping to `to` turns at
/// most half a circle.
float ShortWayStart(float from, float to) {
  // fmod keeps the sign of the difference and leaves it under a full turn, so one correction is
  // enough. From 350 to 10 the difference is -340, corrected to 20, so the start becomes -10.
  // Exactly half a turn keeps its direction.
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return to - delta;
}

}  // namespace

ValueTween<Vec3>& MoveTo(TweenManager& tweens, Transform& tr, Vec3 to, double duration) {
  return Make<Vec3>(
      tweens, tr, [&tr] { return tr.position(); }, [&tr](Vec3 p) { tr.SetPosition(p); }, to,
      duration);
}

ValueTween<Vec3>& LocalMoveTo(TweenManager& tweens, Transform& tr, Vec3 to, double duration) {
  return Make<Vec3>(
      tweens, tr, [&tr] { return tr.localPosition(); }, [&tr](Vec3 p) { tr.SetLocalPosition(p); },
      to, duration);
}

ValueTween<float>& MoveXTo(TweenManager& tweens, Transform& tr, float x, double duration) {
  return Make<float>(
      tweens, tr, [&tr] { return tr.position().x; },
      [&tr](float v) {
        // Reads the whole position again on each write, so y and z keep whatever other code gave
        // them meanwhile and a MoveYTo can run alongside.
        Vec3 p = tr.position();
        p.x = v;
        tr.SetPosition(p);
      },
      x, duration);
}

ValueTween<float>& MoveYTo(TweenManager& tweens, Transform& tr, float y, double duration) {
  return Make<float>(
      tweens, tr, [&tr] { return tr.position().y; },
      [&tr](float v) {
        Vec3 p = tr.position();
        p.y = v;
        tr.SetPosition(p);
      },
      y, duration);
}

ValueTween<float>& LocalMoveXTo(TweenManager& tweens, Transform& tr, float x, double duration) {
  return Make<float>(
      tweens, tr, [&tr] { return tr.localPosition().x; },
      [&tr](float v) {
        // The same read, change and write in the parent's space, so a moving parent still carries
        // the object along.
        Vec3 p = tr.localPosition();
        p.x = v;
        tr.SetLocalPosition(p);
      },
      x, duration);
}

ValueTween<float>& LocalMoveYTo(TweenManager& tweens, Transform& tr, float y, double duration) {
  return Make<float>(
      tweens, tr, [&tr] { return tr.localPosition().y; },
      [&tr](float v) {
        Vec3 p = tr.localPosition();
        p.y = v;
        tr.SetLocalPosition(p);
      },
      y, duration);
}

PathTween& MovePath(TweenManager& tweens, Transform& tr, std::vector<Vec3> points, double duration,
                    PathType type, int resolution) {
  // Needs neither Make nor SetTarget: the PathTween constructor takes the transform both as the
  // object to drive and as the kill target.
  return tweens.Add<PathTween>(std::move(points), duration, type, &tr, resolution);
}

ValueTween<Quat>& RotateTo(TweenManager& tweens, Transform& tr, Vec3 euler, double duration) {
  // The angles become one quaternion here, which keeps the facing but not whole turns: 370 degrees
  // about an axis ends up facing like 10. Use RotateZBy for a spin.
  return Make<Quat>(
      tweens, tr, [&tr] { return tr.rotation(); }, [&tr](Quat q) { tr.SetRotation(q); },
      QuatFromEuler(euler), duration);
}

ValueTween<Quat>& LocalRotateTo(TweenManager& tweens, Transform& tr, Vec3 euler, double duration) {
  return Make<Quat>(
      tweens, tr, [&tr] { return tr.localRotation(); }, [&tr](Quat q) { tr.SetLocalRotation(q); },
      QuatFromEuler(euler), duration);
}

ValueTween<float>& RotateZTo(TweenManager& tweens, Transform& tr, float degrees, double duration) {
  // The shortening sits in the getter, so it uses the angle at the time of reading, not at the
  // time of this call. From 0 to 450 the start becomes 360 and the tween turns only 90 degrees.
  return Make<float>(
      tweens, tr, [&tr, degrees] { return ShortWayStart(tr.localAngleZ(), degrees); },
      [&tr](float a) { tr.SetLocalAngleZ(a); }, degrees, duration);
}

ValueTween<float>& RotateZBy(TweenManager& tweens, Transform& tr, float degrees, double duration) {
  // Reads the angle unshortened, unlike RotateZTo, so a turn of 720 from 90 runs to 810, two full
  // turns.
  auto& t = Make<float>(
      tweens, tr, [&tr] { return tr.localAngleZ(); }, [&tr](float a) { tr.SetLocalAngleZ(a); },
      degrees, duration);
  t.SetRelative();
  return t;
}

ValueTween<Vec3>& ScaleTo(TweenManager& tweens, Transform& tr, float uniform, double duration) {
  return ScaleTo(tweens, tr, Vec3{uniform}, duration);
}

ValueTween<Vec3>& ScaleTo(TweenManager& tweens, Transform& tr, Vec3 to, double duration) {
  return Make<Vec3>(
      tweens, tr, [&tr] { return tr.localScale(); }, [&tr](Vec3 s) { tr.SetLocalScale(s); }, to,
      duration);
}

ValueTween<float>& ScaleXTo(TweenManager& tweens, Transform& tr, float x, double duration) {
  return Make<float>(
      tweens, tr, [&tr] { return tr.localScale().x; },
      [&tr](float v) {
        // Takes y and z from the current scale, so ScaleXTo and ScaleYTo can run together on one
        // transform.
        Vec3 s = tr.localScale();
        s.x = v;
        tr.SetLocalScale(s);
      },
      x, duration);
}

ValueTween<float>& ScaleYTo(TweenManager& tweens, Transform& tr, float y, double duration) {
  return Make<float>(
      tweens, tr, [&tr] { return tr.localScale().y; },
      [&tr](float v) {
        Vec3 s = tr.localScale();
        s.y = v;
        tr.SetLocalScale(s);
      },
      y, duration);
}

ShakeTween& ShakePosition(TweenManager& tweens, Transform& tr, double duration,
                          const ShakeOptions& options) {
  // The offsets are fixed now from the duration and seed, but the base position comes from the
  // getter later. Each write sets the whole local position, so a local move running at the same
  // time and this shake overwrite each other instead of adding up.
  auto& t = tweens.Add<ShakeTween>(
      ShakeTween::ShakeOffsets(duration, options), duration, [&tr] { return tr.localPosition(); },
      [&tr](Vec3 p) { tr.SetLocalPosition(p); });
  t.SetTarget(&tr);
  return t;
}

ShakeTween& ShakeScale(TweenManager& tweens, Transform& tr, double duration,
                       const ShakeOptions& options) {
  // Offsets are added to the scale, not multiplied: strength 0.2 on an axis of scale 1 stays
  // within 0.8 to 1.2.
  auto& t = tweens.Add<ShakeTween>(
      ShakeTween::ShakeOffsets(duration, options), duration, [&tr] { return tr.localScale(); },
      [&tr](Vec3 s) { tr.SetLocalScale(s); });
  t.SetTarget(&tr);
  return t;
}

ShakeTween& PunchScale(TweenManager& tweens, Transform& tr, Vec3 punch, double duration,
                       int vibrato, float elasticity) {
  // A punch of 0.3 on scale 1 over 0.4 s, at 10 swings per second and elasticity 1, passes through
  // 1.3, 0.775, 1.15 and 0.925 before returning to 1.
  auto& t = tweens.Add<ShakeTween>(
      ShakeTween::PunchOffsets(punch, duration, vibrato, elasticity), duration,
      [&tr] { return tr.localScale(); }, [&tr](Vec3 s) { tr.SetLocalScale(s); });
  t.SetTarget(&tr);
  return t;
}

ValueTween<float>& TweenValue(TweenManager& tweens, float from, float to, double duration,
                              std::function<void(float)> setter) {
  // With no target set, KillTarget cannot find this tween unless the caller chains SetTarget.
  return tweens.Add<ValueTween<float>>(from, to, duration, std::move(setter));
}

ValueTween<float>& TweenValue(TweenManager& tweens, std::function<float()> getter,
                              std::function<void(float)> setter, float to, double duration) {
  // Whatever the two callbacks refer to must live as long as the tween.
  return tweens.Add<ValueTween<float>>(std::move(getter), std::move(setter), to, duration);
}

ValueTween<Color>& TweenColor(TweenManager& tweens, Color from, Color to, double duration,
                              std::function<void(Color)> setter) {
  return tweens.Add<ValueTween<Color>>(from, to, duration, std::move(setter));
}

ValueTween<Color>& TweenColor(TweenManager& tweens, std::function<Color()> getter,
                              std::function<void(Color)> setter, Color to, double duration) {
  return tweens.Add<ValueTween<Color>>(std::move(getter), std::move(setter), to, duration);
}

}  // namespace engine
