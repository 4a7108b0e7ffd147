#pragma once

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class AssetDatabase;
class Component;
class GameObject;
class Template;
class Transform;

/// A field could not be read: wrong type, missing reference, unknown asset.
class FieldError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a field binding resolves names against.
struct BindContext {
  std::unordered_map<std::string, GameObject*> objectsById;        // this file's objects
  std::unordered_map<const GameObject*, std::string> idsByObject;  // for dumping
  AssetDatabase* assets = nullptr;
};

/// JSON form of each field type. Objects and components are referred to by the id of an
/// object of the same file (a component reference takes that object's first component of
/// the field's type); templates and assets by name.
template <typename T, typename = void>
struct FieldCodec;

/// Binds a component's fields by name, for loading from a document or dumping to one.
/// A component's `Bind` calls `fields("name", member)` once per field.
class Fields final {
 public:
  enum class Mode { Load, Dump };

  Fields(Mode mode, nlohmann::json& doc, BindContext& context)
      : mode_(mode), doc_(doc), context_(context) {}

  Mode mode() const { return mode_; }
  bool loading() const { return mode_ == Mode::Load; }
  BindContext& context() { return context_; }

  template <typename T>
  void operator()(std::string_view name, T& value) {
    const std::string key(name);
    if (mode_ == Mode::Dump) {
      doc_[key] = FieldCodec<T>::Dump(value, context_);
      return;
    }
    bound_.insert(key);
    auto it = doc_.find(key);
    if (it == doc_.end()) return;
    try {
      FieldCodec<T>::Load(*it, value, context_);
    } catch (const FieldError& e) {
      throw FieldError("field '" + key + "': " + e.what());
    } catch (const nlohmann::json::exception& e) {
      throw FieldError("field '" + key + "': " + e.what());
    }
  }

  /// Names present in the document that no binding asked for.
  std::vector<std::string> UnboundKeys(const std::unordered_set<std::string>& ignore) const;

 private:
  Mode mode_;
  nlohmann::json& doc_;
  BindContext& context_;
  std::unordered_set<std::string> bound_;
};

// ---- codecs

namespace detail {
[[noreturn]] void ThrowType(const char* expected, const nlohmann::json& got);
GameObject* ResolveObject(const nlohmann::json& j, BindContext& ctx);
nlohmann::json DumpObject(const GameObject* obj, const BindContext& ctx);
const Template* ResolveTemplate(const nlohmann::json& j, BindContext& ctx);
nlohmann::json DumpTemplate(const Template* t);
std::shared_ptr<Asset> ResolveAsset(const nlohmann::json& j, BindContext& ctx, AssetKind kind,
                                    const std::type_info& type);
Component* FirstComponentOf(GameObject& obj, bool (*matches)(Component*));
const GameObject* OwnerOf(const Component* c);
const GameObject* OwnerOf(const Transform* t);
Transform* TransformOf(GameObject& obj);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Load(const nlohmann::json& j, bool& v, BindContext&) {
    if (!j.is_boolean()) detail::ThrowType("a bool", j);
    v = j.get<bool>();
  }
  static nlohmann::json Dump(const bool& v, const BindContext&) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Load(const nlohmann::json& j, T& v, BindContext&) {
    if (!j.is_number_integer()) detail::ThrowType("a whole number", j);
    v = j.get<T>();
  }
  static nlohmann::json Dump(const T& v, const BindContext&) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Load(const nlohmann::json& j, T& v, BindContext&) {
    if (!j.is_number_integer()) detail::ThrowType("a whole number (enumeration value)", j);
    v = static_cast<T>(j.get<std::int64_t>());
  }
  static nlohmann::json Dump(const T& v, const BindContext&) {
    return static_cast<std::int64_t>(v);
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Load(const nlohmann::json& j, T& v, BindContext&) {
    if (!j.is_number()) detail::ThrowType("a number", j);
    v = j.get<T>();
  }
  static nlohmann::json Dump(const T& v, const BindContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void Load(const nlohmann::json& j, std::string& v, BindContext&) {
    if (!j.is_string()) detail::ThrowType("a text", j);
    v = j.get<std::string>();
  }
  static nlohmann::json Dump(const std::string& v, const BindContext&) { return v; }
};

template <int N>
struct VecCodec {
  template <typename V>
  static void Load(const nlohmann::json& j, V& v) {
    if (!j.is_array() || j.size() < 2 || j.size() > static_cast<std::size_t>(N)) {
      detail::ThrowType(N == 2 ? "[x, y]" : N == 3 ? "[x, y] or [x, y, z]" : "[x, y, z, w]", j);
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) detail::ThrowType("numbers", j);
      v[static_cast<int>(i)] = j[i].get<float>();
    }
  }
  template <typename V>
  static nlohmann::json Dump(const V& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

template <>
struct FieldCodec<Vec2> {
  static void Load(const nlohmann::json& j, Vec2& v, BindContext&) { VecCodec<2>::Load(j, v); }
  static nlohmann::json Dump(const Vec2& v, const BindContext&) { return VecCodec<2>::Dump(v); }
};
template <>
struct FieldCodec<Vec3> {
  static void Load(const nlohmann::json& j, Vec3& v, BindContext&) { VecCodec<3>::Load(j, v); }
  static nlohmann::json Dump(const Vec3& v, const BindContext&) { return VecCodec<3>::Dump(v); }
};
template <>
struct FieldCodec<Vec4> {
  static void Load(const nlohmann::json& j, Vec4& v, BindContext&) { VecCodec<4>::Load(j, v); }
  static nlohmann::json Dump(const Vec4& v, const BindContext&) { return VecCodec<4>::Dump(v); }
};

/// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels in 0..1.
template <>
struct FieldCodec<Color> {
  static void Load(const nlohmann::json& j, Color& v, BindContext&);
  static nlohmann::json Dump(const Color& v, const BindContext&);
};

template <>
struct FieldCodec<GameObject*> {
  static void Load(const nlohmann::json& j, GameObject*& v, BindContext& ctx) {
    v = detail::ResolveObject(j, ctx);
  }
  static nlohmann::json Dump(GameObject* const& v, const BindContext& ctx) {
    return detail::DumpObject(v, ctx);
  }
};

/// A transform is named by its object's id, like the object itself.
template <>
struct FieldCodec<Transform*> {
  static void Load(const nlohmann::json& j, Transform*& v, BindContext& ctx) {
    GameObject* obj = detail::ResolveObject(j, ctx);
    v = obj ? detail::TransformOf(*obj) : nullptr;
  }
  static nlohmann::json Dump(Transform* const& v, const BindContext& ctx) {
    return detail::DumpObject(v ? detail::OwnerOf(v) : nullptr, ctx);
  }
};

template <typename T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Load(const nlohmann::json& j, T*& v, BindContext& ctx) {
    GameObject* obj = detail::ResolveObject(j, ctx);
    if (!obj) {
      v = nullptr;
      return;
    }
    Component* c =
        detail::FirstComponentOf(*obj, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
    if (!c) {
      throw FieldError("object '" + j.get<std::string>() +
                       "' has no component of the field's type");
    }
    v = dynamic_cast<T*>(c);
  }
  static nlohmann::json Dump(T* const& v, const BindContext& ctx) {
    return detail::DumpObject(v ? detail::OwnerOf(v) : nullptr, ctx);
  }
};

template <>
struct FieldCodec<const Template*> {
  static void Load(const nlohmann::json& j, const Template*& v, BindContext& ctx) {
    v = detail::ResolveTemplate(j, ctx);
  }
  static nlohmann::json Dump(const Template* const& v, const BindContext&) {
    return detail::DumpTemplate(v);
  }
};

template <typename T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Load(const nlohmann::json& j, std::shared_ptr<T>& v, BindContext& ctx) {
    v = std::static_pointer_cast<T>(detail::ResolveAsset(j, ctx, T::kKind, typeid(T)));
  }
  static nlohmann::json Dump(const std::shared_ptr<T>& v, const BindContext&) {
    return v ? nlohmann::json(v->name()) : nlohmann::json(nullptr);
  }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static void Load(const nlohmann::json& j, std::vector<T>& v, BindContext& ctx) {
    if (!j.is_array()) detail::ThrowType("a list", j);
    v.clear();
    v.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      T item{};
      try {
        FieldCodec<T>::Load(j[i], item, ctx);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
      v.push_back(std::move(item));
    }
  }
  static nlohmann::json Dump(const std::vector<T>& v, const BindContext& ctx) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& item : v) a.push_back(FieldCodec<T>::Dump(item, ctx));
    return a;
  }
};

}  // namespace engine
