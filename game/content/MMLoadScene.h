#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/gameplay/UIColor.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

namespace ZOLT::MARBLE {

class MMLevel;

/// The loading scene shown between the menu and a game: the level's colours and a bar that
/// fills in 2 seconds while the next scene loads.
///
/// - Created: the main camera's orthographic size becomes 7 on screens taller than 1.8 times
///   their width, else 5.
/// - Started: shows the bar, lays out the level's colours, sets the time scale to 1, then
///   opens the next scene with the loading-scene loader: the menu ("MenuScene") when no life
///   is left (lives are stored as 0), else the adventure or the classic game scene by
///   `IsPlayAdventure`.
/// - Each frame: the bar shows `_loadBarBegin` / `_loadBarEnd`, and `_loadBarBegin` grows by
///   half the frame time up to 1.
///
/// Colour layout: the n basic colours of the level (in order of first appearance) take the
/// n positions of the layout for n colours, built from the anchors `_even1`..`_even7`,
/// `_odd1`..`_odd7` (1 → odd4; 2 → even3, even4; 3 → odd3..odd5; 4 → even2..even5;
/// 5 → even2..even6; 6 → odd1, even2..even5, odd7; 7 → even1..even7). The icon of each colour
/// that got a position moves there and shows; the other icons hide. With no level, or a count
/// without a layout (0 colours), the icons stay as the scene has them.
///
/// The layouts are built once per run and hold copies of the anchors' positions (a UI
/// anchor's anchoredPosition, else the local position), never the anchor objects, so a later
/// visit of the scene does not reach the objects of an earlier one.
class MMLoadScene final : public engine::Component {
 public:
  using PositionMapping = std::map<int, std::vector<engine::Vec3>>;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  /// The camera's size follows the screen's shape.
  void OnScreenResized() override;

  /// The orthographic size for a screen: 7 when height / width is above 1.8, else 5.
  static float OrthographicSizeFor(int width, int height);
  /// The scene the loading scene opens next, from the player data: "MenuScene" with no life
  /// left (and lives stored as 0), else the adventure or classic game scene.
  static std::string ChooseNextScene();
  /// Layout positions by colour count; empty until a loading scene has started this run.
  static const PositionMapping& _dicStorePositionMapping() { return _positionMapping; }
  /// Forgets the layouts, as a new run would (tests start clean).
  static void ResetInstanceForTests();

  /// The level about to be played (adventure or classic by `IsPlayAdventure`); null when the
  /// catalogue has none.
  static MMLevel* LevelToPlay();
  /// Lays out the colour icons for `level` (see the class comment).
  void ShowColors(const MMLevel* level);

  engine::ui::Image* LoadBar = nullptr;
  float _loadBarBegin = 0.0f;
  float _loadBarEnd = 1.0f;
  engine::GameObject* _indigo = nullptr;
  engine::GameObject* _orange = nullptr;
  engine::GameObject* _violet = nullptr;
  engine::GameObject* _red = nullptr;
  engine::GameObject* _yellow = nullptr;
  engine::GameObject* _green = nullptr;
  engine::GameObject* _blue = nullptr;
  engine::GameObject* _even1 = nullptr;
  engine::GameObject* _even2 = nullptr;
  engine::GameObject* _even3 = nullptr;
  engine::GameObject* _even4 = nullptr;
  engine::GameObject* _even5 = nullptr;
  engine::GameObject* _even6 = nullptr;
  engine::GameObject* _even7 = nullptr;
  engine::GameObject* _odd1 = nullptr;
  engine::GameObject* _odd2 = nullptr;
  engine::GameObject* _odd3 = nullptr;
  engine::GameObject* _odd4 = nullptr;
  engine::GameObject* _odd5 = nullptr;
  engine::GameObject* _odd6 = nullptr;
  engine::GameObject* _odd7 = nullptr;

  static constexpr float kBarFillPerSecond = 0.5f;

 private:
  void _ShowBar();
  /// Sizes the main camera for the screen (OrthographicSizeFor).
  void _FitCamera();
  void _BuildPositionMapping();
  engine::GameObject* _Icon(UIColor color) const;

  static PositionMapping _positionMapping;
};

}  // namespace ZOLT::MARBLE
