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
#include "game/gameplay/MMMablesController.h"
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

// ---- hits and insertion

namespace {

/// The place a fraction `t` along a swept flight from `from` to `to`, at the flight's end depth
/// (the hit test sweeps in the plane; the marble keeps its drawing depth).
engine::Vec3 PointOfSweep(engine::Vec3 from, engine::Vec3 to, float t) {
  engine::Vec3 p = from + (to - from) * t;
  p.z = to.z;
  return p;
}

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

void MMMablesController::_CollectHitContacts(engine::Vec3 from, engine::Vec3 to,
                                             std::vector<HitContact>& contacts) {
  const float r = MarblesRadius;
  contacts.clear();
  int order = 0;
  for (int track = 0; track < 2; ++track) {
    auto& list = TrackList(track);
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i, ++order) {
      MMMarble* m = GetMarbleViaObj(list[static_cast<std::size_t>(i)]);
      // A marble still waiting at the track's start is not on the track yet: shots pass.
      if (m == nullptr || !m->gameObject().activeInHierarchy() || m->IsWaiting()) continue;
      if (_IsUnderBridges(&m->gameObject())) continue;
      const float t = FirstTouch(from, to, m->transform().position(), r * 1.99f);
      if (t >= 0.0f) contacts.push_back({t, order, HitContact::Kind::Marble, track, i});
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
    if (t >= 0.0f) contacts.push_back({t, order, HitContact::Kind::Pusher, -1, i});
  }
  for (int i = static_cast<int>(_barrier.size()) - 1; i >= 0; --i, ++order) {
    MMBarrierCotroller* barrier = _barrier[static_cast<std::size_t>(i)];
    const float t = FirstTouchBy(from, to, 0.25f * r, [barrier, r](engine::Vec3 p) {
      return barrier->CheckSimpleCollision(p, r);
    });
    if (t >= 0.0f) contacts.push_back({t, order, HitContact::Kind::Barrier, -1, i});
  }
  std::sort(contacts.begin(), contacts.end(), [](const HitContact& a, const HitContact& b) {
    return a.t != b.t ? a.t < b.t : a.order < b.order;
  });
}

bool MMMablesController::_IsOverTunnelMouth(engine::Vec3 p) const {
  const float r = MarblesRadius;
  bool overMouth = false;
  for (int i = static_cast<int>(_tunnelGates.size()) - 1; i >= 0 && !overMouth; --i) {
    MMTunnelGate* gate = _tunnelGates[static_cast<std::size_t>(i)];
    overMouth = gate->Style == TUNNEL::BEGIN && gate->CheckSimpleCollision(p, r);
  }
  return overMouth;
}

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
  _CollectHitContacts(from, to, _hitContacts);

  for (const HitContact& c : _hitContacts) {
    const engine::Vec3 p = PointOfSweep(from, to, c.t);
    if (_IsOverTunnelMouth(p)) continue;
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
    engine().tweens().KillTarget(&flying->transform());  // its flight ends here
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

std::optional<MMMablesController::JoinPlace> MMMablesController::_JoinPlaceFor(
    MMMarble& marble, engine::Vec3 posFlyMarble, engine::Vec3 posMarble, int listIndex) const {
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
    B = _DistanceSquare2D(posMarble, fly) >
                _DistanceSquare2D(M->Behind->transform().position(), fly)
            ? M->Behind
            : M;
  } else {
    return std::nullopt;
  }
  return JoinPlace{F, B, side};
}

bool MMMablesController::_MakeJoinShootBall2List(MMMarble& flyMarble, MMMarble& marble,
                                                 engine::Vec3 posFlyMarble, engine::Vec3 posMarble,
                                                 int listIndex) {
  const std::optional<JoinPlace> place = _JoinPlaceFor(marble, posFlyMarble, posMarble, listIndex);
  if (!place) return false;
  MMMarble* F = place->F;
  MMMarble* B = place->B;
  const bool side = place->side;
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

namespace {

// The links of a marble shot into a chain: Foward/Behind are its neighbours on the track,
// UIFoward/UIBehind the ones it touches (a gap has none across it).

/// Between two marbles: it touches the one on the side it came in from, and takes over that
/// marble's touch on its other side.
void LinkBetween(MMMarble& F, MMMarble& B, MMMarble& I, engine::GameObject* Forward,
                 engine::GameObject* Behind, engine::GameObject* Insert, bool isAddBack) {
  I.Foward = &F;
  I.Behind = &B;
  F.Behind = &I;
  B.Foward = &I;
  if (isAddBack) {
    I.UIFoward(Forward);
    I.UIBehind(F.UIBehind());
    F.UIBehind(Insert);
  } else {
    I.UIBehind(Behind);
    I.UIFoward(B.UIFoward());
    B.UIFoward(Insert);
  }
}

/// Behind the last marble of the chain.
void LinkAtRear(MMMarble& F, MMMarble& I, engine::GameObject* Forward, engine::GameObject* Insert) {
  I.Foward = &F;
  I.Behind = nullptr;
  F.Behind = &I;
  I.UIFoward(Forward);
  I.UIBehind(nullptr);
  F.UIBehind(Insert);
}

/// Ahead of the first marble of the chain.
void LinkAtFront(MMMarble& B, MMMarble& I, engine::GameObject* Behind, engine::GameObject* Insert) {
  I.Foward = nullptr;
  I.Behind = &B;
  B.Foward = &I;
  I.UIBehind(Behind);
  I.UIFoward(nullptr);
  B.UIFoward(Insert);
}

/// A Boom's reach one way: up to three marbles from `first` on along `next` (Foward or
/// Behind) that are in `group`, each no farther than `reach` from the one before (the first
/// from `fromPos`, where the Boom lands).
void WalkBoomReach(engine::Vec3 fromPos, MMMarble* first, MMMarble* MMMarble::*next,
                   const MARCollection::Group& group, float reach, MARCollection::Group& reached) {
  engine::Vec3 previous = fromPos;
  MMMarble* marble = first;
  for (int n = 0; n < 3; ++n) {
    if (marble == nullptr || std::find(group.begin(), group.end(), marble->Data()) == group.end() ||
        MMMablesController::_Distance2D(marble->transform().position(), previous) > reach) {
      break;
    }
    reached.push_back(marble->Data());
    previous = marble->transform().position();
    marble = marble->*next;
  }
}

/// The groups that explode when `insert`, landing at `at`, goes in between F and B (`ahead`
/// and `behind`: its neighbours once it is in). A Destroy marble matches the nearer neighbour
/// only; a Boom takes what it reaches on either side instead of the whole group. The shot and
/// the aim guide's preview both decide with this.
MARCollection::Groups GroupsMadeByInsert(MARCollection& C, MMMarble& F, MMMarble& B,
                                         const MARMarble& insert, engine::Vec3 at, MMMarble* ahead,
                                         MMMarble* behind, MARSide side, float marblesRadius) {
  if (insert.ColorIndex() == MARMarbleColor::Destroy) {
    const float dF = glm::length(F.transform().position() - at);
    const float dB = glm::length(B.transform().position() - at);
    MMMarble& T = dF < dB ? F : B;
    return C.Insert(insert, T.Data(), T.Data(), side, false);
  }
  MARCollection::Groups G = C.Insert(insert, F.Data(), B.Data(), side, false);
  if (insert.ColorIndex() == MARMarbleColor::Boom && !G.empty() && G[0].size() > 1 &&
      C.FindListIndex(insert) >= 0) {
    const float reach = 3.0f * marblesRadius;
    MARCollection::Group real;
    WalkBoomReach(at, ahead, &MMMarble::Foward, G[0], reach, real);
    WalkBoomReach(at, behind, &MMMarble::Behind, G[0], reach, real);
    real.push_back(insert);
    G = C.ExplosionExtension(real);
  }
  return G;
}

/// The marbles that make room for I, from the one at `k` toward the front, into `forward`:
/// each joined to the one behind it, except a marble waiting at the track's start.
void MarblesMakingRoom(const MMMablesController& c, int indexList, int k, MMMarble& I,
                       engine::GameObject* Insert, bool isAddBack, bool sameNeighbour,
                       std::vector<MMMarble*>& forward) {
  if (k < 0 || (!isAddBack && sameNeighbour)) return;
  if (isAddBack && !sameNeighbour) {
    MMMarble* atK = c.MarbleAt(indexList, k);
    if (atK != nullptr && atK->UIBehind() == Insert && I.UIBehind() == nullptr) return;
  }
  const bool appendedAtRear = isAddBack && sameNeighbour;
  for (int i = k; i >= 0; --i) {
    MMMarble* m = c.MarbleAt(indexList, i);
    if (m == nullptr) break;
    const bool first = appendedAtRear && i == k;
    if (!first && m->UIBehind() == nullptr) break;
    // A marble waiting at the track's start keeps its place: shifting it would land every
    // waiting marble on the same spot.
    if (m->IsWaiting()) continue;
    forward.push_back(m);
  }
}

}  // namespace

engine::Sequence MMMablesController::MarblesInsert(engine::GameObject* Forward,
                                                   engine::GameObject* Behind,
                                                   engine::GameObject* Insert, int indexList,
                                                   bool isAddBack) {
  const ShotSequenceScope shot(*this);
  MMMarble* F = GetMarbleViaObj(Forward);
  MMMarble* B = GetMarbleViaObj(Behind);
  MMMarble* I = GetMarbleViaObj(Insert);
  MARCollection* C = Collection(indexList);
  if (F == nullptr || B == nullptr || I == nullptr || C == nullptr) co_return;
  auto& list = TrackList(indexList);

  // 1. The marble joins the track.
  I->Paths = TrackTable(indexList);
  I->PathDistance = TrackDistance(indexList);
  I->ListIndex = indexList;

  // 2. Links.
  if (F != B) {
    LinkBetween(*F, *B, *I, Forward, Behind, Insert, isAddBack);
  } else if (isAddBack) {
    LinkAtRear(*F, *I, Forward, Insert);
  } else {
    LinkAtFront(*B, *I, Behind, Insert);
  }

  // 3. Where the forward marble sits in the collection.
  int k = C->FindListIndex(F->Data());
  if (k == -1) co_await engine::NextFrame();

  // 4. What explodes.
  const MARSide marSide = isAddBack ? MARSide::Tail : MARSide::Front;
  MARCollection::Groups G = GroupsMadeByInsert(*C, *F, *B, I->Data(), I->transform().position(),
                                               I->Foward, I->Behind, marSide, MarblesRadius);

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
  const PooledMarbleList forwardList(*this);
  std::vector<MMMarble*>& forward = forwardList.list;
  MarblesMakingRoom(*this, indexList, k, *I, Insert, isAddBack, F == B, forward);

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
    // One pointer to what the test needs, so the test fits the callback's inline storage;
    // it lives in this frame until the wait ends.
    const struct {
      const MMMablesController* controller;
      const std::vector<MMMarble*>* forward;
      const MMMarble* inserted;
    } room{this, &forward, I};
    co_await engine::WaitUntil(
        [r = &room] { return r->controller->MoveToFowardComplete(*r->forward, *r->inserted); });
  }

  // 11. The marble is on the track.
  list.push_back(Insert);
  UpdateMablesCollection(list, indexList);
  co_await MarblesConnectAgain(std::move(G), Insert, indexList, isAddBack);
}

// ---- the aim guide's preview

void MMMablesController::PreviewShot(engine::Vec3 start, engine::Vec3 target, const MARMarble& shot,
                                     AimPreview& out) {
  out.enters = false;
  out.track = -1;
  out.burst.clear();
  _CollectHitContacts(start, target, _aimContacts);
  for (const HitContact& c : _aimContacts) {
    const engine::Vec3 p = PointOfSweep(start, target, c.t);
    if (_IsOverTunnelMouth(p)) continue;
    if (c.kind != HitContact::Kind::Marble) return;  // a pusher or a barrier takes the shot
    MMMarble* m = GetMarbleViaObj(TrackList(c.track)[static_cast<std::size_t>(c.index)]);
    const std::optional<JoinPlace> place = _JoinPlaceFor(*m, p, m->transform().position(), c.track);
    if (!place) continue;
    out.enters = true;
    out.entry = p;
    out.track = c.track;
    const MARCollection* C = Collection(c.track);
    if (C == nullptr) return;
    // The same insertion as the shot's, on a copy of the track's records.
    const AimKey key{c.track, place->F->Data(), place->B->Data(), place->side, shot, C->Size()};
    if (!(key == _aimKey)) {
      _aimKey = key;
      _aimCollection = *C;
      MMMarble* ahead = place->F != place->B || place->side ? place->F : nullptr;
      MMMarble* behind = place->F != place->B ? place->B : (place->side ? nullptr : place->B);
      const MARSide side = place->side ? MARSide::Tail : MARSide::Front;
      MARCollection::Groups groups = GroupsMadeByInsert(_aimCollection, *place->F, *place->B, shot,
                                                        p, ahead, behind, side, MarblesRadius);
      _aimGroup.clear();
      if (!groups.empty()) {
        for (const MARMarble& record : groups.front()) {
          if (!(record == shot)) _aimGroup.push_back(record);
        }
      }
    }
    for (const MARMarble& record : _aimGroup) {
      for (engine::GameObject* obj : TrackList(c.track)) {
        MMMarble* candidate = GetMarbleViaObj(obj);
        if (candidate != nullptr && candidate->Data() == record) {
          out.burst.push_back(candidate);
          break;
        }
      }
    }
    return;
  }
}

}  // namespace ZOLT::MARBLE
