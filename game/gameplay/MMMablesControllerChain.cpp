/*
 * Closes a gap in the marble chain that a shot has landed beside, then lets the shot's groups
 * explode. Indices run from the front marble, 0, toward the rear, so `min` is the last marble
 * ahead of the gap and `max` the first one behind it. When these two share a colour, the front
 * part rolls back to the rear part, the touch links across the gap are restored and both parts
 * bounce together. The explosion sequence uses the same roll-back for the gaps that burst groups
 * leave, with its own waiting times.
 */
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

namespace {

using GP = MMConfig::GAMEPLAY;

// Given to Back for each marble of the front part, so they roll back at one speed.
constexpr float kBackSpeed = 8.05f;

/// Appends to `part` the marbles of the part ahead of a gap: `min` and every marble toward
/// the front joined to it.
void FrontPart(const MMMablesController& c, int track, int min, std::vector<MMMarble*>& part) {
  // `min` goes in without a link test, because the gap begins right behind it; the marbles further
  // on need a UIBehind. With `min` 4 and no UIBehind on marble 2, the part is 4, 3.
  if (MMMarble* m = c.MarbleAt(track, min)) part.push_back(m);
  for (int i = min - 1; i >= 0; --i) {
    MMMarble* m = c.MarbleAt(track, i);
    if (m == nullptr || m->UIBehind() == nullptr) break;
    part.push_back(m);
  }
}

/// The marbles of the part behind a gap: `max` and those behind it up to and including the
/// first without a UIBehind, appended to `part`.
void RearPart(const MMMablesController& c, int track, int max, int size,
              std::vector<MMMarble*>& part) {
  for (int i = max; i < size; ++i) {
    MMMarble* m = c.MarbleAt(track, i);
    if (m == nullptr) break;
    part.push_back(m);
    // Tested after the push, so the marble that ends the part still belongs to it. With `max` 5
    // and no UIBehind on marble 7, the part is 5, 6, 7.
    if (m->UIBehind() == nullptr) break;
  }
}

}  // namespace

// Does nothing when either index has no marble. A duration of zero skips its wait.
engine::Sequence MMMablesController::_RollBackFrontPart(int index, int min, int max,
                                                        double bounceSeconds,
                                                        double settleSeconds) {
  const ShotSequenceScope shot(*this);
  MMMarble* minMarble = MarbleAt(index, min);
  MMMarble* maxMarble = MarbleAt(index, max);
  if (minMarble == nullptr || maxMarble == nullptr) co_return;
  const int size = static_cast<int>(TrackList(index).size());
  const PooledMarbleList frontList(*this);
  std::vector<MMMarble*>& frontPart = frontList.list;
  FrontPart(*this, index, min, frontPart);
  // The rear part is held before the front part starts back, so the two meet where the rear
  // stands.
  for (int i = max; i < size; ++i) {
    MMMarble* m = MarbleAt(index, i);
    if (m != nullptr && m->State() != MARBLE_STATE::CORRUPTED) m->Pause();
  }
  const float S = MarblesRadiusWithScaleAndMove;
  // Measured before the roll-back changes it; BouncingStart and BouncingEnd then get the same
  // divisor.
  const float g = std::abs(maxMarble->GetPositionPath() - minMarble->GetPositionPath());
  const float p = static_cast<float>(GP::BouncingDivisor(g, S));
  for (MMMarble* m : frontPart) m->Back(kBackSpeed);
  co_await engine::WaitUntil([minMarble] { return minMarble->isCompleteBack(); });
  // Both ends of the touch are set, since walks along the chain stop at a missing UIBehind and
  // would still see a gap here.
  if (minMarble->Behind != nullptr) {
    minMarble->UIBehind(&minMarble->Behind->gameObject());
    minMarble->Behind->UIFoward(&minMarble->gameObject());
  }
  for (MMMarble* m : frontPart) {
    m->NormalSpeed();
    m->Corrupted();
  }
  std::vector<MMMarble*>& bounce = frontPart;  // the front part, then the rear part
  RearPart(*this, index, max, size, bounce);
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

// A neighbour on the track without a touch link on that side marks a gap. A marble added in front
// can have it ahead, one added at the back can have it behind.
engine::Sequence MMMablesController::MarblesConnectAgain(MARCollection::Groups result,
                                                         engine::GameObject* Insert, int index,
                                                         bool isAddBack) {
  const ShotSequenceScope shot(*this);
  MMMarble* I = GetMarbleViaObj(Insert);
  MARCollection* C = Collection(index);
  int min = -1;
  int max = -1;
  if (I != nullptr && C != nullptr) {
    if (!isAddBack && I->Foward != nullptr && I->UIFoward() == nullptr) {
      // These indices come from the collection but are used on the track list, so both must be in
      // the same order; MarblesInsert updates them just before.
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
  // Reached with or without a roll-back, so the groups explode only once the gap has been dealt
  // with.
  MarblesRunAgain(index);
  co_await UIExplosive(std::move(result), index);
}

}  // namespace ZOLT::MARBLE
