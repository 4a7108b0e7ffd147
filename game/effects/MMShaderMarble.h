#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "game/data/MARMarbleColor.h"
#include "game/gameplay/UIColor.h"

namespace engine {
class SpriteRenderer;
}

namespace ZOLT::MARBLE {

class MMMarble;

/// The material effects of one marble (on a track, in the shooter, or a picture marble): picks
/// the marble's material by its colour and plays short effects by animating the material's
/// float properties (drawn by the engine's "Sprite/Effects" shader). Every wait counts game
/// time, so effects freeze while the game is paused. Callers rely on nothing it returns.
///
/// Scene fields: "_sp" (the sprite renderer; the object's own when not set), the five
/// materials "_boom", "_destroy", "_blue", "_green", "_default", "_isMarbleUI" and, for a
/// picture marble, its "Color" (a UIColor number).
class MMShaderMarble final : public engine::Component {
 public:
  static constexpr const char* kShineGlow = "_ShineGlow";
  static constexpr const char* kShineLocation = "_ShineLocation";
  static constexpr const char* kShineRotate = "_ShineRotate";
  static constexpr const char* kInnerOutlineAlpha = "_InnerOutlineAlpha";
  static constexpr const char* kFadeAmount = "_FadeAmount";
  static constexpr const char* kGhostBlend = "_GhostBlend";
  static constexpr const char* kColorSwapBlend = "_ColorSwapBlend";
  /// "_ShineGlow" while a shine plays.
  static constexpr float kShineGlowValue = 0.6f;
  /// How long the inner outline stays lit.
  static constexpr float kInnerOutlineSeconds = 1.0f;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  /// Clears `_isred`, puts on the material of the marble's colour and plays one shine.
  void Start() override;
  /// Puts on the material again when a game marble's colour has changed since.
  void LateUpdate() override;
  /// Puts the default material on now, as Start would for a marble of no plain colour, so
  /// that a marble made ahead of play changes it in place when it starts.
  void PrepareMaterial() { _SetMaterial(_default); }

  /// Plays the shine `times` times in a row; nothing when the object is inactive.
  void _RunShine(int times);
  /// Lights the inner outline; it goes off 1 s after (a second call within that second does
  /// not keep it on longer).
  void _InnerOutline();
  /// Fades the marble: "_FadeAmount" 0 to 0.5 in about 0.1 s.
  void FadeAmount();
  /// Ghost look: "_GhostBlend" 0 to 1 in about 0.2 s.
  void Ghost();
  /// Colour swap: "_ColorSwapBlend" 0 to 1 in about 0.2 s.
  void ColorWarm();

  /// Older callers' names: Shine(times), InnerOutline() and Fade() are _RunShine, _InnerOutline
  /// and FadeAmount.
  void Shine(float times) { _RunShine(static_cast<int>(times)); }
  void InnerOutline() { _InnerOutline(); }
  void Fade() { FadeAmount(); }

  /// The material for a game marble colour / a picture marble colour.
  const engine::Material& MaterialFor(MARMarbleColor color) const;
  const engine::Material& MaterialFor(UIColor color) const;

  engine::SpriteRenderer* _sp = nullptr;
  engine::Material _boom;
  engine::Material _destroy;
  engine::Material _blue;
  engine::Material _green;
  engine::Material _default;
  MMMarble* _marble = nullptr;
  std::int32_t Color = static_cast<std::int32_t>(UIColor::UNKNOWN);
  bool _isMarbleUI = false;
  bool _isred = false;

 private:
  /// Puts `material` on the sprite with every effect property present and at 0, so that
  /// setting them each frame never allocates.
  void _SetMaterial(const engine::Material& material);
  void _SetFloat(const char* name, float value);
  /// The object's own sprite renderer and marble where the scene set none.
  void _FindParts();
  float _ScreenAngle() const;
  engine::Sequence _Shine(int times);
  engine::Sequence _OutlineOff();
  engine::Sequence _Blend(const char* name, float target);

  MARMarbleColor _materialColor = MARMarbleColor::Unknown;
  bool _started = false;
};

}  // namespace ZOLT::MARBLE
