#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// The menu's map-kind selection panel: the second map kind (forest) unlocks once level 100
/// has a star.
///
/// Scene fields: "_panelSelectClassic", "_imaHandSelectClassic", "_imaPlayForest" (objects),
/// "_bgSelectLevel", "_imaBtnForest", "_imaStar" (images), "_bgSelectDesert",
/// "_bgSelectForest" (pictures), "_txtTotalStar100", "_txtTotalStar200" (texts, keep the
/// scene's text), "_btnShowPanel", "_btnOffPanel" (buttons wired to _ShowPanel, _OffPanel).
class MMPanelSelectClassic final : public engine::Component {
 public:
  /// The level (0-based) whose star unlocks the second map kind.
  static constexpr int kUnlockLevel = 99;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void Start() override;

  void _ShowPanel();
  void _OffPanel();

  engine::GameObject* _panelSelectClassic = nullptr;
  engine::GameObject* _imaHandSelectClassic = nullptr;
  engine::GameObject* _imaPlayForest = nullptr;
  engine::ui::Image* _bgSelectLevel = nullptr;
  engine::ui::Image* _imaBtnForest = nullptr;
  engine::ui::Image* _imaStar = nullptr;
  std::shared_ptr<engine::Sprite> _bgSelectDesert;
  std::shared_ptr<engine::Sprite> _bgSelectForest;
  engine::ui::Text* _txtTotalStar100 = nullptr;
  engine::ui::Text* _txtTotalStar200 = nullptr;
  std::int32_t _toTalStar100 = 0;
  std::int32_t _toTalStar200 = 0;

 private:
  static bool _Level100Won();

  engine::ui::Button* _btnShowPanel = nullptr;
  engine::ui::Button* _btnOffPanel = nullptr;
};

}  // namespace ZOLT::MARBLE
