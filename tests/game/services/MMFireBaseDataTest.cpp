/*
 * Checks the bridge between the game and the online services: how event names are put together,
 * how a fetched configuration leads to a data update, and what is left without an address.
 * ServicesSession sets up the engine, application and services on a temporary folder. Events are
 * read back from the file written there, and configuration comes from a small local web server.
 * Fetch results arrive only while frames run, so tests step the session until they see them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/Application.h"
#include "engine/services/OnlineServices.h"
#include "game/data/MMDataManager.h"
#include "game/services/MMFireBaseData.h"
#include "tests/engine/TempDir.h"
#include "tests/engine/net/LoopbackServer.h"

namespace ZOLT::MARBLE {
namespace {

namespace fs = std::filesystem;

// Reads one JSON object per line, in the order written. A missing file gives an empty list, and a
// line that is not valid JSON throws.
std::vector<nlohmann::json> AnalyticsLines(const fs::path& dataDir) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(dataDir / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

/// An engine and an application on a fresh data folder, with the services at `baseUrl`.
class ServicesSession {
 public:
  // The initializers use dir for the engine's data folder and again inside Options, so it has to
  // stay the first member.
  explicit ServicesSession(const std::string& baseUrl = {})
      : engine(engine::Engine::Options{1, "", dir.path().string()}),
        app(engine),
        services(Options(baseUrl)) {
    engine.AddSystem(&services);
    MMDataManager::ResetInstanceForTests();
    MMFireBaseData::ResetForTests();
  }
  ~ServicesSession() {
    // The services are declared after the engine and so destroyed before it; they must be taken
    // out first, or the engine would keep a pointer to a dead system.
    engine.RemoveSystem(&services);
    MMFireBaseData::ResetForTests();
    MMDataManager::ResetInstanceForTests();
  }

  /// Runs frames (real time passes, for the server's replies) until `done` or 10 s.
  template <typename Pred>
  bool FramesUntil(Pred done) {
    // The deadline uses real time, since a reply that never comes would not be noticed by game
    // time. A condition that already holds returns true without running a frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      ++frame;
      // Multiplies before dividing, so rounding does not add up: frame 60 is exactly one second.
      // The counter is a member, so time keeps rising over several calls.
      engine.RunFrame(frame * engine::GameClock::kSecond / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  engine::test::TempDir dir{"firebase-test"};
  engine::Engine engine;
  engine::Application app;
  engine::OnlineServices services;
  std::int64_t frame = 0;

 private:
  engine::OnlineServicesOptions Options(const std::string& baseUrl) const {
    engine::OnlineServicesOptions options;
    options.baseUrl = baseUrl;
    options.dataDir = dir.path();
    return options;
  }
};

TEST(MMFireBaseDataTest, EventNamesAndParametersFollowTheirPatterns) {
  ServicesSession session;
  // The order of these calls matters: line i of the file is compared with entry i of the table
  // below.
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupShop", "BtnBDtyS", "ClickBtn", 1);
  MMFireBaseData::LogEventAtScene("SceneMenu", "BtnShop", "ClickBtn", 1);
  MMFireBaseData::LogEventOpeningScene("SceneFlash", "Opening", 1);
  MMFireBaseData::LogEventOpeningPopup("SceneMenu", "PopupSpin", "Opening", 1);
  MMFireBaseData::LogEventGamePlay("Begin", "Times", 12, 1);
  MMFireBaseData::LogEventBuySomethingAtShop("BtnBuyBag", "Cplete", 1);
  MMFireBaseData::LogEventBuySomethingNotCompleteAtShop("BtnBuyGold", "NotCplete", 3, 1);
  MMFireBaseData::LogEventsTimeGamePlay("Success20Map", "Cplete", 42.5);
  MMFireBaseData::LogEventShotBallLight("MarbleLight", "Shot", 1);
  MMFireBaseData::LogEventsTimeOpenAdd("ShowTime", 61);
  MMFireBaseData::LogEventUserProperty("TotalBeginMap", 17);

  struct Expected {
    const char* event;
    const char* param;
    double value;
  };
  // The given parts are joined with underscores, some after a fixed prefix. Begin, Times and 12
  // become Gameplay_Begin_Map_12_Times, while the 3 of the failed purchase goes to the end of its
  // name. Gameplay and TimeOpenAdd events call their parameter "value"; the others reuse their
  // last word.
  const Expected expected[] = {
      {"SceneMenu_PupShop_BtnBDtyS_ClickBtn", "ClickBtn", 1},
      {"SceneMenu_BtnShop_ClickBtn", "ClickBtn", 1},
      {"SceneFlash_Opening", "Opening", 1},
      {"SceneMenu_PopupSpin_Opening", "Opening", 1},
      {"Gameplay_Begin_Map_12_Times", "value", 1},
      {"BuyGold_BtnBuyBag_Cplete", "Cplete", 1},
      {"BuyGold_BtnBuyGold_NotCplete_3", "NotCplete", 1},
      {"Gameplay_Success20Map_Cplete", "value", 42.5},
      {"Gameplay_MarbleLight_Shot", "value", 1},
      {"TimeOpenAdd_ShowTime", "value", 61},
  };
  const std::vector<nlohmann::json> lines = AnalyticsLines(session.dir.path());
  // One line per event plus one for the user property. The stop on a mismatch keeps the indexing
  // below within the list.
  ASSERT_EQ(lines.size(), std::size(expected) + 1);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].event);
    EXPECT_EQ(lines[i]["event"], expected[i].event);
    EXPECT_EQ(lines[i]["param"], expected[i].param);
    EXPECT_EQ(lines[i]["value"].get<double>(), expected[i].value);
  }
  EXPECT_EQ(lines.back()["property"], "TotalBeginMap");
  // A user property is written as text, unlike the numeric values of the events.
  EXPECT_EQ(lines.back()["value"], "17");
}

TEST(MMFireBaseDataTest, TheFetchedVersionTableAsksForTheNewDataVersion) {
  engine::testing_http::LoopbackServer server;
  server.routes().Get("/config", [](const httplib::Request&, httplib::Response& res) {
    // The application's version is the project's; the data version arrives as a JSON value.
    res.set_content(R"({"stable_version_data": {"android": {"0.1.0": 5, "0.1": 9}},
                        "link_resources": "\"http://cdn.example/res/\""})",
                    "application/json");
  });
  ASSERT_TRUE(server.Start());
  ServicesSession session(server.Url("/"));
  // The stored data version is 4 and the table offers 5 for application version 0.1.0, so an
  // update must be announced.
  MMDataManager::Instance().CurrentVersion(4);

  MMFireBaseData* bridge = MMFireBaseData::Instance();
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(bridge->gameObject().name(), "MMFireBaseData");
  // The first call made the object that carries the bridge; a second call must return the same
  // one.
  EXPECT_EQ(MMFireBaseData::Instance(), bridge);
  EXPECT_TRUE(bridge->IsActiveFirebase());
  EXPECT_FALSE(bridge->IsUpdateResources()) << "the fetch answers at a later frame";
  ASSERT_TRUE(session.FramesUntil([&] { return bridge->IsUpdateResources(); }));
  EXPECT_EQ(bridge->updateVersion(), MMFireBaseData::UpdateVersion::Update);
  EXPECT_TRUE(bridge->IsUpdateData());
  // The configuration holds this address as a quoted string inside a JSON string, and the inner
  // quotes must be gone here.
  EXPECT_EQ(bridge->PathRoot(), "http://cdn.example/res/");
  // The server sent the number 5; the table keeps it as text.
  EXPECT_EQ(bridge->VersionData().at("android").at("0.1.0"), "5");
}

TEST(MMFireBaseDataTest, WithoutAnAddressTheServicesStayInactiveAndEventsStayLocal) {
  ServicesSession session;
  MMFireBaseData* bridge = MMFireBaseData::Instance();
  ASSERT_NE(bridge, nullptr);
  EXPECT_FALSE(bridge->IsActiveFirebase());
  bridge->FetchFireBase();
  bridge->FetchAndActivateFireBase();
  // Ten frames give a fetch the chance to have an effect, so the checks below do not pass merely
  // because nothing has run yet.
  session.FramesUntil([&] { return session.frame >= 10; });
  EXPECT_FALSE(bridge->IsUpdateResources());
  EXPECT_EQ(bridge->updateVersion(), MMFireBaseData::UpdateVersion::Unknown);

  MMFireBaseData::LogEventOpeningScene("SceneMenu", "Opening", 1);
  EXPECT_EQ(session.services.AnalyticsReport()["SceneMenu_Opening"], 1);
  // Exactly one line: the two fetches without an address have logged nothing.
  EXPECT_EQ(AnalyticsLines(session.dir.path()).size(), 1u);
}

}  // namespace
}  // namespace ZOLT::MARBLE
