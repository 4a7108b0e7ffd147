/*
 * Records events and user properties as JSON lines in a file and delivers them to a server in
 * batches. Construction reloads what earlier runs left undelivered; after that each record goes to
 * the file and to the back of unsent_, and Pump, called regularly, sends from the front. The
 * batch's callback removes what was taken and moves the saved offset. The code depends on unsent_
 * matching the file's lines after sentBytes_, and on inFlight_ counting the front entries under
 * way, so trimming and dropping must adjust these together.
 */
#include "engine/services/LocalAnalytics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

namespace engine {

namespace {

std::int64_t SystemUnixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Wall time may jump, so it only stamps records; batch intervals and retry pauses use this clock,
// which never runs backwards.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::filesystem::path SentPathOf(const std::filesystem::path& file) {
  std::filesystem::path sent = file;
  // Appends to the full name, so "a.log" becomes "a.log.sent" and keeps its own extension.
  sent += ".sent";
  return sent;
}

// Lines are held without their newline but the file has it, so "abc" counts as 4 bytes.
std::int64_t LineBytes(const std::string& line) {
  return static_cast<std::int64_t>(line.size()) + 1;
}

}  // namespace

LocalAnalytics::LocalAnalytics(HttpClient& http, Options options, UnixMsClock unixMs,
                               SteadyClock steady)
    : http_(http),
      options_(std::move(options)),
      unixMs_(unixMs ? std::move(unixMs) : SystemUnixMs),
      steady_(steady ? std::move(steady) : SteadySeconds) {
  // Counting from construction makes a small first batch wait the full batchSeconds.
  lastSendAt_ = steady_();
  if (options_.file.empty()) return;
  // LoadExisting may replace the file, so the append handle is opened only afterwards.
  LoadExisting();
  OpenForAppend();
}

LocalAnalytics::~LocalAnalytics() {
  if (file_ != nullptr) std::fclose(file_);
}

void LocalAnalytics::LoadExisting() {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(options_.file);
  if (!bytes) return;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // A line cut off by a crash would run into the next record: keep whole lines only.
  const std::size_t whole = text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n') + 1;
  if (whole != text.size()) {
    std::string error;
    if (!WriteFileAtomically(options_.file, std::span(bytes->data(), whole), error)) {
      log::Warn("[Analytics] - {}", error);
    }
  }
  fileBytes_ = static_cast<std::int64_t>(whole);

  std::int64_t sent = 0;
  if (const auto sentText = ReadFileBytes(SentPathOf(options_.file))) {
    const std::string digits(sentText->begin(), sentText->end());
    sent = std::strtoll(digits.c_str(), nullptr, 10);
  }
  // Text that is no number reads as 0, so everything is sent again. An offset of 900 for a
  // 600-byte file becomes 600.
  sent = std::clamp<std::int64_t>(sent, 0, fileBytes_);
  // An offset inside a line (a file edited by hand) moves on to the next line.
  while (sent > 0 && sent < fileBytes_ && text[static_cast<std::size_t>(sent) - 1] != '\n') ++sent;
  sentBytes_ = sent;

  std::size_t start = static_cast<std::size_t>(sent);
  while (start < whole) {
    // Always finds a newline, because the range up to whole ends with one.
    const std::size_t end = text.find('\n', start);
    unsent_.push_back(Unsent{std::string(text.substr(start, end - start)), true});
    start = end + 1;
  }
}

void LocalAnalytics::OpenForAppend() {
  std::error_code ec;
  if (options_.file.has_parent_path()) {
    std::filesystem::create_directories(options_.file.parent_path(), ec);
  }
  // Binary mode keeps each newline at one byte, as the byte counts assume. If opening fails,
  // records are still held in memory for sending.
  file_ = std::fopen(options_.file.c_str(), "ab");
  if (file_ == nullptr) log::Warn("[Analytics] - cannot open '{}'", options_.file.string());
}

void LocalAnalytics::LogEvent(std::string_view name, std::string_view parameter,
                              std::int64_t value) {
  if (!enabled_) return;
  ++counts_[std::string(name)];
  nlohmann::ordered_json record;
  record["t"] = unixMs_();
  record["event"] = name;
  record["param"] = parameter;
  record["value"] = value;
  Record(record);
}

void LocalAnalytics::LogEvent(std::string_view name, std::string_view parameter, double value) {
  if (!enabled_) return;
  ++counts_[std::string(name)];
  nlohmann::ordered_json record;
  record["t"] = unixMs_();
  record["event"] = name;
  record["param"] = parameter;
  // JSON has no infinities or NaN.
  if (std::isfinite(value)) {
    record["value"] = value;
  } else {
    record["value"] = nullptr;
  }
  Record(record);
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  if (!enabled_) return;
  properties_[std::string(name)] = std::string(value);
  nlohmann::ordered_json record;
  record["t"] = unixMs_();
  record["property"] = name;
  record["value"] = value;
  Record(record);
}

// dump without indentation escapes newlines inside strings, so a record is always exactly one
// line.
void LocalAnalytics::Record(const nlohmann::ordered_json& record) {
  // Names come from game code, but a broken byte must not throw out of a logging call.
  std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  bool written = false;
  if (file_ != nullptr) {
    line += '\n';
    // Flushing each record keeps it out of stdio's buffer if the program crashes. Only a complete
    // write counts towards fileBytes_.
    written =
        std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
    line.pop_back();
    if (written) fileBytes_ += LineBytes(line);
  }
  unsent_.push_back(Unsent{std::move(line), written});
  // Runs after the push because TrimFile matches the bytes it drops against unsent_, which must
  // already hold the newest line.
  if (file_ != nullptr && fileBytes_ > options_.fileLimit) TrimFile();
  if (options_.file.empty() && unsent_.size() > kMaxHeldRecords) {
    // Nothing on disk: memory holds a bounded list, the oldest unsent record goes first.
    unsent_.erase(unsent_.begin() + static_cast<std::ptrdiff_t>(inFlight_));
  }
}

// Rewrites the file without its oldest lines. Cutting to half the limit, not just below it, keeps
// this from happening again on the next record. The handle is closed first and reopened on every
// path, so logging goes on even if the rewrite fails.
void LocalAnalytics::TrimFile() {
  std::fclose(file_);
  file_ = nullptr;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(options_.file);
  if (bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const std::int64_t keep = options_.fileLimit / 2;
    std::size_t cut = 0;
    // Drops whole lines until the rest fits. With 100-byte lines, a 400-byte file and keep at 250,
    // the cut moves to 100, then 200, and stops with 200 bytes left.
    while (static_cast<std::int64_t>(text.size() - cut) > keep) {
      const std::size_t end = text.find('\n', cut);
      if (end == std::string_view::npos) {
        cut = text.size();
        break;
      }
      cut = end + 1;
    }
    std::string error;
    if (!WriteFileAtomically(options_.file, std::span(bytes->data() + cut, bytes->size() - cut),
                             error)) {
      log::Warn("[Analytics] - {}", error);
    } else {
      const auto dropped = static_cast<std::int64_t>(cut);
      fileBytes_ = static_cast<std::int64_t>(bytes->size() - cut);
      // Lines dropped past the delivered part were never sent; they leave the unsent list too.
      std::int64_t unsentDropped = dropped - sentBytes_;
      sentBytes_ = std::max<std::int64_t>(0, sentBytes_ - dropped);
      while (unsentDropped > 0 && !unsent_.empty()) {
        // A line held only in memory is removed on the way but uses up none of the dropped bytes.
        if (unsent_.front().onDisk) unsentDropped -= LineBytes(unsent_.front().line);
        unsent_.pop_front();
        // Without this the batch's callback would remove newer records that it never carried.
        if (inFlight_ > 0) --inFlight_;
      }
      log::Info("[Analytics] - '{}' passed {} bytes; its oldest {} bytes were dropped",
                options_.file.string(), options_.fileLimit, dropped);
      // The remaining lines have moved towards the start, so the offset stored earlier no longer
      // fits the file.
      if (!options_.postUrl.empty()) SaveSentOffset();
    }
  }
  OpenForAppend();
}

void LocalAnalytics::SaveSentOffset() {
  if (options_.file.empty()) return;
  const std::string text = std::to_string(sentBytes_);
  std::string error;
  if (!WriteFileAtomically(
          SentPathOf(options_.file),
          std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error)) {
    log::Warn("[Analytics] - {}", error);
  }
}

// With the default options 50 waiting records go at once, while 3 wait until 10 s after the last
// send began. A retry pause holds back both.
void LocalAnalytics::Pump() {
  if (options_.postUrl.empty() || inFlight_ > 0 || unsent_.empty()) return;
  const double now = steady_();
  if (now < retryAt_) return;
  if (unsent_.size() < options_.batchRecords && now - lastSendAt_ < options_.batchSeconds) return;
  Send(options_.batchRecords);
}

void LocalAnalytics::Send(std::size_t maxRecords) {
  const std::size_t most = std::min(maxRecords, unsent_.size());
  std::string body;
  std::size_t n = 0;
  // The n == 0 case lets a line larger than the limit go alone; otherwise it would block the queue
  // for good.
  while (n < most && (n == 0 || body.size() + unsent_[n].line.size() + 1 <= kMaxBatchBytes)) {
    body += unsent_[n].line;
    body += '\n';
    ++n;
  }
  inFlight_ = n;
  lastSendAt_ = steady_();
  std::weak_ptr<bool> alive = alive_;
  http_.PostText(
      options_.postUrl, std::move(body), "application/x-ndjson", options_.sendTimeoutSeconds,
      [this, alive](HttpResult result) {
        if (alive.expired()) return;
        // Read from inFlight_, not from n, because TrimFile may have removed some of the batch
        // meanwhile.
        const std::size_t delivered = inFlight_;
        inFlight_ = 0;
        if (!result.ok) {
          ++failures_;
          // Doubles with each failure in a row: by default 5, 10, 20 s and so on, reaching the 300
          // s cap at the seventh. The records stay at the front for the next try.
          const double pause =
              std::min(options_.maxRetrySeconds,
                       options_.firstRetrySeconds * std::pow(2.0, std::min(failures_ - 1, 16)));
          retryAt_ = steady_() + pause;
          log::Warn("[Analytics] - sending {} records failed ({}); next try in {} s", delivered,
                    result.error, pause);
          return;
        }
        failures_ = 0;
        retryAt_ = 0.0;
        for (std::size_t i = 0; i < delivered && !unsent_.empty(); ++i) {
          if (unsent_.front().onDisk) sentBytes_ += LineBytes(unsent_.front().line);
          unsent_.pop_front();
        }
        // Saved only after the server took the batch, so a crash in between repeats lines instead
        // of losing them.
        SaveSentOffset();
      },
      64 * 1024);
}

void LocalAnalytics::FlushForShutdown(double limitSeconds) {
  if (options_.postUrl.empty()) return;
  // Ignores any retry pause, since this is the run's last chance. If a batch is already under way,
  // that one is waited for and no other is started.
  if (inFlight_ == 0 && !unsent_.empty()) Send(unsent_.size());
  const double deadline = steady_() + limitSeconds;
  // The callback clears inFlight_ on success and on failure, so either ends the wait before the
  // deadline.
  while (inFlight_ > 0 && steady_() < deadline) {
    http_.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

nlohmann::json LocalAnalytics::ReportSection() const {
  nlohmann::json section = nlohmann::json::object();
  for (const auto& [name, count] : counts_) section[name] = count;
  nlohmann::json properties = nlohmann::json::object();
  for (const auto& [name, value] : properties_) properties[name] = value;
  section["userProperties"] = std::move(properties);
  return section;
}

}  // namespace engine
