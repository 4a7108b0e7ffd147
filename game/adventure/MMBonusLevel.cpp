/*
 * Shows map rewards for milestone levels that have a star. Awake hides the objects of each
 * milestone, then Start reads the saved results and switches the earned ones back on. Both walk
 * the same numbers 1 to kMilestones through _Objects, which maps a number to its scene objects.
 */
#include "game/adventure/MMBonusLevel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

void MMBonusLevel::Bind(engine::Fields& f) {
  f("_levelBonus10_1", _levelBonus10_1);
  f("_levelBonus20_1", _levelBonus20_1);
  f("_levelBonus20_2", _levelBonus20_2);
  f("_levelBonus30_1", _levelBonus30_1);
  f("_levelBonus30_2", _levelBonus30_2);
  f("_levelBonus40_1", _levelBonus40_1);
  f("_levelBonus40_2", _levelBonus40_2);
  f("_levelBonus50_1", _levelBonus50_1);
  f("_levelBonus50_2", _levelBonus50_2);
  f("_levelBonus60_1", _levelBonus60_1);
  f("_levelBonus60_2", _levelBonus60_2);
  f("_levelBonus70_1", _levelBonus70_1);
  f("_levelBonus70_2", _levelBonus70_2);
  f("_levelBonus80_1", _levelBonus80_1);
  f("_levelBonus80_2", _levelBonus80_2);
  f("_levelBonus90_1", _levelBonus90_1);
  f("_levelBonus90_2", _levelBonus90_2);
  f("_levelBonus100_1", _levelBonus100_1);
  f("_levelBonus100_2", _levelBonus100_2);
}

// Adding a milestone means a new field, its Bind line, a case here and a higher kMilestones. A
// number without a case yields an empty list, so the loops pass over it silently. Unset fields
// come back as nulls, which callers must test.
std::vector<engine::GameObject*> MMBonusLevel::_Objects(int k) const {
  switch (k) {
    case 1:
      return {_levelBonus10_1};
    case 2:
      return {_levelBonus20_1, _levelBonus20_2};
    case 3:
      return {_levelBonus30_1, _levelBonus30_2};
    case 4:
      return {_levelBonus40_1, _levelBonus40_2};
    case 5:
      return {_levelBonus50_1, _levelBonus50_2};
    case 6:
      return {_levelBonus60_1, _levelBonus60_2};
    case 7:
      return {_levelBonus70_1, _levelBonus70_2};
    case 8:
      return {_levelBonus80_1, _levelBonus80_2};
    case 9:
      return {_levelBonus90_1, _levelBonus90_2};
    case 10:
      return {_levelBonus100_1, _levelBonus100_2};
    default:
      return {};
  }
}

void MMBonusLevel::Awake() {
  for (int k = 1; k <= kMilestones; ++k) {
    for (engine::GameObject* o : _Objects(k)) {
      if (o != nullptr) o->SetActive(false);
    }
  }
}

void MMBonusLevel::Start() {
  const MMDataManager& data = MMDataManager::Instance();
  for (int k = 1; k <= kMilestones; ++k) {
    // For k = 3 this is 29, the index of level 30.
    const int level = 10 * k - 1;  // the 0-based index of level 10k
    // No star leaves the objects as Awake set them, hidden.
    if (data.getSaveGameLevel(level).Star == 0) continue;
    for (engine::GameObject* o : _Objects(k)) {
      if (o != nullptr) o->SetActive(true);
    }
  }
}

}  // namespace ZOLT::MARBLE
