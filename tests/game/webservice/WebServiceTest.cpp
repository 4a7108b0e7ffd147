/*
 * The client under test is shared by the whole process, so each GameRun resets it on the way in
 * and out and stands for one start of the game. A test sets up the fake server's fields, calls
 * Start(), runs frames until an event or a report entry appears, and then checks the events, the
 * report, the server's request log and the files on disk. Where something must not have happened,
 * Settle() comes first so that late replies can still show up. Two runs over the same data folder
 * show what is kept from one start to the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/SdlImage.h"
#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Report.h"
#include "engine/net/HttpClient.h"
#include "engine/services/Application.h"
#include "game/content/IOManager.h"
#include "game/webservice/JSONWrapper.h"
#include "game/webservice/MARWebService.h"
#include "game/webservice/WebConfig.h"
#include "tests/engine/TempDir.h"
#include "tests/game/webservice/FakeWebServer.h"

namespace {

namespace fs = std::filesystem;
using webservice_test::FakeWebServer;
using ZOLT::CORE::WebConfig;
using ZOLT::CORE::WebService;
using ZOLT::MARBLE::MARWebService;

/// A real PNG file of the given size, written by the engine's encoder.
std::string PngOf(int width, int height) {
  engine::test::TempDir dir;
  engine::Image image;
  image.width = width;
  image.height = height;
  // RGBA takes four bytes per pixel, so a 4 by 3 picture needs 48.
  image.rgba.assign(static_cast<std::size_t>(width * height * 4), 0x80);
  const std::string path = (dir.path() / "p.png").string();
  std::string error;
  EXPECT_TRUE(engine::WritePng(image, path, &error)) << error;
  const auto bytes = engine::ReadFileBytes(path);
  // An unreadable file gives an empty string, which the tests would then serve as a picture that
  // is no PNG.
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

/// One run of the game over a data folder: its engine, application and HTTP client, and the
/// events the client raised.
class GameRun {
 public:
  GameRun(const fs::path& data, const std::string& wsApi)
      : engine_(engine::Engine::Options{1, TEST_CONTENT_DIR, data.string()}), app_(engine_) {
    MARWebService::ResetForTests();
    // With an empty address no services are set, which is how a test gets a client that has
    // nowhere to connect.
    if (!wsApi.empty()) WebService::UseServices(&http_, wsApi);
  }
  // The body of a destructor runs before the members go, so the client is reset while http_ and
  // engine_ still exist.
  ~GameRun() { MARWebService::ResetForTests(); }

  /// Starts the client and listens to its events.
  MARWebService& Start() {
    MARWebService* service = MARWebService::Instance();
    EXPECT_NE(service, nullptr);
    // The listeners are added before the first frame runs, and `events` keeps the order in which
    // they fire. They hold `this`, so the run must outlive them.
    service->onAppInfoFail.AddListener([this] { events.push_back("appInfoFail"); });
    service->onAppInfoDone.AddListener([this] { events.push_back("appInfoDone"); });
    service->onLoadConfigPromoteListDone.AddListener([this] { events.push_back("promoteDone"); });
    service->onResourcePromoteReady.AddListener(
        [this](const std::string& name) { events.push_back("ready " + name); });
    return *service;
  }

  /// Runs frames until `done` holds; a generous deadline turns a hang into a failure, it is
  /// not a timing assertion.
  template <typename Pred>
  bool RunUntil(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  /// Runs frames until nothing is in flight, plus a few for posted replies.
  void Settle() {
    // Waits for open requests first, because a reply that arrives late could still raise an event
    // or write a file.
    EXPECT_TRUE(RunUntil([this] { return http_.pendingCount() == 0; }));
    for (int i = 0; i < 5; ++i) Frame();
  }

  const nlohmann::json& report() { return engine_.report().Section("webService"); }
  bool Has(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }

  std::vector<std::string> events;

 private:
  void Frame() {
    // A fixed step of a sixtieth of a second keeps game time independent of the machine's speed.
    frame_ += engine::GameClock::kSecond / 60;
    engine_.RunFrame(frame_);
    http_.Poll();
  }

  // app_ is built from engine_, so engine_ has to be declared first; destruction then runs
  // backwards, with http_ going before both.
  engine::Engine engine_;
  engine::Application app_;
  engine::HttpClient http_;
  engine::GameClock::Nanos frame_ = 0;
};

// The data folder and the server belong to the test and not to a run, so a second GameRun finds
// the files of the first and the request log carries on.
class WebServiceTest : public ::testing::Test {
 protected:
  std::string WsApi() const { return server_.base() + "ws/"; }
  fs::path Cache() const { return data_.path() / WebService::PROMOTE_SAVE_FOLDER; }

  engine::test::TempDir data_;
  FakeWebServer server_;
};

// The fake server works out the signature from the same fields, so a change made on both sides
// would go unnoticed there. These fixed results catch it. The two calls differ in the token alone.
TEST(WebServiceSignTest, MatchesTheKnownVectors) {
  const char* device = "0f8e6a2c-1234-4abc-8def-0123456789ab";
  EXPECT_EQ(WebService::Sign("MARBLE-QUILLO", "DEVMORVE-MARBLE-QUILLO", 0, 1, device, ""),
            "D44A70ECEAAF0FA6A8DCAAB1EB51F3A4");
  EXPECT_EQ(WebService::Sign("MARBLE-QUILLO", "DEVMORVE-MARBLE-QUILLO", 0, 1, device, "T0KEN"),
            "4BAC2AAFB052BB55FAA87722D4B167A7");
}

TEST_F(WebServiceTest, RequestsCarryTheDeviceAndBuildInEveryField) {
  GameRun run(data_.path(), WsApi());
  // Characters that would break a query unless encoded.
  engine::Application::Current()->SetIdentifier("com.studio&x=1 y/z?#");
  // The identifier is set before the client starts, so the very first request already carries it.
  run.Start();
  // The list is requested with the token from AppInfo, so once it is seen, the AppInfo query is in
  // the log as well.
  ASSERT_TRUE(run.RunUntil([&] { return server_.CountOf("/ws/PromoteList") == 1; }));

  const auto query = server_.LastQuery("/ws/AppInfo");
  ASSERT_TRUE(query);
  const WebConfig& config = WebConfig::Instance();
  const auto value = [&](const char* name) {
    // A "&" or "=" that was not encoded would split a value into further parameters, so each name
    // must occur exactly once.
    EXPECT_EQ(query->count(name), 1u) << name;
    return query->count(name) ? query->find(name)->second : std::string();
  };
  EXPECT_EQ(value("GameName"), "MARBLE-QUILLO");
  EXPECT_EQ(value("DevName"), "DEVMORVE-MARBLE-QUILLO");
  EXPECT_EQ(value("Partner"), config.Partner());
  EXPECT_EQ(value("Platform"), "0");
  EXPECT_EQ(value("VersionCode"), "1");
  EXPECT_EQ(value("VersionName"), "1");
  EXPECT_EQ(value("IdentifyID"), "com.studio&x=1 y/z?#");
  EXPECT_TRUE(engine::Device::IsUuid(value("DevideID")));
  EXPECT_EQ(value("DevideID"), config.DevideID());
  // No token has been handed out when the first request is made, so the field is sent but empty.
  EXPECT_EQ(value("Token"), "");
  EXPECT_EQ(value("Lang"), "vi");
  // stof throws on text that does not start with a number.
  EXPECT_NO_THROW((void)std::stof(value("Time")));
  // The eleven fields checked above and Sign make twelve, so a field added to the request shows up
  // here.
  EXPECT_EQ(query->size(), 12u);
  // The promote list is signed with the token the app information handed out.
  EXPECT_EQ(server_.LastQuery("/ws/PromoteList")->find("Token")->second, "T0KEN");
  EXPECT_TRUE(run.Has("appInfoDone"));
  EXPECT_EQ(config.DeviceInfo(), config.BuildID() + "|" + config.AppVersion() + "|" +
                                     config.DeviceVersion() + "|" + config.DevideID());
  // Stored values keep their key names once the device fields are filled in.
  EXPECT_EQ(ZOLT::CORE::IOManager::ScrambleKey("GOLD"), "737b7870");
}

TEST_F(WebServiceTest, PicturesAreCachedAndReadBackOnTheNextRunWithoutADownload) {
  server_.items = {{"Alpha", "alpha.png"}, {"Beta", "beta.png"}};
  server_.pictures = {{"alpha.png", PngOf(4, 3)}, {"beta.png", PngOf(2, 2)}};
  {
    // The inner block ends this run, reset included, before the next one starts on the same
    // folder.
    GameRun run(data_.path(), WsApi());
    run.Start();
    // The two pictures may finish in either order, so the test waits for both and checks the
    // position of just the first two events.
    ASSERT_TRUE(run.RunUntil([&] { return run.Has("ready Alpha") && run.Has("ready Beta"); }));
    EXPECT_EQ(run.events[0], "appInfoDone");
    EXPECT_EQ(run.events[1], "promoteDone");
    const auto& dic = WebConfig::Instance().PromoteDic;
    ASSERT_EQ(dic.size(), 2u);
    ASSERT_TRUE(dic.at("Alpha").ImageData);
    EXPECT_EQ(dic.at("Alpha").ImageData->width, 4u);
    EXPECT_EQ(dic.at("Alpha").ImageData->height, 3u);
    run.Settle();
    EXPECT_EQ(run.report()["appInfo"], (nlohmann::json{{"state", "done"}, {"code", 1}}));
    EXPECT_EQ(run.report()["promoteList"]["items"], 2);
    EXPECT_EQ(run.report()["picturesDownloaded"], 2);
  }
  // Only the two pictures stay in the folder; the downloads' temporary files are gone.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(Cache())) {
    files.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Alpha.png", "Beta.png"}));
  const auto saved = engine::ReadFileBytes(Cache() / "Alpha.png");
  ASSERT_TRUE(saved);
  // The cache keeps the bytes as they were served, not a newly encoded picture.
  EXPECT_EQ(std::string(saved->begin(), saved->end()), server_.pictures.at("alpha.png"));

  server_.pictures.clear();  // a download now would fail
  GameRun next(data_.path(), WsApi());
  next.Start();
  // This run cannot wait for "ready" events, since pictures read from the cache raise none.
  ASSERT_TRUE(next.RunUntil([&] { return next.Has("promoteDone"); }));
  next.Settle();
  // The server's log covers both runs, so a total of 2 means the second one downloaded nothing.
  EXPECT_EQ(server_.CountOf("/promote/"), 2u);  // the first run's only
  const auto& dic = WebConfig::Instance().PromoteDic;
  ASSERT_TRUE(dic.at("Beta").ImageData);
  EXPECT_EQ(dic.at("Beta").ImageData->width, 2u);
  EXPECT_FALSE(next.Has("ready Alpha"));
  EXPECT_EQ(next.report()["picturesCached"], 2);
}

TEST_F(WebServiceTest, AppInfoThatIsNotASuccessIsNeverAnnouncedAsDone) {
  // The padding alone fills the limit and the JSON around it goes over. In every other way this is
  // a successful reply, so its length is the reason it fails.
  const std::string tooLong = R"({"Result":1,"Code":1,"Data":{},"Pad":")" +
                              std::string(ZOLT::CORE::JSONWrapper::kMaxReplyBytes, 'x') + "\"}";
  struct Case {
    const char* what;
    int status;
    const char* body;  // null: the server's own reply
    int code;          // in the report
    bool fail;         // onAppInfoFail raised
  };
  // Code -2 stands for a reply that arrived but was not accepted, and it raises onAppInfoFail.
  // Code -1 stands for a request that gave no usable reply, and it raises no event.
  const Case cases[] = {
      {"Result 1, Code 0", 200, R"({"Result":1,"Code":0,"Token":"T","Data":{}})", -2, true},
      {"no Data", 200, R"({"Result":1,"Code":1,"Token":"T"})", -2, true},
      {"Data not an object", 200, R"({"Result":1,"Code":1,"Data":[]})", -2, true},
      {"not JSON", 200, "<html>oops</html>", -2, true},
      {"server error", 500, nullptr, -1, false},
      {"longer than a reply may be", 200, tooLong.c_str(), -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new server for each case starts with an empty log, so the count of list requests below
    // belongs to this case.
    FakeWebServer server;
    server.appInfoStatus = c.status;
    if (c.body) server.appInfoBody = c.body;
    GameRun run(data_.path(), server.base() + "ws/");
    run.Start();
    // The wait looks at the report because the -1 cases raise no event to wait for.
    ASSERT_TRUE(run.RunUntil([&] { return run.report().contains("appInfo"); }));
    run.Settle();
    EXPECT_EQ(run.report()["appInfo"], (nlohmann::json{{"state", "failed"}, {"code", c.code}}));
    EXPECT_EQ(run.Has("appInfoFail"), c.fail);
    EXPECT_FALSE(run.Has("appInfoDone"));
    EXPECT_EQ(server.CountOf("/ws/PromoteList"), 0u);
    // Some of the refused replies carry the token "T", which must not be kept.
    EXPECT_TRUE(MARWebService::Instance()->Token().empty());
  }
}

TEST_F(WebServiceTest, PromoteListKeepsTheLastItemOfANameAndRefusesAnotherToken) {
  // No pictures are set, so the downloads end in a 404; this test is about which links are asked
  // for.
  server_.items = {{"Same", "first.png"}, {"Other", ""}, {"Same", "second.png"}};
  {
    GameRun run(data_.path(), WsApi());
    run.Start();
    ASSERT_TRUE(run.RunUntil([&] { return run.Has("promoteDone"); }));
    const auto& dic = WebConfig::Instance().PromoteDic;
    ASSERT_EQ(dic.size(), 2u);
    // Of the two items named "Same" the later one wins, which leaves two entries from three items.
    EXPECT_EQ(dic.at("Same").LinkImage, server_.base() + "promote/second.png");
    run.Settle();
    EXPECT_EQ(server_.CountOf("/promote/second.png"), 1u);
    // Repeated names are settled before any download starts, so the replaced link is never
    // requested.
    EXPECT_EQ(server_.CountOf("/promote/first.png"), 0u);
  }
  // The same list, but its reply names a token other than the one of the app information.
  server_.promoteBody = R"({"Result":1,"Code":1,"Token":"OTHER","Data":{"Items":[
      {"GameName":"Same","LinkImage":"{base}promote/second.png"}]}})";
  GameRun run(data_.path(), WsApi());
  run.Start();
  // A refused list does not raise promoteDone, so the report tells when the reply has been
  // handled.
  ASSERT_TRUE(run.RunUntil([&] { return run.report().contains("promoteList"); }));
  run.Settle();
  EXPECT_EQ(run.report()["promoteList"], (nlohmann::json{{"state", "failed"}, {"code", -2}}));
  EXPECT_FALSE(run.Has("promoteDone"));
  EXPECT_TRUE(WebConfig::Instance().PromoteDic.empty());
}

TEST_F(WebServiceTest, HostileNamesLinksAndPicturesGetNoCacheFile) {
  // This text is put after a real PNG below, so the header is valid and the size is the reason for
  // the refusal.
  const std::string big(ZOLT::CORE::PromotePicture::kMaxBytes + 1, 'x');
  // Each name or link is wrong in its own way, except for "fine" at the end. The length of 5 keeps
  // the zero byte and the "x" after it in the third name.
  server_.items = {{"../escape", "good.png"},
                   {"a/b", "good.png"},
                   {std::string("nul\0x", 5), "good.png"},
                   {"..", "good.png"},
                   {"local", "file:///etc/passwd"},
                   {"notpng", "text.png"},
                   {"huge", "huge.png"},
                   {"missing", "gone.png"},
                   {"fine", "good.png"}};
  server_.pictures = {{"good.png", PngOf(1, 1)},
                      {"text.png", "GIF89a, not a PNG at all"},
                      {"huge.png", PngOf(1, 1) + big}};
  GameRun run(data_.path(), WsApi());
  run.Start();
  ASSERT_TRUE(run.RunUntil([&] { return run.Has("ready fine"); }));
  // "fine" may be ready before the others, so the remaining downloads are waited for here.
  run.Settle();

  const auto& dic = WebConfig::Instance().PromoteDic;
  // No item is dropped for its odd name, link or picture; each keeps its entry.
  EXPECT_EQ(dic.size(), server_.items.size());
  // Pictures of names that cannot be file names are still shown, just never cached.
  for (const char* name : {"../escape", "a/b", ".."}) {
    EXPECT_TRUE(dic.at(name).ImageData) << name;
    EXPECT_TRUE(run.Has(std::string("ready ") + name)) << name;
  }
  // The link was emptied when the reply was read, so this item is never downloaded and does not
  // count as failed.
  EXPECT_TRUE(dic.at("local").LinkImage.empty());
  for (const char* name : {"local", "notpng", "huge", "missing"}) {
    EXPECT_FALSE(dic.at(name).ImageData) << name;
  }
  // These are "notpng", "huge" and "missing".
  EXPECT_EQ(run.report()["picturesFailed"], 3);
  // Four names that cannot be file names plus "fine" share this picture, and it is fetched once
  // for each entry.
  EXPECT_EQ(server_.CountOf("/promote/good.png"), 5u);

  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(Cache())) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, (std::vector<std::string>{"fine.png"}));
  // This is where "../escape" with ".png" added would end up, one level above the cache folder.
  EXPECT_FALSE(fs::exists(data_.path() / "escape.png"));
}

TEST_F(WebServiceTest, WithoutAnAddressNothingIsRequested) {
  GameRun run(data_.path(), "");
  MARWebService& service = run.Start();
  // Nothing is pending, so this comes down to a few frames in which a client without an address
  // could still have tried to send something.
  run.Settle();
  EXPECT_FALSE(service.connected());
  // The fixture's server is running and logs each request it serves, so an empty log shows that
  // the client stayed quiet.
  EXPECT_TRUE(server_.paths().empty());
  EXPECT_EQ(run.report()["started"], false);
  EXPECT_TRUE(run.events.empty());
}

}  // namespace
