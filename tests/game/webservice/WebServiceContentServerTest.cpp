// The web service client against the project's own content server, as a published content
// folder serves it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "engine/backend/sdl/SdlImage.h"
#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Report.h"
#include "engine/net/HttpClient.h"
#include "engine/services/Application.h"
#include "game/webservice/JSONAppInfo.h"
#include "game/webservice/MARWebService.h"
#include "game/webservice/WebConfig.h"
#include "game/webservice/WebServiceName.h"
#include "tests/engine/TempDir.h"
#include "tools/contentserver/ContentServer.h"

namespace {

namespace fs = std::filesystem;
using ZOLT::CORE::WebConfig;
using ZOLT::CORE::WebService;
using ZOLT::MARBLE::MARWebService;

// Each test gets its own published folder, server, engine and data folder. The folders are
// declared first, so they are destroyed after the server and engine that use them.
class WebServiceContentServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path root = content_.path();
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // server starts. Each "image" names a file in the promote folder written below.
    std::ofstream(root / "webservice.json")
        << nlohmann::json{{"token", "T0KEN"},
                          {"gameName", MARWebService::kGameName},
                          {"devName", MARWebService::kDevName},
                          {"promote",
                           {{{"GameName", "Alpha"}, {"image", "alpha.png"}},
                            {{"GameName", "Beta"}, {"image", "beta.png"}}}}};
    fs::create_directories(root / "promote");
    for (const char* name : {"alpha.png", "beta.png"}) {
      engine::Image image;
      image.width = 3;
      image.height = 2;
      // Four bytes per pixel, so 3 by 2 needs 24.
      image.rgba.assign(3 * 2 * 4, 0x40);
      std::string error;
      ASSERT_TRUE(engine::WritePng(image, (root / "promote" / name).string(), &error)) << error;
    }
    // Start() returns an error text, and an empty one means success.
    ASSERT_EQ(server_.Start({.root = root}), "");
    // Clears what an earlier test left in the shared client. The tests call Instance() only after
    // SetUp, when the services and the address are in place.
    MARWebService::ResetForTests();
    WebService::UseServices(&http_, server_.baseUrl() + "ws/");
  }
  // TearDown runs before the fixture's members are destroyed, so the client is reset while the
  // http_ it was given still exists.
  void TearDown() override { MARWebService::ResetForTests(); }

  template <typename Pred>
  bool RunUntil(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      // The condition is tested before the deadline, so one that already holds returns true
      // without running a frame.
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Game time moves by a sixtieth of a second per turn however long the turn takes, while the
      // deadline runs on real time.
      frame_ += engine::GameClock::kSecond / 60;
      engine_.RunFrame(frame_);
      http_.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  nlohmann::json& report() { return engine_.report().Section("webService"); }

  engine::test::TempDir content_;
  engine::test::TempDir data_;
  contentserver::ContentServer server_;
  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, data_.path().string()}};
  engine::Application app_{engine_};
  engine::HttpClient http_;
  engine::GameClock::Nanos frame_ = 0;
};

TEST_F(WebServiceContentServerTest, FetchesTheAppInfoThePromoteListAndItsPictures) {
  ASSERT_NE(MARWebService::Instance(), nullptr);
  // The default of 0 covers the time before the first download, when the key may not be there yet.
  ASSERT_TRUE(RunUntil([&] { return report().value("picturesDownloaded", 0) == 2; }));
  EXPECT_EQ(report()["appInfo"], (nlohmann::json{{"state", "done"}, {"code", 1}}));
  EXPECT_EQ(report()["promoteList"]["items"], 2);
  EXPECT_EQ(MARWebService::Instance()->Token(), "T0KEN");
  const auto& dic = WebConfig::Instance().PromoteDic;
  ASSERT_TRUE(dic.at("Beta").ImageData);
  EXPECT_EQ(dic.at("Beta").ImageData->width, 3u);
  // The saved file is named after the game, "Alpha.png", and not after the server's "alpha.png";
  // its bytes must match the published ones.
  EXPECT_EQ(engine::ReadFileBytes(data_.path() / "promote-res" / "Alpha.png"),
            engine::ReadFileBytes(content_.path() / "promote" / "alpha.png"));
}

TEST_F(WebServiceContentServerTest, AnotherTokenInThePromoteListIsRefused) {
  // The rule covers this one path, so AppInfo still succeeds and the run gets as far as the list.
  server_.SetFaults({{.path = "ws/PromoteList", .kind = contentserver::FaultRule::Kind::BadToken}});
  ASSERT_NE(MARWebService::Instance(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return report().contains("promoteList"); }));
  EXPECT_EQ(report()["promoteList"], (nlohmann::json{{"state", "failed"}, {"code", -2}}));
  EXPECT_TRUE(WebConfig::Instance().PromoteDic.empty());
}

TEST_F(WebServiceContentServerTest, AWrongSignatureIsRefused) {
  MARWebService* service = MARWebService::Instance();
  ASSERT_NE(service, nullptr);
  // Starts from a link the client signed itself, so the changed digit is the one thing wrong with
  // it.
  std::string link = service->RequestLink(ZOLT::CORE::WebServiceName::GetAppInfo,
                                          MARWebService::kGameName, MARWebService::kDevName);
  const std::size_t at = link.find("&Sign=");
  ASSERT_NE(at, std::string::npos);
  // "&Sign=" has six characters, so this is the first digit of the signature.
  char& digit = link[at + 6];
  // A "0" turns into "1" and anything else into "0", so the digit is sure to change.
  digit = digit == '0' ? '1' : '0';

  std::optional<engine::HttpResult> reply;
  http_.GetText(link, 3.0, [&](engine::HttpResult r) { reply = std::move(r); });
  ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
  // The transfer itself succeeds; the refusal is found in the body below.
  ASSERT_TRUE(reply->ok) << reply->error;
  const auto refusal = ZOLT::CORE::JSONAppInfo::FromJson(reply->text);
  ASSERT_TRUE(refusal) << reply->text;
  EXPECT_EQ(refusal->Result, 0);
  EXPECT_EQ(refusal->Code, 2);

  // Through the client a refusal is -2 (here a game the server does not know).
  int code = 0;
  // The callback writes to a local variable, so the test waits for it before going on. Zero means
  // it has not run yet.
  service->GetAppInfo([&](const std::string&, bool, int c) { code = c; }, "OTHER-GAME",
                      MARWebService::kDevName);
  ASSERT_TRUE(RunUntil([&] { return code != 0; }));
  EXPECT_EQ(code, WebService::kCodeRefused);
}

}  // namespace
