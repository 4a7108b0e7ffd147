/*
 * Tests MMReadDataJson, the catalogue that joins three JSON files: levels name a map kind and a
 * marble collection, and map kinds name a track template. Loading parses and cross-checks the
 * texts; a later lookup finds the template, builds one inactive copy per map kind and fills its
 * MMLevel from the collection. Levels on the same kind therefore share a record that the latest
 * lookup has filled. The fixture supplies small templates in a scratch folder and resets the
 * single instances around each test, and LoadSample provides the three levels that many tests
 * start from. The last tests cover single instances and the art holders.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AssetBundle.h"
#include "engine/core/AssetBundleWriter.h"
#include "engine/core/BezierPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMListAllMapKind.h"
#include "game/data/MMReadDataJson.h"
#include "game/data/MMResouces.h"
#include "game/gameplay/MMLevel.h"
#include "game/register_game_components.h"

namespace ZOLT::MARBLE {
namespace {

namespace fs = std::filesystem;
using U = UIColor;
using Texts = std::optional<std::string>;

// Each code is exactly eight characters long, so the tests build chains by joining codes without a
// separator.
constexpr const char* kRed = "00000000";
constexpr const char* kGreen = "03000000";
constexpr const char* kBlue = "04000000";

// References in the component are object ids, not names. There is no Paths2 here, and a record
// built from this template must leave that pointer null.
const char* kOneTrack = R"({ "objects": [ { "id": "map", "name": "OneTrack",
  "components": [ { "type": "MMLevel", "Paths": "t1", "Shooter": "s" } ],
  "children": [
    { "id": "t1", "name": "Track1", "components": [
      { "type": "BezierPath", "points": [[-4, 6], [0, 7], [4, 6], [3, 2]] } ] },
    { "id": "s", "name": "Shooter", "position": [0, -2] } ] } ] })";

// The first point of Track1, (-4, 6), is used again as the worked value in the test that turns a
// copy by 90 degrees.
const char* kTwoTrack = R"({ "objects": [ { "id": "map", "name": "TwoTrack",
  "components": [ { "type": "MMLevel", "Paths": "t1", "Paths2": "t2", "Shooter": "s" } ],
  "children": [
    { "id": "t1", "name": "Track1", "components": [
      { "type": "BezierPath", "points": [[-4, 6], [4, 6]] } ] },
    { "id": "t2", "name": "Track2", "components": [
      { "type": "BezierPath", "points": [[4, -6], [-4, -6]] } ] },
    { "id": "s", "name": "Shooter", "position": [0, 0] } ] } ] })";

// A valid template without an MMLevel: it loads, but there is nothing to fill, so a lookup must
// give no record.
const char* kNoLevel = R"({ "objects": [ { "name": "Plain" } ] })";

// The last two kinds have a template that is missing or has no level. Loading still succeeds with
// them, because a load checks that a template name is given and not that the template can be
// built.
const char* kMapKinds = R"({
  "mk_01": { "mk_name": "OneTrack" },
  "mk_02": { "mk_name": "TwoTrack" },
  "mk_03": { "mk_name": "NoSuchTemplate" },
  "mk_04": { "mk_name": "NoLevel" } })";

/// A scratch content folder with the test track templates as built-in resources.
class TempContent {
 public:
  TempContent() {
    // The trailing X characters are replaced in place by mkdtemp, so that test runs side by side
    // get separate folders.
    std::string pattern = (fs::temp_directory_path() / "rm-levels-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    root_ = pattern;
    fs::create_directories(root_ / "resources" / "templates");
    Write("OneTrack", kOneTrack);
    Write("TwoTrack", kTwoTrack);
    Write("NoLevel", kNoLevel);
  }
  ~TempContent() {
    // Errors during clean-up are dropped, because the throwing overload could end the program from
    // inside a destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / "resources" / "templates" / (name + ".json")) << text;
  }
  std::string path() const { return root_.string(); }

 private:
  fs::path root_;
};

std::string Collection(const std::string& one, const std::string& two, int law,
                       const std::string& extra = "") {
  // The extra text is pasted straight after the law's number, so it must begin with a comma, as in
  // `, "BounsGold": 25`.
  return R"({ "CollectionMarbleOne": ")" + one + R"(", "CollectionMarbleTwo": ")" + two +
         R"(", "GameLaw": )" + std::to_string(law) + extra + " }";
}

std::string LevelsOf(const std::vector<std::pair<std::string, std::string>>& levels) {
  std::string out = "{";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // The first text of a pair is the map kind and the second the collection. Keys are numbered
    // from map_0 without gaps, since a gap is itself an error that one test writes by hand.
    out += (i ? ", " : "") + std::string("\"map_") + std::to_string(i) + R"(": { "mapkind": ")" +
           levels[i].first + R"(", "collection": ")" + levels[i].second + R"(" })";
  }
  return out + "}";
}

class MMReadDataJsonTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the engine exists when its component types
  // are registered and before a test asks for an instance.
  MMReadDataJsonTest() {
    RegisterGameComponents(engine_.registry());
    MMReadDataJson::ResetInstanceForTests();
    MMLevelManager::ResetInstanceForTests();
    MMDataManager::ResetInstanceForTests();
  }
  ~MMReadDataJsonTest() override {
    MMReadDataJson::ResetInstanceForTests();
    MMLevelManager::ResetInstanceForTests();
    MMDataManager::ResetInstanceForTests();
  }

  MMReadDataJson& data() { return *MMReadDataJson::Instance(); }

  /// Three levels: a one-track classic level, a two-track time-law level and a second level
  /// on the one-track map.
  bool LoadSample(std::string* error = nullptr) {
    // c0 is red and green with law 0. c1 has one blue marble on the first track, two green ones on
    // the second and law 8. c2 is three blue marbles with law 31, so that the shared record
    // visibly changes between levels 0 and 2.
    const std::string collections =
        "{ \"c0\": " + Collection(std::string(kRed) + kGreen, "", 0, R"(, "BounsGold": 25)") +
        ", \"c1\": " +
        Collection(kBlue, std::string(kGreen) + kGreen, 8,
                   R"(, "FItimeLaw": 90, "NumberTwoMarble": 2, "ScoreLaw": 700, "IsBoss": true)") +
        ", \"c2\": " + Collection(std::string(kBlue) + kBlue + kBlue, "", 31) + " }";
    return data().InitDataMarble(collections, kMapKinds,
                                 LevelsOf({{"mk_01", "c0"}, {"mk_02", "c1"}, {"mk_01", "c2"}}),
                                 error);
  }

  // The engine needs the folder's path at construction, and the reverse order of destruction
  // removes the files after the engine is gone.
  TempContent content_;
  engine::Engine engine_{engine::Engine::Options{1, content_.path(), ""}};
};

// ---- colour strings and map-kind numbers

TEST_F(MMReadDataJsonTest, ColourStringsReadEightCharactersPerMarble) {
  // The parser moves on by eight characters whether or not the code is known. In "12345678"
  // followed by blue, the first group is dropped whole and the next is still read at the right
  // place. Red with "0300" is twelve characters, so the last four make no full code. The long row
  // has 88 characters and gives eleven values.
  const struct {
    std::string codes;
    std::vector<U> colours;
  } cases[] = {
      {"", {}},
      {std::string(kRed) + kGreen, {U::RED, U::GREEN}},
      {std::string(kRed) + "99000000", {U::RED}},  // an unknown code adds nothing
      {std::string("12345678") + kBlue, {U::BLUE}},
      {"00000001", {}},                        // only the exact code counts
      {std::string(kRed) + "0300", {U::RED}},  // a short tail is skipped
      {"0000000", {}},
      {"0000000001000000020000000300000004000000050000000600000007000000080000000900000010000000",
       {U::RED, U::ORANGE, U::YELLOW, U::GREEN, U::BLUE, U::INDIGO, U::VIOLET, U::BOOM, U::DESTROY,
        U::UNICOLOR, U::UNKNOWN}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MMReadDataJson::ParseUIColors(c.codes), c.colours) << "codes '" << c.codes << "'";
  }
}

TEST_F(MMReadDataJsonTest, MapKindNumberKeepsTheDigitsInOrder) {
  // The digits are joined whatever stands between them, so "m1k_2" gives 12, and leading zeros
  // vanish. An id without digits and a number too large for int both give -1.
  const struct {
    const char* id;
    int number;
  } cases[] = {{"mk_07", 7},  {"mk_56", 56}, {"mk_57", 57}, {"007", 7},
               {"m1k_2", 12}, {"mk_", -1},   {"", -1},      {"mk_99999999999", -1}};
  for (const auto& c : cases) EXPECT_EQ(MMReadDataJson::MapKindNumber(c.id), c.number) << c.id;

  ASSERT_TRUE(LoadSample());
  EXPECT_EQ(data().GetMapKindId(1), "mk_02");
  EXPECT_EQ(data().GetMapKindNumber(1), 2);
  // The sample has levels 0 to 2, so index 3 has no map kind and the number falls back to -1, the
  // same answer as for an id without digits.
  EXPECT_EQ(data().GetMapKindNumber(3), -1);
  EXPECT_EQ(data().GetMapKindNumber(-1), -1);
}

// ---- parsing

TEST_F(MMReadDataJsonTest, ParsesTheThreeFilesIntoTheCatalogue) {
  // The preset text shows that a successful load clears the error and does not merely leave it
  // alone.
  std::string error = "untouched";
  ASSERT_TRUE(LoadSample(&error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(data().MainLevelsCount(), 3);
  // All four kinds are kept, including the two that no level of the sample uses.
  EXPECT_EQ(data().MapKindJson().size(), 4u);
  EXPECT_EQ(data().Levels().at("map_1").at("mapkind"), "mk_02");

  const MMDataJson* c1 = data().CollectionMarbles(1);
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(c1->CollectionMarbleOne, kBlue);
  EXPECT_EQ(c1->GameLaw, 8);
  EXPECT_EQ(c1->FItimeLaw, 90);
  EXPECT_EQ(c1->NumberTwoMarble, 2);
  EXPECT_EQ(c1->ScoreLaw, 700);
  EXPECT_TRUE(c1->IsBoss);
  // Missing members are empty and zero.
  const MMDataJson* c0 = data().CollectionMarbles(0);
  ASSERT_NE(c0, nullptr);
  EXPECT_EQ(c0->CollectionMarbleTwo, "");
  EXPECT_EQ(c0->FItimeLaw, 0);
  EXPECT_FALSE(c0->IsLawOne);
  EXPECT_EQ(c0->BounsGold, 25);

  EXPECT_EQ(data().CollectionMarbles(3), nullptr);
  EXPECT_EQ(data().CollectionMarbles(-1), nullptr);
}

TEST_F(MMReadDataJsonTest, EachFileReplacesItsMapAndAnAbsentFileLeavesItsMap) {
  ASSERT_TRUE(LoadSample());
  // A new levels file replaces the old list whole; the other maps stay.
  ASSERT_TRUE(data().InitDataMarble(std::nullopt, std::nullopt, LevelsOf({{"mk_02", "c1"}})));
  EXPECT_EQ(data().MainLevelsCount(), 1);
  EXPECT_EQ(data().MapKindJson().size(), 4u);
  EXPECT_EQ(data().CollectionMarblesJson().size(), 3u);
  EXPECT_EQ(data().GetMapKindId(0), "mk_02");
}

TEST_F(MMReadDataJsonTest, BadContentIsReportedWithTheFileAndTheMember) {
  const std::string goodCollections = "{ \"c0\": " + Collection(kRed, "", 0) + " }";
  const std::string goodLevels = LevelsOf({{"mk_01", "c0"}});
  // A row breaks one thing and lists the words the message must contain, so the exact wording can
  // change. Two sorts of problem appear: a text or entry that cannot be read leaves level 0
  // without a record, while a flaw inside readable data is reported and the level can still be
  // built. "000000000300" is of the second sort: the first eight characters are a marble and the
  // other four are reported.
  const struct {
    const char* what;
    std::string collections, mapKinds, levels;
    std::vector<std::string> mentions;
    bool playable;  // whether level 0 still has a record afterwards
  } cases[] = {
      {"levels not JSON",
       goodCollections,
       kMapKinds,
       "{ \"map_0\": ",
       {"levels.json", "JSON"},
       false},
      {"levels an array", goodCollections, kMapKinds, "[1, 2]", {"levels.json", "object"}, false},
      {"unknown map kind",
       goodCollections,
       kMapKinds,
       LevelsOf({{"mk_99", "c0"}}),
       {"levels.json", "map_0", "mk_99", "map_kinds.json"},
       false},
      {"unknown collection",
       goodCollections,
       kMapKinds,
       LevelsOf({{"mk_01", "nope"}}),
       {"levels.json", "map_0", "nope", "collection_marbles.json"},
       false},
      {"no map kind",
       goodCollections,
       kMapKinds,
       R"({ "map_0": { "collection": "c0" } })",
       {"levels.json", "map_0", "mapkind"},
       false},
      {"map kind not a text",
       goodCollections,
       kMapKinds,
       R"({ "map_0": { "mapkind": 1, "collection": "c0" } })",
       {"levels.json", "map_0", "mapkind"},
       false},
      {"level not an object",
       goodCollections,
       kMapKinds,
       R"({ "map_0": "mk_01" })",
       {"levels.json", "map_0", "object"},
       false},
      {"gap in the level keys",
       goodCollections,
       kMapKinds,
       R"({ "map_0": { "mapkind": "mk_01", "collection": "c0" },
            "map_2": { "mapkind": "mk_01", "collection": "c0" } })",
       {"levels.json", "map_1", "missing"},
       true},
      {"law as text",
       R"({ "c0": { "GameLaw": "8" } })",
       kMapKinds,
       goodLevels,
       {"collection_marbles.json", "c0", "GameLaw"},
       false},
      {"law out of range",
       R"({ "c0": { "GameLaw": 4294967296 } })",
       kMapKinds,
       goodLevels,
       {"collection_marbles.json", "c0", "GameLaw"},
       false},
      {"flag not a bool",
       R"({ "c0": { "IsBoss": "yes" } })",
       kMapKinds,
       goodLevels,
       {"collection_marbles.json", "c0", "IsBoss"},
       false},
      {"colours not a text",
       R"({ "c0": { "CollectionMarbleOne": 5 } })",
       kMapKinds,
       goodLevels,
       {"collection_marbles.json", "c0", "CollectionMarbleOne"},
       false},
      {"colour string cut short",
       "{ \"c0\": " + Collection("000000000300", "", 0) + " }",
       kMapKinds,
       goodLevels,
       {"collection_marbles.json", "c0", "CollectionMarbleOne", "8"},
       true},
      {"map kind without template name",
       goodCollections,
       R"({ "mk_01": { "name": "x" } })",
       goodLevels,
       {"map_kinds.json", "mk_01", "mk_name"},
       false},
      {"no levels", goodCollections, kMapKinds, "{}", {"levels.json", "no level"}, false},
      {"level with nothing to play",
       "{ \"c0\": " + Collection("", "", 0) + " }",
       kMapKinds,
       goodLevels,
       {"levels.json", "map_0", "c0", "nothing to play"},
       true},
      {"chain beyond the track limit",
       "{ \"c0\": " +
           Collection(
               kRed,
               [] {
                 // 1001 is one more than the limit of 1000 that the message must name, so the row
                 // sits right at the edge.
                 std::string codes;
                 for (int i = 0; i < 1001; ++i) codes += kGreen;
                 return codes;
               }(),
               0) +
           " }",
       kMapKinds,
       goodLevels,
       {"collection_marbles.json", "c0", "CollectionMarbleTwo", "1001", "1000"},
       true},
      {"map kinds not JSON",
       goodCollections,
       "nope",
       goodLevels,
       {"map_kinds.json", "JSON"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MMReadDataJson::ResetInstanceForTests();
    // A fresh component for each row is needed because a failed parse keeps the former map: a row
    // could otherwise pass with levels left over from the row before.
    MMReadDataJson* fresh = &engine_.CreateObject(c.what).AddComponent<MMReadDataJson>();
    std::string error;
    EXPECT_FALSE(fresh->InitDataMarble(c.collections, c.mapKinds, c.levels, &error));
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    // What was read stays usable; what was not gives no record.
    EXPECT_EQ(fresh->GetMainLevels(0) != nullptr, c.playable);
    // Holds for the row with the gap too: map_2 does not move down to fill index 1.
    EXPECT_EQ(fresh->GetMainLevels(1), nullptr);
  }
}

TEST_F(MMReadDataJsonTest, AFileThatDoesNotParseKeepsThePreviousMap) {
  ASSERT_TRUE(LoadSample());
  std::string error;
  // The three texts fail in different ways: a law of the wrong type, JSON that is cut off, and an
  // array where an object is needed. The first is well-formed JSON, yet c9 must not replace the
  // old collections.
  EXPECT_FALSE(data().InitDataMarble(R"({ "c9": { "GameLaw": true } })", "{", "[]", &error));
  EXPECT_EQ(data().CollectionMarblesJson().size(), 3u);
  EXPECT_EQ(data().MapKindJson().size(), 4u);
  EXPECT_EQ(data().MainLevelsCount(), 3);
  // One line per problem.
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2) << error;
  EXPECT_NE(data().GetMainLevels(1), nullptr);
}

TEST_F(MMReadDataJsonTest, ReadsTheFilesFromTheDataBundle) {
  // The bundle is built and loaded in memory, so this path is tested without a file on disk.
  engine::AssetBundleWriter writer;
  writer.AddText(engine::AssetKind::Text, "collection_marbles.json",
                 "{ \"c0\": " + Collection(kGreen, "", 3) + " }");
  writer.AddText(engine::AssetKind::Text, "map_kinds.json", kMapKinds);
  writer.AddText(engine::AssetKind::Text, "levels.json", LevelsOf({{"mk_01", "c0"}}));
  // Same names of another kind are not the level files.
  writer.AddText(engine::AssetKind::Template, "levels.json", "{}");
  std::string error;
  const auto bytes = writer.Finish("data", &error);
  auto bundle = engine::AssetBundle::LoadFromMemory(bytes, &error);
  ASSERT_NE(bundle, nullptr) << error;

  // The form with just an error argument reads from the bundle set by AssetData. With none set it
  // must fail and say so, not report an empty load as success.
  EXPECT_FALSE(data().InitDataMarble(&error));  // no bundle yet
  EXPECT_NE(error.find("bundle"), std::string::npos);

  // AssetData with an argument stores the pointer and without one returns it. The bundle stays
  // owned by this test, so it must live as long as the catalogue reads from it.
  data().AssetData(bundle.get());
  EXPECT_EQ(data().AssetData(), bundle.get());
  ASSERT_TRUE(data().InitDataMarble(&error)) << error;
  EXPECT_EQ(data().MainLevelsCount(), 1);
  ASSERT_NE(data().CollectionMarbles(0), nullptr);
  EXPECT_EQ(data().CollectionMarbles(0)->GameLaw, 3);

  // A bundle without the level files leaves the maps as they were.
  engine::AssetBundleWriter empty;
  empty.AddText(engine::AssetKind::Text, "other.json", "{}");
  auto other = engine::AssetBundle::LoadFromMemory(empty.Finish("data"), &error);
  ASSERT_NE(other, nullptr) << error;
  // Level files that a bundle does not contain count as not supplied, not as errors, so the call
  // succeeds and the one level loaded before remains.
  EXPECT_TRUE(data().InitDataMarble(*other, &error)) << error;
  EXPECT_EQ(data().MainLevelsCount(), 1);

  // After unloading, the bundle object still exists but its content is gone. This is a failure,
  // unlike a readable bundle that merely lacks the files.
  bundle->Unload(true);
  EXPECT_FALSE(data().InitDataMarble(&error));
}

// ---- level records

TEST_F(MMReadDataJsonTest, LookupFillsTheTemplateRecordFromTheCollection) {
  ASSERT_TRUE(LoadSample());

  MMLevel* one = data().GetMainLevels(0);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->MarblesNumber, (std::vector<U>{U::RED, U::GREEN}));
  EXPECT_TRUE(one->MarblesNumber2.empty());
  EXPECT_EQ(one->GAME_LAW, 0);
  EXPECT_FALSE(one->_isLawSpecial);
  EXPECT_EQ(one->_bonusGold, 25);
  ASSERT_NE(one->Paths, nullptr);
  // The curve has been sampled although its object is inactive, so callers can read the track from
  // the record without starting a game on it.
  EXPECT_GT(one->Paths->VertexPoints().size(), 2u);
  EXPECT_EQ(one->Paths2, nullptr);
  ASSERT_NE(one->Shooter, nullptr);
  EXPECT_FLOAT_EQ(one->Shooter->position().y, -2.0f);
  // The record lives on an inactive copy kept with the catalogue.
  EXPECT_FALSE(one->gameObject().activeInHierarchy());
  EXPECT_EQ(one->gameObject().sceneHandle(), -1);

  // The adventure lookup reads the same list of levels, so index 1 is the level with c1. Its map
  // kind differs from that of level 0, hence the separate record.
  MMLevel* two = data().GetAdventureLevels(1);
  ASSERT_NE(two, nullptr);
  EXPECT_NE(two, one);
  EXPECT_EQ(two->MarblesNumber, (std::vector<U>{U::BLUE}));
  EXPECT_EQ(two->MarblesNumber2, (std::vector<U>{U::GREEN, U::GREEN}));
  ASSERT_NE(two->Paths2, nullptr);
  EXPECT_EQ(two->GAME_LAW, 8);
  EXPECT_TRUE(two->_isLawSpecial);
  EXPECT_FALSE(two->_isBoss);  // derived from the law, not the file's flag
  EXPECT_FLOAT_EQ(two->_fltimeLaw, 90.0f);
  EXPECT_EQ(two->_intNumberTwoMarble, 2);
  EXPECT_EQ(two->_intScoreLaw, 700);
}

TEST_F(MMReadDataJsonTest, LevelsOnOneMapKindShareTheRecordFilledInPlace) {
  ASSERT_TRUE(LoadSample());
  MMLevel* first = data().GetMainLevels(0);
  ASSERT_NE(first, nullptr);
  // Levels 0 and 2 both use mk_01, so the pointer is the same and the values seen through `first`
  // change with this call. A record must be read, or its values copied, before the next lookup on
  // that kind.
  MMLevel* third = data().GetMainLevels(2);
  EXPECT_EQ(third, first);
  EXPECT_EQ(first->MarblesNumber, (std::vector<U>{U::BLUE, U::BLUE, U::BLUE}));
  EXPECT_EQ(first->GAME_LAW, 31);
  EXPECT_TRUE(first->_isBoss);
  EXPECT_TRUE(first->_isLawSpecial);
  // The first level's values come back on its next lookup, and the copy is not rebuilt.
  EXPECT_EQ(data().GetMainLevels(0), first);
  // The chain is replaced and not appended to: three blue marbles become two. The boss flag has to
  // be written again as well, or it would stay set from law 31.
  EXPECT_EQ(first->MarblesNumber, (std::vector<U>{U::RED, U::GREEN}));
  EXPECT_FALSE(first->_isBoss);
}

TEST_F(MMReadDataJsonTest, GamesCanBuildAndFillTheirOwnCopy) {
  ASSERT_TRUE(LoadSample());
  // A game takes the template and makes its own copy, which keeps its level values when the shared
  // record is filled for another level.
  const engine::Template* tmpl = data().GetMapTemplate(1);
  ASSERT_NE(tmpl, nullptr);
  engine::GameObject* copy =
      engine_.Instantiate(*tmpl, engine::Vec3(0.0f), engine::RotationZ(90.0f));
  ASSERT_NE(copy, nullptr);
  MMLevel* level = copy->GetComponent<MMLevel>();
  ASSERT_NE(level, nullptr);
  // FillLevel writes the marbles and law into the MMLevel it is given. The tracks come from the
  // copy itself, so its turn is kept.
  ASSERT_TRUE(data().FillLevel(1, *level));
  EXPECT_EQ(level->MarblesNumber2.size(), 2u);
  EXPECT_EQ(level->GAME_LAW, 8);
  // The turned copy's track runs up the left side instead of along the top.
  EXPECT_NEAR(level->Paths->VertexPoints().front().x, -6.0f, 1e-4f);
  EXPECT_NEAR(level->Paths->VertexPoints().front().y, -4.0f, 1e-4f);
  // A level outside the list is refused before the record is touched, so the law of 8 from the
  // former call remains.
  EXPECT_FALSE(data().FillLevel(7, *level));
  EXPECT_EQ(level->GAME_LAW, 8);

  std::string error;
  EXPECT_EQ(data().GetMapTemplate(9, &error), nullptr);
  EXPECT_NE(error.find("map_9"), std::string::npos);
}

TEST_F(MMReadDataJsonTest, MissingOrBrokenTemplatesGiveNoRecord) {
  content_.Write("Broken", "{ not json");
  const std::string kinds =
      R"({ "mk_01": { "mk_name": "NoSuchTemplate" }, "mk_02": { "mk_name": "NoLevel" },
           "mk_03": { "mk_name": "Broken" }, "mk_04": { "mk_name": "OneTrack" } })";
  const std::string collections = "{ \"c0\": " + Collection(kRed, "", 0) + " }";
  // Loading succeeds although three of the templates are unusable, so a bad template comes to
  // light at lookup and affects just the levels that use it.
  ASSERT_TRUE(data().InitDataMarble(
      collections, kinds,
      LevelsOf({{"mk_01", "c0"}, {"mk_02", "c0"}, {"mk_03", "c0"}, {"mk_04", "c0"}})));
  // Three causes give the same null: no such template, a template without an MMLevel, and text
  // that is not JSON. Callers must test the pointer and cannot learn the cause from it.
  EXPECT_EQ(data().GetMainLevels(0), nullptr);
  EXPECT_EQ(data().GetMainLevels(1), nullptr);
  EXPECT_EQ(data().GetMainLevels(2), nullptr);
  EXPECT_NE(data().GetMainLevels(3), nullptr);
  EXPECT_EQ(data().GetMainLevels(4), nullptr);
  EXPECT_EQ(data().GetMainLevels(-1), nullptr);
}

TEST_F(MMReadDataJsonTest, ATemplateLookupHookIsAskedAndAChangedTemplateIsRebuilt) {
  ASSERT_TRUE(LoadSample());
  // Builds a template whose track starts at the given x, so a rebuilt copy can be told from the
  // old one by its first point.
  const auto doc = [](float x) {
    return nlohmann::json::parse(R"({ "objects": [ { "components": [
      { "type": "MMLevel", "Paths": "t" } ], "children": [ { "id": "t", "components": [
      { "type": "BezierPath", "points": [[)" +
                                 std::to_string(x) + R"(, 0], [0, 5]] } ] } ] } ] })");
  };
  auto current = std::make_unique<engine::Template>("OneTrack", doc(1.0f));
  std::vector<std::string> asked;
  // The hook captures `current` by reference, so replacing that pointer changes what the next
  // lookup receives without setting the hook again.
  data().SetMapTemplateLookup([&](const std::string& name) -> const engine::Template* {
    asked.push_back(name);
    return name == "OneTrack" ? current.get() : nullptr;
  });

  MMLevel* first = data().GetMainLevels(0);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->Paths->VertexPoints().front().x, 1.0f);
  // OneTrack and TwoTrack both exist in the content folder. A null from the hook is final and does
  // not fall back to the asset database.
  EXPECT_EQ(data().GetMainLevels(1), nullptr);  // the hook knows no "TwoTrack"
  EXPECT_EQ(asked, (std::vector<std::string>{"OneTrack", "TwoTrack"}));

  // The new template is made before the assignment frees the old one, so the two have different
  // addresses. The name is the same, which shows that a matching name is not enough to keep the
  // old copy.
  current = std::make_unique<engine::Template>("OneTrack", doc(-2.0f));
  MMLevel* rebuilt = data().GetMainLevels(0);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_FLOAT_EQ(rebuilt->Paths->VertexPoints().front().x, -2.0f);
  EXPECT_EQ(rebuilt->MarblesNumber, (std::vector<U>{U::RED, U::GREEN}));

  // An empty function removes the hook. It refers to locals of this test, which are gone before
  // the fixture's engine is destroyed.
  data().SetMapTemplateLookup({});  // back to the asset database
  ASSERT_NE(data().GetMainLevels(1), nullptr);
}

TEST_F(MMReadDataJsonTest, UpdateRulesMarblesMarksAdventureGamesByTheLaw) {
  const std::string collections = "{ \"classic\": " + Collection(kRed, "", 0) +
                                  ", \"time\": " + Collection(kRed, "", 8) +
                                  ", \"colour\": " + Collection(kRed, "", 1) + " }";
  ASSERT_TRUE(data().InitDataMarble(
      collections, kMapKinds,
      LevelsOf({{"mk_01", "classic"}, {"mk_01", "time"}, {"mk_01", "colour"}})));
  // With three levels, 3, 100 and -1 lie outside the list and count as classic. Any law other than
  // 0 in the table marks an adventure game, whether it concerns time or colour.
  const struct {
    int level;
    bool adventure;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {100, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // The flag is first set to the opposite of what is expected, so the call has to write it in
    // both directions and cannot pass by leaving it alone.
    MMDataManager::Instance().IsPlayAdventure(!c.adventure);
    data().UpdateRulesMarbles(c.level);
    EXPECT_EQ(MMDataManager::Instance().IsPlayAdventure(), c.adventure);
  }
}

// ---- the single instance

TEST_F(MMReadDataJsonTest, OneInstanceKeptAcrossSceneLoads) {
  MMReadDataJson* first = MMReadDataJson::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "MMReadDataJson");
  EXPECT_EQ(first->gameObject().sceneHandle(), -1);
  EXPECT_EQ(MMReadDataJson::Instance(), first);

  // A second catalogue does not take over: Instance() still answers the first, both before and
  // after the frame in which the duplicate is gone. The object may carry other components, so it
  // is left alive.
  engine::GameObject& other = engine_.CreateObject("Copy");
  other.AddComponent<MMReadDataJson>();
  EXPECT_EQ(MMReadDataJson::Instance(), first);
  engine_.RunFrame(16'000'000);
  EXPECT_EQ(other.GetComponent<MMReadDataJson>(), nullptr);  // the second copy removed itself
  EXPECT_FALSE(other.isDestroyed());                         // but not its object

  // A catalogue that a scene brings is found rather than a new one made.
  MMReadDataJson::ResetInstanceForTests();
  EXPECT_EQ(MMReadDataJson::Instance(), first);
}

TEST_F(MMReadDataJsonTest, ArtHoldersAnswerByIndexInsideTheirLists) {
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  // The sprites have no image, but each is a separate object, so comparing pointers shows which
  // index was read.
  for (int i = 0; i < 13; ++i) sprites.push_back(engine::Sprite::FromImage(nullptr));

  // Unlike the catalogue, this holder is not made on demand: without a component in place the
  // answer is null, since code could not fill in its pictures.
  EXPECT_EQ(MMResouces::Instance(), nullptr);
  MMResouces& resources = engine_.CreateObject("Resources").AddComponent<MMResouces>();
  // Seven entries cover indexes 0 to 6, red to violet. A special marble such as BOOM then has no
  // picture, and the lookup must give null instead of reading past the end.
  resources.UIMarbles.assign(sprites.begin(), sprites.begin() + 7);  // the basic colours only
  EXPECT_EQ(MMResouces::Instance(), &resources);
  EXPECT_EQ(resources.gameObject().sceneHandle(), -1);
  EXPECT_EQ(resources.GetUIMarble(U::RED), sprites[0]);
  EXPECT_EQ(resources.GetUIMarble(U::VIOLET), sprites[6]);
  EXPECT_EQ(resources.GetUIMarble(U::BOOM), nullptr);
  // The cast makes a value below the list, which tests the lower limit apart from the upper one.
  EXPECT_EQ(resources.GetUIMarble(static_cast<U>(-1)), nullptr);
  engine::GameObject& later = engine_.CreateObject("LaterResources");
  later.AddComponent<MMResouces>();
  engine_.RunFrame(16'000'000);
  EXPECT_EQ(later.GetComponent<MMResouces>(), nullptr);
  EXPECT_EQ(MMResouces::Instance(), &resources);

  EXPECT_EQ(MMListAllMapKind::FindTagged(), nullptr);
  engine::GameObject& tagged = engine_.CreateObject("MapKinds");
  tagged.AddComponent<MMListAllMapKind>();
  // The search needs both the component and the tag, so an object that has just the component is
  // not found.
  EXPECT_EQ(MMListAllMapKind::FindTagged(), nullptr);  // not tagged yet
  tagged.SetTag("MapKind");
  MMListAllMapKind* list = MMListAllMapKind::FindTagged();
  ASSERT_NE(list, nullptr);
  // An empty list has no valid index, so even 0 must give null.
  EXPECT_EQ(list->GetMapKind(0), nullptr);  // an empty list
  EXPECT_EQ(list->GetMapKind(-1), nullptr);
}

}  // namespace
}  // namespace ZOLT::MARBLE
