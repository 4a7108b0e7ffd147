#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/tween/PathTween.h"
#include "engine/core/tween/ShakeTween.h"
#include "engine/core/tween/TweenManager.h"
#include "engine/core/tween/ValueTween.h"

namespace engine {

class Transform;

// Ready-made tweens of a Transform and of plain values. Each registers with `tweens` and
// returns the new tween for chaining (`.SetEase(...).SetDelay(...).OnComplete(...)`; the
// type's own setters first). Transform tweens have the transform as target, so
// KillTarget(&transform) stops them; their start value is read when they start (after the
// delay). The transform must outlive its tweens (the engine kills them when it destroys the
// object).

// Position, world or local (relative to the parent), whole or per axis.
ValueTween<Vec3>& MoveTo(TweenManager& tweens, Transform& transform, Vec3 to, double duration);
ValueTween<Vec3>& LocalMoveTo(TweenManager& tweens, Transform& transform, Vec3 to, double duration);
ValueTween<float>& MoveXTo(TweenManager& tweens, Transform& transform, float x, double duration);
ValueTween<float>& MoveYTo(TweenManager& tweens, Transform& transform, float y, double duration);
ValueTween<float>& LocalMoveXTo(TweenManager& tweens, Transform& transform, float x,
                                double duration);
ValueTween<float>& LocalMoveYTo(TweenManager& tweens, Transform& transform, float y,
                                double duration);

/// Along a point list (see PathTween); world positions.
PathTween& MovePath(TweenManager& tweens, Transform& transform, std::vector<Vec3> points,
                    double duration, PathType type = PathType::Linear, int resolution = 10);

// Rotation to Euler angles in degrees (world or local), the shorter way round.
ValueTween<Quat>& RotateTo(TweenManager& tweens, Transform& transform, Vec3 eulerDegrees,
                           double duration);
ValueTween<Quat>& LocalRotateTo(TweenManager& tweens, Transform& transform, Vec3 eulerDegrees,
                                double duration);
/// Local angle about the view axis to `degrees`, the shorter way round.
ValueTween<float>& RotateZTo(TweenManager& tweens, Transform& transform, float degrees,
                             double duration);
/// Local angle about the view axis turned by `degrees`, whole turns included (a spin).
ValueTween<float>& RotateZBy(TweenManager& tweens, Transform& transform, float degrees,
                             double duration);

// Local scale.
ValueTween<Vec3>& ScaleTo(TweenManager& tweens, Transform& transform, float uniform,
                          double duration);
ValueTween<Vec3>& ScaleTo(TweenManager& tweens, Transform& transform, Vec3 to, double duration);
ValueTween<float>& ScaleXTo(TweenManager& tweens, Transform& transform, float x, double duration);
ValueTween<float>& ScaleYTo(TweenManager& tweens, Transform& transform, float y, double duration);

// Shakes of the local position / local scale, ending exactly where they started.
ShakeTween& ShakePosition(TweenManager& tweens, Transform& transform, double duration,
                          const ShakeOptions& options = {});
ShakeTween& ShakeScale(TweenManager& tweens, Transform& transform, double duration,
                       const ShakeOptions& options = {});
/// Springs the local scale by `punch` and back, ending exactly on the start scale.
ShakeTween& PunchScale(TweenManager& tweens, Transform& transform, Vec3 punch, double duration,
                       int vibrato = 10, float elasticity = 1.0f);

// Plain values through a setter, from a given start or from the getter's value at the start.
ValueTween<float>& TweenValue(TweenManager& tweens, float from, float to, double duration,
                              std::function<void(float)> setter);
ValueTween<float>& TweenValue(TweenManager& tweens, std::function<float()> getter,
                              std::function<void(float)> setter, float to, double duration);
ValueTween<Color>& TweenColor(TweenManager& tweens, Color from, Color to, double duration,
                              std::function<void(Color)> setter);
ValueTween<Color>& TweenColor(TweenManager& tweens, std::function<Color()> getter,
                              std::function<void(Color)> setter, Color to, double duration);

}  // namespace engine
