#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/CloudStorage.h"

namespace engine {

class HttpClient;

/// Cloud storage served over HTTP: the file at cloud path "a/b/c" is
/// `<storage address>a/b/c`, each segment percent-encoded. A path with an empty, "." or ".."
/// segment is refused (it fails at a later frame), so a name that arrives from outside, such as
/// a data version of the remote configuration, never climbs out of the storage route. Without
/// an address every request fails at a later frame with "no services address".
class HttpCloudStorage final : public CloudStorage {
 public:
  static constexpr double kBytesTimeoutSeconds = 30.0;

  /// `storageUrl` ends with '/' ("http://host/storage/"); empty: no server.
  HttpCloudStorage(HttpClient& http, std::string storageUrl);

  RequestHandle GetBytes(std::string_view cloudPath, std::int64_t maxBytes,
                         HttpCallback done) override;
  RequestHandle GetFile(std::string_view cloudPath, const std::filesystem::path& target,
                        std::int64_t maxBytes, double timeoutSeconds, HttpProgressCallback progress,
                        HttpCallback done) override;
  bool Cancel(RequestHandle handle) override;

  /// The percent-encoded route of a cloud path ("a%20b/c.json"), or nothing for a path with an
  /// empty, "." or ".." segment.
  static std::optional<std::string> EncodePath(std::string_view cloudPath);

 private:
  /// The address of the path, or the reason it has none.
  std::optional<std::string> UrlOf(std::string_view cloudPath, std::string* why) const;

  HttpClient& http_;
  std::string storageUrl_;
};

}  // namespace engine
