#include "game/gameplay/MMMablesController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/BezierPath.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/PathTween.h"
#include "engine/core/tween/TransformTweens.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Text.h"
#include "game/adventure/MMBGAdventureController.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMGameDataController.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/data/MMSingletonData.h"
#include "game/economy/MMGoldOfPlayer.h"
#include "game/effects/MMPopupGameResult.h"
#include "game/effects/MMPopupResultControll.h"
#include "game/effects/MMPoolParticleManager.h"
#include "game/effects/MMShaderMarble.h"
#include "game/gameplay/MMColorTextScore.h"
#include "game/gameplay/MMChangeMarble.h"
#include "game/gameplay/MMConfig.h"
#include "game/gameplay/MMBarrierCotroller.h"
#include "game/gameplay/MMDestroyText.h"
#include "game/gameplay/MMGiftRandom.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/gameplay/MMLevel.h"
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

MMMablesController* MMMablesController::_currentInstance = nullptr;

namespace {

using GP = MMConfig::GAMEPLAY;

constexpr float kBackSpeed = 8.05f;
constexpr float kLoseSpeed = 17.25f;
constexpr std::int64_t kLightId0 = 291198;
constexpr std::int64_t kLightId1 = 2911980;
constexpr int kRoadOrder = -999;
const char* const kGameLayer = "GameLayer";


void SetText(engine::ui::Text* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}

/// Shortest decimal form of a whole number (2 shows as "2").
std::string NumberText(int value) { return std::to_string(value); }

}  // namespace

// ---- lifecycle

void MMMablesController::Bind(engine::Fields& f) {
  f("LblScore", LblScore);
  f("LblHighScore", LblHighScore);
  f("BGRoadController", BGRoadController);
  f("_GoldOfPlayer", _GoldOfPlayer);
  f("FireworkTemplate", FireworkTemplate);
  f("LblScoreTemplate", LblScoreTemplate);
  f("LblBonusTemplate", LblBonusTemplate);
  f("LblCompoTemplate", LblCompoTemplate);
  f("LblChainTemplate", LblChainTemplate);
  f("PusherTemplate", PusherTemplate);
  f("LightTemplate", LightTemplate);
  f("ShooterTemplate", ShooterTemplate);
  f("TableShooterTemplate", TableShooterTemplate);
  f("MarblesTemplate", MarblesTemplate);
  f("AddMarblesTemplate", AddMarblesTemplate);
  f("HoleTemplate", HoleTemplate);
  f("MarbleManager", MarbleManager);
  f("PopupResult", PopupResult);
  f("TxtLevel", TxtLevel);
  f("_txt321start", _txt321start);
  f("_panel321", _panel321);
  f("_mmGiftRandom", _mmGiftRandom);
}

void MMMablesController::Awake() {
  _currentInstance = this;
  _speedMarble = 1.3f;
  MMGameDataController::Reset();
  MMGameDataController::getInstance().Init();
  RankingLevel = std::make_unique<MMRankingLevel>(this);
  if (BGRoadController != nullptr) BGRoadController->ChangeBG();
  Init();
  if (BGRoadController != nullptr) BGRoadController->ScaleBackGround();
  StartSequence(GameControl());
}

void MMMablesController::OnEnable() { _currentInstance = this; }

void MMMablesController::OnDisable() {
  if (_currentInstance == this) _currentInstance = nullptr;
}

void MMMablesController::OnDestroy() {
  if (_currentInstance == this) _currentInstance = nullptr;
}

void MMMablesController::Start() { _tunnelGate = engine().FindWithTag("star"); }

void MMMablesController::Update() {
  if (_beginending && !IsEndGame) {
    _UpdateMarbleHit();
    _timeUpdateEffectHole += static_cast<float>(engine().clock().deltaTime());
    if (_timeUpdateEffectHole >= 1.0f) {
      _timeUpdateEffectHole = 0.0f;
      _CheckPositionMArbleForEffect();
    }
  }
  _CustomUpdate();
}

// ---- score

void MMMablesController::Score(int value) {
  if (value == _score) return;
  _score = value;
  StartSequence(_ScoreRun(value));
}

void MMMablesController::HighScore(int value) {
  _highscore = value;
  SetText(LblHighScore, NumberText(value));
}

void MMMablesController::TestLoadScore(int score) {
  StartSequence(_ScoreRun(score));
}

engine::Sequence MMMablesController::_ScoreRun(int score) {
  const int difference = score - _oldAniamtionScore;
  const int step = difference > 900 ? 4 : difference > 600 ? 3 : difference > 300 ? 2 : 1;
  while (true) {
    if (score < _oldAniamtionScore) {
      SetText(LblScore, NumberText(score));
      co_return;
    }
    SetText(LblScore, NumberText(_oldAniamtionScore));
    co_await engine::EndOfFrame();
    _oldAniamtionScore += step;
  }
}

// ---- set-up

void MMMablesController::Init() {
  MMDataManager& data = MMDataManager::Instance();
  MMLevelManager* levels = MMLevelManager::Instance();
  const int count = levels != nullptr ? levels->MainLevelsCount() : 0;
  const int stored = data.LevelMain();
  CurrentLevelIndex = stored >= 0 && stored < count ? stored : 0;
  SetText(TxtLevel, NumberText(CurrentLevelIndex + 1));

  _InitScore();

  IsLose = false;
  IsEndGame = false;
  MMGamePlayManager& play = MMGamePlayManager::getInstance();
  play.GamePlaying = true;
  play.GamePlayNotForcus = false;
  play.GamePause = false;
  _PusherCount = 0;
  Index = 0;

  _currentLvlData = _LevelRecord(CurrentLevelIndex);
  if (_currentLvlData == nullptr) {
    engine::log::Error("[MMMablesController] - [Init] - level {} has no record; nothing to play",
                       CurrentLevelIndex);
    return;
  }
  _BuildLevel();
}

void MMMablesController::_BuildLevel() {
  if (BGRoadController != nullptr) {
    if (const engine::Material* road = BGRoadController->DefaultRoadMaterial()) {
      _materialRoad = *road;
      _hasMaterialRoad = true;
    }
  }
  _camera = engine::Camera::main();

  _Paths = InitPath(0);
  _hasTrack2 = _currentLvlData->Paths2 != nullptr;
  if (_hasTrack2) _Paths2 = InitPath(1);
  _ScaleMapPlay(_boundsRoad1, _boundsRoad2, _hasTrack2);
  if (!_Paths.empty()) InitLight(_Paths, 0);
  if (_hasTrack2 && !_Paths2.empty()) InitLight(_Paths2, 1);

  const engine::Vec3 shooterAt = _currentLvlData->Shooter != nullptr
                                     ? _mapShooterPlace()
                                     : transform().position();
  if (TableShooterTemplate != nullptr) {
    TableShooter = engine().Instantiate(*TableShooterTemplate, shooterAt,
                                        engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, &transform());
  }
  if (!_Paths.empty()) {
    _Marbles = InitMarbles(_currentLvlData->MarblesNumber, _Paths.front(), _Paths, PathDistance, 0);
  }
  if (_hasTrack2 && !_Paths2.empty()) {
    _Marbles2 =
        InitMarbles(_currentLvlData->MarblesNumber2, _Paths2.front(), _Paths2, PathDistance2, 1);
  }
  _RegisterTrack(_Marbles);
  _RegisterTrack(_Marbles2);
  StartSequence(_Begin321());
}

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

engine::Vec3 MMMablesController::_mapShooterPlace() const {
  // The shooter mark of the map copy (turned with the map), else the record's own mark.
  if (_mapCopy != nullptr) {
    if (MMLevel* copy = _mapCopy->GetComponentInChildren<MMLevel>(true)) {
      if (copy->Shooter != nullptr) return copy->Shooter->position();
    }
  }
  return _currentLvlData->Shooter->position();
}

std::vector<engine::Vec3> MMMablesController::InitPath(int index) {
  engine::BezierPath* curve = nullptr;
  if (index == 0) {
    const engine::Template* tmpl = _MapTemplate(CurrentLevelIndex);
    if (tmpl != nullptr) {
      _mapCopy = engine().Instantiate(*tmpl, transform().position(),
                                      engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, &transform());
    }
    if (_mapCopy != nullptr && _IndexMapKind(CurrentLevelIndex) <= 56) {
      _mapCopy->transform().SetLocalRotation(engine::RotationZ(90.0f));
    }
  }
  if (_mapCopy != nullptr) {
    if (MMLevel* copy = _mapCopy->GetComponentInChildren<MMLevel>(true)) {
      curve = index == 0 ? copy->Paths : copy->Paths2;
    }
  }
  if (curve == nullptr) curve = index == 0 ? _currentLvlData->Paths : _currentLvlData->Paths2;
  if (curve == nullptr) return {};

  std::vector<engine::Vec3> points = curve->VertexPoints();
  (index == 0 ? _boundsRoad1 : _boundsRoad2) = curve->WorldBounds();

  auto* road = curve->GetComponent<engine::MeshRenderer>();
  if (road == nullptr) road = &curve->gameObject().AddComponent<engine::MeshRenderer>();
  if (_hasMaterialRoad) road->SetMaterial(_materialRoad);
  if (BGRoadController != nullptr && BGRoadController->DefaultRoadSprite() != nullptr) {
    road->SetSprite(BGRoadController->DefaultRoadSprite());
  }
  road->SetSortingLayerName(kGameLayer);
  road->SetSortingOrder(kRoadOrder);
  if (HoleTemplate != nullptr && !points.empty()) {
    engine::GameObject* hole =
        engine().Instantiate(*HoleTemplate, points.back(), engine::Quat{1.0f, 0.0f, 0.0f, 0.0f},
                             _mapCopy != nullptr ? &_mapCopy->transform() : &transform());
    // The hole picture's gate follows the front marble of its own track.
    if (hole != nullptr) {
      if (auto* gate = hole->GetComponent<MMTunnelGate>()) gate->_listIndex = index;
    }
  }
  return points;
}

int MMMablesController::_IndexMapKind(int level) const {
  const MMReadDataJson* catalogue = MMReadDataJson::Instance();
  if (catalogue == nullptr) return 0;
  return catalogue->GetMapKindNumber(level);
}

void MMMablesController::_ScaleMapPlay(const engine::Bounds& boundMap1,
                                       const engine::Bounds& boundMap2, bool road2) {
  engine::Camera* camera = _camera != nullptr ? _camera : engine::Camera::main();
  if (camera == nullptr) return;
  auto extent = [](const engine::Bounds& b) {
    return engine::Vec2{std::max(std::abs(b.min.x), std::abs(b.max.x)),
                        std::max(std::abs(b.min.y), std::abs(b.max.y))};
  };
  engine::Vec2 e = extent(boundMap1);
  if (road2) e = glm::max(e, extent(boundMap2));
  const float w = static_cast<float>(std::max(1, engine::Screen::width()));
  const float hgt = static_cast<float>(std::max(1, engine::Screen::height()));
  const float h = std::max(e.y, e.x * hgt / w);
  camera->SetOrthographicSize(h + h / 6.0f);
}

void MMMablesController::InitLight(const std::vector<engine::Vec3>& points, int index) {
  if (LightTemplate == nullptr || points.empty()) return;
  engine::GameObject* light = engine().Instantiate(*LightTemplate, points.front(),
                                                   engine::Quat{1.0f, 0.0f, 0.0f, 0.0f},
                                                   &transform());
  if (light == nullptr) return;
  auto& tween = engine::MovePath(engine().tweens(), light->transform(), points, 3.0,
                                 engine::PathType::Linear, 10);
  tween.SetLookAhead(0.01);
  tween.SetEase(engine::Ease::Linear);
  tween.SetId(index == 0 ? kLightId0 : kLightId1);
  engine::WeakRef<engine::GameObject> weak(light);
  tween.OnComplete([this, weak] {
    engine::GameObject* l = weak.get();
    if (l == nullptr) return;
    RemoveLighter(l);
    engine().Destroy(*l);
  });
  const float length = static_cast<float>(tween.PathLength());
  float radius = 0.0f;
  if (auto* sprite = light->GetComponent<engine::SpriteRenderer>()) {
    const engine::Bounds b = sprite->worldBounds();
    radius = (b.max.x - b.min.x) * 0.5f;
  }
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

std::vector<engine::GameObject*> MMMablesController::InitMarbles(
    const std::vector<UIColor>& ListMarbles, engine::Vec3 startPos,
    const std::vector<engine::Vec3>& path, float pathDistance, int listIndex) {
  std::vector<engine::GameObject*> objects;
  MARTable& table = MMGameDataController::getInstance().GetMARTable();
  MMPusher* pusher = nullptr;
  if (PusherTemplate != nullptr) {
    engine::GameObject* obj = engine().Instantiate(*PusherTemplate, startPos,
                                                   engine::Quat{1.0f, 0.0f, 0.0f, 0.0f},
                                                   &transform());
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
  if (previous != nullptr) {
    previous->isTail = true;
    if (pusher != nullptr) pusher->Tail(previous);
  }
  table.AddCollection(records);
  return objects;
}

engine::GameObject* MMMablesController::GetOneObjectMarble() {
  if (MarblesTemplate == nullptr) return nullptr;
  engine::Transform* holder = MarbleManager != nullptr ? &MarbleManager->transform() : &transform();
  engine::GameObject* obj = engine().Instantiate(*MarblesTemplate, holder->position(),
                                                 engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, holder);
  if (obj == nullptr) return nullptr;
  MMMarble* marble = obj->GetComponent<MMMarble>();
  if (marble == nullptr) {
    engine::log::Error("[MMMablesController] - [GetOneObjectMarble] - the marble template has no MMMarble");
    engine().Destroy(*obj);
    return nullptr;
  }
  marble->controller = this;
  marble->Reset();
  obj->SetActive(true);
  _dicMarbles[obj] = marble;
  return obj;
}

MMMarble* MMMablesController::InitOneMarbles(engine::Vec3 startPos, engine::Transform* parent,
                                             MARMarbleColor color) {
  engine::GameObject* obj = GetOneObjectMarble();
  if (obj == nullptr) return nullptr;
  MMMarble* marble = GetMarbleViaObj(obj);
  obj->transform().SetParent(parent, true);
  obj->transform().SetPosition(startPos);
  obj->SetTag("Shooter");
  const MARTable& table = MMGameDataController::getInstance().GetMARTable();
  marble->Data(color != MARMarbleColor::Unknown ? table.GenerateNewMarble(color)
                                                : table.GenerateNewMarble());
  marble->Index = marble->Data().Index();
  marble->Paths = _Paths;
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

engine::GameObject* MMMablesController::InitShooter(const engine::Template& tmpl,
                                                    engine::Vec3 startPos,
                                                    engine::GameObject* Table) {
  engine::GameObject* obj = engine().Instantiate(tmpl, engine::Vec3{-20.0f, 0.0f, startPos.z},
                                                 engine::Quat{1.0f, 0.0f, 0.0f, 0.0f},
                                                 &transform());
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

void MMMablesController::AnimShooter(float timeSpeed) {
  if (_shooterTranform == nullptr || _currentLvlData == nullptr) return;
  auto& tweens = engine().tweens();
  const engine::Vec3 at = _currentLvlData->Shooter != nullptr ? _mapShooterPlace() : transform().position();
  engine::MoveTo(tweens, *_shooterTranform, engine::Vec3{at.x, at.y, _shooterTranform->position().z},
                 timeSpeed);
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
    const engine::Vec3 at = _currentLvlData->Shooter != nullptr ? _mapShooterPlace() : transform().position();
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
  const float step = std::abs(MarblesRadius * GP::SCALE_MARBLE / _speedMarble);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (MMMarble* m = GetMarbleViaObj(objects[i])) m->Move(static_cast<float>(i) * step);
  }
}

engine::Sequence MMMablesController::SpeepUp() {
  co_await engine::Wait(1.0);
  for (int track = 0; track < 2; ++track) {
    for (engine::GameObject* obj : TrackList(track)) {
      if (MMMarble* m = GetMarbleViaObj(obj)) m->SpeedUp(2.0f);
    }
  }
  AnimShooter(2.0f);
  co_await engine::Wait(2.0);
  if (_shooterTranform != nullptr) InitShooter(_shooterTranform->gameObject());
  _Shine();
}

// ---- lookups and registration

MMMarble* MMMablesController::GetMarbleViaObj(const engine::GameObject* obj) const {
  auto it = _dicMarbles.find(obj);
  return it != _dicMarbles.end() ? it->second : nullptr;
}

MMPusher* MMMablesController::GetPusherViaObj(const engine::GameObject* obj) const {
  auto it = _dicPushers.find(obj);
  return it != _dicPushers.end() ? it->second : nullptr;
}

namespace {
template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (item != nullptr && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <typename T>
void RemoveIfThere(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

void MMMablesController::AddBarrier(MMBarrierCotroller* b) { AddOnce(_barrier, b); }
void MMMablesController::RemoveBarrier(MMBarrierCotroller* b) { RemoveIfThere(_barrier, b); }
void MMMablesController::AddBridge(MMTopDownMarble* b) { AddOnce(_bridges, b); }
void MMMablesController::RemoveBridge(MMTopDownMarble* b) { RemoveIfThere(_bridges, b); }
void MMMablesController::AddLighter(engine::GameObject* l) { AddOnce(_Lights, l); }
void MMMablesController::RemoveLighter(engine::GameObject* l) {
  RemoveIfThere(_Lights, l);
  // A light is destroyed after its run: forget its renderers before the address is reused.
  _dicObjectVsSpriteRenderTemp.erase(l);
  _dicObjectVsSpriteRenderOrderTemp.erase(l);
}
void MMMablesController::AddTunnel(MMTunnelGate* t) { AddOnce(_tunnelGates, t); }
void MMMablesController::RemoveTunnel(MMTunnelGate* t) { RemoveIfThere(_tunnelGates, t); }

int MMMablesController::AddEndGameHandler(EndGameHandler handler) {
  const int id = _nextEndGameHandler++;
  _endGameHandlers.emplace_back(id, std::move(handler));
  return id;
}

void MMMablesController::RemoveEndGameHandler(int id) {
  std::erase_if(_endGameHandlers, [id](const auto& h) { return h.first == id; });
}

void MMMablesController::_RaiseEndGame() {
  // A handler may unsubscribe itself: call a copy.
  const auto handlers = _endGameHandlers;
  for (const auto& h : handlers) h.second();
}

// ---- track helpers

MARCollection* MMMablesController::Collection(int index) const {
  auto& collections = MMGameDataController::getInstance().GetMARTable().ListCollections();
  if (index < 0 || index >= static_cast<int>(collections.size())) return nullptr;
  return &collections[static_cast<std::size_t>(index)];
}

MMMarble* MMMablesController::MarbleAt(int track, int listPosition) const {
  const auto& list = track == 0 ? _Marbles : _Marbles2;
  if (listPosition < 0 || listPosition >= static_cast<int>(list.size())) return nullptr;
  return GetMarbleViaObj(list[static_cast<std::size_t>(listPosition)]);
}

MMMarble* MMMablesController::FindMarbleByIndex(int track, std::int32_t dataIndex) const {
  for (engine::GameObject* obj : track == 0 ? _Marbles : _Marbles2) {
    MMMarble* m = GetMarbleViaObj(obj);
    if (m != nullptr && m->Data().Index() == dataIndex) return m;
  }
  return nullptr;
}

MMPusher* MMMablesController::_PusherOfTrack(int index) const {
  if (index < 0 || index >= static_cast<int>(_Pushers.size())) return nullptr;
  return GetPusherViaObj(_Pushers[static_cast<std::size_t>(index)]);
}

void MMMablesController::UpdateMablesCollection(std::vector<engine::GameObject*>& objects,
                                                int index) {
  const MARCollection* collection = Collection(index);
  if (collection == nullptr) return;
  std::vector<engine::GameObject*> rebuilt;
  rebuilt.reserve(objects.size());
  for (const MARMarble& record : collection->ListMarbles()) {
    for (engine::GameObject* obj : objects) {
      MMMarble* m = GetMarbleViaObj(obj);
      if (m != nullptr && m->Data().Index() == record.Index()) rebuilt.push_back(obj);
    }
  }
  objects.swap(rebuilt);
  UpdateFowardBehind(objects);
}

void MMMablesController::UpdateFowardBehind(std::vector<engine::GameObject*>& objects) {
  MMMarble* previous = nullptr;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    MMMarble* m = GetMarbleViaObj(objects[i]);
    if (m == nullptr) continue;
    m->Behind = nullptr;
    m->Foward = previous;
    if (i == 0) m->UIFoward(nullptr);
    if (previous != nullptr) previous->Behind = m;
    if (i + 1 == objects.size()) {
      m->isTail = true;
      m->UIBehind(nullptr);
      PushterMove(*m);
    } else {
      m->isTail = false;
    }
    previous = m;
  }
}

void MMMablesController::PushterMove(MMMarble& marble) {
  if (MMPusher* pusher = _PusherOfTrack(marble.ListIndex)) pusher->Tail(&marble);
}

int MMMablesController::PusherIndex(const MMPusher& pusher) const {
  for (std::size_t i = 0; i < _Pushers.size(); ++i) {
    MMPusher* p = GetPusherViaObj(_Pushers[i]);
    if (p != nullptr && p->Index == pusher.Index) return static_cast<int>(i);
  }
  return -1;
}

void MMMablesController::MarblesRunAgain(int index) {
  auto& list = TrackList(index);
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    MMMarble* m = GetMarbleViaObj(list[static_cast<std::size_t>(i)]);
    if (m == nullptr) continue;
    if (i == static_cast<int>(list.size()) - 1) {
      m->Play();
      continue;
    }
    const MARBLE_STATE s = m->State();
    const bool resumable =
        s == MARBLE_STATE::MOVE || s == MARBLE_STATE::BACK || s == MARBLE_STATE::PAUSE;
    if (!resumable || m->UIBehind() == nullptr) break;
    m->Play();
  }
}

void MMMablesController::MarblesCorupted(int index) {
  auto& list = TrackList(index);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (MMMarble* m = GetMarbleViaObj(*it)) m->Corrupted();
  }
}

void MMMablesController::TailMoveToFoward(int index) {
  for (engine::GameObject* obj : TrackList(index)) {
    MMMarble* m = GetMarbleViaObj(obj);
    if (m != nullptr && m->isTail) {
      m->Play();
      return;
    }
  }
}

void MMMablesController::MarblesPlayComeback(MMMarble& marble) {
  auto& list = TrackList(marble.ListIndex);
  auto it = std::find(list.begin(), list.end(), &marble.gameObject());
  if (it == list.end()) return;
  for (int i = static_cast<int>(it - list.begin()); i >= 0; --i) {
    MMMarble* m = GetMarbleViaObj(list[static_cast<std::size_t>(i)]);
    if (m == nullptr) break;
    if (m->State() != MARBLE_STATE::MOVE && m->State() != MARBLE_STATE::EXPLOSIVE) {
      m->State(MARBLE_STATE::MOVE);
    }
    m->MoveToFoward(m->Behind);
    if (m->UIFoward() == nullptr) break;
  }
}

void MMMablesController::MoveToFoward(const std::vector<MMMarble*>& objects) {
  for (MMMarble* m : objects) m->MoveToFoward();
}

void MMMablesController::MoveToFowardLast(const std::vector<MMMarble*>& objects) {
  for (MMMarble* m : objects) m->MoveToFowardLast();
}

bool MMMablesController::MoveToFowardComplete(const std::vector<MMMarble*>& objects,
                                              const MMMarble& Insert) const {
  if (!Insert.isCompleteMove()) return false;
  return std::all_of(objects.begin(), objects.end(),
                     [](const MMMarble* m) { return m->isCompleteMove(); });
}

float MMMablesController::_Distance2D(engine::Vec3 a, engine::Vec3 b) {
  return std::sqrt(_DistanceSquare2D(a, b));
}

float MMMablesController::_DistanceSquare2D(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

bool MMMablesController::_IsMarbleCollision(engine::Vec3 a, engine::Vec3 b) const {
  return _Distance2D(a, b) < MarblesRadius * 1.99f;
}

bool MMMablesController::_IsPusherMarbleCollision(engine::Vec3 a, engine::Vec3 b) const {
  return _Distance2D(a, b) < (PusherRadius + MarblesRadius) * 0.99f;
}

void MMMablesController::OutLine(MMMarble& marble) {
  auto outline = [](MMMarble* m) {
    if (m != nullptr && m->gameObject().activeInHierarchy() && m->_mmShader != nullptr) {
      m->_mmShader->InnerOutline();
    }
  };
  outline(&marble);
  for (MMMarble* m = marble.Behind; m != nullptr && m->Data().IsSameColor(marble.Data());
       m = m->Behind) {
    outline(m);
  }
  for (MMMarble* m = marble.Foward; m != nullptr && m->Data().IsSameColor(marble.Data());
       m = m->Foward) {
    outline(m);
  }
}

// ---- frame loop

void MMMablesController::_CustomUpdate() {
  for (int track = 0; track < 2; ++track) {
    auto& list = TrackList(track);
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
      if (i >= static_cast<int>(list.size())) continue;  // a callback shortened the list
      if (MMMarble* m = GetMarbleViaObj(list[static_cast<std::size_t>(i)])) {
        _DetectMarbleCollisionStayAndUpdate(*m);
      }
    }
  }
  for (int i = static_cast<int>(_Pushers.size()) - 1; i >= 0; --i) {
    MMPusher* pusher = GetPusherViaObj(_Pushers[static_cast<std::size_t>(i)]);
    if (pusher == nullptr) continue;
    pusher->CustomUpdate();
    if (!_bridges.empty()) {
      _UpdateDrawOrderForBridges(pusher->gameObject(), pusher->transform().position(),
                                 PusherRadius, false);
    }
    MMMarble* tail = pusher->Tail();
    if (pusher->isFowardPause && tail != nullptr &&
        _IsPusherMarbleCollision(pusher->transform().position(), tail->transform().position())) {
      pusher->OnCustomCollisionStay2D(*tail);
    }
  }
  if (!_bridges.empty()) {
    for (int i = static_cast<int>(_Lights.size()) - 1; i >= 0; --i) {
      engine::GameObject* light = _Lights[static_cast<std::size_t>(i)];
      _UpdateDrawOrderForBridges(*light, light->transform().position(), MarblesRadius, true);
    }
  }
}

void MMMablesController::_DetectMarbleCollisionStayAndUpdate(MMMarble& marble) {
  marble.UpdateUI();
  if (!_bridges.empty()) {
    _UpdateDrawOrderForBridges(marble.gameObject(), marble.transform().position(), MarblesRadius,
                               false);
  }
  if (marble.Foward != nullptr &&
      _IsMarbleCollision(marble.Foward->transform().position(), marble.transform().position())) {
    marble.OnCustomCollisionStay2D(marble.Foward->gameObject());
  }
}

// ---- hits and insertion

namespace {

/// The first fraction (0 to 1) of the move from `a` to `b` at which the moving point comes
/// closer than `reach` to `centre`, or -1 when it stays out; 0 when it starts inside.
float FirstTouch(engine::Vec3 a, engine::Vec3 b, engine::Vec3 centre, float reach) {
  const float fx = a.x - centre.x;
  const float fy = a.y - centre.y;
  const float c = fx * fx + fy * fy - reach * reach;
  if (c < 0.0f) return 0.0f;
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float A = dx * dx + dy * dy;
  if (A < 1e-12f) return -1.0f;
  const float B = 2.0f * (fx * dx + fy * dy);
  const float disc = B * B - 4.0f * A * c;
  if (disc <= 0.0f) return -1.0f;
  const float t = (-B - std::sqrt(disc)) / (2.0f * A);
  return t >= 0.0f && t <= 1.0f ? t : -1.0f;
}

/// The same for a shape known only by a touch test: sampled every `step` along the move,
/// then narrowed down between the last sample out and the first in.
template <typename Touch>
float FirstTouchBy(engine::Vec3 a, engine::Vec3 b, float step, Touch touch) {
  const auto at = [a, b](float t) { return a + (b - a) * t; };
  if (touch(a)) return 0.0f;
  const float length = MMMablesController::_Distance2D(a, b);
  const int samples = std::max(1, static_cast<int>(std::ceil(length / std::max(step, 1e-4f))));
  for (int k = 1; k <= samples; ++k) {
    float hi = static_cast<float>(k) / static_cast<float>(samples);
    if (!touch(at(hi))) continue;
    float lo = static_cast<float>(k - 1) / static_cast<float>(samples);
    for (int n = 0; n < 20; ++n) {
      const float mid = 0.5f * (lo + hi);
      (touch(at(mid)) ? hi : lo) = mid;
    }
    return hi;
  }
  return -1.0f;
}

}  // namespace

void MMMablesController::_UpdateMarbleHit() {
  if (Shooter == nullptr) return;
  MMMarble* flying = Shooter->FlyingMarble();
  if (flying == nullptr || flying->State() != MARBLE_STATE::FLY) return;
  // The flight since the last test is swept as a whole, so a fast shot or a slow frame
  // cannot step across the gap between two marbles: the first thing the moving circle
  // touches is hit, where it first touches.
  const engine::Vec3 from = flying->flightTrace;
  const engine::Vec3 to = flying->transform().position();
  flying->flightTrace = to;
  const float r = MarblesRadius;
  const auto pointAt = [from, to](float t) {
    engine::Vec3 p = from + (to - from) * t;
    p.z = to.z;
    return p;
  };

  _hitContacts.clear();
  int order = 0;
  for (int track = 0; track < 2; ++track) {
    auto& list = TrackList(track);
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i, ++order) {
      MMMarble* m = GetMarbleViaObj(list[static_cast<std::size_t>(i)]);
      // A marble still waiting at the track's start is not on the track yet: shots pass.
      if (m == nullptr || !m->gameObject().activeInHierarchy() || m->IsWaiting()) continue;
      if (_IsUnderBridges(&m->gameObject())) continue;
      const float t = FirstTouch(from, to, m->transform().position(), r * 1.99f);
      if (t >= 0.0f) _hitContacts.push_back({t, order, HitContact::Kind::Marble, track, i});
    }
  }
  for (int i = static_cast<int>(_Pushers.size()) - 1; i >= 0; --i, ++order) {
    engine::GameObject* obj = _Pushers[static_cast<std::size_t>(i)];
    if (_IsUnderBridges(obj)) continue;
    // Behind a waiting tail the pusher waits at the track's start too.
    const MMPusher* pusher = GetPusherViaObj(obj);
    if (pusher != nullptr && pusher->Tail() != nullptr && pusher->Tail()->IsWaiting()) continue;
    const float t =
        FirstTouch(from, to, obj->transform().position(), (PusherRadius + MarblesRadius) * 0.99f);
    if (t >= 0.0f) _hitContacts.push_back({t, order, HitContact::Kind::Pusher, -1, i});
  }
  for (int i = static_cast<int>(_barrier.size()) - 1; i >= 0; --i, ++order) {
    MMBarrierCotroller* barrier = _barrier[static_cast<std::size_t>(i)];
    const float t = FirstTouchBy(from, to, 0.25f * r, [barrier, r](engine::Vec3 p) {
      return barrier->CheckSimpleCollision(p, r);
    });
    if (t >= 0.0f) _hitContacts.push_back({t, order, HitContact::Kind::Barrier, -1, i});
  }
  if (_hitContacts.empty()) return;
  std::sort(_hitContacts.begin(), _hitContacts.end(), [](const HitContact& a, const HitContact& b) {
    return a.t != b.t ? a.t < b.t : a.order < b.order;
  });

  for (const HitContact& c : _hitContacts) {
    const engine::Vec3 p = pointAt(c.t);
    // Over a tunnel mouth a fired marble hits nothing.
    bool overMouth = false;
    for (int i = static_cast<int>(_tunnelGates.size()) - 1; i >= 0 && !overMouth; --i) {
      MMTunnelGate* gate = _tunnelGates[static_cast<std::size_t>(i)];
      overMouth = gate->Style == TUNNEL::BEGIN && gate->CheckSimpleCollision(p, r);
    }
    if (overMouth) continue;
    if (c.kind == HitContact::Kind::Marble) {
      MMMarble* m = GetMarbleViaObj(TrackList(c.track)[static_cast<std::size_t>(c.index)]);
      flying->transform().SetPosition(p);
      if (_MakeJoinShootBall2List(*flying, *m, p, m->transform().position(), c.track)) {
        Shooter->ResetFlyingMarble();
        return;
      }
      flying->transform().SetPosition(to);
      continue;
    }
    flying->transform().SetPosition(p);
    Shooter->State = SHOOTER_STATE::READY;
    flying->State(MARBLE_STATE::WAIT);
    flying->Explosive();
    _chainTime = 0;
    Shooter->ResetFlyingMarble();
    if (c.kind == HitContact::Kind::Barrier) {
      _OnBarrierHit(*_barrier[static_cast<std::size_t>(c.index)]);
    }
    return;
  }
}

int MMMablesController::StackedMarbles() const {
  const float limit = 0.01f * MarblesRadius;
  const auto rolling = [](const MMMarble* m) {
    return m != nullptr && m->gameObject().activeInHierarchy() && m->Motion() != nullptr &&
           !m->IsWaiting();
  };
  int stacked = 0;
  for (int track = 0; track < 2; ++track) {
    const auto& list = track == 0 ? _Marbles : _Marbles2;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const MMMarble* a = GetMarbleViaObj(list[i]);
      if (!rolling(a)) continue;
      for (std::size_t j = 0; j < list.size(); ++j) {
        const MMMarble* b = GetMarbleViaObj(list[j]);
        if (j == i || !rolling(b)) continue;
        if (_Distance2D(a->transform().position(), b->transform().position()) < limit) {
          ++stacked;
          break;
        }
      }
    }
  }
  return stacked;
}

// ---- track features

bool MMMablesController::_IsUnderBridges(const engine::GameObject* obj) const {
  const auto it = _dicObjectVsSpriteRenderOrderTemp.find(obj);
  return it != _dicObjectVsSpriteRenderOrderTemp.end() && it->second == 1;
}

void MMMablesController::_UpdateDrawOrderForBridges(engine::GameObject& obj, engine::Vec3 position,
                                                    float radius, bool checkTrailRender) {
  for (int i = static_cast<int>(_bridges.size()) - 1; i >= 0; --i) {
    MMTopDownMarble* area = _bridges[static_cast<std::size_t>(i)];
    if (!area->CheckSimpleCollision(position, radius)) continue;
    auto it = _dicObjectVsSpriteRenderTemp.find(&obj);
    if (it == _dicObjectVsSpriteRenderTemp.end()) {
      it = _dicObjectVsSpriteRenderTemp
               .emplace(&obj, _BridgeRenderers{obj.GetComponent<engine::SpriteRenderer>(),
                                               obj.GetComponent<engine::TrailRenderer>()})
               .first;
    }
    engine::SpriteRenderer* sprite = it->second.sprite;
    if (sprite == nullptr) return;
    area->SetSortingOrder(sprite);
    if (checkTrailRender) area->SetSortingOrder(it->second.trail);
    _dicObjectVsSpriteRenderOrderTemp[&obj] = sprite->sortingOrder();
    return;
  }
}

float MMMablesController::_FrontPercent(int track) const {
  const MMMarble* front = MarbleAt(track, 0);
  return front != nullptr ? front->GetPathPercent() : 0.0f;
}

void MMMablesController::_CheckPositionMArbleForEffect() {
  const float first = _FrontPercent(0);
  const float second = _FrontPercent(1);
  for (int i = static_cast<int>(_tunnelGates.size()) - 1; i >= 0; --i) {
    MMTunnelGate* gate = _tunnelGates[static_cast<std::size_t>(i)];
    if (gate->Style != TUNNEL::END) continue;
    gate->_CheckPositionMarbleForward(gate->_listIndex == 0 ? first : second);
  }
}

engine::Sequence MMMablesController::_RandomGift() {
  co_await engine::Wait(engine().random().Range(20, 35));
  if (IsEndGame) co_return;
  const bool first = !_Marbles.empty();
  const bool second = !_Marbles2.empty();
  if (!first && !second) co_return;
  const int track = first && second ? engine().random().Range(0, 2) : first ? 0 : 1;
  const auto& list = TrackList(track);
  const int at = engine().random().Range(0, static_cast<int>(list.size()));
  if (MMMarble* m = GetMarbleViaObj(list[static_cast<std::size_t>(at)])) m->_RandomGift();
}

bool MMMablesController::_MakeJoinShootBall2List(MMMarble& flyMarble, MMMarble& marble,
                                                 engine::Vec3 posFlyMarble, engine::Vec3 posMarble,
                                                 int listIndex) {
  MMMarble* M = &marble;
  MMMarble* F = nullptr;
  MMMarble* B = nullptr;
  bool side = false;
  const engine::Vec3 fly = posFlyMarble;
  const float r = MarblesRadius;
  if (M->Foward != nullptr && M->Behind != nullptr) {
    const engine::Vec3 mf = M->Foward->transform().position();
    const engine::Vec3 mb = M->Behind->transform().position();
    const bool nearFront = _DistanceSquare2D(mf, fly) <= _DistanceSquare2D(mb, fly);
    const bool ahead = _DistanceSquare2D(mf, mb) <= 5.5f ? nearFront : !nearFront;
    if (ahead) {
      F = M->Foward;
      B = M;
      side = false;
    } else {
      F = M;
      B = M->Behind;
      side = true;
    }
  } else if (M->isTail) {
    MMPusher* pusher = _PusherOfTrack(listIndex);
    const engine::Vec3 P = pusher != nullptr ? pusher->transform().position() : posMarble;
    const float dPM = _DistanceSquare2D(P, posMarble);
    const float dPF = _DistanceSquare2D(P, fly);
    if (dPM <= 3.0f * r) {
      if (M->Foward == nullptr) {
        F = B = M;
        side = dPF <= _DistanceSquare2D(posMarble, fly);
      } else if (dPF <= _DistanceSquare2D(M->Foward->transform().position(), fly)) {
        F = B = M;
        side = true;
      } else {
        F = M->Foward;
        B = M;
        side = false;
      }
    } else {
      const float D = std::sqrt(r * r + dPM * dPM);
      if (M->Foward == nullptr) {
        F = B = M;
        side = D >= dPF;
      } else if (D < dPF) {
        F = M->Foward;
        B = M;
        side = false;
      } else {
        F = B = M;
        side = true;
      }
    }
  } else if (M->Behind != nullptr && M->Foward == nullptr) {
    F = M;
    side = false;
    B = _DistanceSquare2D(posMarble, fly) > _DistanceSquare2D(M->Behind->transform().position(), fly)
            ? M->Behind
            : M;
  } else {
    return false;
  }
  flyMarble.State(MARBLE_STATE::JOIN);
  engine().tweens().KillTarget(&flyMarble.transform());
  AddMarbles(TrackList(listIndex), &F->gameObject(), &B->gameObject(), &flyMarble.gameObject(),
             listIndex, side);
  return true;
}

void MMMablesController::AddMarbles(std::vector<engine::GameObject*>& /*objects*/,
                                    engine::GameObject* Forward, engine::GameObject* Behind,
                                    engine::GameObject* Insert, int index, bool isAddBack) {
  MMSound::Play(MUSIC::COLLISION);
  auto* insertSprite = Insert->GetComponent<engine::SpriteRenderer>();
  auto* forwardSprite = Forward->GetComponent<engine::SpriteRenderer>();
  if (insertSprite != nullptr && forwardSprite != nullptr) {
    insertSprite->SetSortingOrder(forwardSprite->sortingOrder());
  }
  StartSequence(MarblesInsert(Forward, Behind, Insert, index, isAddBack));
}

engine::Sequence MMMablesController::MarblesInsert(engine::GameObject* Forward,
                                                   engine::GameObject* Behind,
                                                   engine::GameObject* Insert, int indexList,
                                                   bool isAddBack) {
  MMMarble* F = GetMarbleViaObj(Forward);
  MMMarble* B = GetMarbleViaObj(Behind);
  MMMarble* I = GetMarbleViaObj(Insert);
  MARCollection* C = Collection(indexList);
  if (F == nullptr || B == nullptr || I == nullptr || C == nullptr) co_return;
  auto& list = TrackList(indexList);

  // 1. The marble joins the track.
  I->Paths = TrackPoints(indexList);
  I->PathDistance = TrackDistance(indexList);
  I->ListIndex = indexList;

  // 2. Links.
  if (F != B) {
    I->Foward = F;
    I->Behind = B;
    F->Behind = I;
    B->Foward = I;
    if (isAddBack) {
      I->UIFoward(Forward);
      I->UIBehind(F->UIBehind());
      F->UIBehind(Insert);
    } else {
      I->UIBehind(Behind);
      I->UIFoward(B->UIFoward());
      B->UIFoward(Insert);
    }
  } else if (isAddBack) {
    I->Foward = F;
    I->Behind = nullptr;
    F->Behind = I;
    I->UIFoward(Forward);
    I->UIBehind(nullptr);
    F->UIBehind(Insert);
  } else {
    I->Foward = nullptr;
    I->Behind = B;
    B->Foward = I;
    I->UIBehind(Behind);
    I->UIFoward(nullptr);
    B->UIFoward(Insert);
  }

  // 3. Where the forward marble sits in the collection.
  int k = C->FindListIndex(F->Data());
  if (k == -1) co_await engine::NextFrame();

  // 4. What explodes.
  const MARSide marSide = isAddBack ? MARSide::Tail : MARSide::Front;
  MARCollection::Groups G;
  if (I->Data().ColorIndex() == MARMarbleColor::Destroy) {
    const float dF = glm::length(F->transform().position() - I->transform().position());
    const float dB = glm::length(B->transform().position() - I->transform().position());
    MMMarble* T = dF < dB ? F : B;
    G = C->Insert(I->Data(), T->Data(), T->Data(), marSide, false);
  } else {
    G = C->Insert(I->Data(), F->Data(), B->Data(), marSide, false);
    if (I->Data().ColorIndex() == MARMarbleColor::Boom && !G.empty() && G[0].size() > 1 &&
        C->FindListIndex(I->Data()) >= 0) {
      const auto inGroup = [&G](const MMMarble* m) {
        return std::find(G[0].begin(), G[0].end(), m->Data()) != G[0].end();
      };
      const float reach = 3.0f * MarblesRadius;
      std::vector<MARMarble> real;
      MMMarble* previous = I;
      for (int n = 0; n < 3; ++n) {
        MMMarble* next = previous->Foward;
        if (next == nullptr || !inGroup(next) ||
            _Distance2D(next->transform().position(), previous->transform().position()) > reach) {
          break;
        }
        real.push_back(next->Data());
        previous = next;
      }
      previous = I;
      for (int n = 0; n < 3; ++n) {
        MMMarble* next = previous->Behind;
        if (next == nullptr || !inGroup(next) ||
            _Distance2D(next->transform().position(), previous->transform().position()) > reach) {
          break;
        }
        real.push_back(next->Data());
        previous = next;
      }
      real.push_back(I->Data());
      G = C->ExplosionExtension(real);
    }
  }

  // 5. The shot streak.
  I->isCanExplosive = !G.empty();
  _chainTime = G.empty() ? 0 : _chainTime + 1;
  _stats.maxChain = std::max(_stats.maxChain, static_cast<int>(_chainTime));

  // 6. The marble takes its place.
  const bool appendedAtRear = isAddBack && F == B;
  if (appendedAtRear) {
    I->MoveLast(true);
  } else {
    I->Move(isAddBack);
  }

  // 7. The marbles that make room, from F toward the front.
  std::vector<MMMarble*> forward;
  if (k >= 0 && !(!isAddBack && F == B)) {
    bool stopAtOnce = false;
    if (isAddBack && F != B) {
      MMMarble* atK = MarbleAt(indexList, k);
      stopAtOnce = atK != nullptr && atK->UIBehind() == Insert && I->UIBehind() == nullptr;
    }
    if (!stopAtOnce) {
      for (int i = k; i >= 0; --i) {
        MMMarble* m = MarbleAt(indexList, i);
        if (m == nullptr) break;
        const bool first = appendedAtRear && i == k;
        if (!first && m->UIBehind() == nullptr) break;
        // A marble waiting at the track's start keeps its place: shifting it would land every
        // waiting marble on the same spot.
        if (m->IsWaiting()) continue;
        forward.push_back(m);
      }
    }
  }

  // 8-10. Room is made, unless a match would push the front marble into the hole.
  MMMarble* front = MarbleAt(indexList, 0);
  const float S = MarblesRadiusWithScaleAndMove;
  const bool frontAtHole =
      front != nullptr && S + front->GetPositionPath() >= front->pathLenght && !G.empty();
  if (!frontAtHole) {
    if (appendedAtRear) {
      PushterMove(*I);
      MoveToFowardLast(forward);
    } else {
      MoveToFoward(forward);
    }
    // By reference: GCC 12 destroys a lambda's by-value capture of a vector twice inside a
    // co_await expression; `forward` lives in this frame until the wait ends.
    co_await engine::WaitUntil([this, &forward, I] { return MoveToFowardComplete(forward, *I); });
  }

  // 11. The marble is on the track.
  list.push_back(Insert);
  UpdateMablesCollection(list, indexList);
  co_await MarblesConnectAgain(std::move(G), Insert, indexList, isAddBack);
}

namespace {

/// The marbles of the part ahead of a gap: `min` and every marble toward the front joined to
/// it.
std::vector<MMMarble*> FrontPart(const MMMablesController& c, int track, int min) {
  std::vector<MMMarble*> part;
  if (MMMarble* m = c.MarbleAt(track, min)) part.push_back(m);
  for (int i = min - 1; i >= 0; --i) {
    MMMarble* m = c.MarbleAt(track, i);
    if (m == nullptr || m->UIBehind() == nullptr) break;
    part.push_back(m);
  }
  return part;
}

/// The marbles of the part behind a gap: `max` and those behind it up to and including the
/// first without a UIBehind.
std::vector<MMMarble*> RearPart(const MMMablesController& c, int track, int max, int size) {
  std::vector<MMMarble*> part;
  for (int i = max; i < size; ++i) {
    MMMarble* m = c.MarbleAt(track, i);
    if (m == nullptr) break;
    part.push_back(m);
    if (m->UIBehind() == nullptr) break;
  }
  return part;
}

}  // namespace

engine::Sequence MMMablesController::_RollBackFrontPart(int index, int min, int max,
                                                       double bounceSeconds,
                                                       double settleSeconds) {
  MMMarble* minMarble = MarbleAt(index, min);
  MMMarble* maxMarble = MarbleAt(index, max);
  if (minMarble == nullptr || maxMarble == nullptr) co_return;
  const int size = static_cast<int>(TrackList(index).size());
  const std::vector<MMMarble*> frontPart = FrontPart(*this, index, min);
  for (int i = max; i < size; ++i) {
    MMMarble* m = MarbleAt(index, i);
    if (m != nullptr && m->State() != MARBLE_STATE::CORRUPTED) m->Pause();
  }
  const float S = MarblesRadiusWithScaleAndMove;
  const float g = std::abs(maxMarble->GetPositionPath() - minMarble->GetPositionPath());
  const float p = static_cast<float>(GP::BouncingDivisor(g, S));
  for (MMMarble* m : frontPart) m->Back(kBackSpeed);
  co_await engine::WaitUntil([minMarble] { return minMarble->isCompleteBack(); });
  if (minMarble->Behind != nullptr) {
    minMarble->UIBehind(&minMarble->Behind->gameObject());
    minMarble->Behind->UIFoward(&minMarble->gameObject());
  }
  for (MMMarble* m : frontPart) {
    m->NormalSpeed();
    m->Corrupted();
  }
  std::vector<MMMarble*> bounce = frontPart;
  const std::vector<MMMarble*> rear = RearPart(*this, index, max, size);
  bounce.insert(bounce.end(), rear.begin(), rear.end());
  for (MMMarble* m : bounce) m->BouncingStart(p);
  if (bounceSeconds > 0.0) co_await engine::Wait(bounceSeconds);
  for (MMMarble* m : bounce) m->BouncingEnd(p);
  for (int i = min; i >= 0; --i) {
    MMMarble* m = MarbleAt(index, i);
    if (m == nullptr || m->UIBehind() == nullptr) break;
    m->Corrupted();
  }
  if (settleSeconds > 0.0) co_await engine::Wait(settleSeconds);
}

engine::Sequence MMMablesController::MarblesConnectAgain(MARCollection::Groups result,
                                                         engine::GameObject* Insert, int index,
                                                         bool isAddBack) {
  MMMarble* I = GetMarbleViaObj(Insert);
  MARCollection* C = Collection(index);
  int min = -1;
  int max = -1;
  if (I != nullptr && C != nullptr) {
    if (!isAddBack && I->Foward != nullptr && I->UIFoward() == nullptr) {
      min = C->FindListIndex(I->Foward->Data());
      max = C->FindListIndex(I->Data());
    } else if (isAddBack && I->Behind != nullptr && I->UIBehind() == nullptr) {
      min = C->FindListIndex(I->Data());
      max = C->FindListIndex(I->Behind->Data());
    }
  }
  MMMarble* minMarble = MarbleAt(index, min);
  MMMarble* maxMarble = MarbleAt(index, max);
  if (minMarble != nullptr && maxMarble != nullptr &&
      minMarble->Data().IsSameColor(maxMarble->Data())) {
    co_await _RollBackFrontPart(index, min, max, 0.15, 0.1);
  }
  MarblesRunAgain(index);
  co_await UIExplosive(std::move(result), index);
}

// ---- explosions

MMMarbleExplosive MMMablesController::Explosive(const std::vector<MARMarble>& explosive,
                                                int index) const {
  MMMarbleExplosive result;
  result.ListExplosive = explosive;
  const MARCollection* C = Collection(index);
  if (C == nullptr || explosive.empty()) return result;
  int a = C->Size();
  int b = -1;
  for (const MARMarble& record : explosive) {
    const int at = C->FindListIndex(record);
    if (at < 0) continue;
    a = std::min(a, at);
    b = std::max(b, at);
  }
  if (b < 0) return result;
  const auto& records = C->ListMarbles();
  result.Min = records[static_cast<std::size_t>(a == 0 ? 0 : a - 1)];
  result.Max = records[static_cast<std::size_t>(b == C->Size() - 1 ? b : b + 1)];
  return result;
}

void MMMablesController::PauseListMarble(const MMMarbleExplosive& Result, int index) {
  MMPoolParticleManager* pool = MMPoolParticleManager::SharedInstance;
  for (const MARMarble& record : Result.ListExplosive) {
    MMMarble* m = FindMarbleByIndex(index, record.Index());
    if (m == nullptr) continue;
    const engine::Vec3 at = m->transform().position();
    switch (record.ColorIndex()) {
      case MARMarbleColor::Blue:
        if (pool != nullptr) {
          pool->InsTanceIceParticle(at, MarblesRadius, record.ColorIndex());
          pool->InsTanceFireParticle(at, MarblesRadius, record.ColorIndex());
        }
        break;
      case MARMarbleColor::Indigo:
        if (m->_mmShader != nullptr) m->_mmShader->Fade();
        break;
      case MARMarbleColor::Violet:
        if (m->_mmShader != nullptr) m->_mmShader->Ghost();
        break;
      case MARMarbleColor::Destroy:
        if (pool != nullptr) pool->InsTanceIceParticle(at, MarblesRadius, record.ColorIndex());
        break;
      default:
        if (pool != nullptr) pool->InsTanceFireParticle(at, MarblesRadius, record.ColorIndex());
        break;
    }
  }
}

void MMMablesController::_NumberMarbleExplosiveByColor(MARMarbleColor color, int _number) {
  const int add = _number == 2 ? 1 : _number;
  switch (color) {
    case MARMarbleColor::Red: _numberExplosiveRed += add; break;
    case MARMarbleColor::Orange: _numberExplosiveOrange += add; break;
    case MARMarbleColor::Yellow: _numberExplosiveYellow += add; break;
    case MARMarbleColor::Green: _numberExplosiveGreen += add; break;
    case MARMarbleColor::Blue: _numberExplosiveBlue += add; break;
    case MARMarbleColor::Indigo: _numberExplosiveIndigo += add; break;
    case MARMarbleColor::Violet: _numberExplosiveViolet += add; break;
    default: break;
  }
}

engine::GameObject* MMMablesController::_MakeLabel(const engine::Template* tmpl,
                                                   engine::Vec3 place, const std::string& text,
                                                   MARMarbleColor color, int order, float rise) {
  if (tmpl == nullptr) return nullptr;
  engine::GameObject* label =
      engine().Instantiate(*tmpl, place, engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, &transform());
  if (label == nullptr) return nullptr;
  if (auto* mesh = label->GetComponent<engine::TextMesh>()) {
    mesh->SetText(text);
    mesh->SetSortingLayerName(kGameLayer);
    mesh->SetSortingOrder(order);
  }
  if (auto* tint = label->GetComponent<MMColorTextScore>()) tint->SetColor(color);
  if (label->GetComponent<MMDestroyText>() == nullptr) engine().Destroy(*label, 3.0);
  const engine::Vec3 up = transform().up();
  engine::MoveTo(engine().tweens(), label->transform(), place + up * rise, 0.5);
  return label;
}

void MMMablesController::_LblCompo(int numberCompo, engine::Vec3 positionLblCompo,
                                   MARMarbleColor color) {
  if (numberCompo < 2) return;
  _MakeLabel(LblCompoTemplate, MMUtils::PositionCreateLbl(positionLblCompo),
             "COMBO x" + NumberText(numberCompo), color, 1200, 2.0f);
}

void MMMablesController::_LblChain(int numberChain, int numberCompo,
                                   engine::Vec3 positionLblChain, MARMarbleColor color) {
  if (numberCompo != 1 || numberChain < 2) return;
  _MakeLabel(LblChainTemplate, MMUtils::PositionCreateLbl(positionLblChain),
             "CHAIN BONUS x" + NumberText(numberChain), color, 1100, 2.0f);
}

engine::Sequence MMMablesController::UIExplosive(MARCollection::Groups G, int index) {
  MARCollection* C = Collection(index);
  auto& list = TrackList(index);
  if (C != nullptr) {
    if (G.size() > 1) _OnComboShot();
    for (std::size_t i = 0; i < G.size(); ++i) {
      const std::vector<MARMarble>& group = G[i];
      if (group.empty()) continue;
      const int e = GP::EXPLOSIVE_COUNT_COEFFICIENT[std::min<std::size_t>(i, 9)];
      const int n = std::min(static_cast<int>(group.size()), 10);
      const int m = GP::MARBLES_COUNT_COEFFICIENT[static_cast<std::size_t>(n)];
      const int add = e == 1 && _chainTime > 1 ? MMUtils::CalcuChainScore(_chainTime, m)
                                               : MMUtils::CalcuComboScore(e, m);
      _OnGroupPoints(add);
      ++_stats.groupsExploded;

      const MMMarbleExplosive R = Explosive(group, index);
      float positionSum = 0.0f;
      PauseListMarble(R, index);
      const MARMarbleColor first = group.front().ColorIndex();
      if (first == MARMarbleColor::Indigo || first == MARMarbleColor::Violet) {
        co_await engine::Wait(0.25);
      }
      for (std::size_t j = 0; j < R.ListExplosive.size(); ++j) {
        const MARMarble& record = R.ListExplosive[j];
        C->Remove(record);
        MMMarble* marble = FindMarbleByIndex(index, record.Index());
        if (marble == nullptr) continue;
        if (marble->_isLightGift) {
          // Awarded once: the marble leaves the track now.
          marble->_isLightGift = false;
          if (marble->_imaGiftMarble != nullptr) marble->_imaGiftMarble->SetActive(false);
          _OnGiftMarble();
        }
        positionSum += std::max(0.0f, marble->GetPositionPath());
        if (j + 1 < R.ListExplosive.size()) {
          if (marble->gameObject().activeInHierarchy()) marble->Explosive();
          continue;
        }
        // The last marble of the group: its labels, then its explosion.
        const float trackTime = marble->PathDistance / marble->_speedMarble;
        const float t = trackTime > 0.0f ? positionSum / static_cast<float>(group.size()) / trackTime
                                         : 0.0f;
        const engine::Vec3 place =
            t <= 0.05f ? (TrackPoints(index).empty() ? marble->transform().position()
                                                     : TrackPoints(index).front())
                       : marble->PointAtFraction(t);
        const MARMarbleColor color = marble->Data().ColorIndex();
        _OnGroupColours(group, color, n);
        _MakeLabel(LblScoreTemplate, MMUtils::PositionCreateLblScore(place), "+" + NumberText(add),
                   color, 1000, 1.0f);
        _LblChain(_chainTime, e, place, color);
        _LblCompo(e, place, color);
        marble->Explosive();
      }

      UpdateMablesCollection(list, index);
      const int min = C->FindListIndex(R.Min);
      const int max = C->FindListIndex(R.Max);
      MMMarble* minMarble = MarbleAt(index, min);
      MMMarble* maxMarble = MarbleAt(index, max);
      if (minMarble == nullptr || maxMarble == nullptr) continue;
      minMarble->UIBehind(nullptr);
      if (minMarble->Behind != nullptr) minMarble->Behind->UIFoward(nullptr);
      if (minMarble->Data().IsSameColor(maxMarble->Data())) {
        co_await _RollBackFrontPart(index, min, max, _GapBounceSeconds(), 0.0);
      } else {
        for (int x = min; x >= 0; --x) {
          if (MMMarble* mm = MarbleAt(index, x)) mm->Corrupted();
        }
      }
      _OnGapLeft(index);
    }
    MMPusher* pusher = _PusherOfTrack(index);
    if (pusher != nullptr && pusher->isFowardPause) {
      MarblesCorupted(index);
    } else {
      MarblesRunAgain(index);
    }
    UpdateMablesCollection(list, index);
  }
  if (Shooter != nullptr) {
    Shooter->CheckNewMarblesAgain();
    Shooter->State = SHOOTER_STATE::READY;
  }
}

void MMMablesController::_OnComboShot() {
  RankingLevel->ComboExplosive(RankingLevel->ComboExplosive() + 1);
}

void MMMablesController::_OnGroupPoints(int add) { Score(Score() + add); }

void MMMablesController::_OnGiftMarble() {
  if (_mmGiftRandom != nullptr) _mmGiftRandom->RandomGift();
}

void MMMablesController::_OnGroupColours(const std::vector<MARMarble>& group,
                                         MARMarbleColor color, int n) {
  if (color == MARMarbleColor::Boom) {
    for (const MARMarble& r : group) _NumberMarbleExplosiveByColor(r.ColorIndex(), 1);
  } else {
    _NumberMarbleExplosiveByColor(color, n);
  }
}

void MMMablesController::_runAgain(MMMarble* _marbleForwad) {
  if (_marbleForwad == nullptr || _tunnelGate == nullptr) return;
  if (_Distance2D(_marbleForwad->transform().position(), _tunnelGate->transform().position()) >=
      5.0f * MarblesRadius) {
    return;
  }
  const float t = CurrentLevelIndex <= 50 ? 1.5f : CurrentLevelIndex < 100 ? 1.8f : 1.0f;
  StartSequence(_waittingRunAgain(t));
}

engine::Sequence MMMablesController::_waittingRunAgain(float timeSpeed) {
  co_await engine::Wait(0.5);
  if (_hasTrack2) co_return;
  for (engine::GameObject* obj : _Marbles) {
    if (MMMarble* m = GetMarbleViaObj(obj)) m->SpeedUp(timeSpeed);
  }
}

// ---- end of game

engine::Sequence MMMablesController::GameControl() {
  MMSound::Play(MUSIC::STARTGAME);
  while (!CheckEndGame()) co_await engine::NextFrame();
}

bool MMMablesController::CheckWin() const {
  if (_currentLvlData == nullptr) return false;
  if (!_hasTrack2) return _Marbles.empty();
  return _Marbles.empty() && _Marbles2.empty();
}

bool MMMablesController::CheckLose() { return IsLose; }

bool MMMablesController::CheckEndGame() {
  const bool w = CheckWin();
  const bool l = CheckLose();
  if (!w && !l) return false;
  IsEndGame = true;
  MMGamePlayManager& play = MMGamePlayManager::getInstance();
  play.GamePlaying = false;
  _timePlaygame = static_cast<float>(engine().clock().realtimeSinceStartup()) - _timePlayGameBegin;
  MMDataManager& data = MMDataManager::Instance();
  _RecordPlayTime(w);
  if (w && !play.GamePause && !play.GamePlayNotForcus &&
      (CurrentLevelIndex == 99 || CurrentLevelIndex == 19) &&
      data.getSaveGameLevel(CurrentLevelIndex).Star == 0) {
    MMFireBaseData::LogEventsTimeGamePlay(CurrentLevelIndex == 99 ? "Success100Map" : "Success20Map",
                                          "Cplete", data.TimePlayClassic());
  }
  _EndWith(w);
  return true;
}

void MMMablesController::_EndWith(bool win) {
  _won = win;
  if (win) {
    Win();
  } else {
    Lose();
  }
  _RaiseEndGame();
}

void MMMablesController::_RecordPlayTime(bool win) {
  const MMGamePlayManager& play = MMGamePlayManager::getInstance();
  if (play.GamePause || play.GamePlayNotForcus) return;
  MMDataManager& data = MMDataManager::Instance();
  const float seconds = std::nearbyint(_timePlaygame);
  data.TimePlayClassic(seconds);
  if (win) {
    data.TimePlayWin(seconds);
  } else {
    data.TimePlayLose(seconds);
  }
}

void MMMablesController::Bonus() {
  float percent = 0.0f;
  int add = 0;
  for (engine::GameObject* obj : _Pushers) {
    MMPusher* p = GetPusherViaObj(obj);
    if (p == nullptr) continue;
    add += p->Bonus();
    percent = std::max(percent, p->GetPathPercent());
  }
  Score(Score() + add);
  RankingLevel->PercentPath(percent);
}

void MMMablesController::Win() {
  Bonus();
  MMDataManager& data = MMDataManager::Instance();
  const int oldStars = data.getSaveGameLevel(CurrentLevelIndex).Star;
  if (_GoldOfPlayer != nullptr) {
    _GoldOfPlayer->_StoreWinGold(oldStars, RankingLevel->GetStar(),
                                 _currentLvlData != nullptr ? _currentLvlData->_bonusGold : 0);
  }
  if (oldStars == 0) MMFireBaseData::LogEventGamePlay("Win", "Times", CurrentLevelIndex + 1, 1);
  data.SaveGameLevel(CurrentLevelIndex, Score(), RankingLevel->GetStar());
  MMLevelManager* levels = MMLevelManager::Instance();
  if (levels != nullptr && CurrentLevelIndex < levels->MainLevelsCount()) {
    data.LevelMain(data.LevelMain() + 1);
    data.HightMapClassic(CurrentLevelIndex + 1);
  }
  data.WinNumber(data.WinNumber() + 1);
  MMSingletonData::Instance().setWinCount();
  StartSequence(ShowWin(1.0f));
}

engine::Sequence MMMablesController::_ShowBonusLabels() {
  for (engine::GameObject* obj : _Pushers) {
    MMPusher* pusher = GetPusherViaObj(obj);
    if (pusher == nullptr) continue;
    const std::vector<engine::Vec3> points = pusher->GetPositionBonus();
    for (std::size_t i = 0; i < points.size(); ++i) {
      _MakeLabel(LblBonusTemplate, points[i], "+20", MARMarbleColor::Unknown, 1000, 1.0f / 3.0f);
      if (i % 3 == 0) MMSound::Play(MUSIC::BONUS);
      co_await engine::Wait(0.05);
    }
  }
}

void MMMablesController::_PlayWinFirework() {
  MMSound::Play(MUSIC::WIN);
  if (FireworkTemplate != nullptr) {
    engine().Instantiate(*FireworkTemplate, engine::Vec3{0.0f, -3.0f, -50.0f},
                         engine::QuatFromEuler(engine::Vec3{-90.0f, 0.0f, 0.0f}));
  }
}

engine::Sequence MMMablesController::ShowWin(float time) {
  co_await _ShowBonusLabels();
  co_await engine::Wait(time);
  _PlayWinFirework();
  co_await engine::Wait(2.0);
  const int stars = RankingLevel->GetStar();
  if (_GoldOfPlayer != nullptr) {
    _GoldOfPlayer->_PlusGold(stars, CurrentLevelIndex,
                             _currentLvlData != nullptr ? _currentLvlData->_bonusGold : 0);
  }
  if (PopupResult != nullptr) {
    PopupResult->WinGame(CurrentLevelIndex);
    if (MMPopupGameResult* win = PopupResult->_resultWin) win->Show(Score(), stars, CurrentLevelIndex);
  }
  HighScore(MMDataManager::Instance().getSaveGameLevel(CurrentLevelIndex).Score);
}

void MMMablesController::Lose() { _SpeedMarblesToHole(); }

void MMMablesController::_SpeedMarblesToHole() {
  StopAllSequences();
  engine::Transform* holder = MarbleManager != nullptr ? &MarbleManager->transform() : nullptr;
  if (holder == nullptr) return;
  for (auto& [obj, marble] : _dicMarbles) {
    if (obj->activeInHierarchy() && obj->transform().IsChildOf(holder)) marble->Speed(kLoseSpeed);
  }
}

void MMMablesController::ShowLose() {
  ++_PusherCount;
  int n = static_cast<int>(_Pushers.size());
  if (n >= 2 && (_Marbles.empty() || _Marbles2.empty())) --n;
  if (_PusherCount == n) ShowLoseResult();
}

void MMMablesController::ShowLoseResult() {
  MMSound::Play(MUSIC::LOSE);
  if (PopupResult != nullptr) PopupResult->LoseGame(CurrentLevelIndex);
}

int MMMablesController::GameStars() const {
  return Won() && RankingLevel != nullptr ? RankingLevel->GetStar() : 0;
}

const char* MMMablesController::ResultText() const {
  if (!IsEndGame) return "running";
  return _won ? "win" : "lose";
}

}  // namespace ZOLT::MARBLE
