// The content server in-process, met through the engine's HTTP client (what the game uses)
// and, where that client cannot go (raw paths, POST, headers), through plain sockets and
// cpp-httplib's client.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "tests/engine/TempDir.h"
#include "tools/contentserver/ContentServer.h"
#include "tools/contentserver/WebServiceQuery.h"

namespace contentserver {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each fixture test gets a temporary content root, filled with files and started on a fresh
// server, then sends real requests over loopback and checks the answers, the request log and the
// files left behind. The engine client delivers its results while it is polled, so the blocking
// helpers turn Poll() until a callback has filled in the result. Fault rules set on the running
// server make chosen requests fail, mostly a limited number of times, so the order of requests
// within a test matters. The plain TESTs at the end check signing, query parsing, fault rule
// parsing and start-up errors without the fixture.
constexpr const char* kToken = "T0KEN";
constexpr const char* kGame = "MARBLE-QUILLO";
constexpr const char* kDev = "DEVMORVE-MARBLE-QUILLO";
constexpr const char* kDevice = "0f8e6a2c-1234-4abc-8def-0123456789ab";
constexpr const char* kPackPath = "storage/Android/BackGround/pack.up";

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The step of 7 shares no factor with 26, so the letters run a, h, o, v, c and repeat only after
// 26 bytes. A lost or shifted piece of a body therefore shows up in a comparison, where a run of
// one letter would hide it.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7) % 26);
  return bytes;
}

/// The status code of a request sent byte for byte as written, so that no client tidies the
/// path first.
int RawGetStatus(int port, const std::string& target) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failed connection gives -1, which equals no HTTP status, so the caller's comparison fails
  // with the target printed.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  // The target goes in without a leading slash, as the request line supplies it. "Connection:
  // close" matters because the read loop below ends only when the server closes the connection.
  const std::string request =
      "GET /" + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  (void)!write(fd, request.data(), request.size());
  std::string reply;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) reply.append(buffer, n);
  close(fd);
  // "HTTP/1.1 " is 9 characters long, so the three from index 9 are the status: "HTTP/1.1 403 ..."
  // gives 403. An empty or foreign reply gives -1.
  return reply.starts_with("HTTP/1.1 ") ? std::stoi(reply.substr(9, 3)) : -1;
}

class ContentServerTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path() / "root";
    // This text is exactly 20 bytes long; the request log test expects that number.
    WriteText(root_ / "storage/Android/AssetBundles/2/2.json", R"({"menuscene": "abc"})");
    // Large enough for a cut-off halfway to be measured: the fault test expects 100'000 of these
    // 200'000 bytes to be sent.
    WriteText(root_ / kPackPath, Pattern(200'000));
    WriteText(root_ / "config.json",
              R"({"link_resources": "x", "stable_version_data": "{\"android\":{}}"})");
    // The extra pair of braces around the promote entry makes it an array holding one object;
    // without it the list would be a plain object.
    WriteText(root_ / "webservice.json",
              json({{"token", kToken},
                    {"gameName", kGame},
                    {"devName", kDev},
                    {"promote", {{{"GameName", "PEBBLE-RUSH"}, {"image", "PEBBLE RUSH.png"}}}}})
                  .dump());
    WriteText(root_ / "promote/PEBBLE RUSH.png", "\x89PNG picture");
    // The secret lies beside the root, not in it, so a request can reach it only by climbing out
    // or through the link made next.
    WriteText(dir_.path() / "secret.txt", "not to be served");
    // A relative link resolves from its own folder: three steps up from root/storage/Android is
    // the temporary folder, where secret.txt really exists. The second link stays within the
    // storage area and has to be served.
    fs::create_symlink("../../../secret.txt", root_ / "storage/Android/outside");
    fs::create_symlink("AssetBundles/2/2.json", root_ / "storage/Android/inside");
    // Start() answers with an error text, empty on success. A failed assertion here keeps the test
    // body from running against a server that is not there.
    ASSERT_EQ(server_.Start({.root = root_, .logFile = dir_.path() / "requests.log"}), "");
  }

  // Routes are written without a leading slash, so baseUrl() has to end in one.
  std::string Url(const std::string& route) const { return server_.baseUrl() + route; }

  template <typename Pred>
  void PollUntil(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      client_.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done()) << "no answer in time";
  }

  engine::HttpResult GetText(const std::string& route, double timeout = 5) {
    std::optional<engine::HttpResult> result;
    client_.GetText(Url(route), timeout, [&](engine::HttpResult r) { result = std::move(r); });
    PollUntil([&] { return result.has_value(); });
    // After a time-out there is no result; the default one lets the caller's checks fail instead
    // of reading an empty optional.
    return result.value_or(engine::HttpResult{});
  }

  engine::HttpResult Download(const std::string& route, const fs::path& target, double timeout) {
    std::optional<engine::HttpResult> result;
    engine::DownloadOptions options;
    options.timeoutSeconds = timeout;
    client_.DownloadToFile(Url(route), target, options,
                           [&](engine::HttpResult r) { result = std::move(r); });
    PollUntil([&] { return result.has_value(); });
    return result.value_or(engine::HttpResult{});
  }

  /// A web service request as the game signs it; `change` edits the members before sending.
  json WebService(const std::string& name, const std::string& token,
                  const std::function<void(std::map<std::string, std::string>&)>& change = {}) {
    // Members are signed before `change` runs, so an edit to a signed member leaves the old
    // signature behind unless the edit signs again.
    std::map<std::string, std::string> members = {
        {"GameName", kGame},  {"DevName", kDev},    {"Partner", "A.B.C.D.E"}, {"Platform", "0"},
        {"VersionCode", "1"}, {"VersionName", "1"}, {"IdentifyID", "app"},    {"DevideID", kDevice},
        {"Token", token},     {"Lang", "vi"},       {"Time", "1.5"}};
    // The right side of an assignment is evaluated first, so the signature is computed before
    // "Sign" exists in the map.
    members["Sign"] = WebServiceSign(members);
    if (change) change(members);
    std::string query;
    for (const auto& [key, value] : members) {
      // Only the values are percent-encoded; the names are plain letters. The separator is left
      // out before the first pair.
      query += (query.empty() ? "" : "&") + key + "=" + httplib::detail::encode_query_param(value);
    }
    const auto result = GetText("ws/" + name + "?" + query);
    // Refusals come with status 200 as well; whether the service agreed is told by the members of
    // the JSON body.
    EXPECT_EQ(result.status, 200) << result.error;
    // With exceptions turned off, a body that is not JSON gives a discarded value here instead of
    // throwing.
    return json::parse(result.text, nullptr, false);
  }

  // Members are destroyed in reverse order: the client goes first, then the server, and the folder
  // holding the root and the log outlives both.
  engine::test::TempDir dir_;
  fs::path root_;
  ContentServer server_;
  engine::HttpClient client_;
};

TEST_F(ContentServerTest, ServesTheCloudAreaTheConfigurationAndThePromotePictures) {
  const auto stamps = GetText("storage/Android/AssetBundles/2/2.json");
  EXPECT_TRUE(stamps.ok) << stamps.error;
  EXPECT_EQ(stamps.text, R"({"menuscene": "abc"})");

  const auto pack = Download(kPackPath, dir_.path() / "pack.up", 5);
  EXPECT_TRUE(pack.ok) << pack.error;
  EXPECT_EQ(ReadText(dir_.path() / "pack.up"), Pattern(200'000));

  const auto config = GetText("config");
  ASSERT_TRUE(config.ok) << config.error;
  // Compared as parsed JSON, so spacing and the order of members do not matter.
  EXPECT_EQ(json::parse(config.text), json::parse(ReadText(root_ / "config.json")));

  EXPECT_EQ(GetText("promote/PEBBLE%20RUSH.png").text, "\x89PNG picture");
  EXPECT_EQ(GetText("storage/Android/inside").text, R"({"menuscene": "abc"})");
  EXPECT_EQ(GetText("storage/Android/missing.up").status, 404);
  EXPECT_EQ(GetText("nowhere").status, 404);

  // One line per request in the log file, as in memory.
  const auto log = server_.RequestLog();
  // Seven requests precede this: stamps, pack, config, picture, inside link and the two 404s, so
  // refused ones are logged too. The pack was the second, hence index 1. The assertion is fatal
  // because the next lines index into the log.
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[1].route, kPackPath);
  EXPECT_EQ(log[1].bytes, 200'000u);
  std::istringstream lines(ReadText(dir_.path() / "requests.log"));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "GET storage/Android/AssetBundles/2/2.json 200 20");
}

TEST_F(ContentServerTest, RefusesEveryPathThatLeavesItsFolder) {
  struct Case {
    const char* target;
    int status;
  };
  // Plain and percent-encoded dots, slashes and backslashes, a doubled slash, a zero byte and a
  // link leading outside all expect 403. The "./" and "%00" cases name a file that exists inside
  // the root and are still refused. The first case would resolve to root/secret.txt, which does
  // not exist, so 403 rather than 404 shows that the path itself was refused. "%zz" is no valid
  // escape and counts as a malformed request: 400.
  for (const Case& c : std::initializer_list<Case>{
           {"storage/../secret.txt", 403},
           {"storage/Android/../../secret.txt", 403},
           {"storage/%2e%2e/secret.txt", 403},
           {"storage/Android%2F%2E%2E%2F%2E%2E%2Fsecret.txt", 403},
           {"storage//etc/passwd", 403},
           {"storage/%2Fetc%2Fpasswd", 403},
           {"storage/Android%5C..%5C..%5Csecret.txt", 403},
           {"storage/Android/AssetBundles/2/2.json%00.up", 403},
           {"storage/./Android/AssetBundles/2/2.json", 403},
           {"storage/Android/outside", 403},
           {"promote/..%2Fwebservice.json", 403},
           {"storage/%zz", 400},
       }) {
    EXPECT_EQ(RawGetStatus(server_.port(), c.target), c.status) << c.target;
  }
}

TEST_F(ContentServerTest, FaultsAreSeenByTheEngineClient) {
  // A rule names a path prefix, a kind, how many requests it hits and, for some kinds,
  // milliseconds. With a count of 1 the first matching request fails and the next one is answered
  // normally, which the pairs of requests below rely on.
  server_.SetFaults({{"storage/Android/BackGround", FaultRule::Kind::Cutoff, 1},
                     {"storage/Android/MapKind", FaultRule::Kind::Stall, 1, 10'000},
                     {"config", FaultRule::Kind::Delay, 1, 10'000},
                     {"storage/Android/AssetBundles", FaultRule::Kind::NotFound, 1},
                     {"promote", FaultRule::Kind::Error}});
  // Written after Start(), so the server has to look at the disk when the request comes.
  WriteText(root_ / "storage/Android/MapKind/pack.up", Pattern(100'000));

  // A cut-off body fails the download and leaves no file; the next request is whole.
  const fs::path target = dir_.path() / "got" / "pack.up";
  const auto cut = Download(kPackPath, target, 5);
  EXPECT_FALSE(cut.ok);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(target.string() + ".part"));
  // The log counts bytes sent, not the file size: half of 200'000.
  EXPECT_EQ(server_.RequestLog().back().bytes, 100'000u);
  EXPECT_TRUE(Download(kPackPath, target, 5).ok);

  // A stall and a delay trip a short time-out.
  const auto stalled = Download("storage/Android/MapKind/pack.up", dir_.path() / "mk.up", 0.5);
  EXPECT_FALSE(stalled.ok);
  EXPECT_FALSE(fs::exists(dir_.path() / "mk.up"));
  // This request uses up the delay rule, so the same route succeeds on the next line.
  EXPECT_FALSE(GetText("config", 0.5).ok);
  EXPECT_TRUE(GetText("config", 5).ok);

  EXPECT_EQ(GetText("storage/Android/AssetBundles/2/2.json").status, 404);
  EXPECT_EQ(GetText("storage/Android/AssetBundles/2/2.json").status, 200);
  // A rule without a count applies to every request.
  EXPECT_EQ(GetText("promote/PEBBLE%20RUSH.png").status, 500);
  EXPECT_EQ(GetText("promote/PEBBLE%20RUSH.png").status, 500);

  // Stopping wakes an answer that is still stalling.
  server_.SetFaults({{"storage", FaultRule::Kind::Stall, -1, 60'000}});
  std::optional<engine::HttpResult> hanging;
  const std::size_t answered = server_.RequestLog().size();
  client_.GetBytes(Url(kPackPath), 0, [&](engine::HttpResult r) { hanging = std::move(r); });
  // Waits until the server has logged the request; stopping earlier could refuse the connection
  // and never meet a stalling answer.
  PollUntil([&] { return server_.RequestLog().size() == answered + 1; });
  server_.Stop();
  PollUntil([&] { return hanging.has_value(); });
  EXPECT_FALSE(hanging->ok);
}

TEST_F(ContentServerTest, ThrottledConfigurationSaysUntilWhen) {
  server_.SetFaults({{"config", FaultRule::Kind::Throttle, 1, 30'000}});
  httplib::Client client("127.0.0.1", server_.port());
  const auto throttled = client.Get("/config");
  ASSERT_TRUE(throttled);
  EXPECT_EQ(throttled->status, 429);
  // The rule is given in milliseconds and the header in seconds: 30'000 becomes "30". The body
  // holds an absolute time in milliseconds since the epoch.
  EXPECT_EQ(throttled->get_header_value("Retry-After"), "30");
  const auto until = json::parse(throttled->body).at("throttledUntilMs").get<std::int64_t>();
  // Read after the reply arrived, so the server's own clock reading plus 30'000 cannot exceed now
  // + 30'000.
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  EXPECT_GT(until, now);
  EXPECT_LE(until, now + 30'000);
  EXPECT_EQ(client.Get("/config")->status, 200);
}

TEST_F(ContentServerTest, PagesOfThisMachineMayReadAnswersAcrossPortsAndNoOtherPage) {
  httplib::Client client("127.0.0.1", server_.port());
  struct Case {
    const char* origin;
    bool allowed;
  };
  // The host must match as a whole and the port must be a number: "127.0.0.1.example.com" merely
  // begins like the loopback address, and "80a" is no port. Browsers send "null" for pages without
  // a usable origin.
  for (const Case& c : {Case{"http://127.0.0.1:8023", true}, Case{"http://localhost", true},
                        Case{"http://[::1]:9", true}, Case{"http://127.0.0.1.example.com", false},
                        Case{"http://localhost:80a", false}, Case{"https://example.com", false},
                        Case{"null", false}}) {
    SCOPED_TRACE(c.origin);
    const auto got = client.Get("/config", {{"Origin", c.origin}});
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    // An allowed origin is echoed back exactly. A foreign one still gets its 200 but no header,
    // which reads as an empty string here; it is then the browser that withholds the answer from
    // the page.
    EXPECT_EQ(got->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "");
    // A preflight asks for permission before the real request, so here the refusal is a status of
    // its own, 403.
    const auto preflight = client.Options("/analytics", {{"Origin", c.origin}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, c.allowed ? 204 : 403);
    EXPECT_EQ(preflight->has_header("Access-Control-Allow-Methods"), c.allowed);
  }
  // A request without an Origin (the desktop game, curl) is answered as before.
  EXPECT_FALSE(client.Get("/config")->has_header("Access-Control-Allow-Origin"));
}

TEST(WebServiceSignTest, MatchesTheKnownVector) {
  // VersionCode, IdentifyID, Lang and Time, which the fixture also sends, are absent here, so the
  // signature is computed without them. The two results below differ through Token alone.
  std::map<std::string, std::string> members = {
      {"GameName", kGame},   {"DevName", kDev}, {"Platform", "0"},     {"VersionName", "1"},
      {"DevideID", kDevice}, {"Token", ""},     {"Partner", "ignored"}};
  EXPECT_EQ(WebServiceSign(members), "D44A70ECEAAF0FA6A8DCAAB1EB51F3A4");
  members["Token"] = kToken;
  EXPECT_EQ(WebServiceSign(members), "4BAC2AAFB052BB55FAA87722D4B167A7");
}

TEST(WebServiceQueryTest, ParsesDecodedMembersAndRefusesAmbiguousOnes) {
  std::string error;
  // The escape %20 becomes a space, B keeps its empty value and the empty piece between the two
  // ampersands is skipped. A bare plus stays a plus, unlike in form encoding, so "1+2%2B" gives
  // "1+2+".
  const auto members = ParseQuery("A=x%20y&B=&&C=1+2%2B", error);
  ASSERT_TRUE(members) << error;
  EXPECT_EQ(*members, (std::map<std::string, std::string>{{"A", "x y"}, {"B", ""}, {"C", "1+2+"}}));
  // In order: a repeated name, a member without "=", an empty name, an escape cut short and one
  // that is not hexadecimal.
  for (const char* bad : {"A=1&A=2", "A", "=1", "A=%4", "A=%zz"}) {
    EXPECT_FALSE(ParseQuery(bad, error)) << bad;
  }
}

TEST_F(ContentServerTest, WebServiceHandsOutTheTokenAndNeedsItForThePromoteList) {
  // The first call has no token yet and signs with an empty one; the answer supplies the token
  // that PromoteList then needs.
  const json info = WebService("AppInfo", "");
  EXPECT_EQ(info["Result"], 1);
  EXPECT_EQ(info["Code"], 1);
  EXPECT_EQ(info["Token"], kToken);
  EXPECT_EQ(info["GameName"], kGame);
  EXPECT_TRUE(info["Data"].is_object());

  const json list = WebService("PromoteList", kToken);
  EXPECT_EQ(list["Token"], kToken);
  ASSERT_EQ(list["Data"]["Items"].size(), 1u);
  EXPECT_EQ(list["Data"]["Items"][0]["GameName"], "PEBBLE-RUSH");
  const std::string link = list["Data"]["Items"][0]["LinkImage"];
  ASSERT_TRUE(link.starts_with(server_.baseUrl())) << link;
  // The link is absolute, while GetText() takes a route, so the base is cut off first.
  EXPECT_EQ(GetText(link.substr(server_.baseUrl().size())).text, "\x89PNG picture");

  using Members = std::map<std::string, std::string>;
  struct Refused {
    const char* what;
    std::string request;
    std::string token;
    std::function<void(Members&)> change;
  };
  // An empty `change` sends the request as signed. The edits to Sign spoil the signature itself,
  // while the other-game case signs again after renaming so that the signature covers the new
  // name.
  const std::vector<Refused> refusals = {
      {"no token", "PromoteList", "", {}},
      {"unknown token", "PromoteList", "OTHER", {}},
      {"bad signature", "AppInfo", "", [](Members& m) { m["Sign"] = "00"; }},
      {"lower-case signature", "AppInfo", "",
       [](Members& m) {
         for (char& c : m["Sign"]) c = static_cast<char>(std::tolower(c));
       }},
      {"missing member", "PromoteList", kToken, [](Members& m) { m.erase("Lang"); }},
      {"other game", "AppInfo", "",
       [](Members& m) {
         m["GameName"] = "OTHER";
         m["Sign"] = WebServiceSign(m);
       }},
  };
  for (const Refused& r : refusals) {
    const json reply = WebService(r.request, r.token, r.change);
    EXPECT_EQ(reply["Result"], 0) << r.what;
    EXPECT_EQ(reply["Code"], 2) << r.what;
    EXPECT_TRUE(reply["Message"].is_string()) << r.what;
  }

  // One answer carries a wrong token, and the next is right again.
  server_.SetFaults({{"ws/", FaultRule::Kind::BadToken, 1}});
  EXPECT_NE(WebService("PromoteList", kToken)["Token"], kToken);
  EXPECT_EQ(WebService("PromoteList", kToken)["Token"], kToken);
}

TEST_F(ContentServerTest, AnalyticsBatchesAreKeptCountedAndAppended) {
  httplib::Client client("127.0.0.1", server_.port());
  // The second line ends in CRLF and an empty line follows. Neither survives: three records are
  // kept, and the file holds them with plain line feeds.
  const std::string batch =
      "{\"event\":\"Gameplay_Begin_Map_12_Times\",\"value\":1}\n"
      "{\"event\":\"Gameplay_Begin_Map_12_Times\",\"value\":1}\r\n\n"
      "{\"property\":\"TotalBeginMap\",\"value\":\"3\"}\n";
  const auto accepted = client.Post("/analytics", batch, "application/x-ndjson");
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->status, 204);
  EXPECT_EQ(server_.AnalyticsRecords().size(), 3u);
  // Only events are counted by name; the property line is a record but has no count.
  EXPECT_EQ(server_.AnalyticsCounts(),
            (std::map<std::string, int>{{"Gameplay_Begin_Map_12_Times", 2}}));
  EXPECT_EQ(ReadText(root_ / kAnalyticsFile),
            "{\"event\":\"Gameplay_Begin_Map_12_Times\",\"value\":1}\n"
            "{\"event\":\"Gameplay_Begin_Map_12_Times\",\"value\":1}\n"
            "{\"property\":\"TotalBeginMap\",\"value\":\"3\"}\n");

  // A batch with one bad line is refused whole; one past the limit is refused unread.
  EXPECT_EQ(client.Post("/analytics", "{\"event\":\"A\"}\nnot json\n", "text/plain")->status, 400);
  EXPECT_EQ(client.Post("/analytics", std::string(kMaxBodyBytes + 1, ' '), "text/plain")->status,
            413);
  server_.SetFaults({{"analytics", FaultRule::Kind::Error, 1}});
  EXPECT_EQ(client.Post("/analytics", "{\"event\":\"A\"}\n", "text/plain")->status, 500);
  // Still the three from the first batch: the valid first line of the 400 batch was not kept, nor
  // was the batch answered with the 500 fault.
  EXPECT_EQ(server_.AnalyticsRecords().size(), 3u);
}

TEST(FaultRulesTest, ReadsRulesAndRefusesMistakes) {
  std::string error;
  const auto rules = ParseFaultRules(
      R"([{"path": "storage/", "kind": "cutoff", "times": 2}, {"path": "config", "kind": "throttle"}])",
      error);
  ASSERT_TRUE(rules) << error;
  ASSERT_EQ(rules->size(), 2u);
  EXPECT_EQ((*rules)[0].kind, FaultRule::Kind::Cutoff);
  EXPECT_EQ((*rules)[0].times, 2);
  // Left out, the count is -1, which means without end, and a throttle lasts 60'000 ms.
  EXPECT_EQ((*rules)[1].times, -1);
  EXPECT_EQ((*rules)[1].ms, 60'000);
  // An object instead of an array, a rule without a kind, an unknown kind, a negative time and a
  // misspelt member name.
  for (const char* bad : {R"({})", R"([{"path": "x"}])", R"([{"kind": "explode"}])",
                          R"([{"kind": "delay", "ms": -1}])", R"([{"kind": "delay", "mss": 1}])"}) {
    EXPECT_FALSE(ParseFaultRules(bad, error)) << bad;
  }
}

TEST(ContentServerStartTest, SaysWhyItCannotStart) {
  engine::test::TempDir dir;
  ContentServer first;
  ASSERT_EQ(first.Start({.root = dir.path()}), "");
  EXPECT_NE(first.Start({.root = dir.path()}), "");
  ContentServer second;
  // Needs `first` to be still running, since its port is the one in use.
  EXPECT_NE(second.Start({.root = dir.path(), .port = first.port()}), "");
  EXPECT_NE(second.Start({.root = dir.path() / "missing"}), "");
  EXPECT_NE(second.Start({.root = dir.path(), .logFile = dir.path() / "no/such/log"}), "");
  // After three failed starts no port is held. Stop() likewise clears the base URL, and the same
  // object can be started again.
  EXPECT_EQ(second.port(), 0);
  first.Stop();
  EXPECT_EQ(first.baseUrl(), "");
  EXPECT_EQ(first.Start({.root = dir.path()}), "");
}

}  // namespace
}  // namespace contentserver
