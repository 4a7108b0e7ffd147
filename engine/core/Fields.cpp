/*
 * Moves component fields between a JSON document and C++ values. When loading, Fields looks up
 * each bound name and passes the JSON value to that field type's codec, which calls the detail
 * functions to check its type and turn ids and names into pointers through the BindContext.
 * Dumping takes the opposite path: Slot makes the member and the codec fills it. Failures surface
 * as FieldError, with the field's name put in front as the error passes through Load.
 */
#include "engine/core/Fields.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {

using nlohmann::json;

// Only Load records names in bound_, so this is meaningful once every binding has run in load
// mode. A document that is not an object yields an empty list.
std::vector<std::string> Fields::UnboundKeys(const std::unordered_set<std::string>& ignore) const {
  std::vector<std::string> out;
  if (!doc_.is_object()) return out;
  for (const auto& [key, value] : doc_.items()) {
    if (!bound_.count(key) && !ignore.count(key)) out.push_back(key);
  }
  return out;
}

json& Fields::Slot(std::string_view name) {
  return doc_[std::string(name)];
}

void Fields::Load(std::string_view name, void* value, LoadFn load) {
  const std::string key(name);
  // Recorded before the lookup and the conversion, so a field that fails to load still counts as
  // known to UnboundKeys.
  bound_.insert(key);
  auto it = doc_.find(key);
  // A missing member leaves the value as it was, so the component's own default stands; an
  // explicit null goes to the codec instead.
  if (it == doc_.end()) return;
  try {
    load(*it, value, context_);
  } catch (const FieldError& e) {
    // Prefixes stack up from the inside out: a bad third element of a list reads "field 'x': item
    // 2: expected ...".
    throw FieldError("field '" + key + "': " + e.what());
  } catch (const json::exception& e) {
    throw FieldError("field '" + key + "': " + e.what());
  }
}

namespace detail {

void ThrowType(const char* expected, const json& got) {
  // The replace handler keeps dump from throwing on invalid UTF-8, which would hide the error
  // being reported.
  std::string shown = got.dump(-1, ' ', false, json::error_handler_t::replace);
  // Text of 41 bytes or more becomes 37 plus "...", so at most 40 are shown.
  if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
  throw FieldError(std::string("expected ") + expected + ", got " + shown);
}

// Null clears the reference, while an unknown id is an error. objectsById must already hold every
// object of the file, or a reference to a later one would fail.
GameObject* ResolveObject(const json& j, BindContext& ctx) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) ThrowType("an object id or null", j);
  const std::string id = j.get<std::string>();
  auto it = ctx.objectsById.find(id);
  if (it == ctx.objectsById.end()) throw FieldError("no object with id '" + id + "' in this file");
  return it->second;
}

void DumpObject(const GameObject* obj, const BindContext& ctx, json& out) {
  if (!obj) {
    out = nullptr;
    return;
  }
  auto it = ctx.idsByObject.find(obj);
  if (it != ctx.idsByObject.end()) {
    out = it->second;
    return;
  }
  out = "<" + obj->name() + ">";  // outside the document: shown, not loadable
}

const Template* ResolveTemplate(const json& j, BindContext& ctx) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) ThrowType("a template name or null", j);
  if (!ctx.assets) throw FieldError("templates cannot be resolved here");
  std::string err;
  const Template* t = ctx.assets->LoadTemplate(j.get<std::string>(), &err);
  if (!t) throw FieldError(err);
  return t;
}

void DumpTemplate(const Template* t, json& out) {
  out = t ? json(t->name()) : json(nullptr);
}

std::shared_ptr<Asset> ResolveAsset(const json& j, BindContext& ctx, AssetKind kind,
                                    const std::type_info& type) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) ThrowType("an asset name or null", j);
  if (!ctx.assets) throw FieldError("assets cannot be resolved here");
  const std::string name = j.get<std::string>();
  // The codec static-casts the result to the field's class, so the exact type is passed along with
  // the kind.
  auto a = ctx.assets->LoadAsset(name, kind, type);
  if (!a) throw FieldError("no " + std::string(ToString(kind)) + " asset named '" + name + "'");
  return a;
}

void DumpAsset(const Asset* a, json& out) {
  out = a ? json(a->name()) : json(nullptr);
}

// With several matches the earliest in components() wins. The test is a plain function pointer, so
// the template in the header can supply the dynamic_cast while GameObject stays incomplete there.
Component* FirstComponentOf(GameObject& obj, bool (*matches)(Component*)) {
  for (const auto& c : obj.components()) {
    if (matches(c.get())) return c.get();
  }
  return nullptr;
}

void ThrowNoComponent(const json& j) {
  throw FieldError("object '" + j.get<std::string>() + "' has no component of the field's type");
}

const GameObject* OwnerOf(const Component* c) {
  return &c->gameObject();
}
const GameObject* OwnerOf(const Transform* t) {
  return &t->gameObject();
}
Transform* TransformOf(GameObject& obj) {
  return &obj.transform();
}

bool LoadBool(const json& j) {
  if (!j.is_boolean()) ThrowType("a bool", j);
  return j.get<bool>();
}

std::int64_t LoadInteger(const json& j, const char* expected) {
  // A value written as 3.0 is parsed as floating point and is refused here.
  if (!j.is_number_integer()) ThrowType(expected, j);
  return j.get<std::int64_t>();
}

std::uint64_t LoadUnsigned(const json& j, const char* expected) {
  if (!j.is_number_integer()) ThrowType(expected, j);
  return j.get<std::uint64_t>();
}

float LoadFloat(const json& j) {
  if (!j.is_number()) ThrowType("a number", j);
  return j.get<float>();
}

double LoadDouble(const json& j) {
  if (!j.is_number()) ThrowType("a number", j);
  return j.get<double>();
}

std::string LoadString(const json& j) {
  if (!j.is_string()) ThrowType("a text", j);
  return j.get<std::string>();
}

void DumpBool(bool v, json& out) {
  out = v;
}
void DumpInteger(std::int64_t v, json& out) {
  out = v;
}
void DumpUnsigned(std::uint64_t v, json& out) {
  out = v;
}
void DumpDouble(double v, json& out) {
  // Floats arrive widened, so 0.1f is written as 0.10000000149011612 and narrows back to the same
  // float.
  out = v;
}
void DumpString(std::string_view v, json& out) {
  out = std::string(v);
}

void LoadFloats(const json& j, float* v, int n) {
  if (!j.is_array() || j.size() < 2 || j.size() > static_cast<std::size_t>(n)) {
    ThrowType(n == 2 ? "[x, y]" : n == 3 ? "[x, y] or [x, y, z]" : "[x, y, z, w]", j);
  }
  // Only the given elements are written: [1, 2] loaded into a Vec3 keeps its old z.
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) ThrowType("numbers", j);
    v[i] = j[i].get<float>();
  }
}

void DumpFloats(const float* v, int n, json& out) {
  out = json::array();
  for (int i = 0; i < n; ++i) out.push_back(v[i]);
}

std::size_t ListSize(const json& j) {
  if (!j.is_array()) ThrowType("a list", j);
  return j.size();
}

const json& ListItem(const json& j, std::size_t i) {
  return j[i];
}

void BeginList(json& out) {
  out = json::array();
}

json& AppendItem(json& list) {
  list.push_back(nullptr);
  // The reference lasts only until the next append, which may move the items, so each must be
  // filled first.
  return list.back();
}

}  // namespace detail

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void FieldCodec<Color>::Load(const json& j, Color& v, BindContext&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float ch[4] = {1, 1, 1, 1};
      // Each step takes two digits after the '#': "#FF8000" gives 255, 128 and 0, hence 1, about
      // 0.502 and 0, with alpha left at 1.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]);
        const int lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) detail::ThrowType("a colour \"#RRGGBB(AA)\"", j);
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      v = {ch[0], ch[1], ch[2], ch[3]};
      return;
    }
    detail::ThrowType("a colour \"#RRGGBB(AA)\"", j);
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) {
    detail::ThrowType("a colour \"#RRGGBB(AA)\" or [r, g, b, a]", j);
  }
  float ch[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) detail::ThrowType("colour channels in 0..1", j);
    ch[i] = j[i].get<float>();
  }
  v = {ch[0], ch[1], ch[2], ch[3]};
}

void FieldCodec<Color>::Dump(const Color& v, const BindContext&, json& out) {
  out = json::array({v.r, v.g, v.b, v.a});
}

}  // namespace engine
