/*
 * Turns cloud requests into HTTP requests under one base address and leaves transfers, handles and
 * cancelling to the HttpClient it owns. It registers itself as an engine system, and BeginFrame
 * polls the client, so callbacks depend on the engine running frames. The engine must outlive this
 * object, whose destructor calls it once more.
 */
#pragma once

// The cloud storage over HTTP for tests against the content server on loopback: the routes
// "storage/<cloud path>" of a base address, through the engine's HttpClient, whose results
// the engine delivers at the start of each frame.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/services/CloudStorage.h"

namespace content_test {

class LoopbackCloudStorage final : public engine::CloudStorage, public engine::EngineSystem {
 public:
  // GetBytes is given no timeout by its caller, so small files share this one.
  static constexpr double kSmallFileSeconds = 10.0;

  LoopbackCloudStorage(engine::Engine& engine, std::string baseUrl)
      : engine_(engine), base_(std::move(baseUrl)) {
    engine_.AddSystem(this);
  }
  ~LoopbackCloudStorage() override { engine_.RemoveSystem(this); }

  engine::RequestHandle GetBytes(std::string_view cloudPath, std::int64_t maxBytes,
                                 engine::HttpCallback done) override {
    return http_.GetBytes(Url(cloudPath), kSmallFileSeconds,
                          [maxBytes, done = std::move(done)](engine::HttpResult result) {
                            // The limit is applied after the whole body has arrived; a negative
                            // one means none. The body is dropped, so the caller gets no oversized
                            // data, while the status stays as received.
                            if (result.ok && maxBytes >= 0 &&
                                static_cast<std::int64_t>(result.body.size()) > maxBytes) {
                              result.ok = false;
                              result.error = "larger than " + std::to_string(maxBytes) + " bytes";
                              result.body.clear();
                            }
                            done(std::move(result));
                          });
  }

  engine::RequestHandle GetFile(std::string_view cloudPath, const std::filesystem::path& target,
                                std::int64_t maxBytes, double timeoutSeconds,
                                engine::HttpProgressCallback progress,
                                engine::HttpCallback done) override {
    engine::DownloadOptions options;
    // Unlike in GetBytes, the limit goes to the client together with the request.
    options.maxBytes = maxBytes;
    options.timeoutSeconds = timeoutSeconds;
    options.onProgress = std::move(progress);
    return http_.DownloadToFile(Url(cloudPath), target, std::move(options), std::move(done));
  }

  bool Cancel(engine::RequestHandle handle) override { return http_.Cancel(handle); }

  void BeginFrame() override { http_.Poll(); }

 private:
  std::string Url(std::string_view cloudPath) const {
    // The base must end with a slash, and the cloud path is appended as given, without any
    // encoding.
    return base_ + "storage/" + std::string(cloudPath);
  }

  engine::Engine& engine_;
  std::string base_;
  engine::HttpClient http_;
};

}  // namespace content_test
