/*
 * Brings a marble level from a stored level number to the moment the shooter can fire. Init picks
 * the level record and resets the play state, then _BuildLevel places the map, reads its one or
 * two tracks, fits the camera, measures the tracks with a moving light and hangs pushers and
 * marble chains on them. After that the pools of marbles, lists, sprites and labels are filled, so
 * that play reuses objects instead of making them. The steps feed each other through shared fields
 * (map copy, bounds, path length, marble spacing), so their order matters. The opening ends in
 * timed sequences: countdown, roll, speed-up, then the shooter's start.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/core/BezierPath.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RecyclingPool.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/PathTween.h"
#include "engine/core/tween/TransformTweens.h"
#include "engine/core/tween/ValueTween.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/adventure/MMBGAdventureController.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMGameDataController.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/data/MMSingletonData.h"
#include "game/economy/MMGoldOfPlayer.h"
#include "game/effects/MMPoolParticleManager.h"
#include "game/effects/MMPopupGameResult.h"
#include "game/effects/MMPopupResultControll.h"
#include "game/effects/MMShaderMarble.h"
#include "game/gameplay/MMBarrierCotroller.h"
#include "game/gameplay/MMChangeMarble.h"
#include "game/gameplay/MMColorTextScore.h"
#include "game/gameplay/MMConfig.h"
#include "game/gameplay/MMDestroyText.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/gameplay/MMGiftRandom.h"
#include "game/gameplay/MMLevel.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMMablesControllerShared.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMPusher.h"
#include "game/gameplay/MMShooterController.h"
#include "game/gameplay/MMTopDownMarble.h"
#include "game/gameplay/MMTunnelGate.h"
#include "game/gameplay/MMUtils.h"
#include "game/gameplay/UIConvert.h"
#include "game/menu/MMSound.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {

using GP = MMConfig::GAMEPLAY;
using mables_controller::kGameLayer;
using mables_controller::NumberText;
using mables_controller::SetText;

// Above the highest track point when the marble size is not known yet.
constexpr float kTrackTopMargin = 0.35f;
// A map's own mouth this close to a track's start stands in for the entry mouth.
constexpr float kEntryMouthClearance = 1.0f;
// The track point that gives the entry mouth its direction (points are about 0.1 apart).
constexpr std::size_t kEntryMouthLookAhead = 5;

// Tween ids for the two track lights, so that the light of track 0 and that of track 1 can be told
// apart.
constexpr std::int64_t kLightId0 = 291198;
constexpr std::int64_t kLightId1 = 2911980;
// Far below usual sorting orders, so the road is drawn behind other sprites of the same layer.
constexpr int kRoadOrder = -999;

}  // namespace

// ---- set-up

void MMMablesController::Init() {
  // The level index must be settled first, because the score, the level record and the map are all
  // looked up by it. A stored index outside the list falls back to 0: with 100 levels, a stored
  // 100 or -1 gives level 0, shown to the player as 1.
  MMDataManager& data = MMDataManager::Instance();
  MMLevelManager* levels = MMLevelManager::Instance();
  const int count = levels != nullptr ? levels->MainLevelsCount() : 0;
  const int stored = data.LevelMain();
  CurrentLevelIndex = stored >= 0 && stored < count ? stored : 0;
  SetText(TxtLevel, NumberText(CurrentLevelIndex + 1));

  // Reads the saved score of CurrentLevelIndex, so it has to follow the choice of level above.
  _InitScore();

  IsLose = false;
  IsEndGame = false;
  MMGamePlayManager& play = MMGamePlayManager::getInstance();
  play.GamePlaying = true;
  play.GamePlayNotForcus = false;
  play.GamePause = false;
  _PusherCount = 0;
  Index = 0;

  // The record stays in a field because the build steps and the countdown read it again later.
  // Without a record _BuildLevel is not entered, as it dereferences the record unchecked.
  _currentLvlData = _LevelRecord(CurrentLevelIndex);
  if (_currentLvlData == nullptr) {
    engine::log::Error("[MMMablesController] - [Init] - level {} has no record; nothing to play",
                       CurrentLevelIndex);
    return;
  }
  _BuildLevel();
}

// Builds everything the level shows, in order of dependency. It needs _currentLvlData to be set,
// and it starts the countdown as its last step, once tracks, chains and pools exist.
void MMMablesController::_BuildLevel() {
  // The road material is copied into a field before the tracks are read, since InitPath puts it on
  // each road it finds.
  if (BGRoadController != nullptr) {
    if (const engine::Material* road = BGRoadController->DefaultRoadMaterial()) {
      _materialRoad = *road;
      _hasMaterialRoad = true;
    }
  }
  _camera = engine::Camera::main();

  // Track 0 comes first because its call also creates the map copy, in which the call for track 1
  // then looks for its curve.
  _Paths = InitPath(0);
  _hasTrack2 = _currentLvlData->Paths2 != nullptr;
  if (_hasTrack2) _Paths2 = InitPath(1);
  // Fitting the view needs the bounds and the entry mouths that the InitPath calls have just left
  // behind.
  _ScaleMapPlay(_boundsRoad1, _boundsRoad2, _hasTrack2);
  if (!_Paths.empty()) InitLight(_Paths, 0);
  if (_hasTrack2 && !_Paths2.empty()) InitLight(_Paths2, 1);

  const engine::Vec3 shooterAt =
      _currentLvlData->Shooter != nullptr ? _mapShooterPlace() : transform().position();
  if (TableShooterTemplate != nullptr) {
    TableShooter = engine().Instantiate(*TableShooterTemplate, shooterAt,
                                        engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, &transform());
  }
  // One table is built per track and shared by the pusher and the marbles on it, so they follow
  // the same points without copying them.
  _PathTable = engine::PathTable::Make(_Paths);
  _PathTable2 = engine::PathTable::Make(_Paths2);
  // InitLight has already set PathDistance and PathDistance2 by now; the chains take these lengths
  // with them, so the lights have to come before the marbles.
  if (!_Paths.empty()) {
    _Marbles =
        InitMarbles(_currentLvlData->MarblesNumber, _Paths.front(), _PathTable, PathDistance, 0);
  }
  if (_hasTrack2 && !_Paths2.empty()) {
    _Marbles2 = InitMarbles(_currentLvlData->MarblesNumber2, _Paths2.front(), _PathTable2,
                            PathDistance2, 1);
  }
  _RegisterTrack(_Marbles);
  _RegisterTrack(_Marbles2);
  // The pool sizes are worked out from the chains and pushers just made, so filling comes after
  // InitMarbles.
  _FillMarblePool();
  _FillLabelPool();
  StartSequence(_Begin321());
}

void MMMablesController::_FillMarblePool() {
  if (MarblesTemplate == nullptr) return;
  // Every shot that joins a chain without a match keeps its marble on the track, so a game
  // needs marbles beyond its chains until the tracks are full; they are made now, before
  // play. A track holds about its length over a marble's spacing (in time, at the speed).
  std::size_t extra = kMarblePoolMargin;
  std::size_t inPlay = 0;
  for (int track = 0; track < (_hasTrack2 ? 2 : 1); ++track) {
    const float spacing =
        track == 0 ? MarblesRadiusWithScaleAndMove : MarblesRadius2WithScaleAndMove;
    // Marbles already in the chain count towards what the track can hold, so only the difference
    // is made as spares.
    const std::size_t chain = TrackList(track).size();
    inPlay += chain;
    if (spacing <= 0.0f || _speedMarble <= 0.0f) continue;
    // Distance over speed is the time to roll the whole track, and spacing is the time between two
    // neighbours. A length of 60 at speed 2 takes 30; with a spacing of 0.25 the track holds 120
    // marbles, so a chain of 40 adds 80 spares. A chain longer than the track holds adds none,
    // which also keeps the unsigned subtraction from wrapping.
    const auto holds =
        static_cast<std::size_t>(std::ceil(TrackDistance(track) / _speedMarble / spacing));
    if (holds > chain) extra += holds - chain;
  }
  // Upper bound for marbles in existence after filling: chains, spares and those the shooter
  // holds. Each list below gets room for this many, so that it need not grow in play even if it
  // held all of them.
  const std::size_t all = inPlay + extra + kShooterMarbles;
  _retiredMarbles.reserve(all);
  _freeMarbles.reserve(all);
  _scratchObjects.reserve(all);
  _scratchByIndex.reserve(all);
  _Marbles.reserve(all);
  _Marbles2.reserve(all);
  for (auto& places : _placedMarbles) places.reserve(all);
  // What a shot's sweep can touch in a frame: marbles, pushers, barriers.
  _hitContacts.reserve(all + _Pushers.size() + _barrier.size());
  _aimContacts.reserve(all + _Pushers.size() + _barrier.size());
  // Every marble rolls on a motion and may ramp its speed at once (a shift that makes room
  // moves the whole front part); their tweens are reserved now, as the marbles are.
  engine::recycling_pool::Reserve(sizeof(engine::PathTween), all);
  engine::recycling_pool::Reserve(sizeof(engine::ValueTween<float>), all);
  // Moves: flights, rising labels, the shooter's marbles sliding into place.
  engine::recycling_pool::Reserve(sizeof(engine::ValueTween<engine::Vec3>), kMoves);
  // The first time a kind of shot event happens (an insertion, a join, an explosion), its
  // sequence frame and its groups' storage take pool blocks of sizes no earlier frame used:
  // a few of every small size wait from the start, so that frame reaches no allocator.
  for (std::size_t size = kSmallBlockStep; size <= kSmallBlockBytes; size += kSmallBlockStep) {
    engine::recycling_pool::Reserve(size, kSmallBlocks);
  }
  // A shot's sequences hold a few lists at once (the marbles making room, a front part).
  for (std::size_t i = _freeMarbleLists.size(); i < kMarbleLists; ++i) {
    _freeMarbleLists.emplace_back().reserve(all);
  }
  engine::Transform* holder = MarbleManager != nullptr ? &MarbleManager->transform() : &transform();
  // The insertion animation's sprite copies, a few, as the marbles' template names them.
  if (MMMarble* any = TrackList(0).empty() ? nullptr : GetMarbleViaObj(TrackList(0).front())) {
    if (any->MarbleSprite != nullptr) {
      std::vector<engine::GameObject*> made;
      for (std::size_t i = 0; i < kInsertSprites; ++i) {
        std::size_t slot = 0;
        made.push_back(TakeInsertSprite(*any->MarbleSprite, holder->position(), holder, slot));
      }
      // Switched off only after all have been made. TakeInsertSprite hands out the first inactive
      // copy, so switching each one off inside the loop above would return the same copy every
      // time and leave a pool of one.
      for (engine::GameObject* copy : made) {
        if (copy != nullptr) copy->SetActive(false);
      }
    }
  }
  // The chains already have their marbles, so only the spares and the shooter's share are created
  // here. A failed creation ends the loop with a smaller pool; GetOneObjectMarble then makes new
  // marbles when the pool runs out.
  for (std::size_t i = 0; i < extra + kShooterMarbles; ++i) {
    MMMarble* marble = _NewMarble(*holder);
    if (marble == nullptr) break;
    marble->controller = this;
    if (marble->_mmShader != nullptr) marble->_mmShader->PrepareMaterial();
    marble->Reset();  // switched off
    _dicMarbles[&marble->gameObject()] = marble;
    // The flag stays set while a marble lies in the free list, which makes _RetireMarble ignore it
    // and keeps it from being listed twice.
    marble->_retired = true;  // new, so free at once
    _freeMarbles.push_back(marble);
  }
}

void MMMablesController::_FillLabelPool() {
  // About as many as a quick run of shots keeps on screen at once, per template.
  const engine::Template* templates[] = {LblScoreTemplate, LblChainTemplate, LblCompoTemplate,
                                         LblBonusTemplate};
  for (std::size_t t = 0; t < std::size(templates); ++t) {
    const engine::Template* tmpl = templates[t];
    // Compares only with the entries before t, so a template shared by several label kinds is
    // filled once. If entries 1 and 2 are the same, entry 2 finds its twin in the range [0, 2) and
    // is skipped.
    if (tmpl == nullptr || std::find(templates, templates + t, tmpl) != templates + t) continue;
    for (std::size_t i = 0; i < kLabelPoolSize; ++i) {
      engine::GameObject* label = _NewLabel(*tmpl, transform().position());
      // A label without MMDestroyText ends the filling for this template, and the loop goes on
      // with the next one.
      if (label == nullptr || label->GetComponent<MMDestroyText>() == nullptr) break;
      // Laid out once, so that the storage of its lines is there when it is handed out.
      if (auto* mesh = label->GetComponent<engine::TextMesh>()) (void)mesh->worldBounds();
      label->SetActive(false);
    }
  }
  // Room for twice the labels now in the pool, so some more can join during play before these
  // lists have to grow.
  _labelPool.reserve(_labelPool.size() * 2);
  _shownLabels.reserve(_labelPool.size() * 2);
  _scratchLabelBoxes.reserve(_labelPool.size() * 2);
}

// Returns null when there is no level manager; Init treats that like a missing record.
MMLevel* MMMablesController::_LevelRecord(int index) const {
  MMLevelManager* levels = MMLevelManager::Instance();
  return levels != nullptr ? levels->GetMainLevelData(index) : nullptr;
}

const engine::Template* MMMablesController::_MapTemplate(int index) const {
  const MMReadDataJson* catalogue = MMReadDataJson::Instance();
  return catalogue != nullptr ? catalogue->GetMapTemplate(index) : nullptr;
}

void MMMablesController::_InitScore() {
  Score(0);
  HighScore(MMDataManager::Instance().getSaveGameLevel(CurrentLevelIndex).Score);
}

// Only valid when the record has a shooter mark, since the last line dereferences it. Callers test
// _currentLvlData->Shooter first and use the controller's own position when it is null.
engine::Vec3 MMMablesController::_mapShooterPlace() const {
  // The shooter mark of the map copy (turned with the map), else the record's own mark.
  if (_mapCopy != nullptr) {
    if (MMLevel* copy = _mapCopy->GetComponentInChildren<MMLevel>(true)) {
      if (copy->Shooter != nullptr) return copy->Shooter->position();
    }
  }
  return _currentLvlData->Shooter->position();
}

// Returns the points of one track and, on the way, creates the map copy (for index 0 only), stores
// the track's bounds and dresses its road, hole and entry mouth. An empty result means that no
// curve was found; _BuildLevel then leaves that track without light and marbles.
std::vector<engine::Vec3> MMMablesController::InitPath(int index) {
  engine::BezierPath* curve = nullptr;
  if (index == 0) {
    const engine::Template* tmpl = _MapTemplate(CurrentLevelIndex);
    if (tmpl != nullptr) {
      _mapCopy = engine().Instantiate(*tmpl, transform().position(),
                                      engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, &transform());
    }
    // The quarter turn has to come before the curve's points and bounds are read further down, or
    // marbles and camera would be set up for the unturned map.
    if (_mapCopy != nullptr && _IndexMapKind(CurrentLevelIndex) <= 56) {
      _mapCopy->transform().SetLocalRotation(engine::RotationZ(90.0f));
    }
  }
  if (_mapCopy != nullptr) {
    if (MMLevel* copy = _mapCopy->GetComponentInChildren<MMLevel>(true)) {
      curve = index == 0 ? copy->Paths : copy->Paths2;
    }
  }
  // The curve inside the map copy is preferred because it is the one placed and turned in the
  // scene; the record's own curve is the fallback.
  if (curve == nullptr) curve = index == 0 ? _currentLvlData->Paths : _currentLvlData->Paths2;
  if (curve == nullptr) return {};

  std::vector<engine::Vec3> points = curve->VertexPoints();
  (index == 0 ? _boundsRoad1 : _boundsRoad2) = curve->WorldBounds();

  // The road's renderer is added when the curve has none, so the material, sprite and sorting
  // settings below can rely on it.
  auto* road = curve->GetComponent<engine::MeshRenderer>();
  if (road == nullptr) road = &curve->gameObject().AddComponent<engine::MeshRenderer>();
  if (_hasMaterialRoad) road->SetMaterial(_materialRoad);
  if (BGRoadController != nullptr && BGRoadController->DefaultRoadSprite() != nullptr) {
    road->SetSprite(BGRoadController->DefaultRoadSprite());
  }
  road->SetSortingLayerName(kGameLayer);
  road->SetSortingOrder(kRoadOrder);
  // The last point is the end of the track, so the hole goes there. It hangs under the map copy
  // when there is one and follows it if the map moves.
  if (HoleTemplate != nullptr && !points.empty()) {
    engine::GameObject* hole =
        engine().Instantiate(*HoleTemplate, points.back(), engine::Quat{1.0f, 0.0f, 0.0f, 0.0f},
                             _mapCopy != nullptr ? &_mapCopy->transform() : &transform());
    // The hole picture's gate follows the front marble of its own track.
    if (hole != nullptr) {
      if (auto* gate = hole->GetComponent<MMTunnelGate>()) gate->_listIndex = index;
    }
  }
  _PlaceEntryMouth(points);
  return points;
}

// Puts a mouth on the first track point. Two points are the least that give a direction, so
// shorter tracks get none.
void MMMablesController::_PlaceEntryMouth(const std::vector<engine::Vec3>& points) {
  if (EntryTemplate == nullptr || points.size() < 2) return;
  const engine::Vec3 start = points.front();
  // A map kind whose track already starts in a tunnel keeps its own mouth.
  for (const MMTunnelGate* gate : _tunnelGates) {
    if (gate->Style == TUNNEL::BEGIN &&
        _Distance2D(gate->transform().position(), start) < kEntryMouthClearance) {
      return;
    }
  }
  // The mouth's opening is its picture's lower edge: turn it to face along the track.
  const engine::Vec3 ahead = points[std::min<std::size_t>(kEntryMouthLookAhead, points.size() - 1)];
  // Angle that turns the picture's downward side towards the track. A track heading down (0, -1)
  // gives atan2(0, 1) = 0 degrees, so no turn; one heading right (1, 0) gives atan2(1, 0) = 90
  // degrees, which swings the lower edge to the right.
  const float angle = glm::degrees(std::atan2(ahead.x - start.x, -(ahead.y - start.y)));
  engine::GameObject* mouth =
      engine().Instantiate(*EntryTemplate, start, engine::RotationZ(angle),
                           _mapCopy != nullptr ? &_mapCopy->transform() : &transform());
  if (mouth != nullptr) _entryMouths.emplace_back(mouth);
}

// Gives 0 when there is no catalogue; InitPath compares the result to decide on the quarter turn.
int MMMablesController::_IndexMapKind(int level) const {
  const MMReadDataJson* catalogue = MMReadDataJson::Instance();
  if (catalogue == nullptr) return 0;
  return catalogue->GetMapKindNumber(level);
}

// Chooses the camera's orthographic size, which is half the visible height, so that both tracks
// fit. The sums take the view as centred on the origin.
void MMMablesController::_ScaleMapPlay(const engine::Bounds& boundMap1,
                                       const engine::Bounds& boundMap2, bool road2) {
  engine::Camera* camera = _camera != nullptr ? _camera : engine::Camera::main();
  if (camera == nullptr) return;
  // Largest distance from the origin on each axis, not half the box size, because the view does
  // not shift to the track's centre. A track from y = -4 to y = 3 counts as 4.
  auto extent = [](const engine::Bounds& b) {
    return engine::Vec2{std::max(std::abs(b.min.x), std::abs(b.max.x)),
                        std::max(std::abs(b.min.y), std::abs(b.max.y))};
  };
  engine::Vec2 e = extent(boundMap1);
  if (road2) e = glm::max(e, extent(boundMap2));
  const float w = static_cast<float>(std::max(1, engine::Screen::width()));
  const float hgt = static_cast<float>(std::max(1, engine::Screen::height()));
  // A wide track is limited by the screen's width, so its x extent is converted to the height it
  // needs. For extents (5, 4) on a 1000 by 2000 screen that is 5 * 2000 / 1000 = 10, which beats
  // 4; the added sixth makes the size about 11.67.
  const float h = std::max(e.y, e.x * hgt / w);
  float size = h + h / 6.0f;
  // The score strip covers the top of the screen: a track running up there would be hidden
  // under it, so the view widens until the highest marble stays just below the strip.
  if (_hudStrip != nullptr && _hudStrip->gameObject().activeInHierarchy()) {
    // The strip's share of the screen height. The cap of 0.4 keeps the divisor below at 0.2 or
    // more, so a huge strip cannot make the size infinite or negative.
    const float strip = std::clamp(_hudStrip->screenRect().height() / hgt, 0.0f, 0.4f);
    float top = boundMap1.max.y;
    if (road2) top = std::max(top, boundMap2.max.y);
    top += MarblesRadius > 0.0f ? MarblesRadius : kTrackTopMargin;
    // An entry mouth can stick out above the track, so its picture counts for the highest point
    // too.
    for (const engine::WeakRef<engine::GameObject>& mouth : _entryMouths) {
      if (mouth.get() == nullptr) continue;
      if (const auto* picture = mouth->GetComponent<engine::SpriteRenderer>()) {
        top = std::max(top, picture->worldBounds().max.y);
      }
    }
    // Of a view reaching from -size to +size, the strip hides 2 * size * strip at the top, so the
    // clear part ends at size * (1 - 2 * strip). For a top of 10 and a strip of 0.1 the size must
    // be 10 / 0.8 = 12.5. The larger size wins, so this step never narrows the view.
    size = std::max(size, top / (1.0f - 2.0f * strip));
  }
  camera->SetOrthographicSize(size);
}

// Sends a light along the track and uses it as a measuring tool: its tween gives the track's
// length, its sprite the marble radius. The chains, StartRoll and the pool filling depend on these
// fields, and an early return leaves them as they were.
void MMMablesController::InitLight(const std::vector<engine::Vec3>& points, int index) {
  if (LightTemplate == nullptr || points.empty()) return;
  engine::GameObject* light = engine().Instantiate(
      *LightTemplate, points.front(), engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, &transform());
  if (light == nullptr) return;
  auto& tween = engine::MovePath(engine().tweens(), light->transform(), points, 3.0,
                                 engine::PathType::Linear, 10);
  tween.SetLookAhead(0.01);
  tween.SetEase(engine::Ease::Linear);
  tween.SetId(index == 0 ? kLightId0 : kLightId1);
  // Held weakly because the light may be gone before its tween completes; the callback then has
  // nothing to do.
  engine::WeakRef<engine::GameObject> weak(light);
  tween.OnComplete([this, weak] {
    engine::GameObject* l = weak.get();
    if (l == nullptr) return;
    // Taken off the list of lights before it is destroyed, so the list keeps no entry for a dead
    // object.
    RemoveLighter(l);
    engine().Destroy(*l);
  });
  const float length = static_cast<float>(tween.PathLength());
  float radius = 0.0f;
  if (auto* sprite = light->GetComponent<engine::SpriteRenderer>()) {
    const engine::Bounds b = sprite->worldBounds();
    // Half the sprite's width in the world, so a light 0.5 wide gives a radius of 0.25.
    radius = (b.max.x - b.min.x) * 0.5f;
  }
  // Dividing by the speed turns the gap between neighbours into a time: a gap of 0.5 at speed 2 is
  // 0.25. _FillMarblePool counts on this unit.
  const float spacing = radius * GP::SCALE_MARBLE / _speedMarble;
  if (index == 0) {
    PathDistance = length;
    MarblesRadius = radius;
    MarblesRadiusWithScaleAndMove = spacing;
  } else {
    PathDistance2 = length;
    MarblesRadius2 = radius;
    MarblesRadius2WithScaleAndMove = spacing;
  }
  AddLighter(light);
}

// Creates the pusher and the chain of one track, all stacked on the start point; StartRoll spreads
// them later. Element 0 is the front marble, and each next one is linked behind it. If a marble
// cannot be made, the chain ends there, with links, records and result still matching.
std::vector<engine::GameObject*> MMMablesController::InitMarbles(
    const std::vector<UIColor>& ListMarbles, engine::Vec3 startPos,
    const std::shared_ptr<const engine::PathTable>& path, float pathDistance, int listIndex) {
  std::vector<engine::GameObject*> objects;
  MARTable& table = MMGameDataController::getInstance().GetMARTable();
  MMPusher* pusher = nullptr;
  if (PusherTemplate != nullptr) {
    engine::GameObject* obj = engine().Instantiate(
        *PusherTemplate, startPos, engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, &transform());
    pusher = obj != nullptr ? obj->GetComponent<MMPusher>() : nullptr;
    if (pusher != nullptr) {
      pusher->Index = table.GenerateNewMarble().Index();
      pusher->controller = this;
      pusher->PathDistance = pathDistance;
      pusher->Paths = path;
      _Pushers.push_back(obj);
      _dicPushers[obj] = pusher;
      pusher->Move();
      if (auto* collider = obj->GetComponent<engine::CircleCollider2D>()) {
        // The collider serves only as the source of the size and is removed once read. A radius of
        // 0.5 at a scale of 0.6 gives 0.3.
        PusherRadius = collider->radius() * obj->transform().localScale().x;
        engine().Destroy(*collider);
      }
    }
  }
  std::vector<MARMarble> records;
  records.reserve(ListMarbles.size());
  MMMarble* previous = nullptr;
  for (UIColor color : ListMarbles) {
    engine::GameObject* obj = GetOneObjectMarble();
    if (obj == nullptr) break;
    MMMarble* marble = GetMarbleViaObj(obj);
    obj->transform().SetPosition(startPos);
    marble->controller = this;
    marble->Data(MARMarble(UIConvert::ConvertDataColor(color)));
    marble->Index = marble->Data().Index();
    marble->Paths = path;
    marble->PathDistance = pathDistance;
    marble->ListIndex = listIndex;
    // Links are set from both sides at once: the new marble points forward to the previous one,
    // which points back to it. The front marble keeps a null Foward.
    marble->Foward = previous;
    marble->UIFoward(previous != nullptr ? &previous->gameObject() : nullptr);
    if (previous != nullptr) {
      previous->Behind = marble;
      previous->UIBehind(obj);
      previous->isTail = false;
    }
    marble->isTail = false;
    records.push_back(marble->Data());
    objects.push_back(obj);
    Index = marble->Index;
    previous = marble;
  }
  // Only the last marble made is the tail, and the pusher is tied to it; an empty chain leaves the
  // pusher without one.
  if (previous != nullptr) {
    previous->isTail = true;
    if (pusher != nullptr) pusher->Tail(previous);
  }
  table.AddCollection(records);
  return objects;
}

// Hands out an active, reset marble, from the free list if possible and otherwise newly created.
// Returns null when there is no template or creation fails, so callers have to check.
engine::GameObject* MMMablesController::GetOneObjectMarble() {
  if (MarblesTemplate == nullptr) return nullptr;
  engine::Transform* holder = MarbleManager != nullptr ? &MarbleManager->transform() : &transform();
  _FreeRetiredMarbles();
  MMMarble* marble = nullptr;
  while (marble == nullptr && !_freeMarbles.empty()) {
    marble = _freeMarbles.back().get();
    _freeMarbles.pop_back();
    // A listed marble may have come back into play since it was freed. Such a marble is dropped
    // from the pool, and its flag is cleared so that _RetireMarble can accept it again later.
    if (marble != nullptr && (!marble->CanBeReused() || _IsMarbleHeld(*marble))) {
      marble->_retired = false;
      marble = nullptr;
    }
  }
  engine::GameObject* obj = nullptr;
  if (marble != nullptr) {
    // Placed as Instantiate places a new copy: under the holder, at its place.
    obj = &marble->gameObject();
    obj->transform().SetParent(holder, false);
    obj->transform().SetPosition(holder->position());
    marble->PrepareForReuse();
    // Drops the entry stored for this object in its earlier use, as the object itself is the key
    // and would otherwise bring old data along.
    _dicObjectVsSpriteRenderOrderTemp.erase(obj);
  } else {
    marble = _NewMarble(*holder);
    if (marble == nullptr) return nullptr;
    obj = &marble->gameObject();
  }
  marble->controller = this;
  marble->Reset();
  obj->SetActive(true);
  _dicMarbles[obj] = marble;
  return obj;
}

// Creates a marble under the holder without registering it. A template lacking MMMarble is logged,
// the useless copy destroyed and null returned.
MMMarble* MMMablesController::_NewMarble(engine::Transform& holder) {
  engine::GameObject* obj = engine().Instantiate(*MarblesTemplate, holder.position(),
                                                 engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, &holder);
  if (obj == nullptr) return nullptr;
  MMMarble* marble = obj->GetComponent<MMMarble>();
  if (marble == nullptr) {
    engine::log::Error(
        "[MMMablesController] - [GetOneObjectMarble] - the marble template has no MMMarble");
    engine().Destroy(*obj);
  }
  return marble;
}

// Borrows a list for the lifetime of this object. Moving it out and clearing it keeps its reserved
// storage; with none waiting, it starts with a plain empty list.
MMMablesController::PooledMarbleList::PooledMarbleList(MMMablesController& c) : controller(c) {
  if (controller._freeMarbleLists.empty()) return;
  list = std::move(controller._freeMarbleLists.back());
  controller._freeMarbleLists.pop_back();
  list.clear();
}

// The list goes back even if it was not borrowed, so the pool grows to the largest number used at
// once. The controller must outlive this object.
MMMablesController::PooledMarbleList::~PooledMarbleList() {
  controller._freeMarbleLists.push_back(std::move(list));
}

// Reuses an inactive copy of the same template, compared by address, or makes a new one. The slot
// reported is the index that GiveBackInsertSprite needs; it stays valid because entries are only
// appended here.
engine::GameObject* MMMablesController::TakeInsertSprite(const engine::Template& tmpl,
                                                         engine::Vec3 start,
                                                         engine::Transform* holder,
                                                         std::size_t& slot) {
  for (slot = 0; slot < _insertSprites.size(); ++slot) {
    const InsertSprite& s = _insertSprites[slot];
    engine::GameObject* copy = s.copy.get();
    if (s.tmpl != &tmpl || copy == nullptr || copy->activeSelf() || copy->isDestroyed()) continue;
    copy->transform().SetParent(holder, false);
    copy->transform().SetPosition(start);
    copy->transform().SetRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    copy->SetActive(true);
    return copy;
  }
  engine::GameObject* copy =
      engine().Instantiate(tmpl, start, engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, holder);
  slot = _insertSprites.size();
  if (copy != nullptr) _insertSprites.push_back({&tmpl, engine::WeakRef<engine::GameObject>(copy)});
  return copy;
}

void MMMablesController::GiveBackInsertSprite(std::size_t slot) {
  engine::GameObject* copy =
      slot < _insertSprites.size() ? _insertSprites[slot].copy.get() : nullptr;
  if (copy == nullptr) return;
  // Tweens are stopped before the copy is switched off, or an old one could go on moving it after
  // it is handed out again.
  engine().tweens().KillTarget(&copy->transform());
  copy->SetActive(false);
}

// First half of recycling: the marble is only noted with the current frame. The flag lets repeated
// calls pass without a second entry, and marbles of another controller are ignored.
void MMMablesController::_RetireMarble(MMMarble& marble) {
  if (marble._retired || marble.controller != this) return;
  marble._retired = true;
  marble._retiredFrame = engine().clock().frameCount();
  _retiredMarbles.push_back(&marble);
}

// True while the shooter holds or has fired the marble, or while it is in either chain. Reusing it
// then would put one object in two places.
bool MMMablesController::_IsMarbleHeld(const MMMarble& marble) const {
  if (Shooter != nullptr &&
      (Shooter->_BallBefore() == &marble || Shooter->_BallAfter() == &marble ||
       Shooter->FlyingMarble() == &marble)) {
    return true;
  }
  const engine::GameObject* obj = &marble.gameObject();
  return std::find(_Marbles.begin(), _Marbles.end(), obj) != _Marbles.end() ||
         std::find(_Marbles2.begin(), _Marbles2.end(), obj) != _Marbles2.end();
}

// Second half of recycling: moves retired marbles to the free list. Nothing moves while a shot
// sequence is running, since it may still work with marbles that have left the chain.
void MMMablesController::_FreeRetiredMarbles() {
  if (_shotSequences > 0 || _retiredMarbles.empty()) return;
  const std::uint64_t frame = engine().clock().frameCount();
  std::size_t kept = 0;
  for (const engine::WeakRef<MMMarble>& ref : _retiredMarbles) {
    MMMarble* m = ref.get();
    if (m == nullptr) continue;
    if (!m->CanBeReused()) {
      m->_retired = false;  // back in play, or carrying an attachment: not pooled
      continue;
    }
    // Not in the frame it left play in: whatever switched it off may still look at it.
    if (m->_retiredFrame == frame || _IsMarbleHeld(*m)) {
      // Entries that must wait are packed to the front of the same list. The write position never
      // passes the read position, so no unread entry is overwritten, and the resize cuts off the
      // rest.
      _retiredMarbles[kept++] = ref;
      continue;
    }
    _freeMarbles.push_back(ref);
  }
  _retiredMarbles.resize(kept);
}

// Makes a single marble for the shooter; Unknown as the colour leaves the choice to the table. The
// marble gets the path of track 0 to begin with.
MMMarble* MMMablesController::InitOneMarbles(engine::Vec3 startPos, engine::Transform* parent,
                                             MARMarbleColor color) {
  engine::GameObject* obj = GetOneObjectMarble();
  if (obj == nullptr) return nullptr;
  MMMarble* marble = GetMarbleViaObj(obj);
  // The parent is set before the position, so the marble ends up at startPos wherever the parent
  // stands.
  obj->transform().SetParent(parent, true);
  obj->transform().SetPosition(startPos);
  obj->SetTag("Shooter");
  const MARTable& table = MMGameDataController::getInstance().GetMARTable();
  marble->Data(color != MARMarbleColor::Unknown ? table.GenerateNewMarble(color)
                                                : table.GenerateNewMarble());
  marble->Index = marble->Data().Index();
  marble->Paths = _PathTable;
  marble->PathDistance = PathDistance;
  marble->controller = this;
  Index = marble->Index;
  return marble;
}

void MMMablesController::_RegisterTrack(const std::vector<engine::GameObject*>& objects) {
  for (engine::GameObject* obj : objects) {
    if (MMMarble* m = obj->GetComponent<MMMarble>()) _dicMarbles[obj] = m;
  }
}

// Creates the shooter away to the left at x = -20; only the z of startPos is used. AnimShooter
// later moves it into place, and the other InitShooter starts it.
engine::GameObject* MMMablesController::InitShooter(const engine::Template& tmpl,
                                                    engine::Vec3 startPos,
                                                    engine::GameObject* Table) {
  engine::GameObject* obj =
      engine().Instantiate(tmpl, engine::Vec3{-20.0f, 0.0f, startPos.z},
                           engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, &transform());
  TableShooter = Table;
  if (obj == nullptr) return nullptr;
  MMShooterController* shooter = obj->GetComponent<MMShooterController>();
  if (Table != nullptr && shooter != nullptr) {
    if (auto* change = Table->GetComponent<MMChangeMarble>()) change->Shooter = shooter;
  }
  if (shooter != nullptr) shooter->SetController(this);
  return obj;
}

void MMMablesController::InitShooter(engine::GameObject& shooterObject) {
  MMShooterController* shooter = shooterObject.GetComponent<MMShooterController>();
  if (shooter == nullptr) return;
  shooter->controller = this;
  shooter->StartGame();
  MMSound::Play(MUSIC::MASCOT);
  if (TableShooter != nullptr) {
    engine::ShakeOptions shake;
    shake.strength = engine::Vec3{0.2f};
    shake.vibrato = 10;
    shake.strength.z = 0.0f;
    shake.randomness = 90.0f;
    shake.fadeOut = true;
    engine::ShakePosition(engine().tweens(), TableShooter->transform(), 0.2, shake);
  }
}

// Moves the shooter to its mark while turning it by 720 degrees, two full turns. Its own z is
// kept, so its depth does not change on the way.
void MMMablesController::AnimShooter(float timeSpeed) {
  if (_shooterTranform == nullptr || _currentLvlData == nullptr) return;
  auto& tweens = engine().tweens();
  const engine::Vec3 at =
      _currentLvlData->Shooter != nullptr ? _mapShooterPlace() : transform().position();
  engine::MoveTo(tweens, *_shooterTranform,
                 engine::Vec3{at.x, at.y, _shooterTranform->position().z}, timeSpeed);
  engine::RotateZBy(tweens, *_shooterTranform, 720.0f, timeSpeed);
}

void MMMablesController::_Shine() {
  for (int track = 0; track < 2; ++track) {
    for (engine::GameObject* obj : TrackList(track)) {
      if (MMMarble* m = GetMarbleViaObj(obj); m != nullptr && m->_mmShader != nullptr) {
        m->_mmShader->Shine(2.0f);
      }
    }
  }
}

// Counts down for four seconds, then sets the chains rolling and brings in the shooter. The
// shooter's transform must be stored before SpeepUp starts, because AnimShooter does nothing
// without it.
engine::Sequence MMMablesController::_Begin321() {
  if (_panel321 != nullptr) _panel321->SetActive(true);
  SetText(_txt321start, "3");
  co_await engine::Wait(1.0);
  SetText(_txt321start, "2");
  co_await engine::Wait(1.0);
  SetText(_txt321start, "1");
  co_await engine::Wait(1.0);
  SetText(_txt321start, "start");
  co_await engine::Wait(1.0);
  if (_panel321 != nullptr) _panel321->SetActive(false);
  _beginending = true;
  StartRoll(_Marbles);
  StartRoll(_Marbles2);
  if (ShooterTemplate != nullptr && _currentLvlData != nullptr) {
    const engine::Vec3 at =
        _currentLvlData->Shooter != nullptr ? _mapShooterPlace() : transform().position();
    if (engine::GameObject* obj = InitShooter(*ShooterTemplate, at, TableShooter)) {
      Shooter = obj->GetComponent<MMShooterController>();
      _shooterTranform = &obj->transform();
    }
  }
  _timePlayGameBegin = static_cast<float>(engine().clock().realtimeSinceStartup());
  StartSequence(SpeepUp());
  if (CurrentLevelIndex >= 100) StartSequence(_RandomGift());
}

void MMMablesController::StartRoll(const std::vector<engine::GameObject*>& objects) {
  // Each marble gets a larger value the further back it is, which pulls the stacked chain apart:
  // with a step of 0.2, marbles 0, 1 and 2 get 0, 0.2 and 0.4.
  const float step = std::abs(MarblesRadius * GP::SCALE_MARBLE / _speedMarble);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (MMMarble* m = GetMarbleViaObj(objects[i])) m->Move(static_cast<float>(i) * step);
  }
}

// Runs one second after the roll begins: speeds up both chains and flies the shooter in.
engine::Sequence MMMablesController::SpeepUp() {
  co_await engine::Wait(1.0);
  for (int track = 0; track < 2; ++track) {
    for (engine::GameObject* obj : TrackList(track)) {
      if (MMMarble* m = GetMarbleViaObj(obj)) m->SpeedUp(2.0f);
    }
  }
  AnimShooter(2.0f);
  // As long as the flight started by AnimShooter, so the shooter is started only when it has
  // arrived, three seconds after the chains began to roll.
  co_await engine::Wait(2.0);
  if (_shooterTranform != nullptr) InitShooter(_shooterTranform->gameObject());
  _Shine();
}

}  // namespace ZOLT::MARBLE
