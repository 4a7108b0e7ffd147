#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SequenceHandle.h"

namespace engine {
class Animator;
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// State of the menu's update button.
enum class StateButton : std::uint8_t {
  Unknown = 0,
  Error = 1,
  Update = 2,
  Updating = 3,
  Play = 4
};

/// The menu's data update button: shown (bouncing, "got update") when the remote configuration
/// announces a newer data version, it downloads the data file, then reloads the levels and
/// opens the menu again.
///
/// Scene fields: "_imaGotUpdate", "_imaUpdating", "_imaUpdateComplete" (the label pictures),
/// "_imaTxt" (the label image), "_anim" (bool "jum" bounces the button).
class MMBtnUpdateLevel final : public engine::Component {
 public:
  static constexpr const char* kMenuScene = "MenuScene";

  /// The button of the loaded scene, shown or hidden; null when there is none.
  static MMBtnUpdateLevel* Instance();

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  /// Update (with the got-update look) when an update is announced, else Unknown and hidden.
  void OnEnable() override;
  void OnDestroy() override;

  /// The press.
  void BtnUpdate();
  /// The completed look.
  void UpdateCompleted();
  /// A try failed and another follows: back to the got-update look, then updating again.
  void UpdateFailed();
  /// The data file is in: the levels are read again, the completed look; then, unless a game
  /// is being played, state Play and the menu scene opens.
  void UpdateResources();
  /// The download gave up: state Error with the got-update look (a press offers it again).
  void ShowError();

  StateButton StateButtonUpdate() const { return _stateButtonUpdate; }

  std::shared_ptr<engine::Sprite> _imaGotUpdate;
  std::shared_ptr<engine::Sprite> _imaUpdating;
  std::shared_ptr<engine::Sprite> _imaUpdateComplete;
  engine::ui::Image* _imaTxt = nullptr;
  engine::Animator* _anim = nullptr;
  bool _isClassic = true;

 private:
  void _Look(const std::shared_ptr<engine::Sprite>& label, bool bounce);
  void _GotUpdateLook() { _Look(_imaGotUpdate, true); }
  void _UpdatingLook() { _Look(_imaUpdating, false); }

  StateButton _stateButtonUpdate = StateButton::Unknown;
  engine::SequenceHandle _menuLoad{*this};
  static engine::WeakRef<MMBtnUpdateLevel> _instance;
};

}  // namespace ZOLT::MARBLE
