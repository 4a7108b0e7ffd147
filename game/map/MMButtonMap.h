#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class GameObject;
class Sprite;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// A level button of the page list (MMLevelTap has the rules). Its levels always open as
/// classic games; its map-kind picture is the map-kind sprite of key number / 5 + 1 (key 1
/// when that one is missing).
///
/// Scene fields: "_anim" (bounce, bool "jum"), "_imaSucces", "_imaGray", "_imaOrange",
/// "_panelHetLuotchoi", "_starContainer", "_1star", "_2star", "_3star", "_0star", "BtnLevel",
/// "TxtLevel", "_ima", "_imaMapKind", "_outline" (shown around the highest level).
class MMButtonMap final : public engine::Component {
 public:
  /// Looks up the map-kind sprite of a key; the default reads the sprite "mapkind_<key>".
  using MapKindSprites = std::function<std::shared_ptr<engine::Sprite>(int key)>;

  void Bind(engine::Fields& fields) override;
  /// Reads the highest unlocked level.
  void Awake() override;
  /// Re-applies the bounce.
  void OnEnable() override;
  void Start() override;

  /// Sets the button up for `Level`: stars, look, label, picture, bounce and tap.
  void OnStart();
  /// The tap; true when it started the level.
  bool OnClick();
  /// Key of the map-kind sprite of a map-kind number (number / 5 + 1).
  static int MapKindKey(int number) { return number / 5 + 1; }
  static void SetMapKindSprites(MapKindSprites lookup);
  /// The built-in sprite "mapkind_<key>"; null when there is none.
  static std::shared_ptr<engine::Sprite> BuiltInMapKindSprite(int key);

  engine::Animator* _anim = nullptr;
  std::shared_ptr<engine::Sprite> _imaSucces;
  std::shared_ptr<engine::Sprite> _imaGray;
  std::shared_ptr<engine::Sprite> _imaOrange;
  bool _isStart = false;
  std::int32_t _numberStar = 0;
  engine::GameObject* _panelHetLuotchoi = nullptr;
  engine::ui::Image* _starContainer = nullptr;
  std::shared_ptr<engine::Sprite> _1star;
  std::shared_ptr<engine::Sprite> _2star;
  std::shared_ptr<engine::Sprite> _3star;
  std::shared_ptr<engine::Sprite> _0star;
  engine::ui::Button* BtnLevel = nullptr;
  engine::ui::Text* TxtLevel = nullptr;
  engine::ui::Image* _ima = nullptr;
  engine::ui::Image* _imaMapKind = nullptr;
  engine::GameObject* _outline = nullptr;
  std::int32_t Level = 0;

  int highest() const { return _levelAtPresent; }

 private:
  void _Bounce();

  std::int32_t _levelAtPresent = 0;
  bool _listening = false;
};

}  // namespace ZOLT::MARBLE
