/*
 * Turns a scene or template document into live objects in three passes that share one BuildState.
 * Entry walks the JSON recursively, creates objects that are held from waking and queues their
 * listed components. BindAll then loads the queued fields, by which time every id is registered,
 * so a reference may name an object further down the document. Wake releases the objects and wakes
 * them in creation order. Bad input throws BuildError out of the first two passes, and the caller
 * then runs Discard instead of Wake.
 */
#include "engine/core/SceneBuilder.h"

#include <unordered_set>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"

namespace engine {

using nlohmann::json;

// A component waiting for its fields. `fields` points into a parsed document and `context` into
// BuildState::contexts, so both must stay where they are until BindAll has run.
struct BuildPending {
  Component* component;
  const json* fields;
  BindContext* context;
  std::string where;
};

struct BuildState {
  std::string file;
  // Parents come before their children here, since Entry records an object before it descends.
  std::vector<GameObject*> created;
  std::vector<BuildPending> pending;
  // Held by pointer, so that adding a context for a nested template does not move those that
  // pending entries and running Entry calls refer to.
  std::vector<std::unique_ptr<BindContext>> contexts;
  std::unordered_set<std::string> templateStack;  // catches a template that contains itself
};

namespace {

// A key outside this set fails the build, so a misspelt one is reported instead of ignored.
// "comment" is accepted and not read.
const std::unordered_set<std::string> kObjectKeys = {
    "id",       "name",  "tag",      "layer",      "active",   "position",
    "rotation", "scale", "template", "components", "children", "comment"};
// Keys that BindAll must not report as unknown: AddComponents deals with "type" and "enabled"
// itself, before any field is bound.
const std::unordered_set<std::string> kComponentKeys = {"type", "enabled", "comment"};

// With two numbers the z of `fallback` stays: position [2, 3] on a template root at z 5 gives (2,
// 3, 5), while scale [2, 3] gives (2, 3, 1).
Vec3 ReadVec3(const json& j, Vec3 fallback, const char* what) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) {
    throw FieldError(std::string(what) + " must be [x, y] or [x, y, z]");
  }
  Vec3 v = fallback;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw FieldError(std::string(what) + " must hold numbers");
    v[static_cast<int>(i)] = j[i].get<float>();
  }
  return v;
}

// The fallback serves only a missing key; a value of the wrong type is an error.
std::string TextOr(const json& e, const char* key, std::string fallback) {
  auto it = e.find(key);
  if (it == e.end()) return fallback;
  if (!it->is_string()) throw FieldError(std::string("'") + key + "' must be a text");
  return it->get<std::string>();
}

// Touches only what the entry lists, so an instance of a template keeps the rest of its root's
// values. Entry adds the object's path to the FieldError thrown here.
void ApplyObjectValues(GameObject& obj, const json& e) {
  if (auto it = e.find("name"); it != e.end()) obj.SetName(TextOr(e, "name", obj.name()));
  if (auto it = e.find("tag"); it != e.end()) obj.SetTag(TextOr(e, "tag", obj.tag()));
  if (auto it = e.find("layer"); it != e.end()) {
    if (it->is_number_integer()) {
      const int l = it->get<int>();
      if (l < 0 || l >= Layers::kCount) throw FieldError("layer must be 0..31");
      obj.SetLayer(l);
    } else if (it->is_string()) {
      const int l = Layers::Define(it->get<std::string>());
      if (l < 0) throw FieldError("no free layer for '" + it->get<std::string>() + "'");
      obj.SetLayer(l);
    } else {
      throw FieldError("layer must be a number or a name");
    }
  }
  Transform& t = obj.transform();
  if (auto it = e.find("position"); it != e.end()) {
    t.SetLocalPosition(ReadVec3(*it, t.localPosition(), "position"));
  }
  if (auto it = e.find("rotation"); it != e.end()) {
    if (it->is_number()) {
      t.SetLocalRotation(RotationZ(it->get<float>()));
    } else {
      t.SetLocalEulerAngles(ReadVec3(*it, Vec3{0.0f}, "rotation"));
    }
  }
  if (auto it = e.find("scale"); it != e.end()) {
    if (it->is_number()) {
      t.SetLocalScale(Vec3{it->get<float>()});
    } else {
      t.SetLocalScale(ReadVec3(*it, Vec3{1.0f}, "scale"));
    }
  }
  if (auto it = e.find("active"); it != e.end()) {
    if (!it->is_boolean()) throw FieldError("'active' must be a bool");
    obj.SetActive(it->get<bool>());
  }
}

}  // namespace

namespace {
// Carries a message that already names the object. BuildScene and BuildTemplate catch this type
// and not FieldError, so Entry and BindAll convert a FieldError before it leaves them.
struct BuildError {
  std::string message;
};
}  // namespace

// Does the work of one build. It holds references only, so the engine and the BuildState must
// outlive it.
class SceneBuilderImpl {
 public:
  SceneBuilderImpl(Engine& engine, int sceneHandle, BuildState& build)
      : engine_(engine), sceneHandle_(sceneHandle), b_(build) {}

  GameObject* Entry(const json& e, Transform* parent, BindContext& ctx, const std::string& path);
  void BindAll();
  void Wake();
  void Discard();

 private:
  // The steps of Entry.
  // The object a "template" entry stands for: the template's first root, built in a binding
  // context of its own (its ids are its own).
  GameObject* FromTemplate(const json& templateName, Transform* parent,
                           const std::string& parentPath, const std::string& where);
  // The entry's "id", or its name until an object claims that as id, finds `obj` in `ctx`.
  static void RegisterId(const json& e, GameObject* obj, const std::string& name, BindContext& ctx,
                         const std::string& where);
  // Adds the entry's components (or reuses one of the type already there, as a template's
  // root may carry it); their fields are bound once everything is built.
  void AddComponents(const json& components, GameObject* obj, BindContext& ctx,
                     const std::string& where);

  Engine& engine_;
  int sceneHandle_;
  BuildState& b_;
};

GameObject* SceneBuilderImpl::FromTemplate(const json& templateName, Transform* parent,
                                           const std::string& parentPath,
                                           const std::string& where) {
  if (!templateName.is_string()) throw BuildError{where + ": 'template' must be a template name"};
  const std::string tname = templateName.get<std::string>();
  // The set holds the templates being expanded at this moment. A name leaves it once its Entry
  // returns, so B may appear twice side by side in A, but A inside B inside A throws.
  if (b_.templateStack.count(tname)) {
    throw BuildError{where + ": template '" + tname + "' contains itself"};
  }
  std::string err;
  // Queued components keep pointing into this document, so it has to stay loaded until BindAll is
  // done.
  const Template* t = engine_.assets().LoadTemplate(tname, &err);
  if (!t) throw BuildError{where + ": " + err};
  const auto& roots = t->document().find("objects");
  if (roots == t->document().end() || !roots->is_array() || roots->empty()) {
    throw BuildError{where + ": template '" + tname + "' has no objects"};
  }
  b_.contexts.push_back(std::make_unique<BindContext>());
  BindContext& inner = *b_.contexts.back();
  inner.assets = &engine_.assets();
  b_.templateStack.insert(tname);
  // The root adds its own name to the parent's path, so errors inside the template appear under
  // the template's name for it, not the entry's.
  GameObject* obj = Entry((*roots)[0], parent, inner, parentPath);
  b_.templateStack.erase(tname);
  return obj;
}

void SceneBuilderImpl::RegisterId(const json& e, GameObject* obj, const std::string& name,
                                  BindContext& ctx, const std::string& where) {
  const std::string id =
      e.contains("id") && e["id"].is_string() ? e["id"].get<std::string>() : std::string();
  if (!id.empty()) {
    if (ctx.objectsById.count(id) && ctx.idsByObject.count(ctx.objectsById[id]) &&
        ctx.idsByObject[ctx.objectsById[id]] == id) {
      throw BuildError{where + ": id '" + id + "' is used twice"};
    }
    ctx.objectsById[id] = obj;
    ctx.idsByObject[obj] = id;
  } else if (!ctx.objectsById.count(name)) {
    ctx.objectsById[name] = obj;  // a name stands for an id until an object claims it as id
    ctx.idsByObject.emplace(obj, name);
  }
}

void SceneBuilderImpl::AddComponents(const json& components, GameObject* obj, BindContext& ctx,
                                     const std::string& where) {
  if (!components.is_array()) throw BuildError{where + ": 'components' must be a list"};
  for (const json& cj : components) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      throw BuildError{where + ": a component needs a \"type\""};
    }
    const std::string type = cj["type"].get<std::string>();
    Component* target = nullptr;
    // Components added earlier from this same list are found too, so a type listed twice sets one
    // component twice, in list order.
    for (const auto& existing : obj->components()) {
      if (existing->typeName() == type) {
        target = existing.get();
        break;
      }
    }
    if (!target) {
      auto made = engine_.registry().Create(type);
      if (!made) throw BuildError{where + ": unknown component type '" + type + "'"};
      target = &obj->AddComponent(std::move(made), false);
    }
    if (auto en = cj.find("enabled"); en != cj.end()) {
      if (!en->is_boolean()) {
        throw BuildError{where + ": component '" + type + "': 'enabled' must be a bool"};
      }
      target->SetEnabled(en->get<bool>());
    }
    // `cj` has to be a reference into the document, not a copy, because its address is used after
    // this loop has ended.
    b_.pending.push_back({target, &cj, &ctx, where + ": component '" + type + "'"});
  }
}

// Builds one entry and everything below it. The object comes first, from the engine or from a
// template, and the entry's values and components are applied after, which is what lets them
// override a template's root.
GameObject* SceneBuilderImpl::Entry(const json& e, Transform* parent, BindContext& ctx,
                                    const std::string& parentPath) {
  if (!e.is_object()) throw BuildError{"object under '" + parentPath + "' is not a JSON object"};
  // A name that is not a text gets the default here, so that the error ApplyObjectValues raises
  // for it still has a path to show.
  const std::string name = e.contains("name") && e["name"].is_string()
                               ? e["name"].get<std::string>()
                               : std::string("GameObject");
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  const std::string where = "object '" + path + "'";
  for (const auto& [key, value] : e.items()) {
    if (!kObjectKeys.count(key)) throw BuildError{where + ": unknown key '" + key + "'"};
  }

  GameObject* obj = nullptr;
  if (auto it = e.find("template"); it != e.end()) {
    // The nested Entry has already held and recorded this object, so only the other branch does
    // so.
    obj = FromTemplate(*it, parent, parentPath, where);
  } else {
    obj = &engine_.CreateObject(name, parent);
    // Set before any component is added, so that none wakes with its fields still unbound.
    obj->awakeHeld_ = true;
    // A child joins its parent's scene, even if that is not the one this builder was made for.
    obj->sceneHandle_ = parent ? parent->gameObject().sceneHandle() : sceneHandle_;
    b_.created.push_back(obj);
  }

  try {
    ApplyObjectValues(*obj, e);
  } catch (const FieldError& err) {
    throw BuildError{where + ": " + err.what()};
  }
  RegisterId(e, obj, name, ctx, where);
  if (auto it = e.find("components"); it != e.end()) AddComponents(*it, obj, ctx, where);

  if (auto it = e.find("children"); it != e.end()) {
    if (!it->is_array()) throw BuildError{where + ": 'children' must be a list"};
    // These come after any children the template made, and their ids go into this entry's context,
    // not the template's.
    for (const json& child : *it) Entry(child, &obj->transform(), ctx, path);
  }
  return obj;
}

// Queue order decides which value stays. A template's components are queued before those of the
// entry using it, so speed 10 in the template and 33 in the entry ends as 33.
void SceneBuilderImpl::BindAll() {
  for (BuildPending& p : b_.pending) {
    // Fields take a mutable document for dumping; loading only reads it.
    json& doc = const_cast<json&>(*p.fields);
    Fields fields(Fields::Mode::Load, doc, *p.context);
    try {
      p.component->Bind(fields);
    } catch (const FieldError& e) {
      throw BuildError{p.where + ": " + e.what()};
    }
    // Which keys are unknown can be told only after Bind has asked for its fields.
    const auto unknown = fields.UnboundKeys(kComponentKeys);
    if (!unknown.empty()) throw BuildError{p.where + ": unknown field '" + unknown.front() + "'"};
  }
}

void SceneBuilderImpl::Wake() {
  // Every hold is lifted before the first object wakes, because a waking component may reach
  // another object of this build.
  for (GameObject* obj : b_.created) obj->awakeHeld_ = false;
  for (GameObject* obj : b_.created) {
    // Goes by index and reads the size anew each time, since a waking component may add more to
    // the object and so invalidate iterators.
    for (std::size_t i = 0; i < obj->components().size(); ++i) {
      // Asked again before each component, as the one before may have destroyed or deactivated the
      // object.
      if (obj->isDestroyed() || !obj->activeInHierarchy()) break;
      obj->AwakeAndEnable(*obj->components()[i]);
    }
  }
}

void SceneBuilderImpl::Discard() {
  // Nothing was awoken, so nothing gets callbacks; roots take their children with them.
  for (GameObject* obj : b_.created) obj->awakeHeld_ = true;
  for (auto it = b_.created.rbegin(); it != b_.created.rend(); ++it) {
    if (!(*it)->transform().parent()) engine_.DestroyImmediate(**it);
  }
  // Catches what the first loop passed over, such as a template root built under an existing
  // parent. isDestroyed() is read on objects already destroyed, so their memory must last until
  // then.
  for (GameObject* obj : b_.created) {
    if (!obj->isDestroyed()) engine_.DestroyImmediate(*obj);
  }
}

bool SceneBuilder::BuildScene(const Template& scene, std::string* error) {
  BuildState b;
  b.file = scene.name();
  b.contexts.push_back(std::make_unique<BindContext>());
  BindContext& ctx = *b.contexts.back();
  ctx.assets = &engine_.assets();
  SceneBuilderImpl impl(engine_, sceneHandle_, b);
  try {
    const auto& doc = scene.document();
    auto roots = doc.find("objects");
    // An empty list is valid and makes an empty scene, whereas BuildTemplate needs at least one
    // root.
    if (roots == doc.end() || !roots->is_array()) throw BuildError{"no \"objects\" list"};
    for (const json& e : *roots) impl.Entry(e, nullptr, ctx, "");
    impl.BindAll();
  } catch (const BuildError& e) {
    if (error) *error = "file '" + b.file + "': " + e.message;
    impl.Discard();
    return false;
  }
  impl.Wake();
  return true;
}

GameObject* SceneBuilder::BuildTemplate(const Template& tmpl, Transform* parent, std::string* error,
                                        const std::function<void(GameObject&)>& place) {
  BuildState b;
  b.file = tmpl.name();
  b.contexts.push_back(std::make_unique<BindContext>());
  BindContext& ctx = *b.contexts.back();
  ctx.assets = &engine_.assets();
  // The template counts as being expanded from the start, so an entry inside it that names it is
  // refused.
  b.templateStack.insert(tmpl.name());
  SceneBuilderImpl impl(engine_, sceneHandle_, b);
  GameObject* root = nullptr;
  try {
    const auto& doc = tmpl.document();
    auto roots = doc.find("objects");
    if (roots == doc.end() || !roots->is_array() || roots->empty()) {
      throw BuildError{"no \"objects\" list"};
    }
    root = impl.Entry((*roots)[0], parent, ctx, "");
    impl.BindAll();
  } catch (const BuildError& e) {
    if (error) *error = "template '" + b.file + "': " + e.message;
    impl.Discard();
    return nullptr;
  }
  // Still held at this point, so components wake with the root already where the caller wants it.
  if (place) place(*root);
  impl.Wake();
  return root;
}

}  // namespace engine
