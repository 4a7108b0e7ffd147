/*
 * Collects entries in memory and serialises them into one bundle file. Add checks each entry, then
 * appends its bytes to data_ and records kind, name, offset and length in entries_, with used_
 * guarding against duplicates; a refused entry changes none of the three. Finish writes header,
 * table, checksum and data from that state without altering it. The size limits enforced in Add
 * are what make the narrowing casts in Finish lossless.
 */
#include "engine/core/AssetBundleWriter.h"

#include <limits>

#include "engine/core/AssetBundle.h"

namespace engine {

namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  // Low byte first, as the format demands on any host: 0x0102 is written as 02 01.
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutBytes(std::vector<std::uint8_t>& out, std::string_view s) {
  out.insert(out.end(), s.begin(), s.end());
}

// Returns false so a refusal in Add is a single return statement; a null `error` just drops the
// message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

bool AssetBundleWriter::Add(AssetKind kind, std::string_view name,
                            std::span<const std::uint8_t> bytes, std::string* error) {
  if (!AssetKindFromByte(static_cast<std::uint8_t>(kind))) {
    return Fail(error, "unknown asset kind " + std::to_string(static_cast<int>(kind)));
  }
  if (std::string_view why = bundle_format::NameProblem(name); !why.empty()) {
    return Fail(error, std::string(ToString(kind)) + " name " + std::string(why));
  }
  std::pair<AssetKind, std::string> key{kind, std::string(name)};
  if (used_.contains(key)) {
    return Fail(error,
                "duplicate " + std::string(ToString(kind)) + " entry \"" + key.second + "\"");
  }
  constexpr std::size_t kMaxData = std::numeric_limits<std::uint32_t>::max();
  if (entries_.size() == kMaxData) return Fail(error, "a bundle holds at most 2^32 - 1 entries");
  // Compares with the room left rather than a sum, which could wrap. data_ never exceeds kMaxData,
  // so the subtraction can't go below zero: with 5 bytes left, 5 are accepted and 6 refused.
  if (bytes.size() > kMaxData - data_.size()) {
    return Fail(error, std::string(ToString(kind)) + " \"" + key.second +
                           "\" does not fit: a bundle holds at most 4 GiB of data");
  }
  // The offset is data_'s size before the append below, so this must come first: after a 10-byte
  // first entry at offset 0, the second gets offset 10.
  entries_.push_back(Entry{kind, key.second, static_cast<std::uint32_t>(data_.size()),
                           static_cast<std::uint32_t>(bytes.size())});
  used_.insert(std::move(key));
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  if (error) error->clear();
  return true;
}

bool AssetBundleWriter::AddText(AssetKind kind, std::string_view name, std::string_view text,
                                std::string* error) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  return Add(kind, name, std::span<const std::uint8_t>(p, text.size()), error);
}

std::vector<std::uint8_t> AssetBundleWriter::Finish(std::string_view bundleName,
                                                    std::string* error) const {
  using namespace bundle_format;
  if (std::string_view why = NameProblem(bundleName); !why.empty()) {
    Fail(error, "bundle name " + std::string(why));
    return {};
  }
  std::vector<std::uint8_t> out;
  out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
  PutU16(out, kVersion);
  PutU16(out, 0);
  PutU32(out, static_cast<std::uint32_t>(entries_.size()));
  PutU32(out, static_cast<std::uint32_t>(bundleName.size()));
  PutBytes(out, bundleName);
  for (const Entry& e : entries_) {
    out.push_back(static_cast<std::uint8_t>(e.kind));
    PutU16(out, static_cast<std::uint16_t>(e.name.size()));
    PutBytes(out, e.name);
    PutU32(out, e.offset);
    PutU32(out, e.length);
  }
  // Must run before the checksum is appended: `out` then holds just the header and table, and the
  // CRC continues over data_, skipping the checksum's own four bytes.
  const std::uint32_t checksum = Crc32(data_, Crc32(out));
  PutU32(out, checksum);
  out.insert(out.end(), data_.begin(), data_.end());
  if (error) error->clear();
  return out;
}

}  // namespace engine
