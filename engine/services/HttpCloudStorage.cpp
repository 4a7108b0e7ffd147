/*
 * Maps cloud paths to addresses under one storage address and hands the transfers to HttpClient.
 * GetBytes and GetFile both resolve the path through UrlOf first; a path without an address goes
 * to FailLater with the reason, so the caller hears of it through the same callback as any other
 * failure.
 */
#include "engine/services/HttpCloudStorage.h"

#include <utility>

#include "engine/net/HttpClient.h"
#include "engine/net/UrlEncoding.h"

namespace engine {

// The client is held by reference and must outlive this object.
HttpCloudStorage::HttpCloudStorage(HttpClient& http, std::string storageUrl)
    : http_(http), storageUrl_(std::move(storageUrl)) {}

// Encodes segment by segment so that the separating slashes survive: "maps/a b.json" gives
// "maps/a%20b.json". An empty path, a leading or trailing slash, or "a//b" yields an empty segment
// and is refused.
std::optional<std::string> HttpCloudStorage::EncodePath(std::string_view cloudPath) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = cloudPath.find('/', start);
    const std::string_view segment = cloudPath.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    if (!out.empty()) out += '/';
    out += PercentEncode(segment);
    if (slash == std::string_view::npos) return out;
    start = slash + 1;
  }
}

std::optional<std::string> HttpCloudStorage::UrlOf(std::string_view cloudPath,
                                                   std::string* why) const {
  if (storageUrl_.empty()) {
    *why = "no services address";
    return std::nullopt;
  }
  const std::optional<std::string> route = EncodePath(cloudPath);
  if (!route) {
    *why = "cloud path '" + std::string(cloudPath) + "' has an empty, '.' or '..' segment";
    return std::nullopt;
  }
  // Joined without a separator, which is why the storage address has to end with a slash.
  return storageUrl_ + *route;
}

RequestHandle HttpCloudStorage::GetBytes(std::string_view cloudPath, std::int64_t maxBytes,
                                         HttpCallback done) {
  std::string why;
  const std::optional<std::string> url = UrlOf(cloudPath, &why);
  if (!url) return http_.FailLater(std::move(why), std::move(done));
  return http_.GetBytes(*url, kBytesTimeoutSeconds, std::move(done), maxBytes);
}

RequestHandle HttpCloudStorage::GetFile(std::string_view cloudPath,
                                        const std::filesystem::path& target, std::int64_t maxBytes,
                                        double timeoutSeconds, HttpProgressCallback progress,
                                        HttpCallback done) {
  std::string why;
  const std::optional<std::string> url = UrlOf(cloudPath, &why);
  if (!url) return http_.FailLater(std::move(why), std::move(done));
  // Unlike GetBytes with its fixed time-out, the time limit here is the caller's.
  DownloadOptions options;
  options.timeoutSeconds = timeoutSeconds;
  options.maxBytes = maxBytes;
  options.onProgress = std::move(progress);
  return http_.DownloadToFile(*url, target, std::move(options), std::move(done));
}

bool HttpCloudStorage::Cancel(RequestHandle handle) {
  return http_.Cancel(handle);
}

}  // namespace engine
