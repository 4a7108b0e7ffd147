#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

namespace ZOLT::MARBLE {

class MMButtonChild;
class MMStarChild;
class MMTextChild;

/// A level button of the row list (MMLevelTap has the rules): its look, its stars, its
/// map-kind picture (entry <map-kind number> of the list tagged "MapKind") and its tap, which
/// lets the level's rule decide whether it opens as an adventure game.
///
/// Scene fields: "_animator" (bounce, bool "jum"), "_btnChild", "_starChild", "_txtChild",
/// "_imgMapKind", and "_outline" (shown around the highest level).
class MMMapChild final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  /// Reads the highest unlocked level.
  void Awake() override;
  /// The animator rests until the button is set up; a set-up button shown again (the list
  /// hides rows far from view) bounces again when it should.
  void OnEnable() override;

  int Level() const { return _level; }
  void Level(int value) { _level = value; }
  int highest() const { return _levelhight; }

  /// Sets the button up for `Level()`: stars, look, label, picture, bounce and tap.
  void OnStart();
  /// The tap; true when it started the level.
  bool OnClick();

  engine::Animator* _animator = nullptr;
  MMButtonChild* _btnChild = nullptr;
  MMStarChild* _starChild = nullptr;
  MMTextChild* _txtChild = nullptr;
  engine::ui::Image* _imgMapKind = nullptr;
  engine::GameObject* _outline = nullptr;

 private:
  std::int32_t _level = 0;
  std::int32_t _levelhight = 0;
  std::int32_t _star = 0;
  bool _isStar = false;
  bool _setUp = false;
};

}  // namespace ZOLT::MARBLE
