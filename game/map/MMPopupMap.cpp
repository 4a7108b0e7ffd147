/*
 * Fills a scroll content with pages of level buttons, adding pages as the content moves. Start
 * counts the pages and makes those up to the highest level's; Update turns the content's position
 * into a page number from 1, lets CreatePages add pages past it and ShowNearPages switch the
 * distant ones off. `_pageCurrent` is both the number of pages made and the index of the next one,
 * so pages are made in order.
 */
#include "game/map/MMPopupMap.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/map/MMButtonMap.h"
#include "game/map/MMSellectContant.h"

namespace ZOLT::MARBLE {

void MMPopupMap::Bind(engine::Fields& f) {
  f("Anim", Anim);
  f("_PanelSelectLevel", _PanelSelectLevel);
  f("pnlSelectLevels", pnlSelectLevels);
  f("rectContent", rectContent);
  f("sizeHight", sizeHight);
}

void MMPopupMap::Start() {
  engine().tweens().KillAll();
  const MMLevelManager* levels = MMLevelManager::Instance();
  _sumPageLoading = levels ? levels->MainLevelsCount() / 10 : 0;
  // Leaving here keeps `_made` false, so Update does nothing without its scene fields; PageInView
  // also divides by the page height.
  if (!rectContent || !pnlSelectLevels || sizeHight <= 0.0f) {
    engine::log::Warn("[MMPopupMap] - [Start] - no content, page template or page height");
    return;
  }
  _startValue = rectContent->anchoredPosition();
  // A highest level of 37 gives page 3. The last page is the limit, and with no pages at all the
  // -1 is raised to 0.
  pos = std::min(MMDataManager::Instance().HightMapClassic() / 10, _sumPageLoading - 1);
  pos = std::max(pos, 0);
  CreatePages(pos + 1);
  _scrollValue = _startValue.y - sizeHight * static_cast<float>(pos);
  _made = true;
}

void MMPopupMap::CreatePages(int p) {
  if (!rectContent || !pnlSelectLevels) return;
  while (_pageCurrent <= p && _pageCurrent != _sumPageLoading) {
    engine::GameObject* made = engine().Instantiate(*pnlSelectLevels, &rectContent->transform());
    if (made == nullptr) {
      engine::log::Warn("[MMPopupMap] - [CreatePages] - the page template cannot be made");
      return;
    }
    if (auto* rect = made->GetComponent<engine::ui::RectTransform>()) {
      rect->SetAnchoredPosition(
          {0.0f, -(sizeHight * 0.5f + sizeHight * static_cast<float>(_pageCurrent))});
    }
    MMSellectContant* pageContent = made->GetComponent<MMSellectContant>();
    if (pageContent) _FillPage(*pageContent, _pageCurrent);
    // A page without the component is pushed as null, so that an index in the list stays equal to
    // the page's number from 0.
    _contentSelectLevels.push_back(pageContent);
    ++_pageCurrent;
    rectContent->SetSizeDelta(
        {rectContent->sizeDelta().x, sizeHight * static_cast<float>(_pageCurrent)});
    if (_pageCurrent == p) break;
  }
}

void MMPopupMap::_FillPage(MMSellectContant& pageContent, int k) {
  const int base = 10 * k;
  auto& buttons = pageContent._listButtonMapClassic;
  for (std::size_t i = 0; i < buttons.size() && i < 10; ++i) {
    MMButtonMap* button = buttons[i];
    if (!button) continue;
    // Even offsets go to the first five buttons, odd ones to the rest: on page 2, button 1 gets
    // level 22 and button 6 level 23.
    const int offset = i < 5 ? static_cast<int>(2 * i) : static_cast<int>(2 * (i - 5) + 1);
    button->Level = base + offset;
    button->OnStart();
  }
}

int MMPopupMap::PageInView(float contentY) const {
  // With pages of 915, position 0 gives page 1 and -1000 gives trunc(-2.09), so page 2.
  return -static_cast<int>(std::trunc((contentY - sizeHight) / sizeHight));
}

void MMPopupMap::Update() {
  if (!_made || !rectContent) return;
  const int inView = PageInView(rectContent->anchoredPosition().y);
  if (inView == _pageMap || inView < 1 || inView > _sumPageLoading) return;
  _pageMap = inView;
  CreatePages(inView + 1);
  ShowNearPages(inView);
}

void MMPopupMap::ShowNearPages(int p) {
  const int made = static_cast<int>(_contentSelectLevels.size());
  if (made < 3) return;
  // `p` counts from 1 but the list from 0, so these are the page before, the page itself and the
  // one after: p = 5 shows indices 3 to 5.
  int from = p - 2;
  int to = p;
  if (p <= 2) {
    from = 0;
    to = 2;
  } else if (p == _sumPageLoading) {
    to = p - 1;
  }
  for (int i = 0; i < made; ++i) {
    MMSellectContant* pageContent = _contentSelectLevels[static_cast<std::size_t>(i)];
    if (pageContent) pageContent->gameObject().SetActive(i >= from && i <= to);
  }
}

}  // namespace ZOLT::MARBLE
