#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "game/data/MARCollection.h"
#include "game/data/MARMarble.h"
#include "game/data/MARMarbleColor.h"
#include "game/gameplay/MMLabelPlacement.h"
#include "game/gameplay/MMRankingLevel.h"
#include "game/gameplay/UIColor.h"

namespace engine {
class Camera;
class GameObject;
class PathTable;
class SpriteRenderer;
class TrailRenderer;
class Template;
class Transform;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

class MMBGAdventureController;
class MMBarrierCotroller;
class MMGiftRandom;
class MMGoldOfPlayer;
class MMLevel;
class MMMarble;
class MMPopupResultControll;
class MMPusher;
class MMShooterController;
class MMTopDownMarble;
class MMTunnelGate;

/// The result of exploding one group: the records just ahead of and behind it in the
/// track's collection (the group's own end records at an end of the track) and the group.
struct MMMarbleExplosive {
  MARMarble Min;
  MARMarble Max;
  MARCollection::Group ListExplosive;
};

/// The chain controller of a classic game: builds the level (map copy, tracks, roads,
/// camera, chains, pushers, shooter), runs the countdown and the fast entry, drives every
/// marble and pusher each frame, tests hits, inserts fired marbles, explodes groups with
/// their chain reactions and scores, and ends the game.
///
/// A track is a list of marble objects front first (index 0 nearest the hole); its order is
/// the track's MARCollection, and the list is rebuilt from it after every change.
///
/// The adventure and tutorial controllers derive from it and override the virtual steps.
class MMMablesController : public engine::Component {
 public:
  using EndGameHandler = std::function<void()>;

  static MMMablesController* CurrentInstance() { return _currentInstance; }

  void Bind(engine::Fields& fields) override;
  /// Start-up: builds the game (see the class comment) and starts the end-of-game watch.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  /// Fits the camera to the tracks again, then the background to the camera.
  void OnScreenResized() override;

  // ---- score
  virtual int Score() const { return _score; }
  /// A new value is stored and starts the rolling display; the same value does nothing.
  virtual void Score(int value);
  int HighScore() const { return _highscore; }
  void HighScore(int value);
  void TestLoadScore(int _score);

  // ---- set-up and start
  /// Puts the entry mouth at the start of a track, facing along it, unless the map has a
  /// tunnel mouth there already.
  void _PlaceEntryMouth(const std::vector<engine::Vec3>& points);
  virtual void _ScaleMapPlay(const engine::Bounds& boundMap1, const engine::Bounds& boundMap2,
                             bool road2);
  virtual void Init();
  virtual engine::GameObject* InitShooter(const engine::Template& tmpl, engine::Vec3 startPos,
                                          engine::GameObject* Table);
  void InitShooter(engine::GameObject& shooter);
  void AnimShooter(float timeSpeed);
  void _Shine();
  std::vector<engine::Vec3> InitPath(int index);
  void InitLight(const std::vector<engine::Vec3>& points, int index);
  std::vector<engine::GameObject*> InitMarbles(const std::vector<UIColor>& ListMarbles,
                                               engine::Vec3 startPos,
                                               const std::shared_ptr<const engine::PathTable>& path,
                                               float pathDistance, int listIndex);
  /// A marble object from the holder, reset and registered: one that left play and waits in
  /// the pool when there is one (made like new, see MMMarble::PrepareForReuse), else a new
  /// copy of MarblesTemplate. Reuse keeps frames with shots free of allocations.
  engine::GameObject* GetOneObjectMarble();
  /// A marble left play (exploded, in the hole, thrown away by the shooter); MMMarble calls
  /// it. It is handed out again once nothing of a shot can name it any more.
  void _RetireMarble(MMMarble& marble);
  /// The sprite copy of a marble's insertion animation, of `tmpl`, at `start` under `holder`
  /// (null: at the root) as a new copy stands: one whose animation ended, else a new copy.
  /// `slot` names it for GiveBackInsertSprite.
  engine::GameObject* TakeInsertSprite(const engine::Template& tmpl, engine::Vec3 start,
                                       engine::Transform* holder, std::size_t& slot);
  /// The insertion copy of `slot` ended its animation: switched off until it is taken again.
  void GiveBackInsertSprite(std::size_t slot);
  /// A new shooter marble under `parent` at `startPos`; its colour is generated, or
  /// `color` when that is not Unknown.
  MMMarble* InitOneMarbles(engine::Vec3 startPos, engine::Transform* parent,
                           MARMarbleColor color = MARMarbleColor::Unknown);
  void StartRoll(const std::vector<engine::GameObject*>& objects);
  int _IndexMapKind(int level) const;

  // ---- lookups and registration
  MMMarble* GetMarbleViaObj(const engine::GameObject* obj) const;
  MMPusher* GetPusherViaObj(const engine::GameObject* obj) const;
  void AddBarrier(MMBarrierCotroller* barrier);
  void RemoveBarrier(MMBarrierCotroller* barrier);
  void AddBridge(MMTopDownMarble* bridge);
  void RemoveBridge(MMTopDownMarble* bridge);
  void AddLighter(engine::GameObject* light);
  void RemoveLighter(engine::GameObject* light);
  void AddTunnel(MMTunnelGate* tunnel);
  void RemoveTunnel(MMTunnelGate* tunnel);

  // ---- track features
  /// The last draw order a bridge area gave `obj` is 1: it lies under a bridge and a fired
  /// marble passes it by. False for an object no area has touched.
  bool _IsUnderBridges(const engine::GameObject* obj) const;
  /// The last registered area holding (`position`, `radius`) gives the object's sprite (and
  /// its trail with `checkTrailRender`) its Style and records it; none: nothing changes.
  void _UpdateDrawOrderForBridges(engine::GameObject& obj, engine::Vec3 position, float radius,
                                  bool checkTrailRender);
  /// The hole gates (Style END) follow the progress of their track's front marble.
  void _CheckPositionMArbleForEffect();
  /// Progress of a track's front marble, 0 to 100; 0 for an empty or missing track.
  float _FrontPercent(int track) const;
  /// Subscribes to the end of the game; returns an id for RemoveEndGameHandler.
  int AddEndGameHandler(EndGameHandler handler);
  void RemoveEndGameHandler(int id);

  // ---- track helpers (index 0 or 1 selects the track)
  std::vector<engine::GameObject*>& TrackList(int index) {
    return index == 0 ? _Marbles : _Marbles2;
  }
  MARCollection* Collection(int index) const;
  const std::vector<engine::Vec3>& TrackPoints(int index) const {
    return index == 0 ? _Paths : _Paths2;
  }
  const std::shared_ptr<const engine::PathTable>& TrackTable(int index) const {
    return index == 0 ? _PathTable : _PathTable2;
  }
  float TrackDistance(int index) const { return index == 0 ? PathDistance : PathDistance2; }
  void MarblesRunAgain(int index);
  void MarblesCorupted(int index);
  void TailMoveToFoward(int index);
  void MarblesPlayComeback(MMMarble& marble);
  void MoveToFoward(const std::vector<MMMarble*>& objects);
  void MoveToFowardLast(const std::vector<MMMarble*>& objects);
  bool MoveToFowardComplete(const std::vector<MMMarble*>& objects, const MMMarble& Insert) const;
  void UpdateMablesCollection(std::vector<engine::GameObject*>& objects, int index);
  void UpdateFowardBehind(std::vector<engine::GameObject*>& objects);
  void PushterMove(MMMarble& marble);
  int PusherIndex(const MMPusher& pusher) const;
  bool _IsMarbleCollision(engine::Vec3 a, engine::Vec3 b) const;
  bool _IsPusherMarbleCollision(engine::Vec3 a, engine::Vec3 b) const;
  static float _Distance2D(engine::Vec3 a, engine::Vec3 b);
  static float _DistanceSquare2D(engine::Vec3 a, engine::Vec3 b);
  /// The inner outline on the aimed marble and the runs of its colour on both sides.
  void OutLine(MMMarble& marble);

  // ---- hits, insertion, explosions
  virtual void _UpdateMarbleHit();
  /// Where a shot joins a chain: between F and B, or beside F (= B) at an end of the chain,
  /// behind it when `side` is set.
  struct JoinPlace {
    MMMarble* F = nullptr;
    MMMarble* B = nullptr;
    bool side = false;
  };
  /// Where a marble at `posFlyMarble` that touched `marble` (at `posMarble`, on track
  /// `listIndex`) joins the chain; nothing when it cannot join there.
  std::optional<JoinPlace> _JoinPlaceFor(MMMarble& marble, engine::Vec3 posFlyMarble,
                                         engine::Vec3 posMarble, int listIndex) const;

  /// What the aim guide shows for a shot.
  struct AimPreview {
    bool enters = false;       // the shot joins a chain
    engine::Vec3 entry{0.0f};  // where it first touches the marble it joins at
    int track = -1;
    std::vector<MMMarble*> burst;  // the chain's marbles of the group it makes at once
  };
  /// Traces a shot of `shot` flying from `start` toward `target` through the chains as they
  /// stand now, with the hit test's sweep, tunnel mouths, bridges, barriers and join rules and
  /// the track's own match rules (an insertion into a copy of its records). Reuses `out` and
  /// the controller's scratch storage: aiming at the same place again allocates nothing.
  void PreviewShot(engine::Vec3 start, engine::Vec3 target, const MARMarble& shot, AimPreview& out);
  bool _MakeJoinShootBall2List(MMMarble& flyMarble, MMMarble& marble, engine::Vec3 posFlyMarble,
                               engine::Vec3 posMarble, int listIndex);
  void AddMarbles(std::vector<engine::GameObject*>& objects, engine::GameObject* Forward,
                  engine::GameObject* Behind, engine::GameObject* Insert, int index,
                  bool isAddBack);
  engine::Sequence MarblesInsert(engine::GameObject* Forward, engine::GameObject* Behind,
                                 engine::GameObject* Insert, int indexList, bool isAddBack);
  engine::Sequence MarblesConnectAgain(MARCollection::Groups result, engine::GameObject* Insert,
                                       int index, bool isAddBack);
  virtual engine::Sequence UIExplosive(MARCollection::Groups result, int index);
  MMMarbleExplosive Explosive(std::span<const MARMarble> explosive, int index) const;
  void PauseListMarble(const MMMarbleExplosive& Result, int index);
  void _NumberMarbleExplosiveByColor(MARMarbleColor color, int _number);
  void _LblCompo(int numberCompo, engine::Vec3 positionLblCompo, MARMarbleColor color);
  void _LblChain(int numberChain, int numberCompo, engine::Vec3 positionLblChain,
                 MARMarbleColor color);
  void _runAgain(MMMarble* _marbleForwad);

  // ---- end of game
  virtual bool CheckWin() const;
  /// Whether the game is lost; a law may decide it here and sets IsLose.
  virtual bool CheckLose();
  virtual bool CheckEndGame();
  virtual void Bonus();
  virtual void Win();
  virtual engine::Sequence ShowWin(float time);
  virtual void ShowLose();
  virtual void Lose();
  virtual void ShowLoseResult();

  // ---- the marble and pusher whose index is `index` on the track list, or null
  MMMarble* MarbleAt(int track, int listPosition) const;
  /// The marble of the track list whose record has this data index, or null.
  MMMarble* FindMarbleByIndex(int track, std::int32_t dataIndex) const;

  // ---- figures of the game for the report and the built-in player
  struct GameStats {
    int shots = 0;
    int groupsExploded = 0;
    int maxChain = 0;
  };
  const GameStats& Stats() const { return _stats; }
  /// Marbles rolling on a track that share their place with another marble of the same
  /// track (closer than 1 % of a radius); a healthy chain has none.
  int StackedMarbles() const;
  /// Counts a shot fired (the shooter calls it).
  void CountShot() { ++_stats.shots; }
  bool BeginEnding() const { return _beginending; }
  /// The result so far: "win", "lose" or "running".
  const char* ResultText() const;
  /// The level's law (0, DEFAUL_LAW, in a classic game), its target and the progress toward
  /// it, in the law's own unit (marbles, seconds or points).
  virtual std::int32_t GameLaw() const { return 0; }
  virtual int LawTarget() const { return 0; }
  virtual int LawProgress() const { return 0; }
  /// The stars a win of this game earns (the ranking's; 0 before a win).
  virtual int GameStars() const;

  /// Whether a marble reaching the hole still loses the game (a marble calls it on arrival).
  virtual bool HoleEndsGame() const { return true; }
  /// Whether the game ended in a win.
  bool Won() const { return IsEndGame && _won; }

  // ---- scene fields
  engine::ui::Text* LblScore = nullptr;
  engine::ui::Text* LblHighScore = nullptr;
  MMBGAdventureController* BGRoadController = nullptr;
  engine::Material _materialRoad;
  bool _hasMaterialRoad = false;
  MMGoldOfPlayer* _GoldOfPlayer = nullptr;
  MMShooterController* Shooter = nullptr;
  engine::Transform* _shooterTranform = nullptr;
  engine::GameObject* TableShooter = nullptr;
  std::int32_t Index = 0;
  bool IsLose = false;
  bool IsEndGame = false;
  const engine::Template* FireworkTemplate = nullptr;
  const engine::Template* LblScoreTemplate = nullptr;
  const engine::Template* LblBonusTemplate = nullptr;
  const engine::Template* LblCompoTemplate = nullptr;
  const engine::Template* LblChainTemplate = nullptr;
  const engine::Template* PusherTemplate = nullptr;
  const engine::Template* LightTemplate = nullptr;
  const engine::Template* ShooterTemplate = nullptr;
  const engine::Template* TableShooterTemplate = nullptr;
  const engine::Template* MarblesTemplate = nullptr;
  const engine::Template* AddMarblesTemplate = nullptr;
  /// The picture of the hole, put at the end of every track (optional).
  const engine::Template* HoleTemplate = nullptr;
  /// The mouth the chain rolls out of at a track's start (scene field "EntryTemplate"); the
  /// marbles waiting there stay under it and shots pass over it.
  const engine::Template* EntryTemplate = nullptr;
  engine::GameObject* MarbleManager = nullptr;
  engine::GameObject* _tunnelGate = nullptr;
  MMPopupResultControll* PopupResult = nullptr;
  engine::ui::Text* TxtLevel = nullptr;
  engine::ui::Text* _txt321start = nullptr;
  engine::GameObject* _panel321 = nullptr;
  bool _beginending = false;
  float PathDistance = 0.0f;
  float PathDistance2 = 0.0f;
  float MarblesRadius = 0.0f;
  float MarblesRadiusWithScaleAndMove = 0.0f;
  float MarblesRadius2 = 0.0f;
  float MarblesRadius2WithScaleAndMove = 0.0f;
  float PusherRadius = 0.0f;
  float _timeUpdateEffectHole = 0.0f;
  MMGiftRandom* _mmGiftRandom = nullptr;
  float _speedMarble = 1.3f;
  std::int32_t _chainTime = 0;
  std::int32_t _numberExplosiveRed = 0;
  std::int32_t _numberExplosiveBlue = 0;
  std::int32_t _numberExplosiveYellow = 0;
  std::int32_t _numberExplosiveOrange = 0;
  std::int32_t _numberExplosiveIndigo = 0;
  std::int32_t _numberExplosiveViolet = 0;
  std::int32_t _numberExplosiveGreen = 0;
  std::int32_t CurrentLevelIndex = 0;
  MMLevel* _currentLvlData = nullptr;
  std::vector<engine::GameObject*> _Pushers;
  std::vector<engine::GameObject*> _Lights;
  std::vector<engine::Vec3> _Paths;
  std::vector<engine::Vec3> _Paths2;
  // Kept for their storage by UpdateMablesCollection.
  std::vector<std::pair<std::int32_t, std::size_t>> _scratchByIndex;
  std::vector<engine::GameObject*> _scratchObjects;
  // The tracks' arc-length tables, made once and shared by every marble and pusher.
  std::shared_ptr<const engine::PathTable> _PathTable;
  std::shared_ptr<const engine::PathTable> _PathTable2;
  std::vector<MMTopDownMarble*> _bridges;
  std::vector<MMTunnelGate*> _tunnelGates;
  std::vector<MMBarrierCotroller*> _barrier;
  std::vector<engine::GameObject*> _Marbles;
  std::vector<engine::GameObject*> _Marbles2;
  std::unique_ptr<MMRankingLevel> RankingLevel;
  engine::Camera* _camera = nullptr;
  /// The strip of the score display across the top of the screen; the camera keeps the
  /// tracks below it (scene field "_hudStrip"; none in the tutorial).
  engine::ui::RectTransform* _hudStrip = nullptr;
  /// The entry mouths put at the tracks' starts (the camera keeps them below the strip too).
  std::vector<engine::WeakRef<engine::GameObject>> _entryMouths;
  std::int32_t _PusherCount = 0;
  float _timePlayGameBegin = 0.0f;
  float _timePlaygame = 0.0f;
  /// Whether the game has two tracks.
  bool HasSecondTrack() const { return _hasTrack2; }

 protected:
  /// The level record the game is built from: the catalogue's main record of `index`.
  virtual MMLevel* _LevelRecord(int index) const;
  /// The track template a game copies to build level `index`: the catalogue's map kind.
  /// Null builds the game on the level record's own tracks.
  virtual const engine::Template* _MapTemplate(int index) const;
  /// Builds the game on `_currentLvlData` (set, not null) from its tracks on: roads, camera
  /// fit, track lights, shooter table, chains and the marble lookup; then the countdown.
  void _BuildLevel();
  /// Resets the score and shows the level's high score.
  virtual void _InitScore();
  /// A fired marble was destroyed by `barrier`.
  virtual void _OnBarrierHit(MMBarrierCotroller& barrier) { (void)barrier; }
  /// Adds this game's play time to the stored totals, unless it was paused or out of focus.
  void _RecordPlayTime(bool win);
  /// Every sequence of the controller ends; each active marble runs on at the lose speed.
  void _SpeedMarblesToHole();

  virtual engine::Sequence GameControl();
  /// The end of a game once the end test has decided: Win or Lose, then the end-of-game
  /// handlers.
  void _EndWith(bool win);
  /// The "+20" labels at each pusher's bonus places, 0.05 s apart, the bonus sound at every
  /// third.
  engine::Sequence _ShowBonusLabels();
  /// The win sound and the firework.
  void _PlayWinFirework();
  virtual engine::Sequence _Begin321();
  virtual engine::Sequence SpeepUp();
  void _CustomUpdate();
  void _DetectMarbleCollisionStayAndUpdate(MMMarble& marble);
  MMMarble* _MarbleAtPlace(int track, std::size_t place);
  void _RaiseEndGame();
  engine::Sequence _ScoreRun(int _score);
  engine::Sequence _waittingRunAgain(float timeSpeed);
  /// After 20 to 34 s of play one marble of a track with marbles carries a gift for a while.
  engine::Sequence _RandomGift();
  /// A world label from `tmpl` at `place` with `text`, tinted, sorting order `order`,
  /// moved by `rise` along the controller's up direction over 0.5 s, removed after 3 s.
  /// With `keepClear`, where it comes to rest is moved (see PlaceLabel) off the labels
  /// still shown and off the shooter's table, the whole rise shifted with it; the win's
  /// bonus marks stay on the track they count.
  engine::GameObject* _MakeLabel(const engine::Template* tmpl, engine::Vec3 place,
                                 const std::string& text, MARMarbleColor color, int order,
                                 float rise, bool keepClear = true);
  /// The front part ahead of the gap between list positions `min` and `max` rolls back to
  /// the rear part, joins it, and both bounce by one spacing over the gap's divisor for
  /// `bounceSeconds` (0: the bounce ends at once), then `settleSeconds` pass. The connect
  /// sequence bounces slowly (0.15 s, then 0.1 s more), the explosion sequence for
  /// _GapBounceSeconds().
  engine::Sequence _RollBackFrontPart(int index, int min, int max, double bounceSeconds,
                                      double settleSeconds);

  // ---- the steps of the explosion sequence, one group at a time
  struct GroupScore {
    int comboMultiplier = 1;  // by the group's place in the shot's reaction (1 for the first)
    int groupSize = 0;        // its marbles, at most 10
    int points = 0;
  };
  /// The points of the group at 0-based `place` of a shot, given to the score.
  GroupScore _ScoreGroup(std::size_t place, std::span<const MARMarble> group);
  /// The group's marbles leave the collection and explode; gift marbles award their prize.
  void _ExplodeGroup(MARCollection& collection, const MMMarbleExplosive& explosion,
                     std::span<const MARMarble> group, const GroupScore& score, int index);
  /// The score, chain and combo labels of a group, shown at its last marble's place.
  void _ShowGroupLabels(MMMarble& last, std::span<const MARMarble> group, const GroupScore& score,
                        float positionSum, int index);
  /// The gap a group left between `gapFront` and `gapRear` (the marbles either side of it):
  /// its sides are unlinked, and the front part rolls back if they match, else stops.
  engine::Sequence _CloseGap(MARCollection& collection, MARMarble gapFront, MARMarble gapRear,
                             int index);

  // ---- what the explosion sequence keeps of a shot (a tutorial game keeps none of it)
  /// The shot set off more than one group: the ranking's combo shots go up by one.
  virtual void _OnComboShot();
  /// A group's points (`add`) go to the score; its label shows them either way.
  virtual void _OnGroupPoints(int add);
  /// An exploded marble carried a gift: the prize is drawn.
  virtual void _OnGiftMarble();
  /// The per-colour explosion counters take a group whose last marble is `color` (n: the
  /// group's size, at most 10).
  virtual void _OnGroupColours(std::span<const MARMarble> group, MARMarbleColor color, int n);
  /// Seconds the two sides of a gap closed by an explosion bounce together (0: at once).
  virtual double _GapBounceSeconds() const { return 0.0; }
  /// A group exploded inside track `index`'s chain, leaving marbles on both sides of its gap.
  virtual void _OnGapLeft(int index) { (void)index; }
  void _RegisterTrack(const std::vector<engine::GameObject*>& objects);
  MMPusher* _PusherOfTrack(int index) const;
  /// Where the shooter stands: the shooter mark of the map copy (turned with the map).
  engine::Vec3 _mapShooterPlace() const;

  static MMMablesController* _currentInstance;

  int _score = 0;
  int _oldAniamtionScore = 0;
  int _highscore = 0;
  engine::Bounds _boundsRoad1;
  engine::Bounds _boundsRoad2;
  bool _hasTrack2 = false;
  engine::GameObject* _mapCopy = nullptr;
  std::unordered_map<const engine::GameObject*, MMMarble*> _dicMarbles;
  /// Each track's marble by place in its list, as last seen by the frame's pass: a place
  /// whose object has not changed gives its marble without a lookup in _dicMarbles (that
  /// lookup, and a second one for the marble in front, were a sixth of a long chain's
  /// rolling frame).
  struct _PlacedMarble {
    const engine::GameObject* object = nullptr;
    MMMarble* marble = nullptr;
  };
  std::array<std::vector<_PlacedMarble>, 2> _placedMarbles;
  std::unordered_map<const engine::GameObject*, MMPusher*> _dicPushers;
  std::vector<std::pair<int, EndGameHandler>> _endGameHandlers;
  int _nextEndGameHandler = 1;
  GameStats _stats;
  /// The labels still shown and the boxes they rest in, for the next label to keep clear of.
  struct ShownLabel {
    engine::WeakRef<engine::GameObject> label;
    LabelBox rest;
  };
  std::vector<ShownLabel> _shownLabels;
  std::vector<LabelBox> _scratchLabelBoxes;
  /// The labels made from each template; a switched-off one is handed out again.
  struct PooledLabel {
    const engine::Template* tmpl = nullptr;
    engine::WeakRef<engine::GameObject> label;
  };
  std::vector<PooledLabel> _labelPool;
  /// A label of `tmpl` at `place` under the controller, switched on: a switched-off one from
  /// the pool, else a new copy.
  engine::GameObject* _PooledLabel(const engine::Template& tmpl, engine::Vec3 place);
  /// A new copy of `tmpl` at `place` under the controller, in the pool if it can come back.
  engine::GameObject* _NewLabel(const engine::Template& tmpl, engine::Vec3 place);
  /// Makes kLabelPoolSize switched-off labels of each label template, before play.
  void _FillLabelPool();
  static constexpr std::size_t kLabelPoolSize = 8;
  /// The shooter's table as the disc labels keep off (none without a table).
  LabelKeepOut _LabelKeepOut() const;
  /// What a shot's sweep touched this frame, first touch first (kept to reuse its storage).
  struct HitContact {
    enum class Kind { Marble, Pusher, Barrier };
    float t = 0.0f;  // fraction of the frame's flight at the first touch
    int order = 0;   // the test's own order for touches at the same moment
    Kind kind = Kind::Marble;
    int track = -1;
    int index = -1;  // list position (marbles), pusher or barrier index
  };
  std::vector<HitContact> _hitContacts;
  /// Marbles that left play, and those of them free to hand out again. A shot's sequences
  /// (insertion, connection, explosion, a closing gap) hold marbles across their waits, so a
  /// retired marble becomes free only while none of them runs, and only when no track list
  /// and no shooter place holds it.
  std::vector<engine::WeakRef<MMMarble>> _retiredMarbles;
  std::vector<engine::WeakRef<MMMarble>> _freeMarbles;
  int _shotSequences = 0;
  /// Counts a running shot sequence for as long as its frame lives (ended or stopped).
  struct ShotSequenceScope {
    explicit ShotSequenceScope(MMMablesController& c) : controller(c) {
      ++controller._shotSequences;
    }
    ~ShotSequenceScope() { --controller._shotSequences; }
    ShotSequenceScope(const ShotSequenceScope&) = delete;
    ShotSequenceScope& operator=(const ShotSequenceScope&) = delete;
    MMMablesController& controller;
  };
  /// A new copy of MarblesTemplate under `holder` (MarblesTemplate set); null without MMMarble.
  MMMarble* _NewMarble(engine::Transform& holder);
  /// Makes the marbles a game may need beyond its chains, switched off in the pool.
  void _FillMarblePool();
  /// Marbles made for the pool beyond what the tracks hold, and the shooter's (two on the
  /// table, one in flight).
  static constexpr std::size_t kMarblePoolMargin = 16;
  static constexpr std::size_t kShooterMarbles = 3;
  static constexpr std::size_t kMarbleLists = 4;
  static constexpr std::size_t kMoves = 64;
  /// Pool blocks reserved with the level for each small size, up to kSmallBlockBytes.
  static constexpr std::size_t kSmallBlocks = 4;
  static constexpr std::size_t kSmallBlockStep = 32;
  static constexpr std::size_t kSmallBlockBytes = 1024;
  /// Insertion sprite copies switched off, with the template each was made from.
  struct InsertSprite {
    const engine::Template* tmpl = nullptr;
    engine::WeakRef<engine::GameObject> copy;
  };
  std::vector<InsertSprite> _insertSprites;
  static constexpr std::size_t kInsertSprites = 4;
  /// Marble lists a shot's sequences keep across their waits, with their storage kept.
  std::vector<std::vector<MMMarble*>> _freeMarbleLists;
  /// An empty list from `_freeMarbleLists` (or a new one) for as long as it lives.
  struct PooledMarbleList {
    explicit PooledMarbleList(MMMablesController& c);
    ~PooledMarbleList();
    PooledMarbleList(const PooledMarbleList&) = delete;
    PooledMarbleList& operator=(const PooledMarbleList&) = delete;
    MMMablesController& controller;
    mutable std::vector<MMMarble*> list;
  };
  /// Moves the retired marbles nothing holds any more to the free list (none while a shot's
  /// sequence runs).
  void _FreeRetiredMarbles();
  /// A track list or the shooter holds `marble`.
  bool _IsMarbleHeld(const MMMarble& marble) const;
  /// Fills `contacts` with what a marble moving from `from` to `to` touches, in order.
  void _CollectHitContacts(engine::Vec3 from, engine::Vec3 to, std::vector<HitContact>& contacts);
  /// The aim guide's scratch storage, and what its last group was computed for.
  struct AimKey {
    int track = -1;
    MARMarble F, B;
    bool side = false;
    MARMarble shot;
    int size = -1;
    friend bool operator==(const AimKey&, const AimKey&) = default;
  };
  std::vector<HitContact> _aimContacts;
  AimKey _aimKey;
  MARCollection _aimCollection;
  std::vector<MARMarble> _aimGroup;
  /// `p` is over a tunnel's mouth, where a fired marble hits nothing.
  bool _IsOverTunnelMouth(engine::Vec3 p) const;
  bool _won = false;

  /// Renderers of an object a bridge area may reorder, found on first need.
  struct _BridgeRenderers {
    engine::SpriteRenderer* sprite = nullptr;
    engine::TrailRenderer* trail = nullptr;
  };
  std::unordered_map<const engine::GameObject*, _BridgeRenderers> _dicObjectVsSpriteRenderTemp;
  std::unordered_map<const engine::GameObject*, int> _dicObjectVsSpriteRenderOrderTemp;
};

}  // namespace ZOLT::MARBLE
