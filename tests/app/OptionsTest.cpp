#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/backend/sdl/SdlImage.h"
#include "engine/core/LocalClock.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tools/contentserver/ContentServer.h"

namespace app {
namespace {

const char* NoEnv(const char*) {
  return nullptr;
}

TEST(AppOptionsTest, ParsesEveryOption) {
  std::string err;
  auto o = ParseOptions({"--headless",
                         "--frames",
                         "120",
                         "--seed",
                         "9",
                         "--data-dir",
                         "/d",
                         "--content-dir",
                         "/c",
                         "--scene",
                         "Gallery",
                         "--input",
                         "in.txt",
                         "--report",
                         "r.json",
                         "--screenshot",
                         "a@b.png@30",
                         "--screenshot",
                         "x.png@1",
                         "--level",
                         "12",
                         "--autoplay",
                         "--size",
                         "960x540",
                         "--clock",
                         "2027-05-06T23:00:00",
                         "--ads",
                         "skip",
                         "--services",
                         "http://127.0.0.1:8080/base",
                         "--store",
                         "cancel",
                         "--vsync",
                         "off",
                         "--measure-launch"},
                        &err, NoEnv);
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 120u);
  EXPECT_EQ(o->seed, 9u);
  EXPECT_EQ(o->dataDir, "/d");
  EXPECT_EQ(o->contentDir, "/c");
  EXPECT_EQ(o->scene, "Gallery");
  EXPECT_EQ(o->inputFile, "in.txt");
  EXPECT_EQ(o->reportFile, "r.json");
  ASSERT_EQ(o->screenshots.size(), 2u);
  EXPECT_EQ(o->screenshots[0].path, "a@b.png");  // the last '@' splits
  EXPECT_EQ(o->screenshots[0].frame, 30u);
  EXPECT_EQ(o->level, 12);
  EXPECT_TRUE(o->autoplay);
  EXPECT_EQ(o->width, 960);
  EXPECT_EQ(o->height, 540);
  EXPECT_EQ(o->clockTicks, engine::TicksFromDate(2027, 5, 6, 23, 0, 0));
  EXPECT_EQ(o->ads, engine::LocalAdNetwork::Mode::Skip);
  EXPECT_EQ(o->services, "http://127.0.0.1:8080/base");
  EXPECT_EQ(o->store, engine::LocalStore::Mode::Cancel);
  EXPECT_FALSE(o->vsync);
  EXPECT_TRUE(o->measureLaunch);

  // Without them: the menu after start-up, nobody plays, the portrait window.
  o = ParseOptions({}, &err, NoEnv);
  ASSERT_TRUE(o) << err;
  EXPECT_FALSE(o->level.has_value());
  EXPECT_FALSE(o->autoplay);
  EXPECT_EQ(o->width, 540);
  EXPECT_EQ(o->height, 960);
  EXPECT_FALSE(o->clockTicks.has_value());
  EXPECT_EQ(o->ads, engine::LocalAdNetwork::Mode::Fill);
  EXPECT_EQ(o->store, engine::LocalStore::Mode::Ask);
  EXPECT_TRUE(o->vsync);
  EXPECT_FALSE(o->measureLaunch);
}

TEST(AppOptionsTest, BadOptionsGiveOneLineReasons) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},
      {"--frames", "ten"},
      {"--frames", "-1"},
      {"--seed", "1x"},
      {"--screenshot", "a.png"},
      {"--screenshot", "@3"},
      {"--wat"},
      {"--scene", ""},
      {"--data-dir"},
      {"--level"},
      {"--level", "-1"},
      {"--level", "2147483648"},
      {"--level", "3a"},
      {"--size"},
      {"--size", "960"},
      {"--size", "0x540"},
      {"--size", "960x"},
      {"--size", "960x540x2"},
      {"--size", "20000x540"},
      {"--clock"},
      {"--clock", "2027-05-06"},
      {"--clock", "2027-05-06 23:00:00"},
      {"--clock", "2027-02-30T10:00:00"},
      {"--clock", "2027-05-06T24:00:00"},
      {"--clock", "2027-13-01T00:00:00"},
      {"--ads"},
      {"--ads", "always"},
      {"--services"},
      {"--services", ""},
      {"--services", "ftp://127.0.0.1/"},
      {"--services", "127.0.0.1:8080"},
      {"--services", "https://user:secret@services.example/"},
      {"--vsync"},
      {"--vsync", "0"},
  };
  for (const auto& args : bad) {
    std::string err;
    EXPECT_FALSE(ParseOptions(args, &err, NoEnv)) << args[0];
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
}

TEST(AppOptionsTest, DataFolderDefaultsFollowTheEnvironment) {
  struct Case {
    const char* override_;
    const char* xdg;
    const char* home;
    std::string expected;
  };
  static Case current;
  const Case cases[] = {
      {"/over", "/xdg", "/home/p", "/over"},
      {nullptr, "/xdg", "/home/p", "/xdg/rollamarble"},
      {nullptr, nullptr, "/home/p", "/home/p/.local/share/rollamarble"},
  };
  for (const Case& c : cases) {
    current = c;
    const auto env = [](const char* n) -> const char* {
      const std::string name = n;
      if (name == "ROLLAMARBLE_DATA_DIR") return current.override_;
      if (name == "XDG_DATA_HOME") return current.xdg;
      if (name == "HOME") return current.home;
      return nullptr;
    };
    EXPECT_EQ(DefaultDataDir(env), c.expected);
  }
}

TEST(AppOptionsTest, ServicesAddressComesFromTheOptionElseTheEnvironment) {
  static const char* value = nullptr;
  const auto env = [](const char* name) -> const char* {
    return std::string(name) == "ROLLAMARBLE_SERVICES" ? value : nullptr;
  };
  std::string err;
  value = "https://services.example/";
  EXPECT_EQ(ParseOptions({}, &err, env)->services, "https://services.example/");
  EXPECT_EQ(ParseOptions({"--services", "http://127.0.0.1:9/"}, &err, env)->services,
            "http://127.0.0.1:9/");
  value = "";
  EXPECT_EQ(ParseOptions({}, &err, env)->services, "");
  value = "gopher://services.example/";
  EXPECT_FALSE(ParseOptions({}, &err, env));
  EXPECT_NE(err.find("ROLLAMARBLE_SERVICES"), std::string::npos) << err;
}

int RunApp(const std::string& args) {
  const std::string cmd = std::string(ROLLAMARBLE_PATH) + " " + args + " 2>/dev/null";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AppRunTest, HeadlessRunWritesItsReport) {
  const auto dir = std::filesystem::temp_directory_path() / "rollamarble-app-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string report = (dir / "r.json").string();
  ASSERT_EQ(RunApp("--headless --frames 120 --content-dir " + std::string(TEST_CONTENT_DIR) +
                   " --data-dir " + (dir / "data").string() + " --report " + report),
            0);
  std::ifstream in(report);
  const auto doc = nlohmann::json::parse(in);
  EXPECT_EQ(doc["frames"], 120);
  EXPECT_EQ(doc["scene"], "Smoke");
}

TEST(AppRunTest, BadOptionOrMissingFileExitsWithTwo) {
  EXPECT_EQ(RunApp("--no-such-option"), 2);
  EXPECT_EQ(RunApp("--headless --content-dir /no/such/folder"), 2);
  EXPECT_EQ(RunApp("--headless --content-dir " + std::string(TEST_CONTENT_DIR) +
                   " --input /no/such/script.txt"),
            2);
  EXPECT_EQ(RunApp("--headless --frames 1 --content-dir " + std::string(TEST_CONTENT_DIR) +
                   " --scene NoSuchScene"),
            1);
}

// The launch measure ends the run on the menu's first frame: a budget of one frame less never
// reaches the menu and gives no figure.
TEST(AppRunTest, AMeasuredLaunchEndsOnTheMenusFirstFrame) {
  namespace fs = std::filesystem;
  const auto dir = fs::temp_directory_path() / "rollamarble-app-launch";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string report = (dir / "r.json").string();
  const auto run = [&](std::uint64_t frames) {
    fs::remove(report);
    EXPECT_EQ(RunApp("--headless --measure-launch --frames " + std::to_string(frames) +
                     " --data-dir " + (dir / "data").string() + " --content-dir " +
                     std::string(GAME_CONTENT_DIR) + " --report " + report),
              0);
    std::ifstream in(report);
    return nlohmann::json::parse(in);
  };
  const auto measured = run(2000);
  EXPECT_EQ(measured["scene"], "MenuScene");
  const auto& timing = measured["timing"];
  ASSERT_TRUE(timing.contains("launch_to_menu_ms"));
  EXPECT_GT(timing["launch_to_menu_ms"].get<double>(), 0.0);
  const auto frames = measured["frames"].get<std::uint64_t>();
  EXPECT_EQ(timing["launch_frames"], frames);
  EXPECT_LT(frames, 2000u);

  const auto short_ = run(frames - 1);
  EXPECT_NE(short_["scene"], "MenuScene");
  EXPECT_EQ(short_["frames"], frames - 1);
  EXPECT_FALSE(short_["timing"].contains("launch_to_menu_ms"));
}

// The real game content, from launch to the menu, and a damaged bundle stopping it.
TEST(AppRunTest, GameStartsToTheMenuAndADamagedBundleEndsTheRunWithThree) {
  namespace fs = std::filesystem;
  const auto dir = fs::temp_directory_path() / "rollamarble-app-start";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string report = (dir / "r.json").string();
  ASSERT_EQ(RunApp("--headless --frames 600 --data-dir " + (dir / "data").string() +
                   " --content-dir " + std::string(GAME_CONTENT_DIR) + " --report " + report),
            0);
  {
    std::ifstream in(report);
    const auto doc = nlohmann::json::parse(in);
    EXPECT_EQ(doc["scene"], "MenuScene");
    EXPECT_FALSE(doc.contains("game")) << "no game was played";
    EXPECT_EQ(doc["webService"]["started"], false) << "no services address, no request";
  }

  // Half of the track bundle ("rmcontent name resourcemap" gives its file name): the message
  // names it and the run ends with 3, also when the folder's name is not UTF-8 (the report
  // replaces the bytes it cannot carry).
  for (const std::string name : {"content", "content-\xff\xfe"}) {
    SCOPED_TRACE(name);
    const fs::path broken = dir / name;
    fs::copy(GAME_CONTENT_DIR, broken, fs::copy_options::recursive);
    fs::path trackBundle;
    for (const auto& e : fs::directory_iterator(broken / "bundles")) {
      if (e.path().filename().string().rfind("2a00400531063615540438", 0) == 0)
        trackBundle = e.path();
    }
    ASSERT_FALSE(trackBundle.empty()) << "the track bundle is missing from the packaged content";
    fs::resize_file(trackBundle, fs::file_size(trackBundle) / 2);
    fs::remove(report);
    EXPECT_EQ(RunApp("--headless --frames 600 --data-dir '" + (dir / ("data-" + name)).string() +
                     "' --content-dir '" + broken.string() + "' --report " + report),
              3);
    std::ifstream in(report);
    const auto doc = nlohmann::json::parse(in);
    ASSERT_TRUE(doc.contains("startupError"));
    EXPECT_NE(doc["startupError"].get<std::string>().find("resourcemap"), std::string::npos);
  }
}

}  // namespace
}  // namespace app

namespace app {
namespace {

/// Runs the program with its output in `log`; the exit code.
int RunAppLogged(const std::string& args, const std::filesystem::path& log) {
  const std::string cmd =
      std::string(ROLLAMARBLE_PATH) + " " + args + " >'" + log.string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AppRunTest, AServicesAddressThatIsNotHttpIsRefusedInOneLine) {
  const auto dir = std::filesystem::temp_directory_path() / "rollamarble-app-services";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  EXPECT_EQ(RunAppLogged("--headless --frames 1 --services file:///etc/passwd", dir / "log.txt"),
            2);
  const std::string log = Slurp(dir / "log.txt");
  EXPECT_EQ(log,
            "rollamarble: --services needs an http:// or https:// address with no name or password "
            "in it\n");
  EXPECT_NE(std::string(UsageText()).find("--services URL"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// A real game played without services: every event is counted once for the report and kept
// in the data folder's analytics file.
TEST(AppRunTest, TheReportCountsTheAnalyticsOfTheRun) {
  namespace fs = std::filesystem;
  const auto dir = fs::temp_directory_path() / "rollamarble-app-analytics";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string report = (dir / "r.json").string();
  ASSERT_EQ(RunAppLogged("--headless --level 0 --autoplay --frames 3000 --data-dir " +
                             (dir / "data").string() + " --content-dir " +
                             std::string(GAME_CONTENT_DIR) + " --report " + report,
                         dir / "log.txt"),
            0);
  const std::string log = Slurp(dir / "log.txt");
  const std::string notice = "Online services: no address set; playing on the packaged content.";
  ASSERT_NE(log.find(notice), std::string::npos) << log;
  EXPECT_EQ(log.find(notice), log.rfind(notice)) << "said once";

  std::ifstream in(report);
  const auto doc = nlohmann::json::parse(in);
  const nlohmann::json& analytics = doc["analytics"];
  EXPECT_EQ(analytics["Gameplay_Begin_Map_1_Times"], 1) << analytics.dump(2);
  EXPECT_EQ(analytics["SceneFlash_Opening"], 1);
  EXPECT_EQ(analytics["TimeOpenAdd_ShowTime"], 1) << "never paused: the open time at quit";
  EXPECT_EQ(analytics["userProperties"]["TotalBeginMap"], "1");

  int beginLines = 0;
  std::ifstream lines(dir / "data" / "analytics.jsonl");
  for (std::string line; std::getline(lines, line);) {
    const auto record = nlohmann::json::parse(line);
    if (record.value("event", "") == "Gameplay_Begin_Map_1_Times") ++beginLines;
  }
  EXPECT_EQ(beginLines, 1);
  fs::remove_all(dir);
}

// The same game with a services server on this machine: the configuration is fetched and every
// analytics record arrives there, at the latest in the batch sent as the run ends.
TEST(AppRunTest, WithAServicesAddressTheRunFetchesTheConfigurationAndDeliversItsAnalytics) {
  namespace fs = std::filesystem;
  engine::testing_http::LoopbackServer server;
  std::mutex mutex;
  int configRequests = 0;
  std::vector<nlohmann::json> received;
  server.routes().Get("/svc/config", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(mutex);
    ++configRequests;
    res.set_content(R"({"link_resources": "\"http://cdn.example/\""})", "application/json");
  });
  server.routes().Post("/svc/analytics", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    std::istringstream lines(req.body);
    for (std::string line; std::getline(lines, line);) {
      received.push_back(nlohmann::json::parse(line));
    }
    res.status = 204;
  });
  ASSERT_TRUE(server.Start());

  const auto dir = fs::temp_directory_path() / "rollamarble-app-services-run";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string report = (dir / "r.json").string();
  ASSERT_EQ(
      RunAppLogged("--headless --level 0 --autoplay --frames 3000 --data-dir " +
                       (dir / "data").string() + " --content-dir " + std::string(GAME_CONTENT_DIR) +
                       " --report " + report + " --services " + server.Url("/svc"),
                   dir / "log.txt"),
      0);
  server.Stop();
  EXPECT_EQ(Slurp(dir / "log.txt").find("no address set"), std::string::npos);

  std::ifstream in(report);
  const auto doc = nlohmann::json::parse(in);
  std::lock_guard lock(mutex);
  EXPECT_EQ(configRequests, 1);
  std::map<std::string, int> events;
  int properties = 0;
  for (const nlohmann::json& record : received) {
    if (record.contains("event")) ++events[record["event"].get<std::string>()];
    if (record.contains("property")) ++properties;
  }
  EXPECT_EQ(events["Gameplay_Begin_Map_1_Times"], 1);
  EXPECT_EQ(properties, 8);
  // Everything the report counted was delivered, once.
  for (const auto& [name, count] : doc["analytics"].items()) {
    if (name != "userProperties") {
      EXPECT_EQ(events[name], count.get<int>()) << name;
    }
  }
  fs::remove_all(dir);
}

// The web service client of a real run against the project's content server: it asks once,
// caches the promote pictures, and the next run shows them from the cache without a download.
TEST(AppRunTest, WithAServicesAddressTheWebServiceCachesThePromotePicturesForTheNextRun) {
  namespace fs = std::filesystem;
  const auto dir = fs::temp_directory_path() / "rollamarble-app-webservice-run";
  fs::remove_all(dir);
  fs::create_directories(dir / "served" / "promote");
  std::ofstream(dir / "served" / "webservice.json")
      << R"({"token": "T0KEN", "gameName": "MARBLE-QUILLO", "devName": "DEVMORVE-MARBLE-QUILLO",
             "promote": [{"GameName": "Alpha", "image": "alpha.png"}]})";
  engine::Image image;
  image.width = 2;
  image.height = 2;
  image.rgba.assign(16, 0x80);
  std::string error;
  ASSERT_TRUE(engine::WritePng(image, (dir / "served" / "promote" / "alpha.png").string(), &error))
      << error;
  contentserver::ContentServer server;
  ASSERT_EQ(server.Start({.root = dir / "served"}), "");

  const auto run = [&](const std::string& name) {
    const std::string report = (dir / (name + ".json")).string();
    EXPECT_EQ(RunAppLogged("--headless --frames 3000 --data-dir " + (dir / "data").string() +
                               " --content-dir " + std::string(GAME_CONTENT_DIR) + " --report " +
                               report + " --services " + server.baseUrl(),
                           dir / (name + ".log")),
              0);
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false)["webService"];
  };
  const auto count = [&](const std::string& prefix) {
    int n = 0;
    for (const auto& record : server.RequestLog()) n += record.route.rfind(prefix, 0) == 0;
    return n;
  };

  const nlohmann::json first = run("first");
  EXPECT_EQ(first["started"], true);
  EXPECT_EQ(first["appInfo"], (nlohmann::json{{"state", "done"}, {"code", 1}}));
  EXPECT_EQ(first["promoteList"]["items"], 1);
  EXPECT_EQ(first["picturesDownloaded"], 1);
  EXPECT_EQ(count("ws/AppInfo"), 1);
  EXPECT_EQ(count("ws/PromoteList"), 1);
  EXPECT_EQ(count("promote/"), 1);
  EXPECT_TRUE(fs::exists(dir / "data" / "promote-res" / "Alpha.png"));

  const nlohmann::json second = run("second");
  EXPECT_EQ(second["picturesCached"], 1);
  EXPECT_FALSE(second.contains("picturesDownloaded"));
  EXPECT_EQ(count("ws/AppInfo"), 2);
  EXPECT_EQ(count("promote/"), 1) << "the second run read its picture from the cache";
  server.Stop();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace app
