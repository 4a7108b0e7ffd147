/*
 * Chooses a marble's material from its colour and runs short effects by writing float properties
 * on the sprite's material. Start puts on the first material and plays one shine; after that
 * LateUpdate compares the marble's colour with the last one applied and swaps the material when
 * they differ. A swap goes through _SetMaterial, which puts the effect floats back to 0, so a
 * finished fade or ghost look does not outlast a colour change. The effects are sequences that
 * write to that one material over several frames, each to its own properties.
 */
#include "game/effects/MMShaderMarble.h"

#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/MMMarble.h"

namespace ZOLT::MARBLE {

namespace {

// At this speed one sweep takes 0.25 s, about 15 frames at 60 a second.
constexpr float kShineSpeed = 4.0f;  // sweeps a second
constexpr float kBlendSpeed = 5.0f;  // blend units a second
constexpr float kDegreesPerRadian = 57.296f;
constexpr float kShineTurn = 3.14f;

// A new effect property must be listed here too: _SetMaterial adds and zeroes just these names,
// and SameProperties counts them when it decides whether a change can be made in place.
constexpr const char* kEffectFloats[] = {
    MMShaderMarble::kShineGlow,      MMShaderMarble::kShineLocation,
    MMShaderMarble::kShineRotate,    MMShaderMarble::kInnerOutlineAlpha,
    MMShaderMarble::kFadeAmount,     MMShaderMarble::kGhostBlend,
    MMShaderMarble::kColorSwapBlend,
};

bool IsEffectFloat(std::string_view name) {
  for (const char* effect : kEffectFloats) {
    if (name == effect) return true;
  }
  return false;
}

/// Whether `target` holds exactly the properties of `source` with the effect floats added, so
/// that setting them in place gives what a copy would without allocating (a reused marble).
bool SameProperties(const engine::Material& target, const engine::Material& source) {
  if (target.shader() != source.shader() || target.colors().size() != source.colors().size()) {
    return false;
  }
  for (const auto& [name, value] : source.colors()) {
    if (!target.HasColor(name)) return false;
  }
  // Counts the source's floats and the effect floats together, without doubles. With 3 source
  // floats, one of them an effect float, the target must hold 3 + 6 = 9. By the last line these
  // are known to be present, so an equal count means the target has nothing extra.
  std::size_t floats = source.floats().size();
  for (const auto& [name, value] : source.floats()) {
    if (!target.HasFloat(name)) return false;
  }
  for (const char* effect : kEffectFloats) {
    if (!target.HasFloat(effect)) return false;
    if (!source.HasFloat(effect)) ++floats;
  }
  return target.floats().size() == floats;
}

}  // namespace

void MMShaderMarble::Bind(engine::Fields& f) {
  f("_sp", _sp);
  f("_boom", _boom);
  f("_destroy", _destroy);
  f("_blue", _blue);
  f("_green", _green);
  f("_default", _default);
  f("Color", Color);
  f("_isMarbleUI", _isMarbleUI);
}

void MMShaderMarble::Awake() {
  _FindParts();
}

// Fills only what is still null, so a renderer set by the scene wins and a second call changes
// nothing already found.
void MMShaderMarble::_FindParts() {
  if (_sp == nullptr) _sp = GetComponent<engine::SpriteRenderer>();
  if (_marble == nullptr) _marble = GetComponent<MMMarble>();
}

void MMShaderMarble::Start() {
  _FindParts();  // components added after this one are there by now
  _isred = false;
  // An object with no MMMarble is treated like a picture marble: its colour comes from the Color
  // number, and a number that matches no case gets the default material.
  if (_isMarbleUI || _marble == nullptr) {
    _SetMaterial(MaterialFor(static_cast<UIColor>(Color)));
  } else {
    _materialColor = _marble->Data().ColorIndex();
    _SetMaterial(MaterialFor(_materialColor));
  }
  _started = true;
  _RunShine(1);
}

void MMShaderMarble::LateUpdate() {
  if (!_started || _isMarbleUI || _marble == nullptr) return;
  const MARMarbleColor now = _marble->Data().ColorIndex();
  if (now == _materialColor) return;
  _materialColor = now;
  _SetMaterial(MaterialFor(now));
}

const engine::Material& MMShaderMarble::MaterialFor(MARMarbleColor color) const {
  switch (color) {
    case MARMarbleColor::Green:
      return _green;
    case MARMarbleColor::Blue:
      return _blue;
    case MARMarbleColor::Destroy:
      return _destroy;
    case MARMarbleColor::Boom:
      return _boom;
    default:
      return _default;
  }
}

const engine::Material& MMShaderMarble::MaterialFor(UIColor color) const {
  switch (color) {
    case UIColor::GREEN:
      return _green;
    case UIColor::BLUE:
      return _blue;
    case UIColor::DESTROY:
      return _destroy;
    case UIColor::BOOM:
      return _boom;
    default:
      return _default;
  }
}

void MMShaderMarble::_SetMaterial(const engine::Material& material) {
  if (_sp == nullptr) return;
  engine::Material& current = _sp->material();
  if (SameProperties(current, material)) {
    for (const auto& [name, value] : material.colors()) current.SetColor(name, value);
    for (const auto& [name, value] : material.floats()) {
      // Effect floats are skipped because the loop below zeroes them whatever the source holds.
      if (!IsEffectFloat(name)) current.SetFloat(name, value);
    }
    for (const char* name : kEffectFloats) current.SetFloat(name, 0.0f);
    return;
  }
  // The shader or the set of properties differs, so a copy is completed with the effect floats
  // before it goes on; the next call with a like material can then take the path above.
  engine::Material m = material;
  for (const char* name : kEffectFloats) m.SetFloat(name, 0.0f);
  _sp->SetMaterial(std::move(m));
}

void MMShaderMarble::_SetFloat(const char* name, float value) {
  if (_sp != nullptr) _sp->material().SetFloat(name, value);
}

float MMShaderMarble::_ScreenAngle() const {
  // The turn of the marble's right axis about the view axis, in -180..180.
  const engine::Vec3 right = transform().rotation() * engine::Vec3{1.0f, 0.0f, 0.0f};
  return std::atan2(right.y, right.x) * kDegreesPerRadian;
}

void MMShaderMarble::_RunShine(int times) {
  if (!gameObject().activeInHierarchy()) return;
  StartSequence(_Shine(times));
}

engine::Sequence MMShaderMarble::_Shine(int times) {
  _SetFloat(kShineGlow, kShineGlowValue);
  for (int i = 0; i < times; ++i) {
    _SetFloat(kShineLocation, 0.0f);
    // _ScreenAngle gives degrees, so the value is turned back into radians before the offset: 90
    // degrees gives about 1.57 + 3.14 = 4.71. It is read once a sweep, so a turn of the marble
    // during the sweep is not followed.
    _SetFloat(kShineRotate, _ScreenAngle() / kDegreesPerRadian + kShineTurn);
    float j = 0.0f;
    // The test comes last, so even after a very long frame each sweep spends one frame at location
    // 0.
    do {
      _SetFloat(kShineLocation, j);
      co_await engine::NextFrame();
      j += static_cast<float>(engine().clock().deltaTime()) * kShineSpeed;
    } while (j < 1.0f);
    co_await engine::NextFixedStep();
  }
  _SetFloat(kShineGlow, 0.0f);
}

void MMShaderMarble::_InnerOutline() {
  _SetFloat(kInnerOutlineAlpha, 1.0f);
  StartSequence(_OutlineOff());
}

engine::Sequence MMShaderMarble::_OutlineOff() {
  co_await engine::Wait(kInnerOutlineSeconds);
  _SetFloat(kInnerOutlineAlpha, 0.0f);
}

void MMShaderMarble::FadeAmount() {
  StartSequence(_Blend(kFadeAmount, 0.5f));
}

void MMShaderMarble::Ghost() {
  StartSequence(_Blend(kGhostBlend, 1.0f));
}

void MMShaderMarble::ColorWarm() {
  StartSequence(_Blend(kColorSwapBlend, 1.0f));
}

// The name is held as a bare pointer across the waits, so it must outlive the sequence; the
// callers here pass the class's constants. With target 0.5 at 60 frames a second, v grows by 5 /
// 60 = 0.083 a frame and arrives after about 6 frames.
engine::Sequence MMShaderMarble::_Blend(const char* name, float target) {
  _SetFloat(name, 0.0f);
  float v = 0.0f;
  while (v < target) {
    _SetFloat(name, v);
    co_await engine::NextFrame();
    v += static_cast<float>(engine().clock().deltaTime()) * kBlendSpeed;
  }
  // v may step past the target, but the overshoot is never written: the property ends at exactly
  // the target.
  _SetFloat(name, target);
}

}  // namespace ZOLT::MARBLE
