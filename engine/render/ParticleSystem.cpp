/*
 * Simulates short-lived particles and draws each as a quad. Update moves and ages the living ones
 * first, then emits new ones, and calls Finish once emission has ended and none are left. playing_
 * gates the whole update while emitting_ gates only timed emission, so a plain Stop lets live
 * particles die out. The cycle clock and the fractional emission count carry over between frames,
 * which keeps emission steady at any frame rate.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

void FieldCodec<ParticleBurst>::Load(const nlohmann::json& j, ParticleBurst& v, BindContext& ctx) {
  if (!j.is_object()) detail::ThrowType("{\"time\": seconds, \"count\": n}", j);
  // Missing keys leave time and count at 0, and v changes only after both have loaded.
  ParticleBurst b;
  if (auto it = j.find("time"); it != j.end()) FieldCodec<float>::Load(*it, b.time, ctx);
  if (auto it = j.find("count"); it != j.end()) FieldCodec<int>::Load(*it, b.count, ctx);
  v = b;
}

void FieldCodec<ParticleBurst>::Dump(const ParticleBurst& v, const BindContext&,
                                     nlohmann::json& out) {
  out = {{"time", v.time}, {"count", v.count}};
}

void ParticleSystem::Bind(Fields& fields) {
  Renderer::Bind(fields);
  fields("duration", duration);
  fields("looping", looping);
  fields("playOnAwake", playOnAwake);
  fields("startLifetime", startLifetime);
  fields("startLifetimeMax", startLifetimeMax);
  fields("startSpeed", startSpeed);
  fields("startSpeedMax", startSpeedMax);
  fields("startSize", startSize);
  fields("startSizeMax", startSizeMax);
  fields("startColor", startColor);
  fields("gravityModifier", gravityModifier);
  fields("simulationSpace", simulationSpace);
  fields("shape", shape);
  fields("shapeRadius", shapeRadius);
  fields("shapeAngle", shapeAngle);
  fields("rateOverTime", rateOverTime);
  fields("bursts", bursts);
  fields("maxParticles", maxParticles);
  fields("colorOverLifetime", colorOverLifetime);
  fields("colorOverLifetimeStart", colorOverLifetimeStart);
  fields("colorOverLifetimeEnd", colorOverLifetimeEnd);
  fields("stopAction", stopAction);
  fields("sprite", sprite);
}

void ParticleSystem::OnEnable() {
  if (particles_.capacity() == 0) {
    // Room for what one cycle keeps alive, taken when the system is made (pooled effects are
    // made before play), so that emitting on frames of play allocates nothing.
    int peak = 0;
    for (const ParticleBurst& b : bursts) peak += std::max(b.count, 0);
    const float lifetime = std::max(startLifetime, startLifetimeMax);
    // With a rate of 10, a lifetime of 5 and one burst of 30, the peak is 50 + 30 = 80 particles,
    // then capped by maxParticles.
    peak += static_cast<int>(std::ceil(std::max(rateOverTime, 0.0f) * std::max(lifetime, 0.0f)));
    particles_.reserve(static_cast<std::size_t>(std::clamp(peak, 0, std::max(maxParticles, 0))));
  }
  if (!playOnAwake) return;
  // Clearing also resets playing_, so Play starts a new cycle. Without it, Play would return at
  // once on a system that is still emitting.
  Stop(true);
  Play();
}

void ParticleSystem::Play() {
  if (playing_ && emitting_) return;
  // After a plain Stop with particles still alive, playing_ is still true, so emission resumes
  // with the cycle clock where it stood.
  if (!playing_) {
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    cycleStarted_ = false;
  }
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) {
    particles_.clear();
    playing_ = false;
  }
}

float ParticleSystem::CycleLength() const {
  // The floor keeps a cycle longer than zero; with a length of 0 the loop in EmitOver would take
  // steps of 0 and never end while looping.
  return std::max(duration, 0.01f);
}

float ParticleSystem::Pick(float value, float max) {
  // A max at or below the value turns randomness off: 5 with -1 gives 5, while 5 with 8 gives a
  // number in that range.
  return max > value ? engine().random().Range(value, max) : value;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the limit new particles are dropped and the old ones stay; a negative limit counts as 0.
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  Random& random = engine().random();
  Vec2 pos{0.0f};
  Vec2 dir{0.0f, 1.0f};
  switch (shape) {
    case ParticleShape::Point: {
      const float a = random.Range(0.0f, 360.0f) * kDeg2Rad;
      dir = {std::cos(a), std::sin(a)};
      break;
    }
    case ParticleShape::Circle: {
      const float a = random.Range(0.0f, 360.0f) * kDeg2Rad;
      dir = {std::cos(a), std::sin(a)};
      // For a uniform value from 0 to 1, the square root spreads points evenly over the disc, with
      // half of them beyond 0.71 of the radius. Without it they would crowd the centre.
      pos = dir * (std::max(shapeRadius, 0.0f) * std::sqrt(random.Value()));
      break;
    }
    case ParticleShape::Cone: {
      const float spread = std::clamp(shapeAngle, 0.0f, 180.0f);
      // 90 degrees is the object's +y, so a shapeAngle of 25 gives directions from 65 to 115
      // degrees.
      const float a = (90.0f + random.Range(-spread, spread)) * kDeg2Rad;
      dir = {std::cos(a), std::sin(a)};
      const float r = std::max(shapeRadius, 0.0f);
      pos = {random.Range(-r, r), 0.0f};
      break;
    }
  }
  Particle p;
  p.lifetime = std::max(Pick(startLifetime, startLifetimeMax), 0.0f);
  p.size = Pick(startSize, startSizeMax);
  p.color = startColor;
  const float speed = Pick(startSpeed, startSpeedMax);
  const Vec3 localPos{pos, 0.0f};
  const Vec3 localVel{dir * speed, 0.0f};
  if (simulationSpace == SimulationSpace::World) {
    p.position = transform().TransformPoint(localPos);
    p.velocity = transform().TransformDirection(localVel);
  } else {
    p.position = localPos;
    p.velocity = localVel;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  Vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
  // Local particles move in the object's space, so gravity is turned by the inverse rotation; the
  // object's own rotation then turns it back to world down when they are drawn.
  if (simulationSpace == SimulationSpace::Local)
    gravity = glm::inverse(transform().rotation()) * gravity;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so the move uses the new speed: from rest at -9.81 and a
    // dt of 0.1, velocity becomes -0.981 and the particle moves -0.0981.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::FireCycleStart() {
  // EmitOver calls this on each emitting frame; the flag keeps the opening bursts to one firing
  // per cycle.
  if (cycleStarted_) return;
  cycleStarted_ = true;
  for (const ParticleBurst& b : bursts) {
    if (b.time <= 0.0f) Emit(b.count);
  }
}

void ParticleSystem::EmitOver(float dt) {
  if (!emitting_) return;
  // Bursts at the start of a cycle fire as it starts, even on a frame that takes no time.
  FireCycleStart();
  const float cycle = CycleLength();
  float remaining = dt;
  // Walk the frame through cycle ends, so bursts and rate follow each cycle's own clock.
  while (emitting_ && remaining > 0.0f) {
    // The step stops at the cycle's end. With a cycle of 5, a clock at 4.9 and a dt of 0.3, a
    // looping system spends 0.1 here and 0.2 in the next cycle.
    const float step = std::min(remaining, cycle - cycleTime_);
    const float from = cycleTime_;
    const float to = cycleTime_ + step;
    for (const ParticleBurst& b : bursts) {
      // The start is excluded and the end included, so a burst that falls on a frame boundary
      // fires once. Time 0 is left to FireCycleStart.
      if (b.time > from && b.time <= to) Emit(b.count);
    }
    // Whole particles are emitted and the fraction is kept. At a rate of 10 and steps of 0.016,
    // each adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    rateCarry_ += std::max(rateOverTime, 0.0f) * step;
    const int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
    cycleTime_ = to;
    remaining -= step;
    if (cycleTime_ >= cycle) {
      if (looping) {
        cycleTime_ = 0.0f;
        cycleStarted_ = false;
        FireCycleStart();
      } else {
        // playing_ stays true, so Update keeps moving the remaining particles.
        emitting_ = false;
      }
    }
  }
}

void ParticleSystem::Update() {
  if (!playing_) return;
  const float dt = static_cast<float>(engine().clock().deltaTime());
  Simulate(dt);
  EmitOver(dt);
  // Tested after emission, so particles emitted on the last frame of a cycle still live out their
  // time.
  if (!emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
  // Cleared before the stop action, so Update does nothing more and the action runs once per play.
  playing_ = false;
  switch (stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      gameObject().SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      engine().Destroy(gameObject());
      break;
  }
}

Bounds ParticleSystem::worldBounds() const {
  const Vec3 origin = transform().position();
  if (particles_.empty()) return {origin, origin};
  const bool local = simulationSpace == SimulationSpace::Local;
  Bounds b;
  float pad = 0.0f;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    const Vec3 w = local ? transform().TransformPoint(p.position) : p.position;
    if (i == 0) {
      b = {w, w};
    } else {
      b.Encapsulate(w);
    }
    // The box is built from centres and then widened on each side by half the largest size; a
    // largest size of 2 adds 1.
    pad = std::max(pad, std::abs(p.size));
  }
  if (local)
    pad *= std::max(std::abs(transform().lossyScale().x), std::abs(transform().lossyScale().y));
  b.min -= Vec3{pad * 0.5f, pad * 0.5f, 0.0f};
  b.max += Vec3{pad * 0.5f, pad * 0.5f, 0.0f};
  return b;
}

void ParticleSystem::Draw(DrawContext& ctx) {
  if (particles_.empty()) return;
  const bool local = simulationSpace == SimulationSpace::Local;
  const Mat4 toDevice =
      local ? ctx.worldToDevice() * transform().localToWorldMatrix() : ctx.worldToDevice();
  // Particles face the viewer: their quads stay upright on the output whatever the object's
  // rotation; local ones keep the object's scale.
  float scale = ctx.pixelsPerUnit();
  // A local particle's size follows the object's y scale alone, so quads stay square under uneven
  // scaling.
  if (local) scale *= std::abs(transform().lossyScale().y);
  const UvRect uv = sprite ? sprite->uv() : UvRect{};
  auto& verts = ctx.vertices();
  auto& idx = ctx.indices();
  verts.clear();
  idx.clear();
  for (const Particle& p : particles_) {
    const Vec4 c4 = toDevice * Vec4{p.position, 1.0f};
    const Vec2 c{c4.x, c4.y};
    // Half the side in device pixels: size 1 at 100 pixels per unit and scale 1 gives 50.
    const float h = 0.5f * p.size * scale;
    Color color = p.color;
    if (colorOverLifetime) {
      // A lifetime of 0 counts as fully faded, which avoids dividing by zero.
      const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
      const Color g = Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
      color = {color.r * g.r, color.g * g.g, color.b * g.b, color.a * g.a};
    }
    const int base = static_cast<int>(verts.size());
    verts.push_back({{c.x - h, c.y - h}, color, {uv.u0, uv.v0}});
    verts.push_back({{c.x + h, c.y - h}, color, {uv.u1, uv.v0}});
    verts.push_back({{c.x - h, c.y + h}, color, {uv.u0, uv.v1}});
    verts.push_back({{c.x + h, c.y + h}, color, {uv.u1, uv.v1}});
    // The corners are stored row by row, so the last two are swapped here to go round the quad's
    // edge.
    AppendQuad(idx, verts, base, base + 1, base + 3, base + 2);
  }
  Submit(ctx, sprite ? sprite->Texture(ctx.device()) : 0, verts, idx);
}

}  // namespace engine
