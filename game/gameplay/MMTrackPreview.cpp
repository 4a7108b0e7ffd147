/*
 * Builds a level's map under this object and frames it with the main camera. Start chooses a
 * template, instantiates it, draws the tracks and then fits the view. That order matters, because
 * _DrawTracks gathers the extent and track count from which _FitView sizes the camera. With no
 * template or no instance, Start stops early and the camera is left alone.
 */
#include "game/gameplay/MMTrackPreview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/BezierPath.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/gameplay/MMLevel.h"

namespace ZOLT::MARBLE {

void MMTrackPreview::Bind(engine::Fields& f) {
  f("_roadSprite", _roadSprite);
  f("_holeSprite", _holeSprite);
  f("_shooterTemplate", _shooterTemplate);
  f("_mapTemplate", _mapTemplate);
  f("_background", _background);
}

float MMTrackPreview::FitHalfHeight(engine::Vec2 extent, int width, int height) {
  // Height over width, which converts a horizontal reach into the half-height needed to show it; a
  // width of 0 falls back to 1 instead of dividing by it.
  const float aspect = width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 1.0f;
  const float h = std::max(extent.y, extent.x * aspect);
  // Extent (6, 8) on 1000 x 2000 pixels: aspect 2, h = max(8, 12) = 12, result 12 + 2 = 14.
  return h + h / 6.0f;
}

const engine::Template* MMTrackPreview::_ChooseTemplate() const {
  // A fixed map wins outright; neither the catalogue nor the saved level is consulted then.
  if (_mapTemplate) return _mapTemplate;
  MMReadDataJson* catalogue = MMReadDataJson::Instance();
  if (!catalogue) return nullptr;
  const int level = MMDataManager::Instance().LevelMain();
  std::string error;
  const engine::Template* tmpl = catalogue->GetMapTemplate(level, &error);
  if (!tmpl) {
    engine::log::Warn("[MMTrackPreview] - [Start] - no map for level {}: {}", level, error);
  }
  return tmpl;
}

void MMTrackPreview::Start() {
  const engine::Template* tmpl = _ChooseTemplate();
  if (!tmpl) return;
  engine::GameObject* map = engine().Instantiate(*tmpl, &transform());
  if (!map) return;
  _map = map;
  _DrawTracks(*map);
  _FitView();
}

void MMTrackPreview::_FitView() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // With no tracks the extent is still zero and would give a half-height of 0, so the camera keeps
  // its own size.
  if (_trackCount > 0) {
    camera->SetOrthographicSize(
        FitHalfHeight(_extent, engine::Screen::width(), engine::Screen::height()));
  }
  if (!_background || !_background->sprite()) return;
  const engine::Vec2 size = _background->sprite()->worldSize();
  // Both sides are divisors below.
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // Read back after the fit above, so the background follows the new size, or the existing one
  // when there were no tracks.
  const float h = camera->orthographicSize();
  const float aspect = engine::Screen::aspect();
  engine::Transform& t = _background->transform();
  // Half-height 14 and aspect 0.5 give a view 14 x 28; a 7 x 14 picture is then scaled to 2.02 on
  // both axes. The z scale is kept.
  t.SetLocalScale(
      {2.0f * h * aspect / size.x + 0.02f, 2.0f * h / size.y + 0.02f, t.localScale().z});
}

void MMTrackPreview::_DrawTracks(engine::GameObject& map) {
  std::vector<engine::BezierPath*> paths;
  map.GetComponentsInChildren(paths, true);
  for (engine::BezierPath* path : paths) {
    auto* road = path->GetComponent<engine::MeshRenderer>();
    // A renderer already on the path is reused, and its sprite and layer are overwritten.
    if (!road) road = &path->gameObject().AddComponent<engine::MeshRenderer>();
    road->SetSprite(_roadSprite);
    road->SetSortingLayerName("Road");
    ++_trackCount;
    const engine::Bounds box = path->WorldBounds();
    // Grows over all paths and takes the farther side from the world origin: a box from x = -5 to
    // 3 contributes 5.
    _extent.x = std::max({_extent.x, std::abs(box.min.x), std::abs(box.max.x)});
    _extent.y = std::max({_extent.y, std::abs(box.min.y), std::abs(box.max.y)});

    const std::vector<engine::Vec3>& points = path->VertexPoints();
    if (_holeSprite && !points.empty()) {
      engine::GameObject& hole = engine().CreateObject("Hole", &map.transform());
      // The last vertex is the track's end. A path without vertices gets a road but no hole.
      hole.transform().SetPosition(points.back());
      auto& picture = hole.AddComponent<engine::SpriteRenderer>();
      picture.SetSprite(_holeSprite);
      picture.SetSortingLayerName("Road");
      picture.SetSortingOrder(1);
    }
  }
  if (_shooterTemplate) {
    const MMLevel* level = map.GetComponent<MMLevel>();
    // Falls back to the map's own position when the map has no MMLevel or its Shooter is unset.
    const engine::Vec3 at =
        level && level->Shooter ? level->Shooter->position() : map.transform().position();
    engine().Instantiate(*_shooterTemplate, at, engine::Quat{1, 0, 0, 0}, &map.transform());
  }
}

}  // namespace ZOLT::MARBLE
