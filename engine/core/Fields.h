#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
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
///
/// The document stays an opaque `nlohmann::json` here: the JSON work lives in Fields.cpp, so
/// the many sources that only bind fields never parse or instantiate the JSON library (it cost
/// each of them seconds of compile time). A codec reads and writes the document through the
/// `detail` functions below; one that needs the whole library defines itself in a source file.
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
    if (mode_ == Mode::Dump) {
      FieldCodec<T>::Dump(value, context_, Slot(name));
      return;
    }
    Load(name, &value, [](const nlohmann::json& j, void* v, BindContext& ctx) {
      FieldCodec<T>::Load(j, *static_cast<T*>(v), ctx);
    });
  }

  /// Names present in the document that no binding asked for.
  std::vector<std::string> UnboundKeys(const std::unordered_set<std::string>& ignore) const;

 private:
  using LoadFn = void (*)(const nlohmann::json&, void*, BindContext&);
  /// The document's member `name`, made (null) when missing; for dumping.
  nlohmann::json& Slot(std::string_view name);
  /// Loads member `name` through `load` when present; errors name the field.
  void Load(std::string_view name, void* value, LoadFn load);

  Mode mode_;
  nlohmann::json& doc_;
  BindContext& context_;
  std::unordered_set<std::string> bound_;
};

// ---- codecs
//
// A codec is `static void Load(const nlohmann::json&, T&, BindContext&)` and
// `static void Dump(const T&, const BindContext&, nlohmann::json& out)`, `out` arriving null.

namespace detail {
[[noreturn]] void ThrowType(const char* expected, const nlohmann::json& got);
GameObject* ResolveObject(const nlohmann::json& j, BindContext& ctx);
void DumpObject(const GameObject* obj, const BindContext& ctx, nlohmann::json& out);
const Template* ResolveTemplate(const nlohmann::json& j, BindContext& ctx);
void DumpTemplate(const Template* t, nlohmann::json& out);
std::shared_ptr<Asset> ResolveAsset(const nlohmann::json& j, BindContext& ctx, AssetKind kind,
                                    const std::type_info& type);
void DumpAsset(const Asset* a, nlohmann::json& out);
Component* FirstComponentOf(GameObject& obj, bool (*matches)(Component*));
[[noreturn]] void ThrowNoComponent(const nlohmann::json& j);
const GameObject* OwnerOf(const Component* c);
const GameObject* OwnerOf(const Transform* t);
Transform* TransformOf(GameObject& obj);

// Values, each checked for its JSON type (ThrowType naming `expected` otherwise).
bool LoadBool(const nlohmann::json& j);
std::int64_t LoadInteger(const nlohmann::json& j, const char* expected);
std::uint64_t LoadUnsigned(const nlohmann::json& j, const char* expected);
float LoadFloat(const nlohmann::json& j);
double LoadDouble(const nlohmann::json& j);
std::string LoadString(const nlohmann::json& j);
void DumpBool(bool v, nlohmann::json& out);
void DumpInteger(std::int64_t v, nlohmann::json& out);
void DumpUnsigned(std::uint64_t v, nlohmann::json& out);
void DumpDouble(double v, nlohmann::json& out);
void DumpString(std::string_view v, nlohmann::json& out);

/// [x, y] up to `n` numbers into `v` (the rest left as they are).
void LoadFloats(const nlohmann::json& j, float* v, int n);
void DumpFloats(const float* v, int n, nlohmann::json& out);

/// Items of a list (ThrowType "a list" otherwise).
std::size_t ListSize(const nlohmann::json& j);
const nlohmann::json& ListItem(const nlohmann::json& j, std::size_t i);
/// Makes `out` an empty list, then appends null items to fill.
void BeginList(nlohmann::json& out);
nlohmann::json& AppendItem(nlohmann::json& list);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Load(const nlohmann::json& j, bool& v, BindContext&) { v = detail::LoadBool(j); }
  static void Dump(const bool& v, const BindContext&, nlohmann::json& out) {
    detail::DumpBool(v, out);
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Load(const nlohmann::json& j, T& v, BindContext&) {
    if constexpr (std::is_unsigned_v<T>) {
      v = static_cast<T>(detail::LoadUnsigned(j, "a whole number"));
    } else {
      v = static_cast<T>(detail::LoadInteger(j, "a whole number"));
    }
  }
  static void Dump(const T& v, const BindContext&, nlohmann::json& out) {
    if constexpr (std::is_unsigned_v<T>) {
      detail::DumpUnsigned(v, out);
    } else {
      detail::DumpInteger(v, out);
    }
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Load(const nlohmann::json& j, T& v, BindContext&) {
    v = static_cast<T>(detail::LoadInteger(j, "a whole number (enumeration value)"));
  }
  static void Dump(const T& v, const BindContext&, nlohmann::json& out) {
    detail::DumpInteger(static_cast<std::int64_t>(v), out);
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Load(const nlohmann::json& j, T& v, BindContext&) {
    if constexpr (std::is_same_v<T, float>) {
      v = detail::LoadFloat(j);
    } else {
      v = static_cast<T>(detail::LoadDouble(j));
    }
  }
  static void Dump(const T& v, const BindContext&, nlohmann::json& out) {
    detail::DumpDouble(static_cast<double>(v), out);
  }
};

template <>
struct FieldCodec<std::string> {
  static void Load(const nlohmann::json& j, std::string& v, BindContext&) {
    v = detail::LoadString(j);
  }
  static void Dump(const std::string& v, const BindContext&, nlohmann::json& out) {
    detail::DumpString(v, out);
  }
};

template <typename V, int N>
struct VecCodec {
  static void Load(const nlohmann::json& j, V& v, BindContext&) { detail::LoadFloats(j, &v[0], N); }
  static void Dump(const V& v, const BindContext&, nlohmann::json& out) {
    detail::DumpFloats(&v[0], N, out);
  }
};

template <>
struct FieldCodec<Vec2> : VecCodec<Vec2, 2> {};
template <>
struct FieldCodec<Vec3> : VecCodec<Vec3, 3> {};
template <>
struct FieldCodec<Vec4> : VecCodec<Vec4, 4> {};

/// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels in 0..1.
template <>
struct FieldCodec<Color> {
  static void Load(const nlohmann::json& j, Color& v, BindContext&);
  static void Dump(const Color& v, const BindContext&, nlohmann::json& out);
};

template <>
struct FieldCodec<GameObject*> {
  static void Load(const nlohmann::json& j, GameObject*& v, BindContext& ctx) {
    v = detail::ResolveObject(j, ctx);
  }
  static void Dump(GameObject* const& v, const BindContext& ctx, nlohmann::json& out) {
    detail::DumpObject(v, ctx, out);
  }
};

/// A transform is named by its object's id, like the object itself.
template <>
struct FieldCodec<Transform*> {
  static void Load(const nlohmann::json& j, Transform*& v, BindContext& ctx) {
    GameObject* obj = detail::ResolveObject(j, ctx);
    v = obj ? detail::TransformOf(*obj) : nullptr;
  }
  static void Dump(Transform* const& v, const BindContext& ctx, nlohmann::json& out) {
    detail::DumpObject(v ? detail::OwnerOf(v) : nullptr, ctx, out);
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
    if (!c) detail::ThrowNoComponent(j);
    v = dynamic_cast<T*>(c);
  }
  static void Dump(T* const& v, const BindContext& ctx, nlohmann::json& out) {
    detail::DumpObject(v ? detail::OwnerOf(v) : nullptr, ctx, out);
  }
};

template <>
struct FieldCodec<const Template*> {
  static void Load(const nlohmann::json& j, const Template*& v, BindContext& ctx) {
    v = detail::ResolveTemplate(j, ctx);
  }
  static void Dump(const Template* const& v, const BindContext&, nlohmann::json& out) {
    detail::DumpTemplate(v, out);
  }
};

template <typename T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Load(const nlohmann::json& j, std::shared_ptr<T>& v, BindContext& ctx) {
    v = std::static_pointer_cast<T>(detail::ResolveAsset(j, ctx, T::kKind, typeid(T)));
  }
  static void Dump(const std::shared_ptr<T>& v, const BindContext&, nlohmann::json& out) {
    detail::DumpAsset(v.get(), out);
  }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static void Load(const nlohmann::json& j, std::vector<T>& v, BindContext& ctx) {
    const std::size_t n = detail::ListSize(j);
    v.clear();
    v.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      T item{};
      try {
        FieldCodec<T>::Load(detail::ListItem(j, i), item, ctx);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
      v.push_back(std::move(item));
    }
  }
  static void Dump(const std::vector<T>& v, const BindContext& ctx, nlohmann::json& out) {
    detail::BeginList(out);
    for (const auto& item : v) FieldCodec<T>::Dump(item, ctx, detail::AppendItem(out));
  }
};

}  // namespace engine
