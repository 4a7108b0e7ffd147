// rmserver: serves a content folder (as `rmcontent publish` writes it) on 127.0.0.1.
// Usage: rmserver --root DIR [--port N] [--faults FILE] [--log FILE]
// Prints "rmserver: serving DIR at http://127.0.0.1:PORT/" once it accepts requests, serves
// until SIGTERM or SIGINT, then exits 0. Bad usage or a failed start: one line on stderr, 2.

#include <signal.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "tools/contentserver/ContentServer.h"

namespace {

constexpr int kBadInput = 2;

int Fail(const std::string& reason) {
  std::fprintf(stderr, "rmserver: %s\n", reason.c_str());
  return kBadInput;
}

}  // namespace

int main(int argc, char** argv) {
  // Blocked before any thread starts, so every thread inherits the mask and the signals wait
  // for sigwait below instead of killing the process mid-answer.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A client that goes away mid-answer must not end the server.
  signal(SIGPIPE, SIG_IGN);

  contentserver::ContentServer::Options options;
  std::string faultsFile;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("usage: rmserver --root DIR [--port N] [--faults FILE] [--log FILE]\n");
      return 0;
    }
    if (i + 1 >= argc) return Fail(std::string(arg) + " needs a value (try --help)");
    const std::string value = argv[++i];
    if (arg == "--root") {
      options.root = value;
    } else if (arg == "--port") {
      const auto [end, ec] =
          std::from_chars(value.data(), value.data() + value.size(), options.port);
      if (ec != std::errc() || end != value.data() + value.size() || options.port < 0 ||
          options.port > 65535) {
        return Fail("bad port " + value);
      }
    } else if (arg == "--faults") {
      faultsFile = value;
    } else if (arg == "--log") {
      options.logFile = value;
    } else {
      return Fail("unknown option " + std::string(arg) + " (try --help)");
    }
  }
  if (options.root.empty()) return Fail("--root DIR is needed (try --help)");

  contentserver::ContentServer server;
  if (!faultsFile.empty()) {
    std::ifstream in(faultsFile, std::ios::binary);
    if (!in) return Fail("cannot read " + faultsFile);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    auto rules = contentserver::ParseFaultRules(text, error);
    if (!rules) return Fail(faultsFile + ": " + error);
    server.SetFaults(std::move(*rules));
  }
  if (const std::string error = server.Start(options); !error.empty()) return Fail(error);
  std::printf("rmserver: serving %s at %s\n", options.root.string().c_str(),
              server.baseUrl().c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}
