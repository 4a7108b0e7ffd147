/*
 * Checks the facts Application reports about the running game, its quit request and the opening of
 * web addresses. Address opening is tested in stages: building the argument list, refusing bad
 * input, handing the list to a replaceable launcher, and finally starting a real process. The
 * launcher is replaced in the OpenURL test, so no browser starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Report.h"
#include "engine/services/Application.h"

namespace engine {
namespace {

TEST(Application, FactsComeFromTheEngineAndTheProject) {
  // The second option is the content folder, from which dataPath and streamingAssetsPath follow.
  // The empty third one leaves persistentDataPath empty.
  Engine engine(Engine::Options{1, "/opt/game/content", ""});
  Application app(engine);
  EXPECT_EQ(Application::Current(), &app);
  EXPECT_EQ(app.identifier(), "com.studio.rollamarble");
  app.SetIdentifier("com.studio.other");
  EXPECT_EQ(app.identifier(), "com.studio.other");
  EXPECT_EQ(app.version(), "0.1.0");
  EXPECT_EQ(app.platform(), RuntimePlatform::Linux);
  EXPECT_EQ(ToString(app.platform()), "Linux");
  EXPECT_FALSE(app.isMobilePlatform());
  EXPECT_EQ(app.persistentDataPath(), "");
  EXPECT_EQ(app.dataPath(), "/opt/game/content");
  EXPECT_EQ(app.streamingAssetsPath(), "/opt/game/content/streaming");

  // The override makes the answer independent of the network of the machine running the test.
  app.SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
  app.SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

  EXPECT_FALSE(engine.quitRequested());
  // Quit only raises a flag on the engine, so the test carries on after it.
  app.Quit();
  EXPECT_TRUE(engine.quitRequested());
}

TEST(ApplicationOpenUrl, PassesTheAddressAsOneArgumentWithoutAShell) {
  // Shell characters must reach the opener unchanged inside one argument. The scheme is matched
  // without regard to case, but the address keeps its spelling.
  for (const char* url :
       {"https://example.com/a?b=1&c=$(x)|y;z`w`", "HTTP://example.com", "mailto:help@example.com",
        "market://details?id=com.studio.rollamarble"}) {
    std::string why;
    EXPECT_EQ(UrlOpenerCommand(url, &why), (std::vector<std::string>{"xdg-open", url})) << why;
  }
}

TEST(ApplicationOpenUrl, RefusesOtherSchemesAndMalformedAddresses) {
  // Besides other schemes, this covers a missing scheme, nothing after the colon, a web address
  // without slashes, embedded whitespace, and a leading dash that an opener could read as an
  // option.
  for (const char* url :
       {"file:///etc/passwd", "javascript:alert(1)", "JavaScript:alert(1)", "ftp://example.com", "",
        "example.com", ":foo", "http:", "http:example.com", "https://exa mple.com",
        "https://example.com/\n--help", "-x:foo", "mailto:", "data:text/html,hi"}) {
    std::string why;
    EXPECT_TRUE(UrlOpenerCommand(url, &why).empty()) << url;
    // A refusal must always come with a reason.
    EXPECT_FALSE(why.empty()) << url;
  }
}

TEST(ApplicationOpenUrl, LaunchesOnlyAllowedAddressesAndReportsThem) {
  Engine engine(Engine::Options{1, "", ""});
  Application app(engine);
  std::vector<std::vector<std::string>> launched;
  app.SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
  EXPECT_TRUE(app.OpenURL("https://example.com/privacy"));
  // The refused address never reached the launcher.
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.com/privacy"}));
  // Only the launched address is listed in the report.
  EXPECT_EQ(engine.report().document()["application"]["openedUrls"],
            nlohmann::json::array({"https://example.com/privacy"}));

  app.SetLauncher([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(app.OpenURL("https://example.com")) << "a launcher that cannot start fails";
}

TEST(ApplicationSpawn, StartsAProgramWithoutAShell) {
  // "true" is found on PATH and exits at once; a program that does not exist fails to start.
  EXPECT_TRUE(SpawnDetached({"true", "; exit 1"}));
  // A failed start must reach the caller even though the program runs detached.
  EXPECT_FALSE(SpawnDetached({"/nonexistent/opener", "https://example.com"}));
  // An empty list names no program to start.
  EXPECT_FALSE(SpawnDetached({}));
}

}  // namespace
}  // namespace engine
