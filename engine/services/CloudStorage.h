#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace engine {

/// A cloud file store as the game meets it: files named by slash-joined paths
/// ("Android/MapKind/MapKind.json"). Every call is made on the main thread; every callback
/// runs on it at a later frame (never inside the call), exactly once per request unless the
/// store is destroyed first.
class CloudStorage {
 public:
  virtual ~CloudStorage() = default;

  /// Reads a small file into HttpResult::body. A file larger than `maxBytes` fails (ok false,
  /// `error` names the limit).
  virtual RequestHandle GetBytes(std::string_view cloudPath, std::int64_t maxBytes,
                                 HttpCallback done) = 0;

  /// Fetches a file to `target` through a temporary file that is renamed into place only when
  /// the whole file arrived; a failed, cut-off, stalled or cancelled fetch leaves `target` as
  /// it was. `progress` (may be empty) reports bytes so far and the total (-1 while unknown).
  /// `maxBytes` < 0 means no limit; `timeoutSeconds` bounds the whole transfer.
  virtual RequestHandle GetFile(std::string_view cloudPath, const std::filesystem::path& target,
                                std::int64_t maxBytes, double timeoutSeconds,
                                HttpProgressCallback progress, HttpCallback done) = 0;

  /// Cancels a request whose callback has not run; it then runs with cancelled=true.
  virtual bool Cancel(RequestHandle handle) = 0;
};

}  // namespace engine
