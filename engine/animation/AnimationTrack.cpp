/*
 * Turns a track's JSON into time-ordered keys, samples them at a given time and writes the result
 * to a game object. Each key value is stored as a Vec4 whatever the property, and its layout is
 * agreed between KeyValue, DumpValue and Apply, so a change to one needs the others to follow.
 * Load fixes the property first, since it decides how the keys are read; Apply then calls Sample
 * and touches the target only where the value differs.
 */
#include "engine/animation/AnimationTrack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/animation/AnimatableColor.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Serves both lookups and the list in Load's error message. A property without an entry here would
// be dumped as "unknown", a name Load rejects.
constexpr std::array<std::pair<AnimationProperty, std::string_view>, 10> kNames{{
    {AnimationProperty::Position, "position"},
    {AnimationProperty::PositionX, "position.x"},
    {AnimationProperty::PositionY, "position.y"},
    {AnimationProperty::Scale, "scale"},
    {AnimationProperty::ScaleX, "scale.x"},
    {AnimationProperty::ScaleY, "scale.y"},
    {AnimationProperty::RotationZ, "rotation"},
    {AnimationProperty::Color, "color"},
    {AnimationProperty::Alpha, "alpha"},
    {AnimationProperty::Active, "active"},
}};

// The tolerance is absolute up to a magnitude of 1 and relative to `a` above it: 0.000001 near 0,
// but 0.0005 at 500.
bool Near(float a, float b) {
  return a == b || std::abs(a - b) <= 1e-6f * std::max(1.0f, std::abs(a));
}
bool Near(Vec3 a, Vec3 b) {
  return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}
bool Near(const Color& a, const Color& b) {
  return Near(a.r, b.r) && Near(a.g, b.g) && Near(a.b, b.b) && Near(a.a, b.a);
}

float Number(const nlohmann::json& v) {
  if (!v.is_number()) detail::ThrowType("a number", v);
  return v.get<float>();
}

Vec4 Pair(const nlohmann::json& v) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    detail::ThrowType("[x, y]", v);
  }
  return {v[0].get<float>(), v[1].get<float>(), 0.0f, 0.0f};
}

// Reads track.property, so that must be set before the first call. For a scale track it also
// records in the track which form the keys have.
Vec4 KeyValue(AnimationTrack& track, const nlohmann::json& v, BindContext& ctx, bool first) {
  switch (track.property) {
    case AnimationProperty::Position:
      return Pair(v);
    case AnimationProperty::Scale: {
      const bool uniform = v.is_number();
      // Key 0 decides the form for the whole track: [[0, 1], [0.2, [1, 2]]] fails at key 1,
      // because Sample could not blend a lone x with an x, y pair.
      if (first) {
        track.uniformScale = uniform;
      } else if (uniform != track.uniformScale) {
        throw FieldError("scale keys must all be numbers or all be [x, y]");
      }
      return uniform ? Vec4{Number(v), 0.0f, 0.0f, 0.0f} : Pair(v);
    }
    case AnimationProperty::Color: {
      Color c;
      FieldCodec<Color>::Load(v, c, ctx);
      return {c.r, c.g, c.b, c.a};
    }
    case AnimationProperty::Active:
      if (!v.is_boolean()) detail::ThrowType("true or false", v);
      return {v.get<bool>() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
    default:
      return {Number(v), 0.0f, 0.0f, 0.0f};
  }
}

// The inverse of KeyValue: gives back the form the content used, with uniformScale choosing
// between a number and a pair.
nlohmann::json DumpValue(const AnimationTrack& track, const Vec4& v, const BindContext& ctx) {
  switch (track.property) {
    case AnimationProperty::Position:
      return nlohmann::json::array({v.x, v.y});
    case AnimationProperty::Scale:
      return track.uniformScale ? nlohmann::json(v.x) : nlohmann::json::array({v.x, v.y});
    case AnimationProperty::Color: {
      nlohmann::json c;
      FieldCodec<Color>::Dump(Color{v.x, v.y, v.z, v.w}, ctx, c);
      return c;
    }
    case AnimationProperty::Active:
      return v.x >= 0.5f;
    default:
      return v.x;
  }
}

}  // namespace

std::string_view ToString(AnimationProperty property) {
  for (const auto& [p, name] : kNames) {
    if (p == property) return name;
  }
  return "unknown";
}

std::optional<AnimationProperty> AnimationPropertyFromString(std::string_view name) {
  for (const auto& [p, n] : kNames) {
    if (n == name) return p;
  }
  return std::nullopt;
}

Vec4 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return Vec4{0.0f};
  // These two checks also guarantee that the search below finds a key that is neither the first
  // nor past the end, so both `next` and `next - 1` can be read.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`; keys are few, and the search is branch-light anyway.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  if (property == AnimationProperty::Active) return a.value;
  const float span = b.time - a.time;
  const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
  // With keys [0, 0] and [0.25, 1], time 0.1 gives f = 0.4 and so the value 0.4. Where two inner
  // keys share a time, `a` is the later-listed one, so the value jumps there without a blend.
  return a.value + (b.value - a.value) * f;
}

void AnimationTrack::Apply(GameObject& target, AnimatableColor* color, float time) const {
  // Sample returns zeros for a track without keys; writing those would move, shrink or deactivate
  // the target.
  if (keys.empty()) return;
  const Vec4 v = Sample(time);
  Transform& t = target.transform();
  auto setPosition = [&t](Vec3 p) {
    if (!Near(p, t.localPosition())) t.SetLocalPosition(p);
  };
  auto setScale = [&t](Vec3 s) {
    if (!Near(s, t.localScale())) t.SetLocalScale(s);
  };
  // The current values fill in the axes a track does not drive, so separate x and y tracks can
  // work on the same object.
  const Vec3 p = t.localPosition();
  const Vec3 s = t.localScale();
  switch (property) {
    case AnimationProperty::Position:
      setPosition({v.x, v.y, p.z});
      break;
    case AnimationProperty::PositionX:
      setPosition({v.x, p.y, p.z});
      break;
    case AnimationProperty::PositionY:
      // Single-number tracks keep their value in v.x, even when they drive y.
      setPosition({p.x, v.x, p.z});
      break;
    case AnimationProperty::Scale:
      setScale(uniformScale ? Vec3{v.x} : Vec3{v.x, v.y, s.z});
      break;
    case AnimationProperty::ScaleX:
      setScale({v.x, s.y, s.z});
      break;
    case AnimationProperty::ScaleY:
      setScale({s.x, v.x, s.z});
      break;
    case AnimationProperty::RotationZ: {
      const Quat q = RotationZ(v.x);
      // A quaternion and its negation are the same rotation, hence the absolute value; a dot
      // product near 1 means there is nothing to write.
      if (std::abs(glm::dot(q, t.localRotation())) < 1.0f - 1e-7f) t.SetLocalRotation(q);
      break;
    }
    case AnimationProperty::Color:
      if (color) {
        const Color c{v.x, v.y, v.z, v.w};
        if (!Near(c, color->animColor())) color->SetAnimColor(c);
      }
      break;
    case AnimationProperty::Alpha:
      if (color) {
        // Starts from the colour as it is now, so red, green and blue stay as they were, including
        // what a Color track applied earlier has set.
        Color c = color->animColor();
        if (!Near(c.a, v.x)) {
          c.a = v.x;
          color->SetAnimColor(c);
        }
      }
      break;
    case AnimationProperty::Active: {
      const bool on = v.x >= 0.5f;
      if (target.activeSelf() != on) target.SetActive(on);
      break;
    }
  }
}

void FieldCodec<AnimationTrack>::Load(const nlohmann::json& j, AnimationTrack& v,
                                      BindContext& ctx) {
  if (!j.is_object()) detail::ThrowType("a track object", j);
  for (const auto& [key, value] : j.items()) {
    if (key != "path" && key != "property" && key != "component" && key != "keys") {
      throw FieldError("unknown field '" + key + "'");
    }
  }
  // Starts from defaults, so loading into a used track neither appends to its old keys nor keeps
  // its old path.
  v = AnimationTrack{};
  if (auto it = j.find("path"); it != j.end()) FieldCodec<std::string>::Load(*it, v.path, ctx);
  if (auto it = j.find("component"); it != j.end()) {
    FieldCodec<std::string>::Load(*it, v.component, ctx);
  }
  auto prop = j.find("property");
  if (prop == j.end() || !prop->is_string()) throw FieldError("a track needs a 'property' name");
  const auto property = AnimationPropertyFromString(prop->get<std::string>());
  if (!property) {
    std::string known;
    for (const auto& [p, name] : kNames) known += (known.empty() ? "" : ", ") + std::string(name);
    throw FieldError("unknown property '" + prop->get<std::string>() + "' (known: " + known + ")");
  }
  // Has to precede the key loop, as KeyValue picks the value format by it.
  v.property = *property;
  auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array() || keys->empty()) {
    throw FieldError("a track needs a non-empty 'keys' list of [time, value]");
  }
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const nlohmann::json& k = (*keys)[i];
    try {
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || k[0].get<float>() < 0.0f) {
        detail::ThrowType("[time >= 0, value]", k);
      }
      v.keys.push_back({k[0].get<float>(), KeyValue(v, k[1], ctx, i == 0)});
    } catch (const FieldError& e) {
      // Adds the key's index as listed in the content; sorting happens only after the loop, so the
      // number still matches what the author wrote.
      throw FieldError("key " + std::to_string(i) + ": " + e.what());
    }
  }
  // Sample's search and endTime rely on this order. Stability keeps keys of equal time as listed,
  // which lets content define an instant jump with two keys at one time.
  std::stable_sort(v.keys.begin(), v.keys.end(),
                   [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
}

void FieldCodec<AnimationTrack>::Dump(const AnimationTrack& v, const BindContext& ctx,
                                      nlohmann::json& out) {
  nlohmann::json keys = nlohmann::json::array();
  for (const AnimationKey& k : v.keys) keys.push_back({k.time, DumpValue(v, k.value, ctx)});
  // uniformScale is not written: the form of the first key restores it on load.
  out = {{"path", v.path}, {"property", ToString(v.property)}, {"keys", keys}};
  if (!v.component.empty()) out["component"] = v.component;
}

}  // namespace engine
