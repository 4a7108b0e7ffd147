#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZOLT::CORE {

/// Scene sources that are another scene with a few changes. Such a source reads
///
///   { "extends": "gamescene/SceneGame.json",
///     "edits": [ { "remove": "lblHighScore" },
///                { "replace": "controller", "with": { "id": "controller", ... } },
///                { "add": [ { "name": "LawLabel" } ], "to": "topBar", "before": "lblLevel" },
///                { "set": "popupWin", "retype": { "OldType": "NewType" },
///                  "components": [ { "type": "NewType", "field": 1 } ],
///                  "removeComponents": [ "SomeType" ], "active": false } ] }
///
/// and stands for its base, a path below the content's scenes/ folder (which may itself extend
/// another; paths that climb out of the folder are refused), with the edits applied in order:
/// - objects are addressed by "id" anywhere in the tree; an id that no object or more than one
///   object carries is an error;
/// - "remove" drops the object with its children; "replace" puts "with" in its place;
/// - "add" appends objects to the children of "to", or to the root list without "to"; "before"
///   names a sibling in that list to insert in front of;
/// - "set" renames component types ("retype", fields kept), then merges each listed component's
///   fields into the object's component of that type (appending it when there is none), drops
///   the "removeComponents" types, and overwrites the object's own "active", "name", "tag",
///   "position", "scale", "rotation" and "layer" when given.
/// Any edit may carry a "comment". The result is a plain scene document (members in the
/// order they were written), which the engine loads like any other.
class SceneExtends final {
 public:
  SceneExtends() = delete;

  using Json = nlohmann::ordered_json;

  /// The bytes a scene source stands for: the file's own bytes, untouched, when it is not a
  /// JSON object with "extends"; else the merged document. Nullopt with one line naming the
  /// file (and for an edit its index) when a file cannot be read, the base is missing, not a
  /// scene, climbs out of `scenesDir` or extends in a circle, or an edit fails.
  static std::optional<std::vector<std::uint8_t>> Resolve(const std::filesystem::path& scenesDir,
                                                          const std::filesystem::path& file,
                                                          std::string& error);

  /// Applies `edits` (the "edits" list of an extending source) to `scene` in order. False
  /// with `error` ("edits[2] (set \"popupWin\"): ...") at the first edit that fails; `scene`
  /// then holds the edits before it.
  static bool ApplyEdits(Json& scene, const Json& edits, std::string& error);
};

}  // namespace ZOLT::CORE
