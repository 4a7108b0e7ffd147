#pragma once

#include <memory>
#include <vector>

#include "engine/render/EnumField.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ParticleShape : std::uint8_t { Point, Circle, Cone };
inline constexpr std::array<std::string_view, 3> kParticleShapeNames{"Point", "Circle", "Cone"};
template <>
struct FieldCodec<ParticleShape> : NamedEnumCodec<ParticleShape, kParticleShapeNames> {};

enum class SimulationSpace : std::uint8_t { Local, World };
inline constexpr std::array<std::string_view, 2> kSimulationSpaceNames{"Local", "World"};
template <>
struct FieldCodec<SimulationSpace> : NamedEnumCodec<SimulationSpace, kSimulationSpaceNames> {};

/// What happens when a system has stopped and its last particle has died.
enum class ParticleStopAction : std::uint8_t { None, Disable, Destroy };
inline constexpr std::array<std::string_view, 3> kParticleStopActionNames{"None", "Disable",
                                                                          "Destroy"};
template <>
struct FieldCodec<ParticleStopAction>
    : NamedEnumCodec<ParticleStopAction, kParticleStopActionNames> {};

/// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0.0f;
  int count = 0;
};
/// In files: {"time": 0, "count": 30}.
template <>
struct FieldCodec<ParticleBurst> {
  static void Load(const nlohmann::json& j, ParticleBurst& v, BindContext& ctx);
  static void Dump(const ParticleBurst& v, const BindContext& ctx, nlohmann::json& out);
};

/// Emits and draws short-lived sprites. A cycle lasts `duration` scaled seconds: bursts fire
/// at their times and `rateOverTime` particles a second stream out; a looping system starts
/// the next cycle, another stops emitting. Particles start at the emitter shape with a start
/// lifetime, speed, size and colour (a value, or a random one up to the *Max value when that
/// is larger), fall by gravityModifier * 9.81 units/s², and may fade by colour over lifetime.
/// Shapes lie in the object's x-y plane: Point emits all around from the origin, Circle from
/// inside `shapeRadius` outward, Cone up the object's +y within `shapeAngle` degrees either
/// side, from across a base of `shapeRadius`. In World space particles stay where they were
/// emitted as the object moves; in Local space they move with it.
/// With playOnAwake the system restarts whenever it is enabled. When it has stopped and its
/// last particle has died, stopAction Disable deactivates the object (pooled effects rely on
/// it) and Destroy destroys it. Randomness comes from the engine's random source.
class ParticleSystem final : public Renderer {
 public:
  static constexpr float kGravity = 9.81f;

  void Bind(Fields& fields) override;
  void OnEnable() override;
  void Update() override;

  void Play();
  /// Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  /// Removes every live particle.
  void Clear() { particles_.clear(); }
  /// Emits `count` particles now.
  void Emit(int count);
  /// Playing: emitting, or stopped with particles still alive.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return cycleTime_; }

  // Settings (the fields of the same names).
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5.0f;
  float startLifetimeMax = -1.0f;
  float startSpeed = 5.0f;
  float startSpeedMax = -1.0f;
  float startSize = 1.0f;
  float startSizeMax = -1.0f;
  Color startColor = Color::White();
  float gravityModifier = 0.0f;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1.0f;
  float shapeAngle = 25.0f;
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  bool colorOverLifetime = false;
  Color colorOverLifetimeStart = Color::White();
  Color colorOverLifetimeEnd{1.0f, 1.0f, 1.0f, 0.0f};
  ParticleStopAction stopAction = ParticleStopAction::None;
  std::shared_ptr<Sprite> sprite;

  struct Particle {
    Vec3 position;  // world or local, by simulation space
    Vec3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  Bounds worldBounds() const override;
  void Draw(DrawContext& ctx) override;

 private:
  void Simulate(float dt);
  void EmitOver(float dt);
  void FireCycleStart();
  void EmitOne();
  float Pick(float value, float max);
  float CycleLength() const;
  void Finish();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float rateCarry_ = 0.0f;
  bool cycleStarted_ = false;  // its time-0 bursts have fired
};

}  // namespace engine
