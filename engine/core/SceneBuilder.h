#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class GameObject;
class Template;
class Transform;

/// Builds scene objects from a scene or template document.
///
///   { "objects": [ { "id": "shooter", "name": "Shooter", "tag": "Shooter", "layer": "Game",
///                    "active": true, "position": [0, -3, 0], "rotation": 90 | [x, y, z],
///                    "scale": 0.5 | [x, y, z], "template": "Marble",
///                    "components": [ { "type": "MMShooterController", "speed": 33 } ],
///                    "children": [ ... ] } ] }
///
/// Positions are local to the parent. "template" makes the object an instance of a template;
/// the entry's own values then override the template root's (a listed component of a type the
/// root already has sets fields of that component). Field references name the "id" (or, when
/// it has none, the name) of an object of the same document.
///
/// Every object is created and every field bound before any component is awoken; then the
/// objects wake in document order. Any error (unknown component type, unknown field, wrong
/// type, missing reference) discards everything built and is reported with the file, the
/// object and the field.
class SceneBuilder final {
 public:
  SceneBuilder(Engine& engine, int sceneHandle) : engine_(engine), sceneHandle_(sceneHandle) {}

  /// Builds every root object of a scene document.
  bool BuildScene(const Template& scene, std::string* error);
  /// Builds the first root of a template under `parent`; null on error. `place` runs on the
  /// root after binding and before anything wakes.
  GameObject* BuildTemplate(const Template& tmpl, Transform* parent, std::string* error,
                            const std::function<void(GameObject&)>& place);

 private:
  Engine& engine_;
  int sceneHandle_;
};

}  // namespace engine
