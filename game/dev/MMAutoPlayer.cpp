/*
 * Plays the game through the input queue, as a finger would: a press goes out in one Update and
 * its release in the next. Menus and panels are served first; once the shooter is ready, the live
 * marbles, pushers, gates and barriers are copied into a board, from which MMAutoPlayerChoice
 * picks an item, a shot or a swap. Barrier velocities are measured across frames, while _wait and
 * _swapsInRow carry the pacing from one decision to the next.
 */
#include "game/dev/MMAutoPlayer.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/PathTween.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/adventure/MMLawRules.h"
#include "game/adventure/MMarbleAdventureController.h"
#include "game/gameplay/MMBarrierCotroller.h"
#include "game/gameplay/MMBtnItem.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMShooterController.h"
#include "game/gameplay/MMTunnelGate.h"
#include "game/tutorial/MMBtnItemTutorial.h"

namespace ZOLT::MARBLE {

namespace {

using Choice = MMAutoPlayerChoice;

engine::Vec2 Flat(engine::Vec3 v) {
  return {v.x, v.y};
}

/// The object or one of its parents is the shooter's table or a marble of the shooter: a
/// release there changes marbles instead of firing.
bool IsShooterControl(const MMMablesController& controller, engine::GameObject* obj) {
  // Climbs from the hit object to the root, because the pointer may meet a child of the table or
  // of a marble. A null object gives false.
  for (engine::GameObject* o = obj; o != nullptr;
       o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
    if (o == controller.TableShooter || o->CompareTag("Shooter")) return true;
  }
  return false;
}

// A marble in another state is no target, though it can still be present on the board and take up
// its place in the chain.
bool Hittable(MARBLE_STATE state) {
  return state == MARBLE_STATE::MOVE || state == MARBLE_STATE::CORRUPTED ||
         state == MARBLE_STATE::PAUSE;
}

/// World units per second along the track, from the marble's motion and the clock.
engine::Vec2 Velocity(const MMMarble& marble, float clockScale) {
  const engine::PathTween* motion = marble.Motion();
  // A marble whose motion is stopped or still in its delay is standing still, so it gets no lead
  // when aiming.
  if (motion == nullptr || !motion->IsPlaying() || !motion->IsDelayComplete()) return {0.0f, 0.0f};
  // Used here as the track time in seconds: dividing a path position by it gives the fraction that
  // PointAtFraction takes.
  const float duration = marble.pathLenght;
  if (duration <= 0.0f) return {0.0f, 0.0f};
  const float pos = marble.GetPositionPath();
  constexpr float kStep = 0.1f;  // seconds of track time
  const float ahead = std::min(pos + kStep, duration);
  // At the end of the track the look-ahead is cut to the duration and equals pos; going on would
  // divide by zero.
  if (ahead <= pos) return {0.0f, 0.0f};
  const engine::Vec2 a = Flat(marble.PointAtFraction(pos / duration));
  const engine::Vec2 b = Flat(marble.PointAtFraction(ahead / duration));
  // Turns track time into real motion. Points 0.3 units apart over 0.1 s give 3 units per second;
  // a timeScale of 2 on a clock scale of 1, running backwards, makes that 6 units per second in
  // the opposite direction.
  const float rate = motion->timeScale() * clockScale * (motion->isBackwards() ? -1.0f : 1.0f);
  return (b - a) / (ahead - pos) * rate;
}

/// An adventure level plays for its law.
void SetLawGoal(const MMMablesController& controller, Choice::Board& board) {
  // Applies only when the controller in play is itself the adventure instance. A classic game, or
  // a law outside the three groups below, leaves the board's goal as it was.
  if (const MMarbleAdventureController* adventure =
          MMarbleAdventureController::CurrentAdventureInstance();
      adventure == &controller) {
    const std::int32_t law = adventure->_flagWinForAdventure;
    if (MMLawRules::IsOneColourLaw(law)) {
      board.goal = Choice::Goal::ClearColour;
      board.lawColors = {MMLawRules::OneColour(law)};
    } else if (MMLawRules::IsTwoColourLaw(law)) {
      board.goal = Choice::Goal::ExplodeColours;
      const auto pair = MMLawRules::TwoColours(law);
      board.lawColors = {pair[0], pair[1]};
    } else if (law == static_cast<std::int32_t>(MMConfig::GAMELAW::SCORE_BOSS_LAW)) {
      board.goal = Choice::Goal::Boss;
    }
  }
}

}  // namespace

// The order of the checks is the order of priority: pending release, menu or panel, shooter
// readiness, pause, taught item, item, then shot or swap. Every press ends the work of its Update,
// so two presses never overlap.
void MMAutoPlayer::Update() {
  engine::Input& input = engine().input();
  // The release repeats the position of the press one Update later. Nothing else is decided in
  // this Update, so no new press can come before the old one is let go.
  if (_releasing) {
    engine::InputEvent up;
    up.type = engine::InputEvent::Type::TouchUp;
    up.position = _tap;
    input.Push(up);
    _releasing = false;
    return;
  }

  MMMablesController* controller = MMMablesController::CurrentInstance();
  if (controller == nullptr || controller->IsEndGame) {
    // Outside play: the menu and the result screens.
    if (const auto tap = _menu.NextTap(engine(), controller)) _PressAt(*tap);
    // Clears the pacing and the barrier samples, so the next game starts without a pause, with its
    // full allowance of swaps and with no velocity measured in the last game.
    _wait = 0;
    _swapsInRow = 0;
    _barrierTracks.clear();
    return;
  }
  // A panel over the game (how to play) first: it holds time still until its button is pressed.
  if (const auto tap = _menu.NextTap(engine(), controller)) {
    _PressAt(*tap);
    _wait = kFramesBetweenShots;
    return;
  }
  // Runs before the shooter and pause checks, so sampling goes on while the shooter is busy and
  // velocities are ready when a shot is chosen.
  _FollowBarriers(*controller);
  MMShooterController* shooter = controller->Shooter;
  if (shooter == nullptr || !shooter->isStart || shooter->State != SHOOTER_STATE::READY ||
      !shooter->isCanShot || shooter->_BallBefore() == nullptr) {
    return;
  }
  // Counts only Updates in which the shooter is ready. With _wait at 3, three such Updates pass
  // and the fourth decides.
  if (_wait > 0) {
    --_wait;
    return;
  }
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;

  // Comes before the board is built, because the item the tutorial hand shows is pressed whatever
  // the marbles look like.
  if (_TryTutorialItem()) {
    _wait = kFramesBetweenShots;
    _swapsInRow = 0;
    return;
  }
  Choice::Board board;
  if (!_Snapshot(*controller, *shooter, *camera, board)) return;
  if (_TryItem(board)) {
    _wait = kFramesBetweenShots;
    _swapsInRow = 0;
    return;
  }
  const std::optional<engine::Vec2> swapAt = _SwapPoint(*controller, *shooter, *camera);
  // The Swap case below dereferences swapAt, so it relies on Choose answering Swap only when
  // canSwap is true.
  board.canSwap = board.canSwap && swapAt.has_value();

  const Choice::Decision decision = Choice::Choose(board);
  switch (decision.kind) {
    case Choice::Decision::Kind::Shoot: {
      // The aim is a world point, while touch events carry screen coordinates.
      const engine::Vec3 screen =
          camera->WorldToScreenPoint({decision.aim.x, decision.aim.y, 0.0f});
      _PressAt({screen.x, screen.y});
      _wait = kFramesBetweenShots;
      _swapsInRow = 0;
      break;
    }
    case Choice::Decision::Kind::Swap:
      _PressAt(*swapAt);
      _wait = kFramesAfterSwap;
      // Once this reaches kMaxSwapsInRow, _Snapshot stops offering swaps until a shot or an item
      // sets it back to 0. This keeps the player from swapping the same two marbles forever.
      ++_swapsInRow;
      break;
    // _wait stays at 0, so the next Update looks at a fresh board straight away.
    case Choice::Decision::Kind::Wait:
      break;
  }
}

// Fills the board from the live game. False means there is no loaded marble or no track to aim at,
// and Update simply tries again later. Tracks and obstacles are appended, so the board must come
// in without them.
bool MMAutoPlayer::_Snapshot(const MMMablesController& controller,
                             const MMShooterController& shooter, const engine::Camera& camera,
                             Choice::Board& board) const {
  const MMMarble* loaded = shooter._BallBefore();
  if (loaded == nullptr) return false;
  board.from =
      Flat(shooter.BeforePos ? shooter.BeforePos->position() : shooter.transform().position());
  // A radius of 0 or less is replaced, by 0.5 for the marbles and by the marble radius for the
  // pusher, so no hit test works with an empty circle.
  board.radius = controller.MarblesRadius > 0.0f ? controller.MarblesRadius : 0.5f;
  board.pusherRadius = controller.PusherRadius > 0.0f ? controller.PusherRadius : board.radius;
  board.shotSpeed = MMShooterController::kPower;
  // The hit test sweeps each frame's flight and takes the first touch, so whatever the
  // frame rate, the first marble on the shot's line is the one hit.
  board.stepLength = 0.0f;
  board.loaded = loaded->Data();
  if (const MMMarble* next = shooter._BallAfter()) board.next = next->Data();
  board.canSwap = shooter.isCanChange && board.next.has_value() && _swapsInRow < kMaxSwapsInRow;
  // The callback holds references to the controller and the camera, so the board must not be used
  // after the Update that built it.
  board.canTap = [this, &controller, &camera](engine::Vec2 world) {
    return _CanTapField(controller, camera, world);
  };

  const float clockScale = engine().clock().timeScale();
  const int trackCount = controller.HasSecondTrack() ? 2 : 1;
  for (int t = 0; t < trackCount; ++t) {
    const MARCollection* collection = controller.Collection(t);
    if (collection == nullptr) break;
    board.tracks.push_back(_SnapshotTrack(controller, camera, t, *collection, clockScale));
  }
  _SnapshotObstacles(controller, board);
  SetLawGoal(controller, board);
  return !board.tracks.empty();
}

// Pushes one entry for each record of the collection, whether or not it has a live object, so the
// entry at position i always belongs to the record at position i.
Choice::Track MMAutoPlayer::_SnapshotTrack(const MMMablesController& controller,
                                           const engine::Camera& camera, int t,
                                           const MARCollection& collection,
                                           float clockScale) const {
  // Objects are matched to records by index, so nothing depends on the object list being in the
  // collection's order.
  std::unordered_map<std::int32_t, const MMMarble*> byIndex;
  for (const engine::GameObject* obj : t == 0 ? controller._Marbles : controller._Marbles2) {
    if (const MMMarble* m = controller.GetMarbleViaObj(obj)) byIndex[m->Data().Index()] = m;
  }
  Choice::Track track;
  track.collection = collection;
  for (const MARMarble& record : collection.ListMarbles()) {
    Choice::Marble entry;
    const auto it = byIndex.find(record.Index());
    const MMMarble* m = it == byIndex.end() ? nullptr : it->second;
    // A record with no object, an inactive one, no motion or an explosion under way stays in the
    // list as a gap that cannot be hit. Leaving it out would shift the marbles after it.
    entry.present = m != nullptr && m->gameObject().activeInHierarchy() && m->Motion() != nullptr &&
                    m->State() != MARBLE_STATE::EXPLOSIVE;
    if (entry.present) {
      entry.place = Flat(m->transform().position());
      entry.velocity = Velocity(*m, clockScale);
      entry.percent = m->GetPathPercent();
      const engine::Vec3 screen = camera.WorldToScreenPoint(m->transform().position());
      entry.hittable = Hittable(m->State()) && _OnScreen({screen.x, screen.y});
      entry.underBridge = controller._IsUnderBridges(&m->gameObject());
    } else {
      entry.hittable = false;
    }
    track.marbles.push_back(entry);
  }
  const auto& pushers = controller._Pushers;
  // The pusher list may be shorter than the track count or hold nulls; the track then keeps its
  // default pusher value.
  if (t < static_cast<int>(pushers.size()) && pushers[static_cast<std::size_t>(t)] != nullptr &&
      pushers[static_cast<std::size_t>(t)]->activeInHierarchy()) {
    track.pusher = Flat(pushers[static_cast<std::size_t>(t)]->transform().position());
    track.pusherUnderBridge = controller._IsUnderBridges(pushers[static_cast<std::size_t>(t)]);
  }
  return track;
}

void MMAutoPlayer::_SnapshotObstacles(const MMMablesController& controller,
                                      Choice::Board& board) const {
  for (MMTunnelGate* gate : controller._tunnelGates) {
    // Only gates of style BEGIN become tunnel mouths. GetAreaTunnelGate is called ahead of the
    // reads of _position and _radius, and that order should be kept.
    if (gate->Style != TUNNEL::BEGIN) continue;
    gate->GetAreaTunnelGate();
    board.tunnelMouths.push_back({Flat(gate->_position), gate->_radius});
  }
  for (const MMBarrierCotroller* barrier : controller._barrier) {
    Choice::Circle circle{Flat(barrier->transform().position()), barrier->_radius};
    for (const BarrierTrack& track : _barrierTracks) {
      if (track.id == barrier->instanceId()) circle.velocity = track.velocity;
    }
    // The index is taken before the push, so it names the slot this barrier is about to fill: with
    // two barriers listed, it is 2. If several belong to a boss, the last one counts.
    if (barrier->_isColliderOfBoss) board.bossBarrier = static_cast<int>(board.barriers.size());
    board.barriers.push_back(circle);
  }
}

// Rebuilds the samples from the barriers that exist now, matched by instance id. A barrier that
// has gone drops out, and a new one starts with no velocity until a second sample is due.
void MMAutoPlayer::_FollowBarriers(const MMMablesController& controller) {
  const double now = engine().clock().time();
  std::vector<BarrierTrack> tracks;
  tracks.reserve(controller._barrier.size());
  for (const MMBarrierCotroller* barrier : controller._barrier) {
    BarrierTrack track{barrier->instanceId(), Flat(barrier->transform().position()), now, {}};
    const auto old = std::find_if(_barrierTracks.begin(), _barrierTracks.end(),
                                  [&](const BarrierTrack& t) { return t.id == track.id; });
    if (old != _barrierTracks.end()) {
      const double elapsed = now - old->time;
      // Too soon to measure: the old sample is kept whole, with its place and time, so the elapsed
      // time keeps growing. Storing the new place here would restart the interval on every frame.
      if (elapsed < kBarrierSampleSeconds) {
        track = *old;
      } else {
        // A barrier that moved 0.5 units in 0.25 s gets 2 units per second.
        track.velocity = (track.place - old->place) / static_cast<float>(elapsed);
      }
    }
    tracks.push_back(track);
  }
  _barrierTracks = std::move(tracks);
}

// The limits are inclusive: with a margin of 10 on a screen 1080 wide, x may run from 10 to 1070.
bool MMAutoPlayer::_OnScreen(engine::Vec2 screen) const {
  return screen.x >= kScreenMargin && screen.y >= kScreenMargin &&
         screen.x <= static_cast<float>(engine::Screen::width()) - kScreenMargin &&
         screen.y <= static_cast<float>(engine::Screen::height()) - kScreenMargin;
}

// Tells whether a press aimed at a world point would fire the shooter: it must be on screen, clear
// of the UI and not on a shooter control, which would swap instead. Without an event system
// nothing can take the press, so the answer is true.
bool MMAutoPlayer::_CanTapField(const MMMablesController& controller, const engine::Camera& camera,
                                engine::Vec2 world) const {
  const engine::Vec3 screen = camera.WorldToScreenPoint({world.x, world.y, 0.0f});
  if (!_OnScreen({screen.x, screen.y})) return false;
  const engine::EventSystem* events = engine::EventSystem::current();
  if (events == nullptr) return true;
  if (events->RaycastUi({screen.x, screen.y}) != nullptr) return false;
  // The pointer meets world objects where the event system maps it, on the camera's plane.
  const engine::Vec3 onPlane = camera.ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  engine::GameObject* hit =
      events->worldPicker ? events->worldPicker({onPlane.x, onPlane.y}) : nullptr;
  return hit == nullptr || !IsShooterControl(controller, hit);
}

// Finds a screen point where a press lands on a shooter control, using the tests of _CanTapField
// with the last one reversed. The loaded marble is tried first, then the table's centre, then the
// points around it; nullopt means no swap can be pressed now.
std::optional<engine::Vec2> MMAutoPlayer::_SwapPoint(const MMMablesController& controller,
                                                     const MMShooterController& shooter,
                                                     const engine::Camera& camera) const {
  const engine::EventSystem* events = engine::EventSystem::current();
  if (events == nullptr || !events->worldPicker || controller.TableShooter == nullptr) {
    return std::nullopt;
  }
  std::vector<engine::Vec2> candidates;
  if (const MMMarble* loaded = shooter._BallBefore()) {
    candidates.push_back(Flat(loaded->transform().position()));
  }
  const engine::Vec2 table = Flat(controller.TableShooter->transform().position());
  candidates.push_back(table);
  // Eight spare points in case the centre is covered, the nearer ring first and each ring starting
  // below the table. A table at (0, -3) gives (0, -3.6) as the first.
  for (float ring : {0.6f, 1.2f}) {
    for (const engine::Vec2 dir :
         {engine::Vec2{0, -1}, engine::Vec2{1, 0}, engine::Vec2{-1, 0}, engine::Vec2{0, 1}}) {
      candidates.push_back(table + dir * ring);
    }
  }
  for (const engine::Vec2 world : candidates) {
    const engine::Vec3 screen = camera.WorldToScreenPoint({world.x, world.y, 0.0f});
    if (!_OnScreen({screen.x, screen.y})) continue;
    if (events->RaycastUi({screen.x, screen.y}) != nullptr) continue;
    const engine::Vec3 onPlane = camera.ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    engine::GameObject* hit = events->worldPicker({onPlane.x, onPlane.y});
    if (hit != nullptr && IsShooterControl(controller, hit))
      return engine::Vec2{screen.x, screen.y};
  }
  return std::nullopt;
}

bool MMAutoPlayer::_TryItem(const Choice::Board& board) {
  const MMBtnItem* items = engine().FindObjectOfType<MMBtnItem>();
  if (items == nullptr) return false;
  // An item is offered to ChooseItem only when it can start and has a button to press.
  const bool boom = items->CanStartBoom() && items->_recTfBoom != nullptr;
  const bool destroy = items->CanStartDestroy() && items->_recTfDestroy != nullptr;
  const Choice::Item item = Choice::ChooseItem(board, boom, destroy);
  if (item == Choice::Item::None) return false;
  const engine::ui::RectTransform* rect =
      item == Choice::Item::Boom ? items->_recTfBoom : items->_recTfDestroy;
  const engine::Vec2 centre = rect->screenRect().center();
  // Only a press the button itself takes (nothing drawn over it) reaches it.
  const engine::EventSystem* events = engine::EventSystem::current();
  if (events == nullptr) return false;
  // The ray may meet a child of the button, so the search climbs the parents. Reaching the root
  // without finding the button means something else would take the press; the result is then false
  // and Update goes on to a shot or swap.
  for (engine::GameObject* hit = events->RaycastUi(centre); hit != nullptr;
       hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr) {
    if (hit == &rect->gameObject()) {
      engine::log::Info("[MMAutoPlayer] - [_TryItem] - presses {}",
                        item == Choice::Item::Boom ? "Boom" : "Destroy");
      _PressAt(centre);
      ++_itemPresses;
      return true;
    }
  }
  return false;
}

bool MMAutoPlayer::_TryTutorialItem() {
  const MMBtnItemTutorial* items = engine().FindObjectOfType<MMBtnItemTutorial>();
  if (items == nullptr) return false;
  // An active hand image marks the item being taught. Destroy is looked at first, and a button
  // without a tap point passes the turn to the next pair.
  const std::pair<const engine::GameObject*, engine::ui::RectTransform*> taught[] = {
      {items->_imaHandDestroy, items->_recTfDestroy}, {items->_imaHandBoom, items->_recTfBoom}};
  for (const auto& [hand, button] : taught) {
    if (hand == nullptr || button == nullptr || !hand->activeInHierarchy()) continue;
    if (const auto at = MMAutoPlayerMenu::TapPoint(button->gameObject())) {
      engine::log::Info("[MMAutoPlayer] - [_TryTutorialItem] - presses the item the hand shows");
      _PressAt(*at);
      ++_itemPresses;
      return true;
    }
  }
  return false;
}

// Sends only the touch down; _releasing makes the next Update send the touch up at _tap. It must
// run at most once per Update, since a second call would overwrite _tap and leave the first press
// without its own release.
void MMAutoPlayer::_PressAt(engine::Vec2 screen) {
  engine::InputEvent down;
  down.type = engine::InputEvent::Type::TouchDown;
  down.position = screen;
  engine().input().Push(down);
  _tap = screen;
  _releasing = true;
  ++_taps;
}

}  // namespace ZOLT::MARBLE
