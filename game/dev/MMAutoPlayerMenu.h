#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace ZOLT::MARBLE {

class MMMablesController;

/// The built-in player's moves outside play: in the menu it takes a free lucky spin when one
/// is waiting and the spin is unlocked (opens the panel, spins, claims the prize, Back; once
/// a menu visit), then starts the current level with the play-now button (also under the
/// first-time pointer, which the press dismisses); on a result screen it takes the gift box
/// once when offered (and, when the gift popup offers a rewarded video for a second box,
/// watches it and opens that box), then presses "next level" after a win once the popup has
/// closed, "restart" (else "menu") after a loss; when a first win offers an item tutorial it
/// plays it ("BtnPlayTutorialDestroy" / "BtnPlayTutorialBoom"), and on the tutorial game's
/// result it goes on to the next level (else to the menu). None of that but the gift in a run
/// started on one level (--level), which ends on that level's result. A gift screen that
/// hides "next level" for long without a countdown running is closed with its close button.
/// In a game that has not ended it goes through the panel over it once the panel has been up
/// for the settle frames (in every run, --level too): Begin of an adventure level or of the
/// tutorial game's intro, and on the first level the how-to-play pages (next until its Begin
/// lights up, then Begin).
///
/// In the menu, before anything else, it takes the daily gift when the daily reward popup
/// offers it (claim, once per showing) and leaves that popup by Back when it shows the box.
/// While an ad covers the screen it does what a patient player does: it watches a rewarded
/// video to its end and closes an interstitial as soon as it can.
///
/// It answers where to tap: the screen centre of a shown, interactable button that the UI
/// raycast reaches there (so nothing covers it), after the screen has settled.
class MMAutoPlayerMenu final {
 public:
  /// Frames a screen is left to settle before the first tap, and between two taps.
  static constexpr int kSettleFrames = 45;
  /// Frames "next level" may stay hidden after the gift box before its screen is closed.
  static constexpr int kGiftPatienceFrames = 180;
  /// In play, frames between two looks for the how-to-play panel's button.
  static constexpr int kPanelPollFrames = 5;

  /// The tap to make this frame, if any. `controller` is the game scene's, or null.
  std::optional<engine::Vec2> NextTap(engine::Engine& engine, const MMMablesController* controller);

  /// Where a tap reaches the named button: its screen centre, when it is shown, interactable
  /// and on top there; else nothing.
  static std::optional<engine::Vec2> TapPoint(engine::Engine& engine, const std::string& name);
  static std::optional<engine::Vec2> TapPoint(engine::GameObject& button);
  /// The button of the panel over a running game to press next, if one is up.
  static std::optional<engine::Vec2> PanelButton(engine::Engine& engine);
  /// A button drawn at full opacity (not dimmed as one that leads nowhere yet).
  static bool IsLit(const engine::GameObject& button);
  /// After a win, with no settling of its own: the first gift box; then, when the gift popup
  /// offers a video for another box, that box, the offer's watch button and, after a finished
  /// video, the box again.
  std::optional<engine::Vec2> _GiftTap(engine::Engine& engine);

 private:
  std::optional<engine::Vec2> _Tap(std::optional<engine::Vec2> at);
  /// While the ad network's overlay is up (true): a rewarded video is waited out (no tap),
  /// an interstitial is closed with "BtnAdClose" once that shows.
  bool _AdOverlayTap(engine::Engine& engine, std::optional<engine::Vec2>& tap);
  /// The one object of a name the player looks at every frame, searched for among every
  /// object only while it is not there: a search compares the name of each one.
  class KeptObject {
   public:
    explicit KeptObject(const char* name) : _name(name) {}
    /// The object, active or not (the root one of that name when `root`); null when none.
    engine::GameObject* Get(const engine::Engine& engine, bool root);

   private:
    const char* _name;
    engine::WeakRef<engine::GameObject> _kept;
  };
  KeptObject _adNetwork{"LocalAdNetwork"};
  KeptObject _giftPopup{"PopupClamGift"};
  /// In play: the panel's button, once the panel has been up for the settle frames.
  std::optional<engine::Vec2> _PanelTap(engine::Engine& engine);
  /// Out of play: claim on the daily reward popup's gift, else its Back when it shows the box.
  std::optional<engine::Vec2> _DailyRewardTap(engine::Engine& engine);
  /// Out of lives: the refill offer's video and claim, else a life from the shop, then the
  /// shop closed.
  static std::optional<engine::Vec2> _LivesTap(engine::Engine& engine);
  enum class GiftStep { None, Picked, Offered, Watching, Done };
  /// The lucky spin step in the menu: true while it has the say (`tap` may stay empty while
  /// the wheel turns); false lets the menu go on to play.
  bool _SpinStep(engine::Engine& engine, std::optional<engine::Vec2>* tap);

  std::string _scene;
  const void* _game = nullptr;
  bool _ended = false;
  int _wait = 0;
  int _panelPoll = 0;
  int _panelFrames = 0;
  bool _giftTaken = false;
  int _giftFrames = 0;
  bool _dailyClaimPressed = false;
  GiftStep _giftStep = GiftStep::None;
  bool _spinOpened = false;
  int _spinPrizeFrames = 0;
};

}  // namespace ZOLT::MARBLE
