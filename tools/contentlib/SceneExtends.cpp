/*
 * Turns a scene source that names a base scene into one complete scene document. Resolve reads the
 * source and gives an extending one to a Resolver, whose Merge loads the base, calls itself while
 * that base extends another, and then applies the edits, so the innermost scene is finished first.
 * ApplyEdits sends each edit to the handler of its verb, and the handlers change one shared JSON
 * tree, so an edit sees what the edits before it did. Errors travel up as text and gain context on
 * the way: the handler gives the reason, ApplyEdits adds the edit's index, Merge adds the file.
 */
#include "tools/contentlib/SceneExtends.h"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <system_error>

#include "engine/core/FileBytes.h"

namespace ZOLT::CORE {

namespace fs = std::filesystem;
using Json = SceneExtends::Json;

namespace {

constexpr char kExtends[] = "extends";
constexpr char kEdits[] = "edits";
constexpr char kComment[] = "comment";
constexpr char kObjects[] = "objects";
constexpr char kChildren[] = "children";
constexpr char kComponents[] = "components";

// An edit must hold exactly one of these. The dispatch in ApplyEdits ends in Set for whatever it
// has not named, so a verb added here needs a branch there as well.
constexpr std::array<std::string_view, 4> kVerbs = {"remove", "replace", "add", "set"};
/// The object's own values a "set" may overwrite.
constexpr std::array<std::string_view, 7> kPlainKeys = {"active", "name",     "tag",  "position",
                                                        "scale",  "rotation", "layer"};

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool Contains(std::span<const std::string_view> list, std::string_view key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}

/// Where an object sits: its list (the root "objects" or a "children") and its index there.
struct Place {
  // Points into the scene document. JSON arrays keep their elements in a vector, so a Place is
  // stale once its list, or a list above it, gains or loses elements.
  Json* list = nullptr;
  std::size_t index = 0;
  Json& object() const { return (*list)[index]; }
};

// Collects all matches instead of stopping at the first, because FindOne has to tell one match
// from several. Entries that are not objects, and ids that are not texts, are passed over without
// an error.
void FindId(Json& list, const std::string& id, std::vector<Place>& found) {
  if (!list.is_array()) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Json& object = list[i];
    if (!object.is_object()) continue;
    if (const auto it = object.find("id"); it != object.end() && it->is_string() && *it == id) {
      found.push_back({&list, i});
    }
    // The walk goes on below a match too, so an object and its own child with the same id count as
    // two.
    if (const auto it = object.find(kChildren); it != object.end()) FindId(*it, id, found);
  }
}

/// The one object of `scene` with the id `id`; nullopt with `error` when none or several are.
std::optional<Place> FindOne(Json& scene, const Json& id, std::string_view role,
                             std::string& error) {
  // The type is checked first because get_ref throws on a value that is not a string.
  if (!id.is_string() || id.get_ref<const std::string&>().empty()) {
    error = Quoted(role) + " must be an object id (a text)";
    return std::nullopt;
  }
  const std::string& name = id.get_ref<const std::string&>();
  std::vector<Place> found;
  // The non-const operator[] would create a missing member; ApplyEdits has made sure "objects" is
  // there before a handler runs.
  FindId(scene[kObjects], name, found);
  if (found.size() == 1) return found.front();
  error = found.empty() ? "no object has the id " + Quoted(name)
                        : std::to_string(found.size()) + " objects have the id " + Quoted(name) +
                              "; an edit needs it on one";
  return std::nullopt;
}

// "comment" passes for every edit, so the handlers leave it out of their lists. They call this
// before anything else, so a misspelt option stops an edit before it has changed the scene.
bool CheckKeys(const Json& edit, std::span<const std::string_view> allowed, std::string& error) {
  for (const auto& [key, value] : edit.items()) {
    if (key != kComment && !Contains(allowed, key)) {
      error = "unknown key " + Quoted(key);
      return false;
    }
  }
  return true;
}

bool Remove(Json& scene, const Json& edit, std::string& error) {
  constexpr std::array<std::string_view, 1> keys = {"remove"};
  if (!CheckKeys(edit, keys, error)) return false;
  // operator[] on a const object must not be given a missing key. It holds here because ApplyEdits
  // chose this handler by finding that key; the same goes for the other handlers.
  const auto place = FindOne(scene, edit["remove"], "remove", error);
  if (!place) return false;
  place->list->erase(place->index);
  return true;
}

bool Replace(Json& scene, const Json& edit, std::string& error) {
  constexpr std::array<std::string_view, 2> keys = {"replace", "with"};
  if (!CheckKeys(edit, keys, error)) return false;
  const auto with = edit.find("with");
  if (with == edit.end() || !with->is_object()) {
    error = "\"with\" must be the object to put in its place";
    return false;
  }
  const auto place = FindOne(scene, edit["replace"], "replace", error);
  if (!place) return false;
  // Nothing of the old object stays: its children and id go too unless "with" brings its own.
  // Later edits must use the id that "with" carries.
  place->object() = *with;
  return true;
}

// Looks up the target list and the insert position first and changes the scene only in the last
// two statements, so a refused edit leaves no half-made "children" behind.
bool Add(Json& scene, const Json& edit, std::string& error) {
  constexpr std::array<std::string_view, 3> keys = {"add", "to", "before"};
  if (!CheckKeys(edit, keys, error)) return false;
  const Json& objects = edit["add"];
  if (!objects.is_array() ||
      !std::all_of(objects.begin(), objects.end(), [](const Json& o) { return o.is_object(); })) {
    error = "\"add\" must be a list of objects";
    return false;
  }
  Json* list = &scene[kObjects];
  std::string listName = "the root list";
  Json* parent = nullptr;
  if (const auto to = edit.find("to"); to != edit.end()) {
    const auto place = FindOne(scene, *to, "to", error);
    if (!place) return false;
    parent = &place->object();
    listName = "the children of " + Quoted(to->get<std::string>());
    const auto children = parent->find(kChildren);
    if (children != parent->end() && !children->is_array()) {
      error =
          "the object " + Quoted(to->get<std::string>()) + " has a \"children\" that is not a list";
      return false;
    }
    // A null list stands for a parent without "children" yet. A "before" then fails the comparison
    // below, as a found sibling has a real list.
    list = children != parent->end() ? &*children : nullptr;
  }
  // The default is the end of the list. With "before" it is the sibling's index, and the sibling
  // moves back: adding x and y before b in [a, b, c] inserts at 1 and gives [a, x, y, b, c].
  std::size_t at = list ? list->size() : 0;
  if (const auto before = edit.find("before"); before != edit.end()) {
    const auto sibling = FindOne(scene, *before, "before", error);
    if (!sibling) return false;
    // Compares the lists themselves, so the sibling must sit directly in the target list; an
    // object deeper in the same branch is refused.
    if (sibling->list != list) {
      error = "\"before\" names " + Quoted(before->get<std::string>()) + ", which is not in " +
              listName;
      return false;
    }
    at = sibling->index;
  }
  // Adding a member can move the parent's other members in memory, so pointers into them must not
  // be used past this point.
  if (!list) list = &((*parent)[kChildren] = Json::array());
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), objects.begin(), objects.end());
  return true;
}

/// The type of a component entry; empty when it has none.
std::string TypeOf(const Json& component) {
  if (!component.is_object()) return {};
  const auto it = component.find("type");
  return it != component.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Runs its steps in a fixed order: retype, merge, remove, plain values. "components" and
// "removeComponents" therefore have to use the names that "retype" has already given.
bool Set(Json& scene, const Json& edit, std::string& error) {
  std::vector<std::string_view> keys = {"set", "retype", "components", "removeComponents"};
  keys.insert(keys.end(), kPlainKeys.begin(), kPlainKeys.end());
  if (!CheckKeys(edit, keys, error)) return false;
  const auto place = FindOne(scene, edit["set"], "set", error);
  if (!place) return false;
  Json object = place->object();  // edited apart, so a failed edit leaves the scene as it was
  const bool hadComponents = object.contains(kComponents);
  // This creates the member when it is missing, and the empty list spares the steps below a
  // special case. The reference goes stale when `object` gains or loses a member, so it must not
  // be used after the erase or the plain values further down.
  Json& components = object[kComponents];
  if (!hadComponents) components = Json::array();
  if (!components.is_array()) {
    error = "the object's \"components\" is not a list";
    return false;
  }

  if (const auto retype = edit.find("retype"); retype != edit.end()) {
    if (!retype->is_object() || !std::all_of(retype->begin(), retype->end(),
                                             [](const Json& to) { return to.is_string(); })) {
      error = "\"retype\" must map component types to new type names";
      return false;
    }
    // Each component is looked up once, by the type it had before. With {"A": "B", "B": "C"} an A
    // becomes B and stays B, and a swap of two names works too.
    std::map<std::string, bool> used;
    for (Json& component : components) {
      const auto it = retype->find(TypeOf(component));
      if (it == retype->end()) continue;
      used[it.key()] = true;
      component["type"] = *it;
    }
    // A rename applies to all components of its type, but one that met none is an error, so a
    // stale type name in an edit is noticed.
    for (const auto& [from, to] : retype->items()) {
      if (!used.contains(from)) {
        error = "the object has no component of type " + Quoted(from) + " to retype";
        return false;
      }
    }
  }

  if (const auto listed = edit.find("components"); listed != edit.end()) {
    if (!listed->is_array() || !std::all_of(listed->begin(), listed->end(),
                                            [](const Json& c) { return !TypeOf(c).empty(); })) {
      error = "\"components\" must be a list of components, each with a \"type\"";
      return false;
    }
    for (const Json& change : *listed) {
      const std::string type = TypeOf(change);
      // Collected anew for each change, because push_back can move the components and leave older
      // pointers stale. It also lets a later entry find a component that an earlier one appended.
      std::vector<Json*> matches;
      for (Json& component : components) {
        if (TypeOf(component) == type) matches.push_back(&component);
      }
      if (matches.empty()) {
        components.push_back(change);
      } else if (matches.size() == 1) {
        // A shallow merge: a field's value is replaced whole, even when it is an object or a list,
        // and fields the change does not name stay.
        for (const auto& [field, value] : change.items()) (*matches.front())[field] = value;
      } else {
        error = "the object has " + std::to_string(matches.size()) + " components of type " +
                Quoted(type) + "; cannot tell which to set";
        return false;
      }
    }
  }

  if (const auto drop = edit.find("removeComponents"); drop != edit.end()) {
    if (!drop->is_array() ||
        !std::all_of(drop->begin(), drop->end(), [](const Json& t) { return t.is_string(); })) {
      error = "\"removeComponents\" must be a list of component types";
      return false;
    }
    for (const Json& type : *drop) {
      const auto before = components.size();
      // One pass drops all components of the type. Naming a type twice fails the second time,
      // since nothing is left to drop. The elements have been moved out by then, which does no
      // harm because `object` is a copy that the error discards.
      Json kept = Json::array();
      for (Json& component : components) {
        if (TypeOf(component) != type.get_ref<const std::string&>())
          kept.push_back(std::move(component));
      }
      if (kept.size() == before) {
        error =
            "the object has no component of type " + Quoted(type.get<std::string>()) + " to remove";
        return false;
      }
      components = std::move(kept);
    }
  }
  // Takes back the list made above when it was not needed. An object that came with a list keeps
  // it, even when it is now empty.
  if (!hadComponents && components.empty()) object.erase(kComponents);

  for (const std::string_view key : kPlainKeys) {
    if (const auto it = edit.find(std::string(key)); it != edit.end()) {
      // The value is copied as written, so a null is stored as null and does not remove the key.
      object[std::string(key)] = *it;
    }
  }
  place->object() = std::move(object);
  return true;
}

/// "set \"popupWin\"", "add to \"topBar\"", for the messages.
std::string Describe(const Json& edit, std::string_view verb) {
  // Gives a leading space and the quoted id, or nothing when the value is not a text. The latter
  // happens, since this also describes edits that failed because their id was no text.
  auto text = [&](std::string_view key) -> std::string {
    const auto it = edit.find(std::string(key));
    return it != edit.end() && it->is_string() ? " " + Quoted(it->get<std::string>()) : "";
  };
  if (verb != "add") return std::string(verb) + text(verb);
  const std::string to = text("to");
  return to.empty() ? "add to the root list" : "add to" + to;
}

std::string Shown(const fs::path& path) {
  // Works on the text of the path alone, so it can also show a file that does not exist.
  return path.lexically_normal().generic_string();
}

/// Resolves extending sources, following each "extends" to its base.
class Resolver {
 public:
  explicit Resolver(const fs::path& scenesDir) {
    std::error_code ec;
    // Canonical like the entries of `chain_`, so that a path relative to it can be worked out for
    // the circle message.
    scenesDir_ = fs::weakly_canonical(scenesDir, ec);
    if (ec) scenesDir_ = scenesDir;
  }

  /// The merged document of an extending source `doc` read from `file`.
  std::optional<Json> Merge(const fs::path& file, const Json& doc, std::string& error) {
    const std::string where = Shown(file);
    std::error_code ec;
    // The source joins the chain before its base is looked up, so a scene that extends itself is
    // caught. Canonical paths make two spellings of one file compare equal.
    chain_.push_back(fs::weakly_canonical(file, ec));

    constexpr std::array<std::string_view, 2> keys = {kExtends, kEdits};
    // An "objects" list beside "extends" is refused here, not silently ignored.
    for (const auto& [key, value] : doc.items()) {
      if (key != kComment && !Contains(keys, key)) {
        error = where + ": unknown key " + Quoted(key) + " beside \"extends\" (only \"edits\" " +
                "and \"comment\" may go with it)";
        return std::nullopt;
      }
    }
    const Json& extends = doc[kExtends];
    if (!extends.is_string() || extends.get_ref<const std::string&>().empty()) {
      error = where + ": \"extends\" must be a scene path below scenes/";
      return std::nullopt;
    }
    // After normalising, any ".." that is left stands at the front, so looking at the first part
    // is enough: "a/../b.json" becomes "b.json" and passes, "a/../../b.json" becomes "../b.json"
    // and is refused.
    const fs::path relative = fs::path(extends.get<std::string>()).lexically_normal();
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory() ||
        relative.empty() || *relative.begin() == "..") {
      error = where + ": \"extends\" " + Quoted(extends.get<std::string>()) +
              " climbs out of the scenes folder; name a scene below it";
      return std::nullopt;
    }
    // Always counted from the scenes folder, not from the folder of the extending file.
    const fs::path baseFile = scenesDir_ / relative;
    const fs::path canonical = fs::weakly_canonical(baseFile, ec);
    if (std::find(chain_.begin(), chain_.end(), canonical) != chain_.end()) {
      std::string circle;
      // When a.json extends b.json and b.json extends a.json, this reads "a.json -> b.json ->
      // a.json".
      for (const fs::path& p : chain_) circle += Shown(p.lexically_relative(scenesDir_)) + " -> ";
      error = where + ": \"extends\" goes round in a circle: " + circle + Shown(relative);
      return std::nullopt;
    }

    const auto bytes = engine::ReadFileBytes(baseFile);
    if (!bytes || !fs::is_regular_file(baseFile, ec)) {
      error = where + ": \"extends\" names " + Quoted(extends.get<std::string>()) + ", but " +
              Shown(baseFile) + " cannot be read";
      return std::nullopt;
    }
    Json base = Json::parse(bytes->begin(), bytes->end(), nullptr, /*allow_exceptions=*/false);
    if (base.is_discarded() || !base.is_object()) {
      error = Shown(baseFile) + " (extended by " + where + ") is not a JSON object";
      return std::nullopt;
    }
    if (base.contains(kExtends)) {
      // Comes back without "extends" and with the base's own edits applied, so the edits below
      // must use the ids that those left.
      auto merged = Merge(baseFile, base, error);
      if (!merged) return std::nullopt;
      base = std::move(*merged);
    }
    // Checked only after the merge, because a base that extends another has no "objects" of its
    // own.
    if (!base.contains(kObjects) || !base[kObjects].is_array()) {
      error = Shown(baseFile) + " (extended by " + where + ") has no \"objects\" list";
      return std::nullopt;
    }

    if (const auto edits = doc.find(kEdits); edits != doc.end()) {
      std::string why;
      if (!SceneExtends::ApplyEdits(base, *edits, why)) {
        error = where + ": " + why;
        return std::nullopt;
      }
    }
    // Error returns skip this; they end the whole Resolve, and the Resolver goes with it.
    chain_.pop_back();
    return base;
  }

 private:
  fs::path scenesDir_;
  std::vector<fs::path> chain_;  // the sources being merged, outermost first
};

}  // namespace

// Checks the list and the scene itself because it can also be called without a Resolver. The
// handlers count on "objects" being a list from here on.
bool SceneExtends::ApplyEdits(Json& scene, const Json& edits, std::string& error) {
  if (!edits.is_array()) {
    error = "\"edits\" must be a list";
    return false;
  }
  if (!scene.is_object() || !scene.contains(kObjects) || !scene[kObjects].is_array()) {
    error = "the base scene has no \"objects\" list";
    return false;
  }
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const Json& edit = edits[i];
    const std::string index = "edits[" + std::to_string(i) + "]";
    if (!edit.is_object()) {
      error = index + ": an edit must be an object";
      return false;
    }
    // {"set": "a", "remove": "b"} collects two verbs and an edit with only a "comment" none; both
    // are refused.
    std::vector<std::string_view> verbs;
    for (const std::string_view verb : kVerbs) {
      if (edit.contains(std::string(verb))) verbs.push_back(verb);
    }
    if (verbs.size() != 1) {
      error = index + ": an edit needs exactly one of \"remove\", \"replace\", \"add\" and " +
              "\"set\"";
      return false;
    }
    const std::string_view verb = verbs.front();
    // A handler's reason such as no object has the id "x" becomes edits[2] (remove "x"): no object
    // has the id "x", and Merge puts the file in front.
    std::string why;
    const bool done = verb == "remove"    ? Remove(scene, edit, why)
                      : verb == "replace" ? Replace(scene, edit, why)
                      : verb == "add"     ? Add(scene, edit, why)
                                          : Set(scene, edit, why);
    if (!done) {
      error = index + " (" + Describe(edit, verb) + "): " + why;
      return false;
    }
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> SceneExtends::Resolve(const fs::path& scenesDir,
                                                               const fs::path& file,
                                                               std::string& error) {
  auto bytes = engine::ReadFileBytes(file);
  if (!bytes) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  const Json doc = Json::parse(bytes->begin(), bytes->end(), nullptr, /*allow_exceptions=*/false);
  // Text that is not valid JSON also goes back as it was read, without an error; only an extended
  // base has to parse.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains(kExtends)) return bytes;

  Resolver resolver(scenesDir);
  const auto merged = resolver.Merge(file, doc, error);
  if (!merged) return std::nullopt;
  std::string text;
  // dump throws on text that is not valid UTF-8. Caught here, it reaches the caller as an error
  // like the others.
  try {
    text = merged->dump(2) + "\n";
  } catch (const Json::exception& e) {
    error = Shown(file) + ": the merged scene cannot be written: " + e.what();
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace ZOLT::CORE
