#pragma once

// The tutorial scene on the small fixture game: the tutorial controller with its two levels
// (each a copy of the straight fixture track, switched off), the item bar with its hands, the
// title label, the result panel, the scene manager and the button manager, and the object
// tagged "TutorialScene". The same scene is also written as "TutorialScene", so a retry
// reloads it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "game/data/MMDataManager.h"
#include "game/gameplay/MMShooterController.h"
#include "game/tutorial/MMBtnItemTutorial.h"
#include "game/tutorial/MMMablesTutorialController.h"
#include "game/tutorial/MMTutorialResult.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {

/// Level-data numbers of a chain, as a JSON list.
inline std::string ColourList(const std::vector<UIColor>& chain) {
  std::string out = "[";
  for (std::size_t i = 0; i < chain.size(); ++i) {
    out += (i ? ", " : "") + std::to_string(static_cast<int>(chain[i]));
  }
  return out + "]";
}

inline std::string TutorialItemButton(const std::string& kind, float anchorX, float x) {
  return ItemButtonJson(kind, anchorX, x, R"({ "id": "hand)" + kind + R"(", "active": false,
          "components": [ { "type": "RectTransform" } ] })");
}

inline std::string UiButton(const std::string& id) {
  return R"({ "id": ")" + id + R"(", "name": ")" + id +
         R"(", "components": [ { "type": "RectTransform" },
      { "type": "Image" }, { "type": "Button" } ] })";
}

inline std::string UiText(const std::string& id) {
  return R"({ "id": ")" + id + R"(", "name": ")" + id +
         R"(", "components": [ { "type": "RectTransform" },
      { "type": "Text", "raycastTarget": false } ] })";
}

class TutorialGame {
 public:
  /// The Destroy level plays `destroyChain`, the Boom level `boomChain`; `extraObjects` (JSON
  /// object texts joined by commas) go into the canvas.
  TutorialGame(const std::vector<UIColor>& destroyChain, const std::vector<UIColor>& boomChain,
               const std::string& extraObjects = "")
      : game_({{UIColor::RED, UIColor::BLUE}, {UIColor::GREEN, UIColor::YELLOW}}),
        render_(game_.engine()) {
    // Headless visibility, so that a shot leaving the screen ends as in the game.
    game_.engine().AddSystem(&render_);
    CopyResource("dot.png");
    CopyResource("dot.meta");
    game_.WriteResource("templates/fx_glow.json", R"({ "objects": [ { "name": "Glow" } ] })");
    game_.WriteResource(
        "templates/fx_counter.json",
        R"({ "objects": [ { "name": "Counter", "components": [ { "type": "TextMesh" } ] } ] })");
    game_.WriteResource("templates/fx_shooter.json",
                        R"({ "objects": [ { "id": "root", "name": "Shooter",
      "components": [ { "type": "MMShooterController", "BeforePos": "before", "AfterPos": "after",
          "_timesShotDestroy": "fx_counter", "_effectDestroy": "fx_glow", "_effectBoom": "fx_glow" } ],
      "children": [ { "id": "before", "name": "BeforePos", "position": [0, 0.5] },
                    { "id": "after", "name": "AfterPos", "position": [0.6, -0.3] } ] } ] })");
    // The scenes a tutorial's buttons lead to.
    game_.WriteResource("scenes/MenuScene.json", R"({ "objects": [ { "name": "Menu" } ] })");
    game_.WriteResource("scenes/LoadScene.json", R"({ "objects": [ { "name": "Loading" } ] })");
    game_.UseController(
        "MMMablesTutorialController",
        R"("_destroyTutorialLevel": "levelDestroy", "_boomTutorialLevel": "levelBoom",
                           "_PopupTutorialResult": "result")");
    game_.AddSceneObjects(R"(
      { "id": "levelDestroy", "name": "DestroyLevel", "template": "FixtureMap", "active": false,
        "components": [ { "type": "MMLevel", "MarblesNumber": )" +
                          ColourList(destroyChain) + R"( } ] },
      { "id": "levelBoom", "name": "BoomLevel", "template": "FixtureMap", "active": false,
        "components": [ { "type": "MMLevel", "MarblesNumber": )" +
                          ColourList(boomChain) + R"( } ] },
      { "name": "TutorialScene", "tag": "TutorialScene" },
      { "name": "SceneManager", "components": [ { "type": "MMTutorialSceneManager" } ] },
      { "name": "ButtonManager", "components": [ { "type": "MMButtonManager" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [540, 960] } ],
        "children": [
          { "id": "items", "name": "Items", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              { "type": "MMBtnItemTutorial", "_recTfBoom": "btnBoom", "_recTfDestroy": "btnDestroy",
                "_effectBoom": "glowBoom", "_effectDestroy": "glowDestroy", "_imaBoom": "imaBoom",
                "_imaDestroy": "imaDestroy", "_btnBoomTutorial": "btnBoom",
                "_btnDestroyTutorial": "btnDestroy", "_imaHandBoom": "handBoom",
                "_imaHandDestroy": "handDestroy" } ],
            "children": [ )" +
                          TutorialItemButton("Boom", 1.0f, -60.0f) + ",\n" +
                          TutorialItemButton("Destroy", 1.0f, -60.0f) + R"( ] },
          { "id": "hub", "name": "Hub", "components": [ { "type": "RectTransform" },
              { "type": "Text", "raycastTarget": false }, { "type": "MMUIHubTutorial", "_lblTutorial": "hub" } ] },
          { "id": "result", "name": "Result", "components": [ { "type": "RectTransform" },
              { "type": "MMTutorialResult", "_txtresult": "resultText", "_information1": "resultInfo",
                "_information2": "resultInfo2", "_imaDestroy": "marble_red", "_imaBoom": "dot",
                "_imaItem": "resultItem", "_panelResultTutorial": "resultPanel", "_ImaLose": "resultLose",
                "_btnBackMenu": "btnResultMenu", "_btnRetryTutorial": "btnResultRetry",
                "_btnNextLevel": "btnResultNext" } ],
            "children": [ { "id": "resultPanel", "name": "ResultPanel", "active": false,
                "components": [ { "type": "RectTransform" } ],
                "children": [ )" +
                          UiText("resultText") + ", " + UiText("resultInfo") + ", " +
                          UiText("resultInfo2") + R"(,
                  { "id": "resultLose", "name": "LosePicture", "active": false, "components": [ { "type": "RectTransform" } ] },
                  { "id": "resultItem", "name": "Item", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
                  )" + UiButton("btnResultMenu") +
                          ", " + UiButton("btnResultRetry") + ", " + UiButton("btnResultNext") +
                          R"( ] } ] })" + (extraObjects.empty() ? "" : ",\n" + extraObjects) +
                          R"( ] })");
    // The scene the result's and the pause popup's retry load.
    const fs::path scenes = fs::path(game_.engine().options().contentDir) / "resources" / "scenes";
    fs::copy_file(scenes / "FixtureGame.json", scenes / "TutorialScene.json",
                  fs::copy_options::overwrite_existing);
  }

  ~TutorialGame() {
    game_.engine().RemoveSystem(&render_);
    game_.engine().clock().SetTimeScale(1.0f);
  }
  TutorialGame(const TutorialGame&) = delete;
  TutorialGame& operator=(const TutorialGame&) = delete;

  /// Opens the tutorial scene on tutorial kind `kind`.
  MMMablesTutorialController& Open(int kind) {
    MMDataManager::Instance()._FlagTutorial(kind);
    game_.Open();
    return Controller();
  }

  /// Opens it and runs on until the shooter holds its marbles (still inside the item lock).
  MMMablesTutorialController& Play(int kind) {
    Open(kind);
    game_.StepUntil(
        [&] {
          const MMShooterController* s = Controller().Shooter;
          return s != nullptr && s->isStart && s->_BallBefore() != nullptr;
        },
        60 * 10);
    EXPECT_NE(Controller().Shooter, nullptr);
    return Controller();
  }

  MMMablesTutorialController& Controller() {
    auto* c = MMMablesTutorialController::CurrentTutorialInstance();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  MMBtnItemTutorial& Items() { return *game_.engine().FindObjectOfType<MMBtnItemTutorial>(true); }
  MMTutorialResult& Result() { return *game_.engine().FindObjectOfType<MMTutorialResult>(true); }
  MMShooterController& Shooter() { return *Controller().Shooter; }
  engine::GameObject& Object(const std::string& name) { return *game_.engine().Find(name); }
  /// A click on the button of the object called `name`.
  void Click(const std::string& name) {
    engine::GameObject* obj = game_.engine().Find(name);
    ASSERT_NE(obj, nullptr) << name;
    obj->GetComponent<engine::ui::Button>()->onClick().Invoke();
  }

  /// Runs on until the items unlock, 8 s after the bar started.
  void Unlock() {
    const double left = MMBtnItem::kLockSeconds - game_.engine().clock().time();
    game_.Step(static_cast<int>(left * 60.0) + 4);
  }
  /// The loading glow has passed and the item marble is in the shooter.
  void WaitLoaded() { game_.Step(static_cast<int>(MMBtnItem::kEffectSeconds * 60.0) + 2); }
  /// Fires the loaded marble straight down, off the screen, and waits for the shot to end.
  void FireAway() {
    const engine::Vec3 p = Shooter().transform().position();
    Shooter().Shooting({p.x, p.y - 30.0f, 90.0f});
    game_.WaitShotEnd();
  }
  MARMarbleColor Loaded() {
    const MMMarble* m = Shooter()._BallBefore();
    return m != nullptr ? m->Data().ColorIndex() : MARMarbleColor::Unknown;
  }
  /// Runs on until the result panel shows.
  bool WaitResult(int maxFrames = 60 * 30) {
    game_.StepUntil([&] { return Result()._panelResultTutorial->activeSelf(); }, maxFrames);
    return Result()._panelResultTutorial->activeSelf();
  }

  GameFixture& fixture() { return game_; }
  engine::Engine& engine() { return game_.engine(); }

 private:
  void CopyResource(const std::string& name) {
    std::ifstream in(fs::path(TEST_CONTENT_DIR) / "resources" / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    game_.WriteResource(name, bytes.str());
  }

  GameFixture game_;
  engine::RenderSystem render_;
};

}  // namespace game_test
