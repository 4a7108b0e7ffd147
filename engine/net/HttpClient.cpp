/*
 * Turns the public request calls into one common form and passes them to the transport behind
 * impl_. The GET, POST, download and deliberate-failure calls differ just in the request kind and
 * in which Submit arguments they leave empty. Cancel, Poll and the queries go straight through, so
 * queues, limits and callback timing are the transport's work.
 */
#include "engine/net/HttpClient.h"

#include <sstream>
#include <utility>

#include "engine/net/HttpTransport.h"

namespace engine {

// Stream formatting drops trailing zeros, so 30.0 reads "30" and 2.5 reads "2.5", where
// std::to_string would give "30.000000".
std::string FormatSeconds(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

HttpClient::HttpClient(HttpClientOptions options) : impl_(MakeHttpTransport(std::move(options))) {}

// Defined here because unique_ptr needs the complete HttpTransport to delete it, and the header
// just declares that class.
HttpClient::~HttpClient() = default;

namespace {
DownloadOptions LimitOnly(std::int64_t maxBytes) {
  DownloadOptions options;
  options.maxBytes = maxBytes;
  return options;
}
}  // namespace

RequestHandle HttpClient::GetText(const std::string& url, double timeoutSeconds,
                                  HttpCallback callback, std::int64_t maxBytes) {
  return impl_->Submit(RequestKind::kText, url, timeoutSeconds, std::move(callback),
                       LimitOnly(maxBytes), {}, {}, {}, {});
}

RequestHandle HttpClient::GetBytes(const std::string& url, double timeoutSeconds,
                                   HttpCallback callback, std::int64_t maxBytes) {
  return impl_->Submit(RequestKind::kBytes, url, timeoutSeconds, std::move(callback),
                       LimitOnly(maxBytes), {}, {}, {}, {});
}

RequestHandle HttpClient::PostText(const std::string& url, std::string body,
                                   const std::string& contentType, double timeoutSeconds,
                                   HttpCallback callback, std::int64_t maxBytes) {
  return impl_->Submit(RequestKind::kPost, url, timeoutSeconds, std::move(callback),
                       LimitOnly(maxBytes), {}, std::move(body), contentType, {});
}

RequestHandle HttpClient::FailLater(std::string error, HttpCallback callback) {
  return impl_->Submit(RequestKind::kText, std::string(), 0.0, std::move(callback), {}, {}, {}, {},
                       std::move(error));
}

RequestHandle HttpClient::GetImage(const std::string& url, double timeoutSeconds,
                                   HttpCallback callback) {
  return impl_->Submit(RequestKind::kImage, url, timeoutSeconds, std::move(callback), {}, {}, {},
                       {}, {});
}

RequestHandle HttpClient::DownloadToFile(const std::string& url, const std::filesystem::path& path,
                                         DownloadOptions options, HttpCallback callback) {
  // Read before the call: options is moved from in the same argument list, and C++ does not fix
  // the order in which arguments are evaluated.
  const double timeout = options.timeoutSeconds;
  return impl_->Submit(RequestKind::kDownload, url, timeout, std::move(callback),
                       std::move(options), path, {}, {}, {});
}

bool HttpClient::Cancel(RequestHandle handle) {
  return impl_->Cancel(handle);
}

void HttpClient::Poll() {
  impl_->Poll();
}

std::size_t HttpClient::pendingCount() const {
  return impl_->pendingCount();
}

bool HttpClient::IsPending(RequestHandle handle) const {
  return impl_->IsPending(handle);
}

}  // namespace engine
