/*
 * Points a new player at the play button by moving the button into a canvas with a high sorting
 * order and showing a hand. Start records the button's parent and sibling index; LateUpdate then
 * switches between _Raise and _StepAside when a popup covers or frees that place, with `_aside`
 * holding the current state. _OffTutorial ends it once, from either the button or the hand, and
 * puts the button back before this object is destroyed.
 */
#include "game/tutorial/MMTutorialTheFirstTime.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

namespace {

/// Sibling indices from the root down to `t`: comparing two such paths gives the order in
/// which one canvas draws its elements (parents before children, earlier siblings first).
std::vector<int> HierarchyPath(const engine::Transform& t) {
  // The walk goes from `t` up to the root, so the indices are reversed at the end. Vectors compare
  // element by element and a prefix sorts first: {0, 2} < {0, 2, 1} < {0, 3}, that is a parent,
  // its child, the parent's next sibling.
  std::vector<int> path;
  for (const engine::Transform* at = &t; at != nullptr; at = at->parent()) {
    path.push_back(at->GetSiblingIndex());
  }
  return {path.rbegin(), path.rend()};
}

bool IsWithin(const engine::Transform& t, const engine::Transform& root) {
  for (const engine::Transform* at = &t; at != nullptr; at = at->parent()) {
    if (at == &root) return true;
  }
  return false;
}

}  // namespace

void MMTutorialTheFirstTime::Bind(engine::Fields& f) {
  f("_StLBtnPlay", _StLBtnPlay);
  f("_imaHand1", _imaHand1);
  f("_btnPlay", _btnPlay);
  f("_playSlot", _playSlot);
}

bool MMTutorialTheFirstTime::IsFirstTime() {
  MMDataManager& data = MMDataManager::Instance();
  return data.HightMapClassic() == 0 && data.getSaveGameLevel(0).Star == 0;
}

void MMTutorialTheFirstTime::Awake() {
  if (_imaHand1 != nullptr) {
    if (auto* hand = _imaHand1->GetComponent<engine::ui::Button>()) {
      hand->onClick().AddListener([this] { _OffTutorial(); });
    }
  }
}

void MMTutorialTheFirstTime::Start() {
  if (!IsFirstTime()) {
    // Keeps LateUpdate idle if it still runs before the object is gone.
    _off = true;
    engine().Destroy(gameObject());
    return;
  }
  _Lift();
}

void MMTutorialTheFirstTime::_Lift() {
  if (_btnPlay == nullptr) {
    if (_StLBtnPlay != nullptr) _StLBtnPlay->SetSortingOrder(kLiftedOrder);
    engine::log::Warn("[MMTutorialTheFirstTime] - [Start] - no play button to point at");
    return;
  }
  if (auto* button = _btnPlay->GetComponent<engine::ui::Button>()) {
    _playButton = button;
    _playListener = button->onClick().AddListener([this] { _OffTutorial(); });
  }
  // Recorded before _Raise can move the button, since afterwards its parent would be the slot.
  // Without a parent the button is never moved.
  engine::Transform* home = _btnPlay->transform().parent();
  if (home != nullptr) {
    _homeOfButton = &home->gameObject();
    _homeIndex = _btnPlay->transform().GetSiblingIndex();
  }
  if (_HomeCovered()) {
    _StepAside();
  } else {
    _Raise();
  }
}

void MMTutorialTheFirstTime::_Raise() {
  if (_StLBtnPlay != nullptr) _StLBtnPlay->SetSortingOrder(kLiftedOrder);
  if (_imaHand1 != nullptr) _imaHand1->SetActive(true);
  _aside = false;
  if (_playSlot == nullptr || _homeOfButton.get() == nullptr || _lifted) return;
  // The slot is laid out as the button's own parent, so the button keeps its place.
  _btnPlay->transform().SetParent(&_playSlot->transform(), false);
  _lifted = true;
}

void MMTutorialTheFirstTime::_StepAside() {
  if (_StLBtnPlay != nullptr) _StLBtnPlay->SetSortingOrder(kRestingOrder);
  if (_imaHand1 != nullptr) _imaHand1->SetActive(false);
  _ReturnButton();
  _aside = true;
}

// Gives the same answer whether the button is lifted or at home, since the slot keeps it at the
// same screen position.
bool MMTutorialTheFirstTime::_HomeCovered() const {
  const engine::GameObject* home = _homeOfButton.get();
  if (home == nullptr || _btnPlay == nullptr) return false;
  const auto* rect = _btnPlay->GetComponent<engine::ui::RectTransform>();
  const auto* homeRect = home->GetComponent<engine::ui::RectTransform>();
  const engine::ui::Canvas* homeCanvas = homeRect != nullptr ? homeRect->canvas() : nullptr;
  if (rect == nullptr || homeCanvas == nullptr) return false;
  const engine::Vec2 at = rect->screenRect().center();
  // The topmost element there, leaving out the pointer's own layer: the button is covered
  // when that element draws after its home (a popup opened over the menu).
  const std::vector<engine::ui::Canvas*> canvases = engine::ui::Canvas::ActiveCanvases(engine());
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const engine::ui::Canvas* canvas = *it;
    if (canvas == _StLBtnPlay) continue;
    // The list is walked from its end, topmost canvas first; one sorted below the home's canvas
    // cannot cover it, so the search ends.
    if (canvas != homeCanvas && canvas->sortingOrder() < homeCanvas->sortingOrder()) break;
    const engine::GameObject* hit = canvas->Raycast(at);
    if (hit == nullptr) continue;
    if (canvas != homeCanvas) return true;
    // Must come before the path comparison: an element inside the home has the home's path as a
    // prefix, so it would compare greater and count as cover.
    if (IsWithin(hit->transform(), home->transform())) return false;
    return HierarchyPath(hit->transform()) > HierarchyPath(home->transform());
  }
  return false;
}

void MMTutorialTheFirstTime::LateUpdate() {
  if (_off || _homeOfButton.get() == nullptr) return;
  const bool covered = _HomeCovered();
  if (covered && !_aside) {
    _StepAside();
  } else if (!covered && _aside) {
    _Raise();
  }
}

void MMTutorialTheFirstTime::_ReturnButton() {
  if (!_lifted) return;
  _lifted = false;
  engine::GameObject* home = _homeOfButton.get();
  if (home == nullptr || _btnPlay == nullptr || _btnPlay->isDestroyed()) return;
  // The parent comes first, because `_homeIndex` is a position among the home's children.
  _btnPlay->transform().SetParent(&home->transform(), false);
  _btnPlay->transform().SetSiblingIndex(_homeIndex);
}

void MMTutorialTheFirstTime::_OffTutorial() {
  if (_off) return;
  _off = true;
  if (_StLBtnPlay != nullptr) _StLBtnPlay->SetSortingOrder(kRestingOrder);
  if (engine::ui::Button* play = _playButton.get()) play->onClick().RemoveListener(_playListener);
  _playButton = nullptr;
  // While lifted, the button sits under this object's canvas and would go with it if it were not
  // returned first.
  _ReturnButton();
  if (_imaHand1 != nullptr) engine().Destroy(*_imaHand1);
  _imaHand1 = nullptr;
  engine().Destroy(gameObject());
}

// The listener captures `this`, so it must not outlive the component when the object goes without
// _OffTutorial. After _OffTutorial `_playButton` is empty and nothing is left to remove.
void MMTutorialTheFirstTime::OnDestroy() {
  if (engine::ui::Button* play = _playButton.get()) play->onClick().RemoveListener(_playListener);
}

}  // namespace ZOLT::MARBLE
