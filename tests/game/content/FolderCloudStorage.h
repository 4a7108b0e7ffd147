/*
 * Both kinds of request go through Queue, which logs the path, settles the whole answer at once
 * with AnswerFor and parks it with a callback that shapes the result. The object registers itself
 * as an engine system, and BeginFrame hands the parked answers out in request order. A file
 * changed or a fault added after a request therefore no longer affects that request, while a
 * cancel still does until the next frame.
 */
#pragma once

// A test double of the cloud storage: files under a folder, answered at the next frame like
// the real store, with scripted faults per path prefix and a log of every request.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/FileBytes.h"
#include "engine/services/CloudStorage.h"

namespace content_test {

class FolderCloudStorage final : public engine::CloudStorage, public engine::EngineSystem {
 public:
  /// "down" (no answer, status 0), "notfound" (404), "error" (500), "cutoff" (half the body,
  /// then the connection drops), "stall" (half the body, then the transfer times out).
  struct Fault {
    // Compared with the path as sent, before percent decoding; an empty prefix matches every path.
    std::string prefix;
    std::string kind;
    int times = -1;  // requests it applies to; -1: all
  };

  FolderCloudStorage(engine::Engine& engine, std::filesystem::path root)
      : engine_(engine), root_(std::move(root)) {
    engine_.AddSystem(this);
  }
  ~FolderCloudStorage() override { engine_.RemoveSystem(this); }

  // Faults are tried in the order added, so a narrow prefix goes in before a wider one that covers
  // it too.
  void AddFault(Fault fault) { faults_.push_back(std::move(fault)); }
  void ClearFaults() { faults_.clear(); }
  /// Every cloud path asked for, in order, as the game sent it.
  const std::vector<std::string>& requests() const { return requests_; }
  int CountOf(std::string_view path) const {
    int n = 0;
    for (const auto& r : requests_) n += r == path;
    return n;
  }
  int CountEndingWith(std::string_view suffix) const {
    int n = 0;
    for (const auto& r : requests_) n += r.ends_with(suffix);
    return n;
  }

  // A negative maxBytes means no limit, and a body of exactly maxBytes passes: with a limit of 10,
  // 10 bytes arrive and 11 fail. A failed result carries no body, even for "cutoff" and "stall".
  engine::RequestHandle GetBytes(std::string_view cloudPath, std::int64_t maxBytes,
                                 engine::HttpCallback done) override {
    return Queue(cloudPath, [maxBytes, done](const Answer& a) {
      engine::HttpResult result = a.result;
      if (result.ok && maxBytes >= 0 && static_cast<std::int64_t>(a.bytes.size()) > maxBytes) {
        result = Failed(0, "larger than the limit");
      }
      if (result.ok) result.body = a.bytes;
      done(std::move(result));
    });
  }

  // The size limit and the timeout are ignored. A partial answer reports half way and leaves the
  // target unwritten: for a file of 101 bytes both the progress and bytesReceived say 50.
  engine::RequestHandle GetFile(std::string_view cloudPath, const std::filesystem::path& target,
                                std::int64_t, double, engine::HttpProgressCallback progress,
                                engine::HttpCallback done) override {
    return Queue(cloudPath, [target, progress, done](const Answer& a) {
      const auto total = static_cast<std::int64_t>(a.bytes.size());
      if (a.partial && progress) progress(total / 2, total);
      if (a.result.ok) {
        std::string problem;
        engine::WriteFileAtomically(target, a.bytes, problem);
        if (progress) progress(total, total);
      }
      engine::HttpResult result = a.result;
      result.bytesReceived = a.result.ok ? total : total / 2;
      done(std::move(result));
    });
  }

  // Only marks the request: its callback still runs at the next frame, with a cancelled result.
  // Returns false for a handle that is unknown, already handed out or already cancelled.
  bool Cancel(engine::RequestHandle handle) override {
    for (auto& p : pending_) {
      if (p.handle == handle && !p.cancelled) return p.cancelled = true;
    }
    return false;
  }

  void BeginFrame() override {
    // The list is moved out first because a callback may send a new request, which would grow the
    // vector under the loop. Such a request waits for the next frame.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& p : due) {
      if (p.cancelled) {
        engine::HttpResult result;
        result.cancelled = true;
        result.error = "cancelled";
        p.deliver(Answer{result, {}, false});
      } else {
        p.deliver(p.answer);
      }
    }
  }

 private:
  struct Answer {
    engine::HttpResult result;
    std::vector<std::uint8_t> bytes;
    bool partial = false;
  };
  struct Pending {
    engine::RequestHandle handle;
    Answer answer;
    std::function<void(const Answer&)> deliver;
    bool cancelled = false;
  };

  static engine::HttpResult Failed(int status, std::string error) {
    engine::HttpResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
  }

  static std::string Decoded(std::string_view path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
      // "a%20b" becomes "a b". A '%' with fewer than two characters after it is copied as it is;
      // otherwise hex digits must follow, as std::stoi throws when it finds none.
      if (path[i] == '%' && i + 2 < path.size()) {
        out += static_cast<char>(std::stoi(std::string(path.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        out += path[i];
      }
    }
    return out;
  }

  Answer AnswerFor(const std::string& path) {
    const auto bytes = engine::ReadFileBytes(root_ / Decoded(path));
    // The first fault that matches and is not used up decides. With times 1 and kind "error", the
    // first request gets 500 and the second gets the file.
    for (Fault& f : faults_) {
      if (!path.starts_with(f.prefix) || f.times == 0) continue;
      if (f.times > 0) --f.times;
      if (f.kind == "down") return {Failed(0, "connection refused"), {}, false};
      if (f.kind == "notfound") return {Failed(404, "HTTP 404"), {}, false};
      if (f.kind == "error") return {Failed(500, "HTTP 500"), {}, false};
      // Status 200 with ok false: the headers arrived but the body did not. For a missing file the
      // partial body is empty.
      if (f.kind == "cutoff")
        return {Failed(200, "the body was cut off"), bytes.value_or(std::vector<std::uint8_t>{}),
                true};
      if (f.kind == "stall")
        return {Failed(200, "timed out"), bytes.value_or(std::vector<std::uint8_t>{}), true};
    }
    if (!bytes) return {Failed(404, "HTTP 404"), {}, false};
    engine::HttpResult ok;
    ok.ok = true;
    ok.status = 200;
    return {ok, *bytes, false};
  }

  engine::RequestHandle Queue(std::string_view cloudPath,
                              std::function<void(const Answer&)> deliver) {
    const std::string path(cloudPath);
    requests_.push_back(path);
    engine::RequestHandle handle{++lastId_};
    pending_.push_back({handle, AnswerFor(path), std::move(deliver)});
    return handle;
  }

  engine::Engine& engine_;
  std::filesystem::path root_;
  std::vector<Fault> faults_;
  std::vector<std::string> requests_;
  std::vector<Pending> pending_;
  std::uint64_t lastId_ = 0;
};

}  // namespace content_test
