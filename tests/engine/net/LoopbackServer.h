#pragma once

// An in-test cpp-httplib server on loopback, for the tests of what talks HTTP.

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace engine::testing_http {

/// Runs `server` (already bound) on `thread` and returns once it accepts connections: a stop()
/// that comes before the server loop has started is lost, and the join then never returns.
inline void ListenInBackground(httplib::Server& server, std::thread& thread) {
  thread = std::thread([&server] { server.listen_after_bind(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

/// A server whose routes the test adds before Start(); stopped and joined when it goes.
class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& routes() { return server_; }

  /// Binds a free loopback port and serves; false when no port could be bound.
  bool Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    ListenInBackground(server_, thread_);
    return true;
  }
  void Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  /// "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace engine::testing_http
