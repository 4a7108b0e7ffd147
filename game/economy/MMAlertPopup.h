#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// A small alert box with the ads layer's three fixed messages. Hidden when made.
///
/// While enabled it also speaks for the rewarded videos asked for at the placements in
/// `_videoPlacements` whose panels have no message of their own: such a video that ends
/// unwatched (closed early or failed to play) opens the alert with NOT_COMPLETE.
///
/// Scene fields: "_popup" (the alert's root), "_message" (its text), "_btnOk" (closes it;
/// optional), "_videoPlacements" (optional).
class MMAlertPopup final : public engine::Component {
 public:
  enum class Message { NOT_COMPLETE = 0, NO_ADS = 1, PLUS_HEART = 2 };

  static constexpr const char* VIDEO_NOT_COMPLETE = "VIDEO_NOT_COMPLETE";
  static constexpr const char* VIDEO_COMPLETE_PLUS_HEART = "YOU HAVE RECEIVED 1 HEART";
  static constexpr const char* NO_ADS = "NO ADS AVAILABLE";

  MMAlertPopup();

  void Bind(engine::Fields& fields) override;
  /// Hides the alert and binds its button.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Sets the alert's text to the message's.
  void UpdateMessage(Message message);
  /// Shows or hides the alert.
  void Show(bool value);
  const std::string& _GetMessage(Message message) const;

  engine::GameObject* _popup = nullptr;
  engine::ui::Text* _message = nullptr;
  engine::GameObject* _btnOk = nullptr;
  std::vector<std::string> _videoPlacements;

 private:
  void _OnRewardVideo(bool watched);

  std::map<Message, std::string> _messToValue;
  int _rewardSubscription = 0;
};

}  // namespace ZOLT::MARBLE
