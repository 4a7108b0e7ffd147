/*
 * Describes the machine through uname and gives the install a lasting identifier. uniqueIdentifier
 * tries the cached value, then the file in the data folder, then makes a new UUID and stores it.
 * IsUuid decides whether stored text is accepted, so damaged content is replaced.
 */
#include "engine/services/Device.h"

#include <sys/utsname.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kIdFile = "device_id";

// Takes the first line only and trims a trailing carriage return or spaces, which would fail the
// length check in IsUuid. An unopened file gives an empty string, which fails it too.
std::string ReadId(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return {};
  std::string text;
  std::getline(in, text);
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

bool WriteId(const std::filesystem::path& file, const std::string& id) {
  // Through the atomic writer: a crash never leaves half an identifier, and a link planted
  // at the temporary name is never followed.
  const std::string text = id + "\n";
  std::string error;
  return WriteFileAtomically(
      file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error, ".tmp");
}

}  // namespace

Device::Device(std::string dataDir) : dataDir_(std::move(dataDir)) {}

const std::string& Device::uniqueIdentifier() {
  if (!id_.empty()) return id_;
  if (dataDir_.empty()) {
    id_ = NewUuidV4();
    return id_;
  }
  const std::filesystem::path file = std::filesystem::path(dataDir_) / kIdFile;
  std::string stored = ReadId(file);
  if (IsUuid(stored)) {
    id_ = std::move(stored);
    return id_;
  }
  std::error_code ec;
  // A missing file is the normal first run and gets no warning. The error_code overload keeps a
  // failed lookup from throwing.
  if (std::filesystem::exists(file, ec)) {
    log::Warn("[Device] - [uniqueIdentifier] - '{}' is not readable; making a new identifier",
              file.string());
  }
  id_ = NewUuidV4();
  // id_ is set before writing, so later calls return the same value even if the write fails.
  if (!WriteId(file, id_)) {
    log::Warn(
        "[Device] - [uniqueIdentifier] - cannot write '{}'; the identifier lasts this run only",
        file.string());
  }
  return id_;
}

std::string Device::model() const {
  utsname u{};
  return uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
}

std::string Device::operatingSystem() const {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  return std::string(u.sysname) + " " + u.release;
}

std::string Device::name() const {
  utsname u{};
  return uname(&u) == 0 ? std::string(u.nodename) : std::string("unknown");
}

std::string Device::NewUuidV4() {
  std::random_device rd;
  std::array<std::uint8_t, 16> b{};
  for (std::size_t i = 0; i < b.size(); i += 4) {
    const std::uint32_t r = rd();
    for (std::size_t k = 0; k < 4; ++k) b[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
  }
  // The high four bits become 4 and the low four stay random: 0xB7 turns into 0x47.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  // The top two bits become binary 10: 0xF3 turns into 0xB3, so this digit is 8, 9, a or b.
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // i counts bytes of two digits each, so these dashes land at text positions 8, 13, 18 and 23,
    // where IsUuid expects them.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[b[i] >> 4];
    out += kHex[b[i] & 0x0F];
  }
  return out;
}

// Checks the form only: upper-case digits pass, and the version and variant bits are not looked
// at.
bool Device::IsUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
