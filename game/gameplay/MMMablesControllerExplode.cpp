/*
 * Plays out the groups a shot has made: each one is scored, shown with labels, removed from the
 * collection and exploded, and the gap it leaves is closed before the next group starts.
 * UIExplosive drives this and finally sets the chain moving and the shooter ready again. Score,
 * colour counts and gifts go through small hook methods, which keeps the sequence itself free of
 * them. Labels come from a pool and are placed clear of each other, the shooter's table and the
 * score bar. The order matters: a group's neighbours must be looked up before its records are
 * removed.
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

// Room between two labels, in world units, so their outlines do not touch.
constexpr float kLabelGap = 0.08f;
// The top of the screen holds the score bar; labels come to rest below it.
constexpr float kLabelTopMargin = 1.5f;

// The part of the screen labels may rest in (everywhere without a main camera).
LabelArea ScreenLabelArea() {
  // Taking the smaller and larger y keeps the bottom and top right whichever way the screen axis
  // runs in the world.
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return {};
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const engine::Vec3 low = camera->ScreenToWorldPoint(engine::Vec3(0.0f, 0.0f, 0.0f));
  const engine::Vec3 high = camera->ScreenToWorldPoint(engine::Vec3(w, h, 0.0f));
  return {std::min(low.y, high.y), std::max(low.y, high.y) - kLabelTopMargin};
}

}  // namespace

// ---- explosions

MMMarbleExplosive MMMablesController::Explosive(std::span<const MARMarble> explosive,
                                                int index) const {
  // Finds the records on either side of a group, which will face each other across the gap. For a
  // group at 3, 4, 5 of ten records, Min is record 2 and Max record 6. A group at the front or
  // rear end has no neighbour there, so its own end record is used, and that one is removed along
  // with the group.
  MMMarbleExplosive result;
  result.ListExplosive.assign(explosive.begin(), explosive.end());
  const MARCollection* C = Collection(index);
  if (C == nullptr || explosive.empty()) return result;
  // Start values outside the valid range: the first record found replaces both, and `b` still at
  // -1 means none was found.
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

// Despite its name this pauses nothing: it starts the burst effect that belongs to each record's
// colour. It runs before the group explodes, while the marbles can still be found and their
// positions read.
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
  // A pair counts as one marble toward the colour totals: 2 adds 1, while 3 adds 3. Colours
  // without a counter below are ignored.
  const int add = _number == 2 ? 1 : _number;
  switch (color) {
    case MARMarbleColor::Red:
      _numberExplosiveRed += add;
      break;
    case MARMarbleColor::Orange:
      _numberExplosiveOrange += add;
      break;
    case MARMarbleColor::Yellow:
      _numberExplosiveYellow += add;
      break;
    case MARMarbleColor::Green:
      _numberExplosiveGreen += add;
      break;
    case MARMarbleColor::Blue:
      _numberExplosiveBlue += add;
      break;
    case MARMarbleColor::Indigo:
      _numberExplosiveIndigo += add;
      break;
    case MARMarbleColor::Violet:
      _numberExplosiveViolet += add;
      break;
    default:
      break;
  }
}

// Sets up a label, finds it a free resting place when `keepClear` is set, and starts its rise.
// Returns null when there is no template or no label could be made.
engine::GameObject* MMMablesController::_MakeLabel(const engine::Template* tmpl, engine::Vec3 place,
                                                   const std::string& text, MARMarbleColor color,
                                                   int order, float rise, bool keepClear) {
  if (tmpl == nullptr) return nullptr;
  engine::GameObject* label = _PooledLabel(*tmpl, place);
  if (label == nullptr) return nullptr;
  if (auto* mesh = label->GetComponent<engine::TextMesh>()) {
    mesh->SetText(text);
    mesh->SetSortingLayerName(kGameLayer);
    mesh->SetSortingOrder(order);
  }
  if (auto* tint = label->GetComponent<MMColorTextScore>()) tint->SetColor(color);
  // A label with MMDestroyText switches itself off and is reused, so it must not be destroyed
  // here; the others go after three seconds.
  if (label->GetComponent<MMDestroyText>() == nullptr) engine().Destroy(*label, 3.0);
  const engine::Vec3 up = transform().up();
  engine::Vec3 rest = place + up * rise;
  const auto* mesh = label->GetComponent<engine::TextMesh>();
  if (keepClear && mesh != nullptr) {
    // Labels that are gone or switched off no longer take up room. They are dropped here, at the
    // next placement, instead of when they disappear.
    std::erase_if(_shownLabels, [](const ShownLabel& shown) {
      return !shown.label || shown.label->isDestroyed() || !shown.label->activeInHierarchy();
    });
    // The box is judged where the label rests: it rises for half a second and then stays
    // there for the rest of its life.
    const engine::Bounds bounds = mesh->worldBounds();
    // The text need not be centred on its position, so the difference is carried over to the
    // resting place. With `place` at (1, 2), a text centre at (1.5, 2) and a rest at (1, 4), the
    // box is centred on (1.5, 4). The text has to be set before this, as the bounds depend on it.
    const engine::Vec2 offset = engine::Vec2(bounds.center()) - engine::Vec2(place);
    LabelBox box{engine::Vec2(rest) + offset, engine::Vec2(bounds.extents())};
    // A member reused as working space, so its memory is kept from label to label; it must be
    // cleared before filling.
    std::vector<LabelBox>& shown = _scratchLabelBoxes;
    shown.clear();
    for (const ShownLabel& s : _shownLabels) shown.push_back(s.rest);
    const engine::Vec2 at = PlaceLabel(box, shown, _LabelKeepOut(), ScreenLabelArea(), kLabelGap);
    const engine::Vec3 shift{at - box.center, 0.0f};
    // Start and rest move by the same amount, so the label still rises by `rise` along the same
    // direction. Its depth is unchanged.
    if (shift != engine::Vec3(0.0f)) {
      place += shift;
      rest += shift;
      label->transform().SetPosition(place);
    }
    // Stored at its final place at once, so that a label made during the rise already avoids it.
    box.center = at;
    _shownLabels.push_back({engine::WeakRef<engine::GameObject>(label), box});
  }
  engine::MoveTo(engine().tweens(), label->transform(), rest, 0.5);
  return label;
}

// Hands out a label of the same template that has switched itself off, or a new one when none is
// free. Templates are compared by address, so a template has to stay where it is while its labels
// are pooled.
engine::GameObject* MMMablesController::_PooledLabel(const engine::Template& tmpl,
                                                     engine::Vec3 place) {
  for (const PooledLabel& pooled : _labelPool) {
    engine::GameObject* label = pooled.label.get();
    if (pooled.tmpl != &tmpl || label == nullptr || label->activeSelf() || label->isDestroyed()) {
      continue;
    }
    // Put where Instantiate puts a new copy; the caller sets text, tint and order as on one.
    engine().tweens().KillTarget(&label->transform());
    // The entry from the label's last use must go: once the label is active again, it would pass
    // for a shown label and keep the old place occupied.
    std::erase_if(_shownLabels, [label](const ShownLabel& shown) { return shown.label == label; });
    label->transform().SetParent(&transform(), false);
    label->transform().SetPosition(place);
    label->transform().SetRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    label->SetActive(true);
    return label;
  }
  return _NewLabel(tmpl, place);
}

engine::GameObject* MMMablesController::_NewLabel(const engine::Template& tmpl,
                                                  engine::Vec3 place) {
  engine::GameObject* label =
      engine().Instantiate(tmpl, place, engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, &transform());
  // Only a label that switches itself off comes back; others are destroyed after their time.
  if (label != nullptr && label->GetComponent<MMDestroyText>() != nullptr) {
    // The pool holds a weak reference and does not own the label; an entry whose label is gone is
    // passed over when one is sought.
    _labelPool.push_back({&tmpl, engine::WeakRef<engine::GameObject>(label)});
  }
  return label;
}

// The circle around the shooter's table that labels stay out of, or an empty one while there is no
// active table with a circle collider.
LabelKeepOut MMMablesController::_LabelKeepOut() const {
  if (TableShooter == nullptr || !TableShooter->activeInHierarchy()) return {};
  const auto* disc = TableShooter->GetComponent<engine::CircleCollider2D>();
  if (disc == nullptr) return {};
  // The larger of the two scales is used, so an unevenly scaled table is still covered: radius 0.5
  // at scale (2, -3) gives 1.5.
  const engine::Vec3 scale = TableShooter->transform().lossyScale();
  return {engine::Vec2(TableShooter->transform().position()),
          disc->radius() * std::max(std::abs(scale.x), std::abs(scale.y))};
}

void MMMablesController::_LblCompo(int numberCompo, engine::Vec3 positionLblCompo,
                                   MARMarbleColor color) {
  // Starts at x2, while the chain label needs a multiplier of exactly 1, so a group never gets
  // both. The sorting orders put combo (1200) above chain (1100) above score (1000).
  if (numberCompo < 2) return;
  _MakeLabel(LblCompoTemplate, MMUtils::PositionCreateLbl(positionLblCompo),
             "COMBO x" + NumberText(numberCompo), color, 1200, 2.0f);
}

void MMMablesController::_LblChain(int numberChain, int numberCompo, engine::Vec3 positionLblChain,
                                   MARMarbleColor color) {
  if (numberCompo != 1 || numberChain < 2) return;
  _MakeLabel(LblChainTemplate, MMUtils::PositionCreateLbl(positionLblChain),
             "CHAIN BONUS x" + NumberText(numberChain), color, 1100, 2.0f);
}

// Turns a group's place within the shot and its size into points, and adds them to the score
// straight away. The returned multiplier and size are used again for the labels and the colour
// counts.
MMMablesController::GroupScore MMMablesController::_ScoreGroup(std::size_t place,
                                                               std::span<const MARMarble> group) {
  GroupScore score;
  // Places after the tenth use the last entry, so place 12 reads entry 9. The size is capped
  // likewise: a group of 14 counts as 10.
  score.comboMultiplier = GP::EXPLOSIVE_COUNT_COEFFICIENT[std::min<std::size_t>(place, 9)];
  score.groupSize = std::min(static_cast<int>(group.size()), 10);
  const int sizeTerm = GP::MARBLES_COUNT_COEFFICIENT[static_cast<std::size_t>(score.groupSize)];
  // The chain of successive exploding shots pays only when the combo multiplier is 1 and the chain
  // is at least 2; otherwise the combo formula applies. MarblesInsert raises _chainTime for a shot
  // that explodes something and resets it to 0 for one that does not.
  score.points = score.comboMultiplier == 1 && _chainTime > 1
                     ? MMUtils::CalcuChainScore(_chainTime, sizeTerm)
                     : MMUtils::CalcuComboScore(score.comboMultiplier, sizeTerm);
  _OnGroupPoints(score.points);
  ++_stats.groupsExploded;
  return score;
}

void MMMablesController::_ShowGroupLabels(MMMarble& last, std::span<const MARMarble> group,
                                          const GroupScore& score, float positionSum, int index) {
  // The labels stand where the group was on average along the track (its start for a group
  // right at the entrance).
  const float trackTime = last.PathDistance / last._speedMarble;
  // With a PathDistance of 60 and a speed of 2 the divisor is 30; three marbles whose positions
  // add up to 45 average 15, so the labels stand at fraction 0.5. A divisor of zero gives fraction
  // 0, the start of the track.
  const float pathFraction =
      trackTime > 0.0f ? positionSum / static_cast<float>(group.size()) / trackTime : 0.0f;
  const engine::Vec3 place =
      pathFraction <= 0.05f
          ? (TrackPoints(index).empty() ? last.transform().position() : TrackPoints(index).front())
          : last.PointAtFraction(pathFraction);
  const MARMarbleColor color = last.Data().ColorIndex();
  _OnGroupColours(group, color, score.groupSize);
  _MakeLabel(LblScoreTemplate, MMUtils::PositionCreateLblScore(place),
             "+" + NumberText(score.points), color, 1000, 1.0f);
  _LblChain(_chainTime, score.comboMultiplier, place, color);
  _LblCompo(score.comboMultiplier, place, color);
}

// Takes the records out of the collection and explodes their marbles. The track list is not
// changed here, so marbles can still be found by record index; UIExplosive brings list and
// collection together afterwards.
void MMMablesController::_ExplodeGroup(MARCollection& collection,
                                       const MMMarbleExplosive& explosion,
                                       std::span<const MARMarble> group, const GroupScore& score,
                                       int index) {
  float positionSum = 0.0f;
  for (std::size_t j = 0; j < explosion.ListExplosive.size(); ++j) {
    const MARMarble& record = explosion.ListExplosive[j];
    collection.Remove(record);
    MMMarble* marble = FindMarbleByIndex(index, record.Index());
    if (marble == nullptr) continue;
    if (marble->_isLightGift) {
      // Awarded once: the marble leaves the track now.
      marble->_isLightGift = false;
      if (marble->_imaGiftMarble != nullptr) marble->_imaGiftMarble->SetActive(false);
      _OnGiftMarble();
    }
    // A marble with a negative path position counts as standing at the start, so it cannot pull
    // the average below zero.
    positionSum += std::max(0.0f, marble->GetPositionPath());
    // The labels wait for the last record because only then is the sum of positions complete.
    if (j + 1 < explosion.ListExplosive.size()) {
      if (marble->gameObject().activeInHierarchy()) marble->Explosive();
      continue;
    }
    // The last marble of the group: its labels, then its explosion.
    _ShowGroupLabels(*marble, group, score, positionSum, index);
    // Comes after the labels, which read this marble's colour, path and position.
    marble->Explosive();
  }
}

// Splits the chain at the gap, or rolls the front part back when the marbles on both sides match.
// The two records are taken by value, since the sequence waits and must keep its own copies. It
// ends early when one side has no marble, as after a burst at the end of the chain, and then
// _OnGapLeft is not called.
engine::Sequence MMMablesController::_CloseGap(MARCollection& collection, MARMarble gapFront,
                                               MARMarble gapRear, int index) {
  const ShotSequenceScope shot(*this);
  const int min = collection.FindListIndex(gapFront);
  const int max = collection.FindListIndex(gapRear);
  MMMarble* minMarble = MarbleAt(index, min);
  MMMarble* maxMarble = MarbleAt(index, max);
  if (minMarble == nullptr || maxMarble == nullptr) co_return;
  // Both touch links are cut before the colours are compared: the roll-back gathers the front part
  // by these links and joins them again when it arrives.
  minMarble->UIBehind(nullptr);
  if (minMarble->Behind != nullptr) minMarble->Behind->UIFoward(nullptr);
  if (minMarble->Data().IsSameColor(maxMarble->Data())) {
    co_await _RollBackFrontPart(index, min, max, _GapBounceSeconds(), 0.0);
  } else {
    // Without a match this covers the marbles right up to the front, across further gaps too,
    // unlike the roll-back, which stops at the first one.
    for (int x = min; x >= 0; --x) {
      if (MMMarble* mm = MarbleAt(index, x)) mm->Corrupted();
    }
  }
  _OnGapLeft(index);
}

// Runs for a shot that explodes nothing as well, because the chain and the shooter are set going
// again at its end. The groups are taken by value so that they last through the waits.
engine::Sequence MMMablesController::UIExplosive(MARCollection::Groups groups, int index) {
  const ShotSequenceScope shot(*this);
  MARCollection* collection = Collection(index);
  auto& list = TrackList(index);
  if (collection != nullptr) {
    if (groups.size() > 1) _OnComboShot();
    for (std::size_t i = 0; i < groups.size(); ++i) {
      const MARCollection::Group& group = groups[i];
      // An empty group is skipped but still uses up its place: if the second of three is empty,
      // the third is scored with place 2.
      if (group.empty()) continue;
      const GroupScore score = _ScoreGroup(i, group);

      // Has to come before _ExplodeGroup, which removes the records whose neighbours are looked up
      // here.
      const MMMarbleExplosive explosion = Explosive(group, index);
      PauseListMarble(explosion, index);
      const MARMarbleColor first = group.front().ColorIndex();
      // Indigo and Violet use a shader effect on the marble itself, which needs a moment to show
      // before the marble explodes.
      if (first == MARMarbleColor::Indigo || first == MARMarbleColor::Violet) {
        co_await engine::Wait(0.25);
      }
      _ExplodeGroup(*collection, explosion, group, score, index);

      // _CloseGap finds indices in the collection and uses them on the track list, so the two must
      // agree again first.
      UpdateMablesCollection(list, index);
      co_await _CloseGap(*collection, explosion.Min, explosion.Max, index);
    }
    MMPusher* pusher = _PusherOfTrack(index);
    // While the pusher is paused the marbles must not be started again, so they get
    // MarblesCorupted instead.
    if (pusher != nullptr && pusher->isFowardPause) {
      MarblesCorupted(index);
    } else {
      MarblesRunAgain(index);
    }
    UpdateMablesCollection(list, index);
  }
  // Outside the collection test, so the shooter becomes READY even when the track has no
  // collection.
  if (Shooter != nullptr) {
    Shooter->CheckNewMarblesAgain();
    Shooter->State = SHOOTER_STATE::READY;
  }
}

// Called once for a shot that makes more than one group, however many there are.
void MMMablesController::_OnComboShot() {
  RankingLevel->ComboExplosive(RankingLevel->ComboExplosive() + 1);
}

void MMMablesController::_OnGroupPoints(int add) {
  Score(Score() + add);
}

void MMMablesController::_OnGiftMarble() {
  if (_mmGiftRandom != nullptr) _mmGiftRandom->RandomGift();
}

// A Boom group can mix colours, so each record counts once for its own colour: two Red, one Blue
// and the Boom add 2 to Red and 1 to Blue. Other groups add their capped size to a single colour.
void MMMablesController::_OnGroupColours(std::span<const MARMarble> group, MARMarbleColor color,
                                         int n) {
  if (color == MARMarbleColor::Boom) {
    for (const MARMarble& r : group) _NumberMarbleExplosiveByColor(r.ColorIndex(), 1);
  } else {
    _NumberMarbleExplosiveByColor(color, n);
  }
}

// Speeds the marbles up if the given one is still within five marble radii of the tunnel gate. At
// radius 0.3 that means closer than 1.5.
void MMMablesController::_runAgain(MMMarble* _marbleForwad) {
  if (_marbleForwad == nullptr || _tunnelGate == nullptr) return;
  if (_Distance2D(_marbleForwad->transform().position(), _tunnelGate->transform().position()) >=
      5.0f * MarblesRadius) {
    return;
  }
  // Level 50 still gets 1.5, levels 51 to 99 get 1.8, and from 100 on the factor is 1.0.
  const float t = CurrentLevelIndex <= 50 ? 1.5f : CurrentLevelIndex < 100 ? 1.8f : 1.0f;
  StartSequence(_waittingRunAgain(t));
}

engine::Sequence MMMablesController::_waittingRunAgain(float timeSpeed) {
  co_await engine::Wait(0.5);
  // Checked after the wait, so it goes by the state at that moment; with a second track nothing is
  // sped up. The list is read then too, so marbles added during the half second are included.
  if (_hasTrack2) co_return;
  for (engine::GameObject* obj : _Marbles) {
    if (MMMarble* m = GetMarbleViaObj(obj)) m->SpeedUp(timeSpeed);
  }
}

}  // namespace ZOLT::MARBLE
