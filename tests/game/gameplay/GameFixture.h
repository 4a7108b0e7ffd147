#pragma once

// A small classic game for scene tests: a content folder holding a straight track template,
// minimal marble, pusher, light, label, table, shooter and effect templates, a game scene with
// the effect pool, and a level catalogue whose levels are the chains the test asks for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/tween/PathTween.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMGameDataController.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/dev/register_dev_components.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMPusher.h"
#include "game/gameplay/MMShooterController.h"
#include "game/gameplay/UIColor.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/TempDir.h"

namespace game_test {

namespace fs = std::filesystem;
using namespace ZOLT::MARBLE;

/// Level-data code of a chain: one 8-character code per colour, front marble first.
inline std::string Chain(const std::vector<UIColor>& colors) {
  std::string out;
  for (UIColor c : colors) {
    const int v = static_cast<int>(c);
    out += (v < 10 ? "0" : "") + std::to_string(v) + "000000";
  }
  return out;
}

/// An item button as the game scenes have it (frame, glow, picture), with `lastChild` (the
/// count label, or the tutorial's pointing hand) as its last child.
inline std::string ItemButtonJson(const std::string& kind, float anchorX, float x,
                                  const std::string& lastChild) {
  const std::string a = std::to_string(anchorX);
  return R"({ "id": "btn)" + kind + R"(", "name": "Btn)" + kind + R"(", "components": [
      { "type": "RectTransform", "anchorMin": [)" +
         a + R"(, 0], "anchorMax": [)" + a + R"(, 0],
        "anchoredPosition": [)" +
         std::to_string(x) + R"(, 60], "sizeDelta": [80, 80] },
      { "type": "Button", "targetGraphic": "ima)" +
         kind + R"(" } ],
    "children": [
      { "id": "glow)" +
         kind + R"(", "active": false, "components": [ { "type": "RectTransform" } ] },
      { "id": "ima)" +
         kind + R"(", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image" } ] },
      )" +
         lastChild + " ] }";
}

/// Frames of 1/60 s until the shooter is ready and the chain has entered.
constexpr int kEntryFrames = 60 * 8;

class GameFixture {
 public:
  /// One level per entry of `tracks1` (and `tracks2` for two-track levels: a second straight
  /// track above the first).
  GameFixture(const std::vector<std::vector<UIColor>>& tracks1,
              const std::vector<std::vector<UIColor>>& tracks2 = {}, int framesPerSecond = 60,
              float trackHalfLength = 20.0f) {
    WriteContent(trackHalfLength);
    engine_ =
        std::make_unique<engine::Engine>(engine::Engine::Options{7, dir_.path().string(), ""});
    driverPtr_ = std::make_unique<engine::test::FrameDriver>(*engine_, framesPerSecond);
    engine::Screen::SetSize(540, 960);
    RegisterGameComponents(engine_->registry());
    // As the program does: scenes of the tests that play by themselves name MMAutoPlayer.
    RegisterDevComponents(engine_->registry());
    engine::RegisterSdlAssetFactories(engine_->assets());
    ResetRun();
    LoadLevels(tracks1, tracks2);
  }

  /// Replaces the level catalogue: one level per entry of `tracks1` (two tracks where
  /// `tracks2` has a chain), each collection record carrying `fields[i]` (JSON members
  /// joined by commas, e.g. a law: "\"GameLaw\": 1") when given.
  void LoadLevels(const std::vector<std::vector<UIColor>>& tracks1,
                  const std::vector<std::vector<UIColor>>& tracks2 = {},
                  const std::vector<std::string>& fields = {}) {
    std::string collections = "{";
    std::string levels = "{";
    for (std::size_t i = 0; i < tracks1.size(); ++i) {
      const bool two = i < tracks2.size() && !tracks2[i].empty();
      if (i) {
        collections += ", ";
        levels += ", ";
      }
      const std::string extra = i < fields.size() && !fields[i].empty() ? ", " + fields[i] : "";
      collections += "\"c" + std::to_string(i) + "\": { \"CollectionMarbleOne\": \"" +
                     Chain(tracks1[i]) + "\"" +
                     (two ? ", \"CollectionMarbleTwo\": \"" + Chain(tracks2[i]) + "\"" : "") +
                     extra + " }";
      levels += "\"map_" + std::to_string(i) + "\": { \"mapkind\": \"" + (two ? "mk_58" : "mk_57") +
                "\", \"collection\": \"c" + std::to_string(i) + "\" }";
    }
    collections += "}";
    levels += "}";
    std::string error;
    EXPECT_TRUE(MMReadDataJson::Instance()->InitDataMarble(
        collections,
        R"({ "mk_57": { "mk_name": "FixtureMap" }, "mk_58": { "mk_name": "FixtureMap2" } })",
        levels, &error))
        << error;
  }

  /// Plays the scene with another chain controller type (a subclass of the classic one,
  /// e.g. "MMarbleAdventureController"), given `fields` of its own (JSON members joined by
  /// commas); before Open.
  void UseController(const std::string& type, const std::string& fields = "") {
    const std::string classic = "\"type\": \"MMMablesController\"";
    const auto at = sceneObjects_.find(classic);
    ASSERT_NE(at, std::string::npos);
    sceneObjects_.replace(at, classic.size(),
                          "\"type\": \"" + type + "\"" + (fields.empty() ? "" : ", " + fields));
    Write("scenes/FixtureGame.json",
          R"({ "objects": [ )" + sceneObjects_ + extraSceneObjects_ + " ] }");
  }

  ~GameFixture() {
    engine_.reset();
    ResetRun();
  }

  static void ResetRun() {
    MMDataManager::ResetInstanceForTests();
    MMReadDataJson::ResetInstanceForTests();
    MMLevelManager::ResetInstanceForTests();
    MMGameDataController::Reset();
    MMGamePlayManager::ResetInstanceForTests();
  }

  /// Opens the game scene on level `level`; the countdown starts.
  MMMablesController& Open(int level = 0) {
    MMDataManager::Instance().LevelMain(level);
    std::string error;
    EXPECT_TRUE(engine_->scenes().LoadSceneNow("FixtureGame", &error)) << error;
    driverPtr_->Step();
    controller_ = MMMablesController::CurrentInstance();
    EXPECT_NE(controller_, nullptr);
    return *controller_;
  }

  /// Opens the level and runs the countdown and the fast entry.
  MMMablesController& Play(int level = 0) {
    Open(level);
    Step(kEntryFrames);
    return *controller_;
  }

  void Step(int frames = 1) { driverPtr_->Step(frames); }
  template <typename F>
  int StepUntil(F&& done, int maxFrames) {
    return driverPtr_->StepUntil(std::forward<F>(done), maxFrames);
  }

  engine::Engine& engine() { return *engine_; }
  MMMablesController& controller() { return *controller_; }

  MMMarble* At(int track, int i) { return controller_->MarbleAt(track, i); }
  std::vector<MARMarbleColor> Colors(int track) {
    std::vector<MARMarbleColor> out;
    for (const MARMarble& r : controller_->Collection(track)->ListMarbles())
      out.push_back(r.ColorIndex());
    return out;
  }

  /// A fired marble of `color` placed at `at`, flying (it does not move by itself).
  MMMarble& FlyingMarble(MARMarbleColor color, engine::Vec3 at) {
    MMMarble* m = controller_->InitOneMarbles(
        at,
        controller_->MarbleManager != nullptr ? &controller_->MarbleManager->transform() : nullptr,
        color);
    m->gameObject().SetTag("Marbles");
    m->State(MARBLE_STATE::FLY);
    return *m;
  }

  /// Fires a marble of `color` that arrives beside marble `index` of `track`: `along` radii
  /// toward the hole (negative: toward the pusher), `across` units off the track. The hit
  /// test of the next frame takes it; returns once the shot has ended (shooter ready).
  MMMarble& ShootAt(MARMarbleColor color, int track, int index, float along, float across = 0.3f) {
    MMMarble* target = At(track, index);
    EXPECT_NE(target, nullptr);
    const float r = controller_->MarblesRadius;
    const engine::Vec3 at = target->transform().position() + engine::Vec3{along * r, across, 0.0f};
    MMMarble& fly = FlyingMarble(color, at);
    controller_->Shooter->FlyingMarble(&fly);
    controller_->Shooter->State = SHOOTER_STATE::RELOAD;
    WaitShotEnd();
    return fly;
  }

  /// Runs frames until the shot under way has ended.
  int WaitShotEnd(int maxFrames = 60 * 20) {
    return StepUntil([&] { return controller_->Shooter->State == SHOOTER_STATE::READY; },
                     maxFrames);
  }

  /// The texts of the world labels now in the scene.
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (auto* t : engine_->FindObjectsOfType<engine::TextMesh>()) out.push_back(t->text());
    return out;
  }

  /// Moves every marble of the track by `delta` seconds of track motion, keeping it stopped.
  void ShiftTrack(int track, float delta) {
    for (engine::GameObject* obj : controller_->TrackList(track)) {
      MMMarble* m = controller_->GetMarbleViaObj(obj);
      m->Motion()->Goto(m->GetPositionPath() + delta, false);
    }
  }

  /// Stops every marble of the track where it is (so places stay fixed while a test aims).
  void Freeze(int track) { controller_->MarblesCorupted(track); }

  /// Gives the marble the game's insertion animation (a sprite copy moves into place as a
  /// fired marble joins a chain); before Open.
  void UseInsertionSprite() {
    Write("templates/fx_marble_sprite.json", R"({ "objects": [ { "name": "MarbleSprite",
      "scale": 0.55, "components": [ { "type": "SpriteRenderer", "sprite": "marble_red" },
                                     { "type": "MMMarbleSprite" } ] } ] })");
    Write("templates/fx_marble.json", MarbleTemplate(R"(, "MarbleSprite": "fx_marble_sprite")"));
  }

  /// Writes (or replaces) a content file under resources/, e.g. a template; before Open.
  void WriteResource(const std::string& rel, const std::string& text) { Write(rel, text); }

  /// Adds objects (JSON object texts joined by commas) to the game scene; before Open.
  void AddSceneObjects(const std::string& objects) {
    extraSceneObjects_ += ",\n" + objects;
    Write("scenes/FixtureGame.json",
          R"({ "objects": [ )" + sceneObjects_ + extraSceneObjects_ + " ] }");
  }

 private:
  void Write(const std::string& rel, const std::string& text) {
    const fs::path p = dir_.path() / "resources" / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

  /// The marble template, its MMMarble given the fields `marbleFields` (", " first). As in the
  /// game, every colour's material is on the effects shader.
  static std::string MarbleTemplate(const std::string& marbleFields) {
    return R"({ "objects": [ { "name": "Marble", "tag": "Marbles", "scale": 0.55,
      "components": [ { "type": "SpriteRenderer", "sprite": "marble_red", "sortingLayerName": "Default" },
                      { "type": "MMShaderMarble", "_default": "Sprite/Effects", "_blue": "Sprite/Effects",
                        "_green": "Sprite/Effects", "_boom": "Sprite/Effects", "_destroy": "Sprite/Effects" },
                      { "type": "MMMarble")" +
           marbleFields + " } ] } ] }";
  }

  /// Straight tracks from x = −half to x = +half (the hole), at y 0 and y 4.
  void WriteContent(float half) {
    const std::string a = std::to_string(-half);
    const std::string b = std::to_string(half);
    // A 128-pixel marble at 160 pixels a unit: drawn at scale 0.55 its radius is 0.22.
    const fs::path source = fs::path(TEST_CONTENT_DIR) / "resources";
    fs::create_directories(dir_.path() / "resources");
    for (const char* name : {"marble_red.png", "marble_red.meta"}) {
      std::error_code ignored;
      fs::copy_file(source / name, dir_.path() / "resources" / name,
                    fs::copy_options::overwrite_existing, ignored);
    }
    Write("templates/FixtureMap.json", R"({ "objects": [ { "id": "map", "name": "FixtureMap",
      "components": [ { "type": "MMLevel", "Paths": "t1", "Shooter": "s" } ],
      "children": [
        { "id": "t1", "components": [ { "type": "BezierPath", "spacing": 0.05, "points": [[)" +
                                           a + R"(, 0], [)" + b + R"(, 0]] } ] },
        { "id": "hole", "name": "Hole1", "tag": "star", "position": [)" +
                                           b + R"(, 0] },
        { "id": "s", "position": [0, -3] } ] } ] })");
    Write("templates/FixtureMap2.json", R"({ "objects": [ { "id": "map", "name": "FixtureMap2",
      "components": [ { "type": "MMLevel", "Paths": "t1", "Paths2": "t2", "Shooter": "s" } ],
      "children": [
        { "id": "t1", "components": [ { "type": "BezierPath", "spacing": 0.05, "points": [[)" +
                                            a + R"(, 0], [)" + b + R"(, 0]] } ] },
        { "id": "t2", "components": [ { "type": "BezierPath", "spacing": 0.05, "points": [[)" +
                                            a + R"(, 4], [)" + b + R"(, 4]] } ] },
        { "id": "hole", "name": "Hole1", "tag": "star", "position": [)" +
                                            b + R"(, 0] },
        { "id": "s", "position": [0, -3] } ] } ] })");
    Write("templates/fx_marble.json", MarbleTemplate(""));
    Write("templates/fx_pusher.json", R"({ "objects": [ { "name": "Pusher", "tag": "Pusher",
      "components": [ { "type": "CircleCollider2D", "radius": 0.22 }, { "type": "MMPusher" } ] } ] })");
    Write("templates/fx_light.json", R"({ "objects": [ { "name": "Light", "scale": 0.55,
      "components": [ { "type": "SpriteRenderer", "sprite": "marble_red" } ] } ] })");
    Write("templates/fx_label.json", R"({ "objects": [ { "name": "Label",
      "components": [ { "type": "TextMesh", "text": "" }, { "type": "MMColorTextScore" },
                      { "type": "MMDestroyText" } ] } ] })");
    Write("templates/fx_table.json", R"({ "objects": [ { "name": "Table",
      "components": [ { "type": "MMChangeMarble" } ] } ] })");
    Write("templates/fx_shooter.json", R"({ "objects": [ { "id": "root", "name": "Shooter",
      "components": [ { "type": "MMShooterController", "BeforePos": "before", "AfterPos": "after" } ],
      "children": [ { "id": "before", "name": "BeforePos", "position": [0, 0.5] },
                    { "id": "after", "name": "AfterPos", "position": [0.6, -0.3] },
                    { "id": "character", "name": "ShooterCharacter", "components": [
                        { "type": "SkeletonAnimation", "animation": "none", "loop": true, "animations": [
                            { "name": "none", "length": 1 }, { "name": "Ngap", "length": 1 },
                            { "name": "Nhai", "length": 1 }, { "name": "Thoi_keo", "length": 1 },
                            { "name": "chop cai gi do an", "length": 1 },
                            { "name": "thay_di_thay_ve", "length": 1 } ] },
                        { "type": "MMShooterAnimControl", "skeletonAnimation": "character" } ] } ] } ] })");
    // Effects for the pool: a burst that switches itself off, and one the pool switches off.
    Write("templates/fx_burst.json", R"({ "objects": [ { "name": "Burst",
      "components": [ { "type": "ParticleSystem", "looping": false, "duration": 0.05, "rateOverTime": 0,
          "bursts": [ { "time": 0, "count": 6 } ], "startLifetime": 0.4, "stopAction": "Disable" } ] } ] })");
    Write("templates/fx_explosive.json", R"({ "objects": [ { "name": "Explosive",
      "components": [ { "type": "MMExplosive" } ],
      "children": [ { "name": "Ps", "components": [ { "type": "ParticleSystem", "looping": false,
          "duration": 0.05, "rateOverTime": 0, "bursts": [ { "time": 0, "count": 6 } ],
          "startLifetime": 0.4 } ] } ] } ] })");
    sceneObjects_ = R"(
      { "name": "PoolParticle", "components": [ { "type": "MMPoolParticleManager",
          "_preIceParticle": "fx_burst", "_preFireParticle": "fx_burst", "_preSmokeParticle": "fx_burst",
          "_preSmokeParticle2": "fx_burst", "_preBoom": "fx_explosive", "_preExplosive": "fx_explosive",
          "_amountToPool": 10, "_amountFireParticle": 20, "_amountBoom": 2, "_amountExplosive": 20,
          "_amountSmoke": 3, "_amountSmoke2": 3 } ] },
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [ { "type": "Camera", "orthographicSize": 10 } ] },
      { "id": "holder", "name": "MarbleManager" },
      { "name": "Controller", "components": [ { "type": "MMMablesController",
          "MarblesTemplate": "fx_marble", "PusherTemplate": "fx_pusher", "LightTemplate": "fx_light",
          "LblScoreTemplate": "fx_label", "LblBonusTemplate": "fx_label", "LblCompoTemplate": "fx_label",
          "LblChainTemplate": "fx_label", "ShooterTemplate": "fx_shooter",
          "TableShooterTemplate": "fx_table", "MarbleManager": "holder", "PopupResult": "popup" } ] },
      { "id": "popup", "name": "PopupResult", "components": [ { "type": "MMPopupResultControll",
          "_popupWin": "win", "_popupLose": "lose" } ] },
      { "id": "win", "name": "Win", "active": false },
      { "id": "lose", "name": "Lose", "active": false })";
    Write("scenes/FixtureGame.json", R"({ "objects": [ )" + sceneObjects_ + " ] }");
  }

  engine::test::TempDir dir_{"rm-game"};
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::test::FrameDriver> driverPtr_;
  MMMablesController* controller_ = nullptr;
  std::string sceneObjects_;
  std::string extraSceneObjects_;
};

}  // namespace game_test
