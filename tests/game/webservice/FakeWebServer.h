/*
 * Requests are handled on httplib's threads, while the test thread looks at the outcome. Each
 * route first logs the path and decoded query under the mutex, and paths(), CountOf() and
 * LastQuery() read that log under the same mutex. Both JSON routes go through Answer(), which
 * checks signature and token before it picks a replaced body or builds a reply from the public
 * fields. The log lasts as long as the object, so counts add up over several client runs against
 * one server.
 */
#pragma once

// A loopback server that answers the web service routes the way docs/CONTENT_SERVER.md says:
// AppInfo hands out the token, PromoteList needs it, both check the signature, and
// "promote/<file>" serves the pictures. A test may replace either reply's body.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Encoding.h"

namespace webservice_test {

class FakeWebServer final {
 public:
  struct Item {
    std::string gameName;
    std::string image;  // a file of pictures, or any link when it has "://"
  };

  FakeWebServer() {
    server_.Get("/ws/AppInfo", [this](const httplib::Request& req, httplib::Response& res) {
      // AppInfo is accepted whatever its Token field holds, though that field still counts in the
      // signature.
      Answer(req, res, false);
    });
    server_.Get("/ws/PromoteList", [this](const httplib::Request& req, httplib::Response& res) {
      Answer(req, res, true);
    });
    server_.Get(R"(/promote/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      // Logged before the lookup, so a picture that ends in a 404 is counted too.
      Record(req);
      // Record() has released the mutex by now; std::mutex cannot be locked twice by one thread,
      // so this lock has to come after that call.
      std::lock_guard lock(mutex_);
      const auto it = pictures.find(req.matches[1]);
      if (it == pictures.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "image/png");
    });
    // Binding here and not on the thread gives port_ its value before the constructor returns, so
    // base() can be used at once.
    port_ = server_.bind_to_any_port("127.0.0.1");
    EXPECT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~FakeWebServer() {
    // listen_after_bind() keeps the thread busy until the server stops, so joining first would
    // hang.
    server_.stop();
    thread_.join();
  }
  // The route handlers hold `this`, so the object must stay at one address while the server runs.
  FakeWebServer(const FakeWebServer&) = delete;
  FakeWebServer& operator=(const FakeWebServer&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  /// The request paths served so far, in order.
  std::vector<std::string> paths() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& r : requests_) out.push_back(r.path);
    return out;
  }
  std::size_t CountOf(const std::string& prefix) const {
    const auto all = paths();
    // rfind from position 0 can match at the start alone, which makes it a prefix test:
    // "/promote/" counts each picture request.
    return std::count_if(all.begin(), all.end(),
                         [&](const std::string& p) { return p.rfind(prefix, 0) == 0; });
  }
  /// The decoded query of the last request whose path starts with `prefix`.
  std::optional<httplib::Params> LastQuery(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
      if (it->path.rfind(prefix, 0) == 0) return it->params;
    }
    return std::nullopt;
  }

  // Set before the first request (or under a quiet client): read by the server thread.
  std::string token = "T0KEN";
  std::vector<Item> items;
  std::map<std::string, std::string> pictures;
  /// Replace the replies; "{base}" in a body stands for base().
  std::optional<std::string> appInfoBody;
  std::optional<std::string> promoteBody;
  // With any value but 200, AppInfo ends with that status and no body, before the signature is
  // looked at; PromoteList ignores it.
  int appInfoStatus = 200;

 private:
  struct Seen {
    std::string path;
    httplib::Params params;
  };

  void Record(const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    requests_.push_back({req.path, req.params});
  }

  static std::string Upper(std::string text) {
    // The cast to unsigned char matters because toupper is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }
  static std::string Param(const httplib::Request& req, const char* name) {
    return req.has_param(name) ? req.get_param_value(name) : std::string();
  }

  std::string Expand(std::string body) const {
    const std::string mark = "{base}";
    // The search resumes at the inserted text, which holds no mark itself, so the loop ends.
    for (std::size_t at = body.find(mark); at != std::string::npos; at = body.find(mark, at)) {
      body.replace(at, mark.size(), base());
    }
    return body;
  }

  void Answer(const httplib::Request& req, httplib::Response& res, bool promote) {
    Record(req);
    if (!promote && appInfoStatus != 200) {
      res.status = appInfoStatus;
      return;
    }
    const std::string gameName = Param(req, "GameName");
    const std::string devName = Param(req, "DevName");
    // The signature is the upper-case MD5 of these six values in this order with no separator. A
    // missing parameter counts as empty text, and fields left out here, such as Lang, can change
    // without breaking it.
    const std::string sign = Upper(engine::encoding::Md5Hex(
        gameName + devName + Param(req, "Platform") + Param(req, "VersionName") +
        Param(req, "DevideID") + Param(req, "Token")));
    const bool tokenOk = !promote || Param(req, "Token") == token;
    if (Param(req, "Sign") != sign || !tokenOk) {
      // A refusal is still an HTTP success, so the client has to read Result and Code to notice
      // it.
      res.set_content(R"({"Result": 0, "Code": 2, "Message": "refused"})", "application/json");
      return;
    }
    const std::optional<std::string>& custom = promote ? promoteBody : appInfoBody;
    if (custom) {
      res.set_content(Expand(*custom), "application/json");
      return;
    }
    nlohmann::json reply = {{"Result", 1},        {"Code", 1},
                            {"Token", token},     {"GameName", gameName},
                            {"DevName", devName}, {"Data", nlohmann::json::object()}};
    if (promote) {
      nlohmann::json list = nlohmann::json::array();
      for (const Item& item : items) {
        const bool link = item.image.find("://") != std::string::npos;
        list.push_back({{"GameName", item.gameName},
                        {"LinkImage", link ? item.image : base() + "promote/" + item.image}});
      }
      reply["Data"]["Items"] = list;
    }
    res.set_content(reply.dump(), "application/json");
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<Seen> requests_;
};

}  // namespace webservice_test
