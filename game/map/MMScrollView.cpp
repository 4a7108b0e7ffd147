/*
 * Builds a tall scrolling content with one holder per row of levels, and fills a row only when the
 * lazy list asks for it. OnEnable derives the row counts, makes the holders, scrolls to the
 * highest level and hands InstanceButton to the lazy list as its row maker. LateUpdate passes the
 * content's position on to the background strip. Two short sequences, one from OnEnable and one
 * from Start, shift the content afterwards.
 */
#include "game/map/MMScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/map/MMLazyRows.h"
#include "game/map/MMMapChild.h"
#include "game/map/MMMapPath.h"
#include "game/map/MMMapStrip.h"
#include "game/map/MMSelectChild.h"

namespace ZOLT::MARBLE {

namespace {

// Used for the strip's opening page only. Follow divides by the strip's own `pageHeight`, so the
// two must agree for both to name the same page.
constexpr float kStripPage = 1280.0f;

}  // namespace

void MMScrollView::Bind(engine::Fields& f) {
  f("_oSelectG", _oSelectG);
  f("_oBottle", _oBottle);
  f("_scrollRect", _scrollRect);
  f("uI_ScrollRect", uI_ScrollRect);
  f("uI_InfiniteScroll", uI_InfiniteScroll);
  f("_sizeChild", _sizeChild);
  f("content", content);
  f("_div", _div);
}

void MMScrollView::OnEnable() {
  if (!content || !_oBottle || _div <= 0 || _sizeChild <= 0.0f) {
    engine::log::Warn("[MMScrollView] - [OnEnable] - no content, holder template or row size");
    return;
  }
  const MMLevelManager* levels = MMLevelManager::Instance();
  _sumLevel = levels ? levels->MainLevelsCount() : 0;
  // Rounds up: 400 levels in rows of 3 give r = 134, so 135 holders with the empty one, and exits
  // = |400 - 402| = 2 places left over in the last row of levels.
  const int r = (_sumLevel + _div - 1) / _div;
  _sumLoading = r + 1;
  exits = std::abs(_sumLevel - _div * r);
  size = _sizeChild * static_cast<float>(r + 1);

  // Holders outlive a hide, so showing the list again reuses them and does not stack a second set
  // on the content.
  if (_holders.empty()) {
    for (int i = 0; i < _sumLoading; ++i) {
      engine::GameObject* holder = engine().Instantiate(*_oBottle, &content->transform());
      auto* rect = holder ? holder->GetComponent<engine::ui::RectTransform>() : nullptr;
      if (!rect) {
        engine::log::Warn("[MMScrollView] - [OnEnable] - the holder template has no RectTransform");
        break;
      }
      // Anchored along the content's top edge, a holder with a zero width delta is as wide as the
      // content, and its y counts down from the top.
      rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
      rect->SetPivot({0.5f, 1.0f});
      rect->SetSizeDelta({0.0f, _sizeChild});
      rect->SetAnchoredPosition({0.0f, -_sizeChild * static_cast<float>(i)});
      _holders.push_back(rect);
    }
  }
  content->SetSizeDelta({content->sizeDelta().x, size});

  const float y = std::min(size, ScrollTarget(MMDataManager::Instance().HightMapClassic()));
  content->SetAnchoredPosition({content->anchoredPosition().x, y});
  if (uI_InfiniteScroll) {
    // Takes the same row as ScrollTarget but leaves out the quarter row. Near the top the page can
    // come out negative, which SetPage turns into 0.
    const int b = (std::max(MMDataManager::Instance().HightMapClassic(), 1) + _div - 1) / _div;
    uI_InfiniteScroll->SetPage(static_cast<int>(
        std::floor((_sizeChild * static_cast<float>(b) - _ViewHalfHeight()) / kStripPage)));
  }
  if (uI_ScrollRect) {
    engine::ui::RectTransform* view =
        _scrollRect && _scrollRect->viewRect()
            ? const_cast<engine::ui::RectTransform*>(_scrollRect->viewRect())
            : GetComponent<engine::ui::RectTransform>();
    // The callback keeps `this`, so the lazy list must not call it once this component is gone.
    uI_ScrollRect->Init(view, _holders, [this](int index, int count, engine::Transform& holder) {
      InstanceButton(index, count, holder);
    });
  }
  StartSequence(_SettleScroll(y));
}

void MMScrollView::Start() {
  StartSequence(_Nudge());
}

void MMScrollView::LateUpdate() {
  if (content && uI_InfiniteScroll) uI_InfiniteScroll->Follow(content->anchoredPosition().y);
}

float MMScrollView::_ViewHalfHeight() const {
  const engine::Transform& self = transform();
  if (!self.children().empty()) {
    if (auto* first =
            self.children().front()->gameObject().GetComponent<engine::ui::RectTransform>()) {
      return first->size().y * 0.5f;
    }
  }
  const auto* own = GetComponent<engine::ui::RectTransform>();
  return own ? own->size().y * 0.5f : 0.0f;
}

// Puts the middle of the view a quarter row below the bottom of row b, counted from 1. For level
// 100 in a view 1920 tall, b = 34 and the target is 10200 - 960 + 75 = 9315; the first rows would
// give a negative target and stay at 0.
float MMScrollView::ScrollTarget(int highest) const {
  const int h = std::max(highest, 1);
  const int b = (h + _div - 1) / _div;
  const float target = _sizeChild * static_cast<float>(b) - _ViewHalfHeight() + _sizeChild / 4.0f;
  return std::max(target, 0.0f);
}

// Both steps count from the `y` passed in, so the content ends at y - 20 and any scrolling done in
// between is overwritten. `content` is tested again after each wait.
engine::Sequence MMScrollView::_SettleScroll(float y) {
  co_await engine::Wait(0.02);
  if (content) content->SetAnchoredPosition({content->anchoredPosition().x, y - 5.0f});
  co_await engine::Wait(0.02);
  if (content) content->SetAnchoredPosition({content->anchoredPosition().x, y - 20.0f});
}

engine::Sequence MMScrollView::_Nudge() {
  constexpr double kTime = 0.1;
  constexpr float kDistance = 5.0f;
  double elapsed = 0.0;
  while (content && elapsed < kTime) {
    co_await engine::NextFrame();
    elapsed += engine().clock().deltaTime();
    // The cap makes the last pass exactly 1, so a long frame cannot carry the nudge beyond its 5
    // units.
    const float done = static_cast<float>(std::min(elapsed / kTime, 1.0));
    engine::Vec3 at = content->transform().localPosition();
    at.y = -kDistance * done;
    content->transform().SetLocalPosition(at);
  }
}

void MMScrollView::InstanceButton(int indext, int maxIndext, engine::Transform& parent) {
  if (indext == maxIndext - 1 || !_oSelectG) return;
  engine::GameObject* made = engine().Instantiate(*_oSelectG, &parent);
  MMSelectChild* row = made ? made->GetComponent<MMSelectChild>() : nullptr;
  if (!row) {
    engine::log::Warn("[MMScrollView] - [InstanceButton] - the row template has no MMSelectChild");
    return;
  }
  // The last holder stays empty, so the one before it has the last levels: with 400 levels, row
  // 133 starts at level 399 and shows 3 - 2 = 1 button.
  const int count = indext == maxIndext - 2 ? _div - exits : _div;
  row->SetLevels(_div * indext, count);
  // The buttons stand on the path of the background strip, which scrolls with this content;
  // a row only groups its levels for the lazy list, it does not decide where they stand.
  if (auto* rowRect = made->GetComponent<engine::ui::RectTransform>()) {
    rowRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rowRect->SetSizeDelta({0.0f, 0.0f});
    rowRect->SetAnchoredPosition({0.0f, 0.0f});
  }
  // Rows of 3 buttons, 300 tall, put 12.8 buttons on a strip of 1280.
  const float perStrip = static_cast<float>(_div) * MMMapPath::kStripHeight / _sizeChild;
  const float rowTop = _sizeChild * static_cast<float>(indext);
  // SetLevels has to come first, because each spot depends on the button's level.
  for (MMMapChild* button : row->_lsChild) {
    auto* rect = button ? button->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) continue;
    const engine::Vec2 spot = MMMapPath::Spot(button->Level(), perStrip);
    rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    // Spots are measured down from the top of the map, buttons from the top of their row: in row
    // 2, whose top is at 600, a spot at 700 gives -100.
    rect->SetAnchoredPosition({spot.x, rowTop - spot.y});
  }
}

}  // namespace ZOLT::MARBLE
