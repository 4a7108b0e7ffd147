/*
 * Runs an HTTP server on the loopback address that serves files of a content folder, answers web
 * service requests, collects analytics, and can spoil answers by fault rules. GET and POST
 * requests reach Handle, which decodes the path, takes a matching fault, lets Route build an
 * Answer, records it and sends all or half of it. Start and Stop exclude each other by one mutex;
 * a second guards the rules, the log and the analytics that request threads share. Delays and
 * stalls sleep on a condition variable under a third, so that Stop can wake them.
 */
#include "tools/contentserver/ContentServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "tools/contentserver/WebServiceQuery.h"

namespace contentserver {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// Whether a request's Origin is a page of this machine: http on 127.0.0.1, localhost or [::1],
/// with or without a port, and nothing more.
bool IsLoopbackOrigin(std::string_view origin) {
  for (const std::string_view host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    if (!origin.starts_with(host)) continue;
    const std::string_view rest = origin.substr(host.size());
    if (rest.empty()) return true;
    if (rest.size() < 2 || rest.size() > 6 || rest[0] != ':') return false;
    return std::all_of(rest.begin() + 1, rest.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  }
  return false;
}

constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;  // config.json, webservice.json
constexpr int kDefaultThrottleMs = 60'000;
constexpr std::array<std::pair<std::string_view, FaultRule::Kind>, 7> kKindNames = {{
    {"notfound", FaultRule::Kind::NotFound},
    {"error", FaultRule::Kind::Error},
    {"delay", FaultRule::Kind::Delay},
    {"cutoff", FaultRule::Kind::Cutoff},
    {"stall", FaultRule::Kind::Stall},
    {"badtoken", FaultRule::Kind::BadToken},
    {"throttle", FaultRule::Kind::Throttle},
}};

/// What a route answers, before a fault changes it.
struct Answer {
  // The helpers below fill an Answer by position, so the order of these fields matters.
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  httplib::Headers headers;
};

Answer Text(int status, std::string message) {
  return {status, "text/plain", std::move(message) + "\n", {}};
}

Answer Json(const json& value) {
  return {200, "application/json", value.dump(), {}};
}

/// A refused web service request: still HTTP 200, as the game's client expects.
Answer Refusal(std::string_view message) {
  return Json({{"Result", 0}, {"Code", 2}, {"Message", message}});
}

/// The file at `relative` (a decoded cloud path or file name) inside `base`, or the reason to
/// refuse it (403) or to say it is not there (404). Nothing outside `base` is ever read: no
/// empty, "." or ".." part, no backslash or NUL, no leading '/', and the file's real path (links
/// followed) must still lie under the real `base`.
std::variant<fs::path, Answer> ResolveInside(const fs::path& base, std::string_view relative) {
  const auto refused = Text(403, "refused: not a path inside the content folder");
  if (relative.empty() || relative.find('\0') != std::string_view::npos ||
      relative.find('\\') != std::string_view::npos) {
    return refused;
  }
  // The bound is <= so that a trailing slash is seen: in "a/" the second round starts at 2, the
  // end, and finds an empty part. For "a/b" the start goes 0, 2, 4 and the loop ends.
  for (std::size_t start = 0; start <= relative.size();) {
    const std::size_t slash = std::min(relative.find('/', start), relative.size());
    const std::string_view part = relative.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return refused;
    start = slash + 1;
  }
  std::error_code ec;
  // Both paths are made canonical, so links are followed on both sides before they are compared.
  // canonical fails for a file that does not exist, which gives the 404 below.
  const fs::path realBase = fs::canonical(base, ec);
  if (ec) return Text(404, "not found");
  const fs::path real = fs::canonical(realBase / fs::path(std::string(relative)), ec);
  if (ec) return Text(404, "not found");
  // Compares whole path parts, not characters. With the base /srv/data, the path /srv/database/x
  // differs at the part "database" and is refused, though its text begins like the base.
  const auto [baseEnd, realIt] =
      std::mismatch(realBase.begin(), realBase.end(), real.begin(), real.end());
  if (baseEnd != realBase.end()) return refused;
  if (!fs::is_regular_file(real, ec)) return Text(404, "not found");
  return real;
}

/// The whole file, when it is not larger than `limit`.
std::optional<std::string> ReadLimited(const fs::path& path, std::size_t limit) {
  std::error_code ec;
  // The size is asked for before reading, so an oversized file is never loaded into memory.
  const auto size = fs::file_size(path, ec);
  if (ec || size > limit) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that could not be opened has failed without reaching its end, so it gives nullopt and
  // not an empty text.
  if (!in && !in.eof()) return std::nullopt;
  return bytes;
}

Answer ServeFile(const fs::path& base, std::string_view relative, std::string contentType) {
  auto resolved = ResolveInside(base, relative);
  if (auto* answer = std::get_if<Answer>(&resolved)) return std::move(*answer);
  auto bytes = ReadLimited(std::get<fs::path>(resolved), kMaxReplyBytes);
  // The file exists at this point, so the answer is a 500 and not a 404.
  if (!bytes) return Text(500, "file too large or unreadable");
  return {200, std::move(contentType), std::move(*bytes), {}};
}

/// A JSON object read from the content folder, or the answer that says why not.
std::variant<json, Answer> ReadSettings(const fs::path& path) {
  // The settings are read afresh for each request that needs them, so a changed file counts
  // without a restart.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return Text(404, "not found");
  const auto text = ReadLimited(path, kMaxSettingsFileBytes);
  if (!text) return Text(500, path.filename().string() + " too large or unreadable");
  json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  // A failed parse gives a discarded value, which is no object either, so broken JSON also ends
  // here.
  if (!doc.is_object()) return Text(500, path.filename().string() + " is not a JSON object");
  return doc;
}

// A missing member and one that is not a string both read as empty, which spares the callers a
// separate check.
std::string Member(const json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// `text` escaped for a URL path part (unreserved characters kept).
std::string PercentEncode(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // A plain char can be negative, which isalnum does not accept and which would spoil the digit
    // lookup below.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      constexpr const char* kDigits = "0123456789ABCDEF";
      // A space (0x20) becomes "%20". A slash is escaped as well, to "%2F", so the text stays a
      // single path part.
      out += '%';
      out += kDigits[u >> 4];
      out += kDigits[u & 0xF];
    }
  }
  return out;
}

std::int64_t UnixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// All or nothing: the first bad rule gives up the whole list. Messages count rules from 1, so the
// entry at index 0 is "fault rule 1".
std::optional<std::vector<FaultRule>> ParseFaultRules(std::string_view text, std::string& error) {
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_array()) {
    error = "fault rules must be a JSON list";
    return std::nullopt;
  }
  std::vector<FaultRule> rules;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const json& item = doc[i];
    const std::string where = "fault rule " + std::to_string(i + 1) + ": ";
    if (!item.is_object()) {
      error = where + "not an object";
      return std::nullopt;
    }
    FaultRule rule;
    bool haveKind = false;
    // Unknown names, wrong value types and numbers out of range all end in the same "bad member"
    // error, so a typing mistake cannot quietly switch a rule off. A negative count is refused
    // too, so a list read here cannot ask for unlimited uses that way.
    for (const auto& [key, value] : item.items()) {
      if (key == "path" && value.is_string()) {
        rule.path = value.get<std::string>();
      } else if (key == "kind" && value.is_string()) {
        const auto it = std::ranges::find(kKindNames, value.get<std::string>(),
                                          &std::pair<std::string_view, FaultRule::Kind>::first);
        if (it == kKindNames.end()) {
          error = where + "unknown kind " + value.dump();
          return std::nullopt;
        }
        rule.kind = it->second;
        haveKind = true;
      } else if ((key == "times" || key == "ms") && value.is_number_integer() &&
                 value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= INT32_MAX) {
        (key == "times" ? rule.times : rule.ms) = value.get<int>();
      } else {
        error = where + "bad member \"" + key + "\"";
        return std::nullopt;
      }
    }
    if (!haveKind) {
      error = where + "no kind";
      return std::nullopt;
    }
    // Decided after the loop, once the kind is known. Only a missing "ms" gets the default; a
    // written 0 stays 0.
    if (rule.kind == FaultRule::Kind::Throttle && !item.contains("ms")) {
      rule.ms = kDefaultThrottleMs;
    }
    rules.push_back(std::move(rule));
  }
  return rules;
}

// Handle and what it calls run on the library's threads, possibly several at once, so they touch
// the shared state only under `mutex`. `options` is read without a lock because Start sets it
// before the server thread begins and refuses to run again until Stop. No code here holds `mutex`
// and `waitMutex` together, and that should stay so to rule out a deadlock.
class ContentServer::Impl {
 public:
  std::mutex lifeMutex;  // Start and Stop
  Options options;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  // Atomic because BaseUrl reads it from request threads and from callers without a lock. It is 0
  // while no server runs.
  std::atomic<int> port{0};

  mutable std::mutex mutex;  // everything below up to the wait state
  std::vector<FaultRule> faults;
  // faultUses[i] counts the uses of faults[i], so both lists must have the same length and be
  // replaced together.
  std::vector<int> faultUses;
  // Neither Start nor Stop clears the log, the records or the counts; they go on growing over a
  // restart of the same object.
  std::vector<RequestRecord> log;
  std::ofstream logStream;
  std::vector<std::string> records;
  std::map<std::string, int> counts;

  std::mutex waitMutex;
  std::condition_variable waitCv;
  // Changed only under `waitMutex`, so a sleeper cannot check it and then miss the wake-up.
  bool stopping = false;

  std::string BaseUrl() const {
    const int p = port.load();
    return p > 0 ? "http://127.0.0.1:" + std::to_string(p) + "/" : std::string();
  }

  /// Sleeps `ms`, or less when the server stops. False when it stopped.
  bool Wait(int ms) {
    std::unique_lock lock(waitMutex);
    // wait_for gives back the value of the condition, which is true when stopping, hence the
    // negation. If the server is already stopping it returns at once.
    return !waitCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
  }

  /// The first rule that matches `route` and has uses left, counted as used. A bad token
  /// only means something to the web service, so other routes leave those rules alone.
  std::optional<FaultRule> TakeFault(std::string_view route, bool webService) {
    std::lock_guard lock(mutex);
    // The order of the rules counts: an earlier match hides later ones until it is used up. With
    // `times` 2 on the first of two matching rules, the third request gets the second rule. An
    // empty path matches every route.
    for (std::size_t i = 0; i < faults.size(); ++i) {
      const FaultRule& rule = faults[i];
      if (!route.starts_with(rule.path)) continue;
      if (rule.kind == FaultRule::Kind::BadToken && !webService) continue;
      // A negative `times` has no limit, and 0 never fires.
      if (rule.times >= 0 && faultUses[i] >= rule.times) continue;
      // Checked and counted under one lock, so two requests at the same time cannot both take the
      // last use. The rule is returned as a copy because SetFaults may replace the list as soon as
      // the lock is released.
      ++faultUses[i];
      return rule;
    }
    return std::nullopt;
  }

  void Record(RequestRecord record) {
    std::lock_guard lock(mutex);
    // Written out before the record is moved into the list below, and flushed line by line so the
    // file can be followed while the server runs.
    if (logStream.is_open()) {
      logStream << record.method << ' ' << record.route << ' ' << record.status << ' '
                << record.bytes << '\n'
                << std::flush;
    }
    log.push_back(std::move(record));
  }

  // AppInfo hands out the token and PromoteList demands it, so a client has to ask for AppInfo
  // first. Problems with the settings file or the name are HTTP errors, while a request that
  // breaks the protocol gets a Refusal.
  Answer WebService(std::string_view name, std::string_view query, bool badToken) {
    auto settings = ReadSettings(options.root / kWebServiceFile);
    if (auto* answer = std::get_if<Answer>(&settings)) return std::move(*answer);
    const json& config = std::get<json>(settings);
    if (name != "AppInfo" && name != "PromoteList") return Text(404, "not found");

    std::string why;
    const auto members = ParseQuery(query, why);
    if (!members) return Refusal(why);
    // Must run before the at() calls below, which throw when a member is missing.
    why = CheckWebServiceRequest(*members);
    if (!why.empty()) return Refusal(why);
    const std::string gameName = Member(config, "gameName");
    const std::string devName = Member(config, "devName");
    if (members->at("GameName") != gameName || members->at("DevName") != devName) {
      return Refusal("unknown game");
    }
    const std::string token = Member(config, "token");
    json reply = {{"Result", 1},
                  {"Code", 1},
                  {"Token", badToken ? token + "-other" : token},
                  {"GameName", gameName},
                  {"DevName", devName}};
    if (name == "AppInfo") {
      reply["Data"] = json::object();
      return Json(reply);
    }
    // With no token in the settings every list request is refused; otherwise an empty token in the
    // request would match it.
    if (token.empty() || members->at("Token") != token) return Refusal("unknown token");
    json items = json::array();
    if (const auto it = config.find("promote"); it != config.end() && it->is_array()) {
      for (const json& game : *it) {
        if (!game.is_object()) continue;
        // The link leads back to this server. The image name is escaped into one part, so "a
        // b.png" goes out as "a%20b.png" and Handle decodes it when the picture is fetched.
        items.push_back({{"GameName", Member(game, "GameName")},
                         {"LinkImage", BaseUrl() + std::string(kPromoteFolder) + "/" +
                                           PercentEncode(Member(game, "image"))}});
      }
    }
    reply["Data"] = {{"Items", std::move(items)}};
    return Json(reply);
  }

  // Takes one JSON object per line. All lines are parsed before anything is stored, so a bad third
  // line keeps none of the batch and a corrected resend does not double the first two.
  Answer Analytics(const std::string& body) {
    if (body.size() > kMaxBodyBytes) return Text(413, "batch too large");
    std::vector<std::string> batch;
    std::vector<std::string> names;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < body.size();) {
      // Without a final line break find gives npos, and min turns that into the end of the body,
      // so the last line still counts.
      const std::size_t end = std::min(body.find('\n', start), body.size());
      std::string_view line(body.data() + start, end - start);
      start = end + 1;
      ++lineNumber;
      if (line.ends_with('\r')) line.remove_suffix(1);
      // Blank lines are skipped but numbered, so the line in an error message is the line in the
      // body.
      if (line.empty()) continue;
      const json record = json::parse(line, nullptr, /*allow_exceptions=*/false);
      if (!record.is_object()) {
        return Text(400, "line " + std::to_string(lineNumber) + " is not a JSON object");
      }
      std::string event = Member(record, "event");
      // "name" stands in when "event" is missing or empty. A record with neither is kept, but not
      // counted.
      if (event.empty()) event = Member(record, "name");
      names.push_back(std::move(event));
      // dump without an indent writes everything on one line, which keeps the file at one record
      // per line.
      batch.push_back(record.dump());
    }
    // Held over the file write as well, so the lines of two batches cannot mix and the file has
    // the same order as `records`.
    std::lock_guard lock(mutex);
    if (!batch.empty()) {
      std::ofstream out(options.root / kAnalyticsFile, std::ios::binary | std::ios::app);
      for (const std::string& record : batch) out << record << '\n';
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
      // names[i] belongs to batch[i]; the two were filled in step above.
      if (!names[i].empty()) ++counts[names[i]];
      records.push_back(std::move(batch[i]));
    }
    return {204, "text/plain", {}, {}};
  }

  Answer Route(const httplib::Request& req, std::string_view route, std::string_view query,
               bool badToken) {
    // A POST has a single valid route. A GET for "analytics" matches none of the prefixes below
    // and gets the 404 at the end.
    if (req.method == "POST") {
      return route == "analytics" ? Analytics(req.body) : Text(404, "not found");
    }
    if (route.starts_with("storage/")) {
      // 8 is the length of "storage/", and of "promote/" below; the 3 further down is that of
      // "ws/". A changed prefix needs its number changed too.
      return ServeFile(options.root / kStorageFolder, route.substr(8), "application/octet-stream");
    }
    if (route.starts_with("promote/")) {
      return ServeFile(options.root / kPromoteFolder, route.substr(8), "image/png");
    }
    if (route.starts_with("ws/")) return WebService(route.substr(3), query, badToken);
    if (route == "config") {
      auto settings = ReadSettings(options.root / kConfigFile);
      if (auto* answer = std::get_if<Answer>(&settings)) return std::move(*answer);
      // The settings are parsed and written anew, so a broken file gives a 500 and never reaches
      // the client. The members go out sorted by name, as this JSON type keeps them.
      return Json(std::get<json>(settings));
    }
    return Text(404, "not found");
  }

  void Handle(const httplib::Request& req, httplib::Response& res) {
    const std::string_view target = req.target;
    // Split at the '?' before decoding, so an escaped "%3F" stays part of the path. The views
    // point into the request, which outlives this call.
    const std::size_t mark = target.find('?');
    std::string_view rawRoute = target.substr(0, mark);
    const std::string_view query =
        mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    if (rawRoute.starts_with('/')) rawRoute.remove_prefix(1);

    Answer answer;
    std::optional<FaultRule> fault;
    // A path that cannot be decoded uses up no fault rule, but it is still recorded below.
    if (const auto route = PercentDecode(rawRoute); !route) {
      answer = Text(400, "broken escape in the path");
    } else {
      fault = TakeFault(*route, route->starts_with("ws/"));
      const auto kind = fault ? std::optional(fault->kind) : std::nullopt;
      // A fault that replaces the answer keeps the route from running at all: an analytics
      // batch answered with an error must not be kept, or the client's retry doubles it.
      if (kind == FaultRule::Kind::NotFound) {
        answer = Text(404, "not found (fault)");
      } else if (kind == FaultRule::Kind::Error) {
        answer = Text(500, "server error (fault)");
      } else if (kind == FaultRule::Kind::Throttle) {
        answer = Json({{"throttledUntilMs", UnixMs() + fault->ms}});
        answer.status = 429;
        // The header counts whole seconds and is rounded up, so that a client does not come back
        // too early: 1500 ms gives 2, 1000 ms gives 1.
        answer.headers.emplace("Retry-After", std::to_string((fault->ms + 999) / 1000));
      } else {
        // Delay, cutoff and stall run the route in full, so an analytics batch sent under one of
        // them is kept.
        if (kind == FaultRule::Kind::Delay) Wait(fault->ms);
        answer = Route(req, *route, query, kind == FaultRule::Kind::BadToken);
      }
    }

    const bool partial =
        fault && (fault->kind == FaultRule::Kind::Cutoff || fault->kind == FaultRule::Kind::Stall);
    // Half is rounded down, 2 of 5 bytes. The log gets this number, not the full length.
    const std::size_t sent = partial ? answer.body.size() / 2 : answer.body.size();
    // Done before the answer goes out, so a client that has its reply can count on finding the
    // request in the log. The route is logged as it was sent, still escaped.
    Record({req.method, std::string(rawRoute), answer.status, sent});

    res.status = answer.status;
    for (auto& [key, value] : answer.headers) res.set_header(key, value);
    if (!partial) {
      // A 204 must not carry a body.
      if (answer.status != 204) res.set_content(answer.body, answer.contentType);
      return;
    }
    // The full length is announced, half of the body goes out, then the connection closes
    // (a stall first keeps it open and silent for `ms`).
    auto body = std::make_shared<std::string>(std::move(answer.body));
    const bool stall = fault->kind == FaultRule::Kind::Stall;
    const int ms = fault->ms;
    // The library calls the provider after Handle has returned, so the body is held by a shared
    // pointer and not taken from the local Answer.
    res.set_content_provider(
        body->size(), answer.contentType,
        [this, body, sent, stall, ms](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          // The first call starts at offset 0 and writes the first half. The next one comes with
          // the offset at `sent` and returns false, which ends the connection: of 100 announced
          // bytes 50 arrive.
          if (offset < sent) return sink.write(body->data() + offset, sent - offset);
          if (stall) Wait(ms);
          return false;
        });
  }
};

ContentServer::ContentServer() : impl_(std::make_unique<Impl>()) {}

// Destroying a thread that is still joinable ends the program, so the server thread has to be
// joined before Impl goes.
ContentServer::~ContentServer() {
  Stop();
}

// Returns an empty text on success, else the reason. `server` is set last and marks the object as
// running, so a failed start leaves it free for another try.
std::string ContentServer::Start(const Options& options) {
  Impl& impl = *impl_;
  std::lock_guard life(impl.lifeMutex);
  if (impl.server) return "the server is already running";
  std::error_code ec;
  if (!fs::is_directory(options.root, ec)) return options.root.string() + " is not a folder";
  {
    std::lock_guard lock(impl.mutex);
    impl.options = options;
    // Answers read files long after Start; a later change of the working folder must not move
    // the root.
    impl.options.root = fs::absolute(options.root, ec);
    // A fresh stream drops the error state a failed open may have left behind.
    impl.logStream = {};
    if (!options.logFile.empty()) {
      impl.logStream.open(options.logFile, std::ios::binary | std::ios::app);
      if (!impl.logStream) return "cannot open the log file " + options.logFile.string();
    }
  }
  {
    std::lock_guard lock(impl.waitMutex);
    // Without this reset, delays and stalls would end at once after a Stop and a new Start.
    impl.stopping = false;
  }
  auto server = std::make_unique<httplib::Server>();
  server->set_payload_max_length(kMaxBodyBytes);
  // Address reuse only: the library's default also shares the port with another listener,
  // which would let a second server start silently on a port that is taken.
  server->set_socket_options([](socket_t sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Holding a reference is enough because Impl lives on the heap and the destructor stops the
  // server first.
  const auto handler = [&impl](const httplib::Request& req, httplib::Response& res) {
    impl.Handle(req, res);
  };
  // Every path reaches Handle, which does its own decoding and checks.
  server->Get(R"([\s\S]*)", handler);
  // The pattern is [\s\S]* because a dot would not match a line break, and such a path would then
  // miss Handle.
  server->Post(R"([\s\S]*)", handler);
  // The browser build's page is served from another port of this machine: its requests are
  // cross-origin, so a page from a loopback origin (and only such a page) may read the answers
  // and send analytics.
  server->Options(R"([\s\S]*)", [](const httplib::Request& req, httplib::Response& res) {
    // This is the browser's question ahead of a cross-origin request; without the headers below it
    // does not send the real one.
    res.status = IsLoopbackOrigin(req.get_header_value("Origin")) ? 204 : 403;
    if (res.status == 204) {
      res.set_header("Access-Control-Allow-Methods", "GET, POST");
      res.set_header("Access-Control-Allow-Headers", "Content-Type");
      res.set_header("Access-Control-Max-Age", "600");
    }
  });
  // Runs after routing for error answers too, so the page can read those as well. The origin is
  // repeated back, so the answer differs between origins, and Vary tells caches about it.
  server->set_post_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    const std::string origin = req.get_header_value("Origin");
    if (IsLoopbackOrigin(origin)) {
      res.set_header("Access-Control-Allow-Origin", origin);
      res.set_header("Vary", "Origin");
    }
  });
  int port = options.port;
  // Port 0 asks the system for a free port. Both branches leave a failure as a value that is not
  // positive.
  if (port == 0) {
    port = server->bind_to_any_port("127.0.0.1");
  } else if (!server->bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) {
    std::lock_guard lock(impl.mutex);
    impl.logStream.close();
    return "cannot listen on 127.0.0.1" +
           (options.port != 0 ? ":" + std::to_string(options.port) : std::string());
  }
  // Stored before the thread starts, so the first request already gets the right links from
  // BaseUrl.
  impl.port = port;
  // Moving the unique_ptr further down does not move the server, so this pointer holds until Stop
  // resets it, which it does after the join.
  httplib::Server* raw = server.get();
  impl.thread = std::thread([raw] { raw->listen_after_bind(); });
  // A stop() that comes before the server loop has begun would be lost, so wait for it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!raw->is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  impl.server = std::move(server);
  return {};
}

// Does nothing when no server runs, so it can be called twice and from the destructor.
void ContentServer::Stop() {
  Impl& impl = *impl_;
  std::lock_guard life(impl.lifeMutex);
  if (!impl.server) return;
  {
    std::lock_guard lock(impl.waitMutex);
    // Set before stop() and join(), which would otherwise have to sit out the full time of a
    // running delay or stall.
    impl.stopping = true;
  }
  impl.waitCv.notify_all();
  impl.server->stop();
  if (impl.thread.joinable()) impl.thread.join();
  // Only after the join, as the thread works on this object until then.
  impl.server.reset();
  impl.port = 0;
  std::lock_guard lock(impl.mutex);
  impl.logStream.close();
}

int ContentServer::port() const {
  return impl_->port.load();
}

std::string ContentServer::baseUrl() const {
  return impl_->BaseUrl();
}

// Can be called while the server runs; the next request sees the new rules. All counts start at
// zero again, even when the same rules are set once more.
void ContentServer::SetFaults(std::vector<FaultRule> rules) {
  std::lock_guard lock(impl_->mutex);
  // The size has to be taken before the move on the next line empties `rules`.
  impl_->faultUses.assign(rules.size(), 0);
  impl_->faults = std::move(rules);
}

// Returns a copy made under the lock, because request threads may go on adding entries. The two
// getters below do the same.
std::vector<RequestRecord> ContentServer::RequestLog() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->log;
}

std::vector<std::string> ContentServer::AnalyticsRecords() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->records;
}

std::map<std::string, int> ContentServer::AnalyticsCounts() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->counts;
}

}  // namespace contentserver
