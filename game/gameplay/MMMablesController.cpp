/*
 * Runs a marble game from setup to result. Awake prepares the level and starts a sequence that
 * polls for a win or a loss, while Update advances marbles, pushers and draw order. Each track is
 * a list of objects with the front marble first; UpdateMablesCollection puts it in the order of
 * the data records, relinks the neighbours and gives the pusher its tail. Components are found
 * through dictionaries keyed by object, and an object without an entry is skipped. At the end the
 * result is recorded first and shown afterwards.
 */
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

MMMablesController* MMMablesController::_currentInstance = nullptr;

namespace {

using mables_controller::NumberText;
using mables_controller::SetText;

constexpr float kLoseSpeed = 17.25f;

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
  f("EntryTemplate", EntryTemplate);
  f("MarbleManager", MarbleManager);
  f("PopupResult", PopupResult);
  f("TxtLevel", TxtLevel);
  f("_txt321start", _txt321start);
  f("_panel321", _panel321);
  f("_mmGiftRandom", _mmGiftRandom);
  f("_hudStrip", _hudStrip);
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
  // Started last: once level data is present, CheckWin takes empty tracks for a win, so polling
  // ahead of the setup could end the game at once.
  StartSequence(GameControl());
}

void MMMablesController::OnEnable() {
  // OnDisable clears the pointer, so a controller that is enabled again has to register itself
  // anew.
  _currentInstance = this;
}

void MMMablesController::OnDisable() {
  // Another controller may have registered in the meantime; only the one still registered clears
  // the pointer, so the newer one stays in place.
  if (_currentInstance == this) _currentInstance = nullptr;
}

void MMMablesController::OnDestroy() {
  if (_currentInstance == this) _currentInstance = nullptr;
}

void MMMablesController::OnScreenResized() {
  if (_currentLvlData == nullptr) return;  // nothing was built to fit
  // Refits the play area from the stored road bounds, then scales the background, with the
  // background last as in Awake.
  _ScaleMapPlay(_boundsRoad1, _boundsRoad2, _hasTrack2);
  if (BGRoadController != nullptr) BGRoadController->ScaleBackGround();
}

void MMMablesController::Start() {
  _tunnelGate = engine().FindWithTag("star");
}

void MMMablesController::Update() {
  _FreeRetiredMarbles();
  if (_beginending && !IsEndGame) {
    _UpdateMarbleHit();
    // Adds up frame times so the gate check runs about once a second. The rest is dropped: 0.99
    // plus 0.02 restarts from 0, not from 0.01.
    _timeUpdateEffectHole += static_cast<float>(engine().clock().deltaTime());
    if (_timeUpdateEffectHole >= 1.0f) {
      _timeUpdateEffectHole = 0.0f;
      _CheckPositionMArbleForEffect();
    }
  }
  // Stands outside the condition, so marbles and pushers are still updated after the end, when a
  // lost chain is running on.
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
  // The step is fixed once from the distance to cover: 250 points count up by 1 per frame, 700 by
  // 3 and 1000 by 4.
  const int step = difference > 900 ? 4 : difference > 600 ? 3 : difference > 300 ? 2 : 1;
  while (true) {
    // Ends the count on the exact score even when the step jumps over it. From 0 to 700 by 3 the
    // label reaches 699, the counter goes to 702, and this branch then writes 700. A target below
    // the counter is shown at once, without counting.
    if (score < _oldAniamtionScore) {
      SetText(LblScore, NumberText(score));
      co_return;
    }
    SetText(LblScore, NumberText(_oldAniamtionScore));
    co_await engine::EndOfFrame();
    _oldAniamtionScore += step;
  }
}

// ---- lookups and registration

MMMarble* MMMablesController::GetMarbleViaObj(const engine::GameObject* obj) const {
  auto it = _dicMarbles.find(obj);
  return it != _dicMarbles.end() ? it->second : nullptr;
}

// Remembers the marble found for each list position, so the walk of every frame needs the
// dictionary only where the object at a place has changed. An entry counts while its object
// pointer matches; a null marble is looked up again on each call. The place must be a valid
// position in the track's list.
MMMarble* MMMablesController::_MarbleAtPlace(int track, std::size_t place) {
  const engine::GameObject* obj = TrackList(track)[place];
  std::vector<_PlacedMarble>& places = _placedMarbles[static_cast<std::size_t>(track)];
  // Grows to the whole track's length in one go. The frame loop starts at the tail, so its first
  // access already makes room for all the others.
  if (place >= places.size()) places.resize(TrackList(track).size());
  _PlacedMarble& placed = places[place];
  if (placed.object != obj || placed.marble == nullptr) placed = {obj, GetMarbleViaObj(obj)};
  return placed.marble;
}

MMPusher* MMMablesController::GetPusherViaObj(const engine::GameObject* obj) const {
  auto it = _dicPushers.find(obj);
  return it != _dicPushers.end() ? it->second : nullptr;
}

namespace {
// Refuses null and duplicates, so a component may register twice, and the loops over bridges,
// lights and gates can use their entries without a null check.
template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (item != nullptr && std::find(list.begin(), list.end(), item) == list.end())
    list.push_back(item);
}
// Keeps the order of the remaining items; removing an item that is not listed changes nothing.
template <typename T>
void RemoveIfThere(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

void MMMablesController::AddBarrier(MMBarrierCotroller* b) {
  AddOnce(_barrier, b);
}
void MMMablesController::RemoveBarrier(MMBarrierCotroller* b) {
  RemoveIfThere(_barrier, b);
}
void MMMablesController::AddBridge(MMTopDownMarble* b) {
  AddOnce(_bridges, b);
}
void MMMablesController::RemoveBridge(MMTopDownMarble* b) {
  RemoveIfThere(_bridges, b);
}
void MMMablesController::AddLighter(engine::GameObject* l) {
  AddOnce(_Lights, l);
}
void MMMablesController::RemoveLighter(engine::GameObject* l) {
  RemoveIfThere(_Lights, l);
  // A light is destroyed after its run: forget its renderers before the address is reused.
  _dicObjectVsSpriteRenderTemp.erase(l);
  // _IsUnderBridges answers from this map, so a leftover entry would give a new object at the same
  // address the old light's draw order.
  _dicObjectVsSpriteRenderOrderTemp.erase(l);
}
void MMMablesController::AddTunnel(MMTunnelGate* t) {
  AddOnce(_tunnelGates, t);
}
void MMMablesController::RemoveTunnel(MMTunnelGate* t) {
  RemoveIfThere(_tunnelGates, t);
}

int MMMablesController::AddEndGameHandler(EndGameHandler handler) {
  // Ids only count up, so the number handed out still names the same handler after others have
  // been removed.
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
  // Handlers run in the order they subscribed. Because of the copy, one that an earlier handler
  // removes during this round is still called.
  for (const auto& h : handlers) h.second();
}

// ---- track helpers

MARCollection* MMMablesController::Collection(int index) const {
  // The result points into the table's own list, so fetch it when needed rather than keep it
  // across changes to that list.
  auto& collections = MMGameDataController::getInstance().GetMARTable().ListCollections();
  if (index < 0 || index >= static_cast<int>(collections.size())) return nullptr;
  return &collections[static_cast<std::size_t>(index)];
}

MMMarble* MMMablesController::MarbleAt(int track, int listPosition) const {
  const auto& list = track == 0 ? _Marbles : _Marbles2;
  // Out of range gives null, so a caller may ask for position 0 of an empty track, as
  // _FrontPercent does.
  if (listPosition < 0 || listPosition >= static_cast<int>(list.size())) return nullptr;
  return GetMarbleViaObj(list[static_cast<std::size_t>(listPosition)]);
}

// Compares the index stored in the marble's data, not its place in the list; the two differ once
// marbles are inserted or removed.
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

// Puts the objects in the order of the data records. With records 4, 7, 5 and objects of index 5,
// 4, 7, the sorted pairs are (4,1), (5,0), (7,2), and the new list takes the objects from places
// 1, 2, 0. An object whose index has no record drops out of the list, and a missing collection
// leaves the list as it was.
void MMMablesController::UpdateMablesCollection(std::vector<engine::GameObject*>& objects,
                                                int index) {
  const MARCollection* collection = Collection(index);
  if (collection == nullptr) return;
  // The objects by record index (then by place, so equal indices keep their order), looked
  // up once per record: a pass over every object per record cost milliseconds on a long
  // chain, and this runs on the frame of every shot. The lists are kept for their storage.
  std::vector<std::pair<std::int32_t, std::size_t>>& byIndex = _scratchByIndex;
  byIndex.clear();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (const MMMarble* m = GetMarbleViaObj(objects[i])) byIndex.emplace_back(m->Data().Index(), i);
  }
  std::sort(byIndex.begin(), byIndex.end());
  std::vector<engine::GameObject*>& rebuilt = _scratchObjects;
  rebuilt.clear();
  for (const MARMarble& record : collection->ListMarbles()) {
    // Place 0 is the smallest possible, so the search lands on the first pair with this index and
    // the loop then takes all its equals in their old order.
    auto it = std::lower_bound(byIndex.begin(), byIndex.end(),
                               std::pair<std::int32_t, std::size_t>{record.Index(), 0});
    for (; it != byIndex.end() && it->first == record.Index(); ++it) {
      rebuilt.push_back(objects[it->second]);
    }
  }
  // The swap leaves the old list's storage in the scratch vector, ready for the next call.
  objects.swap(rebuilt);
  UpdateFowardBehind(objects);
}

// Rebuilds the neighbour links in one pass from the list order: Foward points towards the front,
// Behind towards the tail. Call it after any change to the list, as the contact test, the outline
// walk and the pusher all rely on these links.
void MMMablesController::UpdateFowardBehind(std::vector<engine::GameObject*>& objects) {
  MMMarble* previous = nullptr;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    MMMarble* m = GetMarbleViaObj(objects[i]);
    if (m == nullptr) continue;
    m->Behind = nullptr;
    m->Foward = previous;
    // The UI links are cut only at the two ends of the list. MarblesRunAgain and
    // MarblesPlayComeback stop where one is null, so resetting the inner links here would cut
    // their walks short.
    if (i == 0) m->UIFoward(nullptr);
    if (previous != nullptr) previous->Behind = m;
    if (i + 1 == objects.size()) {
      m->isTail = true;
      m->UIBehind(nullptr);
      // The pusher has to learn of the new tail, because the frame loop tests its contact against
      // Tail().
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

// Matches by the pusher's own Index value, not by address, and returns its position in _Pushers,
// or -1 when no entry matches. Position and Index are separate numbers; _PusherOfTrack takes the
// position.
int MMMablesController::PusherIndex(const MMPusher& pusher) const {
  for (std::size_t i = 0; i < _Pushers.size(); ++i) {
    MMPusher* p = GetPusherViaObj(_Pushers[i]);
    if (p != nullptr && p->Index == pusher.Index) return static_cast<int>(i);
  }
  return -1;
}

// Restarts the chain from the tail towards the front. The tail is played whatever its state; each
// further marble is played only if it is moving, going back or paused and has a UI link behind it.
// The first one that fails ends the walk, so the part beyond it is left alone.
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

// Walks from the given marble towards the front and moves each one with its Behind neighbour as
// the argument. An exploding marble keeps its state; others are set to MOVE first. A marble that
// is not in its track's list is ignored.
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
    // Tested after the move, so the marble with no UI link in front still takes part and is the
    // last one.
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
  // True for an empty list, so an insertion that shifts no other marble depends on the inserted
  // one alone.
  return std::all_of(objects.begin(), objects.end(),
                     [](const MMMarble* m) { return m->isCompleteMove(); });
}

float MMMablesController::_Distance2D(engine::Vec3 a, engine::Vec3 b) {
  return std::sqrt(_DistanceSquare2D(a, b));
}

// Depth is left out, so objects on different z layers can still touch.
float MMMablesController::_DistanceSquare2D(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

bool MMMablesController::_IsMarbleCollision(engine::Vec3 a, engine::Vec3 b) const {
  // Marbles that just touch are two radii apart. The factor below 2 asks for a slight overlap:
  // with a radius of 0.5 the limit is 0.995, so neighbours resting at 1.0 do not count as
  // colliding.
  return _Distance2D(a, b) < MarblesRadius * 1.99f;
}

bool MMMablesController::_IsPusherMarbleCollision(engine::Vec3 a, engine::Vec3 b) const {
  // The same margin for two different radii: contact begins below 99 percent of their sum.
  return _Distance2D(a, b) < (PusherRadius + MarblesRadius) * 0.99f;
}

// Outlines the whole run of one colour around the marble, going back and then forward until the
// colour changes or the chain ends. It follows the list links, so a cut UI link does not stop it.
// Inactive marbles and those without a shader are passed over, but the walk goes on behind them.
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
  // Marbles are handled before pushers, so a pusher tests its contact with a tail that has already
  // had its update this frame.
  for (int track = 0; track < 2; ++track) {
    auto& list = TrackList(track);
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
      if (i >= static_cast<int>(list.size())) continue;  // a callback shortened the list
      if (MMMarble* m = _MarbleAtPlace(track, static_cast<std::size_t>(i))) {
        _DetectMarbleCollisionStayAndUpdate(*m);
      }
    }
  }
  for (int i = static_cast<int>(_Pushers.size()) - 1; i >= 0; --i) {
    MMPusher* pusher = GetPusherViaObj(_Pushers[static_cast<std::size_t>(i)]);
    if (pusher == nullptr) continue;
    pusher->CustomUpdate();
    if (!_bridges.empty()) {
      _UpdateDrawOrderForBridges(pusher->gameObject(), pusher->transform().position(), PusherRadius,
                                 false);
    }
    MMMarble* tail = pusher->Tail();
    // Contact with the tail matters only while isFowardPause is set; at other times the pusher may
    // overlap its tail without a callback.
    if (pusher->isFowardPause && tail != nullptr &&
        _IsPusherMarbleCollision(pusher->transform().position(), tail->transform().position())) {
      pusher->OnCustomCollisionStay2D(*tail);
    }
  }
  if (!_bridges.empty()) {
    // Lights pass true, so their trail is sorted together with the sprite; marbles and pushers
    // pass false.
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
  // Each marble tests only the neighbour in front, so a touching pair is reported once per frame,
  // by the rear marble, and the cost grows with the chain's length rather than its square.
  if (marble.Foward != nullptr &&
      _IsMarbleCollision(marble.Foward->transform().position(), marble.transform().position())) {
    marble.OnCustomCollisionStay2D(*marble.Foward);
  }
}

// ---- track features

bool MMMablesController::_IsUnderBridges(const engine::GameObject* obj) const {
  // Answers from the order noted at the last bridge contact, where 1 counts as under. An object
  // without an entry is not under a bridge.
  const auto it = _dicObjectVsSpriteRenderOrderTemp.find(obj);
  return it != _dicObjectVsSpriteRenderOrderTemp.end() && it->second == 1;
}

void MMMablesController::_UpdateDrawOrderForBridges(engine::GameObject& obj, engine::Vec3 position,
                                                    float radius, bool checkTrailRender) {
  // Goes from the bridge registered last to the first, and the first area that is hit decides; an
  // overlapping one does not change the order again in this call.
  for (int i = static_cast<int>(_bridges.size()) - 1; i >= 0; --i) {
    MMTopDownMarble* area = _bridges[static_cast<std::size_t>(i)];
    if (!area->CheckSimpleCollision(position, radius)) continue;
    // The renderers are fetched once per object and kept, even when null, since this can run for
    // each marble in every frame.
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
    // Noted after the area has set the order, so _IsUnderBridges sees the new value.
    _dicObjectVsSpriteRenderOrderTemp[&obj] = sprite->sortingOrder();
    return;
  }
}

float MMMablesController::_FrontPercent(int track) const {
  const MMMarble* front = MarbleAt(track, 0);
  // An empty track reports 0, so its end gate sees no progress along the path.
  return front != nullptr ? front->GetPathPercent() : 0.0f;
}

void MMMablesController::_CheckPositionMArbleForEffect() {
  const float first = _FrontPercent(0);
  const float second = _FrontPercent(1);
  for (int i = static_cast<int>(_tunnelGates.size()) - 1; i >= 0; --i) {
    MMTunnelGate* gate = _tunnelGates[static_cast<std::size_t>(i)];
    // Only END gates follow the chain. Each one gets the front marble's progress on its own track,
    // and any _listIndex other than 0 means the second track.
    if (gate->Style != TUNNEL::END) continue;
    gate->_CheckPositionMarbleForward(gate->_listIndex == 0 ? first : second);
  }
}

engine::Sequence MMMablesController::_RandomGift() {
  co_await engine::Wait(engine().random().Range(20, 35));
  // Everything is looked up after the wait, as the game may have ended or a track may have emptied
  // in the meantime.
  if (IsEndGame) co_return;
  const bool first = !_Marbles.empty();
  const bool second = !_Marbles2.empty();
  if (!first && !second) co_return;
  // Both draws count on an exclusive upper bound: Range(0, 2) has to give 0 or 1, and Range(0,
  // size) a valid list position. The track is drawn only when both hold marbles.
  const int track = first && second ? engine().random().Range(0, 2) : first ? 0 : 1;
  const auto& list = TrackList(track);
  const int at = engine().random().Range(0, static_cast<int>(list.size()));
  if (MMMarble* m = GetMarbleViaObj(list[static_cast<std::size_t>(at)])) m->_RandomGift();
}

// ---- end of game

engine::Sequence MMMablesController::GameControl() {
  // CheckEndGame does more than check: it records and starts the ending. The loop stops at its
  // first true, so this sequence carries that out only once.
  MMSound::Play(MUSIC::STARTGAME);
  while (!CheckEndGame()) co_await engine::NextFrame();
}

bool MMMablesController::CheckWin() const {
  // Without level data nothing was built, and the empty lists must not pass for a win.
  if (_currentLvlData == nullptr) return false;
  if (!_hasTrack2) return _Marbles.empty();
  return _Marbles.empty() && _Marbles2.empty();
}

bool MMMablesController::CheckLose() {
  return IsLose;
}

bool MMMablesController::CheckEndGame() {
  const bool w = CheckWin();
  const bool l = CheckLose();
  if (!w && !l) return false;
  IsEndGame = true;
  MMGamePlayManager& play = MMGamePlayManager::getInstance();
  play.GamePlaying = false;
  // Turns the start time into the length of the game; _RecordPlayTime stores this value, so it has
  // to be set first.
  _timePlaygame = static_cast<float>(engine().clock().realtimeSinceStartup()) - _timePlayGameBegin;
  MMDataManager& data = MMDataManager::Instance();
  _RecordPlayTime(w);
  // Indices count from zero, so 19 and 99 are the 20th and 100th maps. The star count still shows
  // whether the map had been won before, because Win, which saves the new result, runs later in
  // _EndWith.
  if (w && !play.GamePause && !play.GamePlayNotForcus &&
      (CurrentLevelIndex == 99 || CurrentLevelIndex == 19) &&
      data.getSaveGameLevel(CurrentLevelIndex).Star == 0) {
    MMFireBaseData::LogEventsTimeGamePlay(
        CurrentLevelIndex == 99 ? "Success100Map" : "Success20Map", "Cplete",
        data.TimePlayClassic());
  }
  // If the last marble goes in the same frame as a loss is flagged, the win counts.
  _EndWith(w);
  return true;
}

void MMMablesController::_EndWith(bool win) {
  // Set before the handlers run, so a handler that asks for GameStars or ResultText gets the final
  // answer.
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
  // Rounds to whole seconds; in the default rounding mode halves go to the even number, so 2.5
  // becomes 2 and 3.5 becomes 4.
  const float seconds = std::nearbyint(_timePlaygame);
  data.TimePlayClassic(seconds);
  if (win) {
    data.TimePlayWin(seconds);
  } else {
    data.TimePlayLose(seconds);
  }
}

// Sums the bonus of all pushers and adds it to the score in one step, so the counter runs once.
// The ranking gets the largest path value among the pushers, not their sum or average.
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
  // Goes first because it changes the score that is saved below and gives the ranking its path
  // value before the stars are read.
  Bonus();
  MMDataManager& data = MMDataManager::Instance();
  // Read before SaveGameLevel stores the new result; the gold and the first-win event need to know
  // how the level stood earlier.
  const int oldStars = data.getSaveGameLevel(CurrentLevelIndex).Star;
  if (_GoldOfPlayer != nullptr) {
    _GoldOfPlayer->_StoreWinGold(oldStars, RankingLevel->GetStar(),
                                 _currentLvlData != nullptr ? _currentLvlData->_bonusGold : 0);
  }
  if (oldStars == 0) MMFireBaseData::LogEventGamePlay("Win", "Times", CurrentLevelIndex + 1, 1);
  data.SaveGameLevel(CurrentLevelIndex, Score(), RankingLevel->GetStar());
  MMLevelManager* levels = MMLevelManager::Instance();
  // Only main levels move the main progress on; a win on a level beyond them still adds to the win
  // count below.
  if (levels != nullptr && CurrentLevelIndex < levels->MainLevelsCount()) {
    data.LevelMain(data.LevelMain() + 1);
    data.HightMapClassic(CurrentLevelIndex + 1);
  }
  data.WinNumber(data.WinNumber() + 1);
  MMSingletonData::Instance().setWinCount();
  // Score and stars are saved by now, so cutting the show short does not lose them.
  StartSequence(ShowWin(1.0f));
}

engine::Sequence MMMablesController::_ShowBonusLabels() {
  for (engine::GameObject* obj : _Pushers) {
    MMPusher* pusher = GetPusherViaObj(obj);
    if (pusher == nullptr) continue;
    // Kept as a local copy, since the sequence is suspended after each label while it walks the
    // points.
    const std::vector<engine::Vec3> points = pusher->GetPositionBonus();
    for (std::size_t i = 0; i < points.size(); ++i) {
      _MakeLabel(LblBonusTemplate, points[i], "+20", MARMarbleColor::Unknown, 1000, 1.0f / 3.0f,
                 false);
      // The sound plays with every third label, starting anew for each pusher: ten points give
      // sounds at 0, 3, 6 and 9 and about half a second of waiting.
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

// Runs the win show in fixed order: bonus labels, a pause, the firework, two more seconds, then
// the gold and the popup. Win passes 1.0, so the popup comes about three seconds after the labels.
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
    if (MMPopupGameResult* win = PopupResult->_resultWin)
      win->Show(Score(), stars, CurrentLevelIndex);
  }
  // Reads the stored score of the level, which Win saved before this sequence began.
  HighScore(MMDataManager::Instance().getSaveGameLevel(CurrentLevelIndex).Score);
}

// Shows no result itself; the popup comes from ShowLose once enough calls have been counted.
void MMMablesController::Lose() {
  _SpeedMarblesToHole();
}

void MMMablesController::_SpeedMarblesToHole() {
  // Stops first, so that a score count-up or another sequence started here does not run on while
  // the marbles rush off.
  StopAllSequences();
  engine::Transform* holder = MarbleManager != nullptr ? &MarbleManager->transform() : nullptr;
  if (holder == nullptr) return;
  // The dictionary covers both tracks in one walk. Only active marbles below MarbleManager are
  // sped up; one parented elsewhere keeps its speed.
  for (auto& [obj, marble] : _dicMarbles) {
    if (obj->activeInHierarchy() && obj->transform().IsChildOf(holder)) marble->Speed(kLoseSpeed);
  }
}

void MMMablesController::ShowLose() {
  ++_PusherCount;
  int n = static_cast<int>(_Pushers.size());
  // A cleared track has no chain to wait for. With two pushers and marbles on both tracks the
  // second call shows the result; with one track empty the first call already does.
  if (n >= 2 && (_Marbles.empty() || _Marbles2.empty())) --n;
  if (_PusherCount == n) ShowLoseResult();
}

void MMMablesController::ShowLoseResult() {
  MMSound::Play(MUSIC::LOSE);
  if (PopupResult != nullptr) PopupResult->LoseGame(CurrentLevelIndex);
}

int MMMablesController::GameStars() const {
  // The ranking is created in Awake, so a question asked before that gets 0.
  return Won() && RankingLevel != nullptr ? RankingLevel->GetStar() : 0;
}

const char* MMMablesController::ResultText() const {
  // Asked first, because _won alone cannot tell a lost game from one still running.
  if (!IsEndGame) return "running";
  return _won ? "win" : "lose";
}

}  // namespace ZOLT::MARBLE
