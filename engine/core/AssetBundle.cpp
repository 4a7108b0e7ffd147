/*
 * Reads an asset bundle into memory and serves its entries by kind and name. The loaders all end
 * in LoadFromBytes, where Parse checks the header, entry table, data ranges, duplicates and
 * checksum before the bundle keeps anything. The file's bytes stay in `file_`; entries hold
 * offsets from `dataStart_`, and `index_` lists entry positions sorted by kind and name for Find's
 * binary search. LoadAsset returns views into `file_`, so they last only until Unload or the
 * bundle's destruction.
 */
#include "engine/core/AssetBundle.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace engine {

namespace {

// Fuzzing builds let checksum mismatches through so that mutated inputs reach the code after it.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr bool kVerifyChecksum = false;
#else
constexpr bool kVerifyChecksum = true;
#endif

// Assembles little-endian values byte by byte, so neither the machine's byte order nor the
// alignment of `p` matters.
std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* p) {
  // Widened before shifting: a byte of 0x80 or more shifted by 24 would not fit a signed int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string Hex(std::uint32_t value, int digits) {
  // Room for "0x", eight digits and the terminator.
  char text[11];
  std::snprintf(text, sizeof text, "0x%0*x", digits, static_cast<unsigned>(value));
  return text;
}

// A validated name in quotes, cut short so that one bad entry cannot flood a log line.
std::string Quoted(std::string_view name) {
  constexpr std::size_t kMax = 48;
  if (name.size() <= kMax) return "\"" + std::string(name) + "\"";
  // Steps back over UTF-8 continuation bytes so the cut falls between characters. If a three-byte
  // character fills bytes 47 to 49, byte 48 is a continuation, so the cut moves to 47 and the
  // whole character is left out.
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(name.substr(0, cut)) + "...\"";
}

std::string Describe(std::size_t index, std::string_view name, AssetKind kind) {
  return "entry " + std::to_string(index) + " (" + std::string(ToString(kind)) + " " +
         Quoted(name) + ")";
}

}  // namespace

namespace bundle_format {

// Passing an earlier result as `crc` continues it over more bytes, which lets Parse checksum two
// separate pieces as one.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  // zlib's is the same CRC, kept tuned for each processor by the library (here about twice
  // the speed of slicing by eight over a whole bundle at start-up). It answers 0 for no
  // buffer at all, so nothing to add is answered here.
  if (bytes.empty()) return crc;
  return static_cast<std::uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
}

// Returns an empty view for an acceptable name, otherwise a phrase that callers put after "name"
// in their message. The phrases are literals, so the view stays valid.
std::string_view NameProblem(std::string_view name) {
  if (name.empty()) return "is empty";
  if (name.size() > kMaxNameLength) return "is longer than 65535 bytes";
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  const std::size_t n = name.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7F) return "contains a control character";
      ++i;
      continue;
    }
    // Lead byte: sequence length and the allowed range of the second byte, which rules out
    // overlong forms, surrogates and code points past U+10FFFF.
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      // The narrowed bounds apply to the second byte only. E0 80 80 fails because 80 is below A0,
      // and ED A0 80 fails because A0 is above 9F.
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      // Continuation bytes with no lead, and the bytes C0, C1 and F5 to FF, end up here.
      return "is not valid UTF-8";
    }
    // Must come before the reads below; it guarantees that all `len` bytes lie inside the name.
    if (len > n - i) return "is not valid UTF-8";
    if (p[i + 1] < lo || p[i + 1] > hi) return "is not valid UTF-8";
    for (std::size_t k = 2; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return "is not valid UTF-8";
    }
    if (b == 0xC2 && p[i + 1] < 0xA0) return "contains a control character";  // U+0080..U+009F
    i += len;
  }
  return {};
}

}  // namespace bundle_format

std::unique_ptr<AssetBundle> AssetBundle::LoadFromBytes(std::vector<std::uint8_t> bytes,
                                                        std::string* error) {
  std::string problem;
  try {
    std::unique_ptr<AssetBundle> bundle(new AssetBundle());
    // `bytes` is moved into the bundle only after Parse succeeds. Parse keeps copies of the names
    // and plain offsets, so nothing it stored depends on where the bytes live.
    if (bundle->Parse(bytes, problem)) {
      bundle->file_ = std::move(bytes);
      if (error) error->clear();
      return bundle;
    }
  } catch (const std::bad_alloc&) {
    problem = "out of memory while reading bundle";
  }
  if (error) *error = std::move(problem);
  return nullptr;
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::span<const std::uint8_t> bytes,
                                                         std::string* error) {
  std::vector<std::uint8_t> copy;
  // The copy is made outside LoadFromBytes, so its allocation failure has to be caught here.
  try {
    copy.assign(bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory while reading bundle";
    return nullptr;
  }
  return LoadFromBytes(std::move(copy), error);
}

namespace {
std::string FileHas(std::size_t size) {
  return ", file has " + std::to_string(size) + " bytes";
}
}  // namespace

// Fixed fields sit at byte 4 (version), 6 (flags), 8 (entry count) and 12 (length of the bundle
// name, which follows the header).
bool AssetBundle::ParseHeader(std::span<const std::uint8_t> bytes, Header& header,
                              std::string& error) {
  using namespace bundle_format;
  const std::uint8_t* const base = bytes.data();
  const std::size_t size = bytes.size();
  if (size == 0) {
    error = "not a bundle: file is empty";
    return false;
  }
  // Compares no more bytes than the file has, so a file cut off inside a correct magic is reported
  // as truncated below and not as something other than a bundle.
  if (std::memcmp(base, kMagic, std::min<std::size_t>(size, sizeof kMagic)) != 0) {
    error = "not a bundle: bad magic";
    return false;
  }
  // The fixed-offset reads that follow depend on this check.
  if (size < kHeaderSize) {
    error =
        "bundle truncated: header needs " + std::to_string(kHeaderSize) + " bytes" + FileHas(size);
    return false;
  }
  const std::uint16_t version = ReadU16(base + 4);
  if (version != kVersion) {
    error = "unsupported bundle version " + std::to_string(version) + " (this build reads " +
            std::to_string(kVersion) + ")";
    return false;
  }
  const std::uint16_t flags = ReadU16(base + 6);
  if (flags != 0) {
    error = "unsupported bundle flags " + Hex(flags, 4);
    return false;
  }
  const std::uint32_t count = ReadU32(base + 8);
  const std::uint32_t bundleNameLength = ReadU32(base + 12);
  std::size_t pos = kHeaderSize;
  // Compared with the bytes left instead of adding to `pos` first, so a huge length cannot wrap
  // around.
  if (bundleNameLength > size - pos) {
    error = "bundle truncated: bundle name ends at " +
            std::to_string(std::uint64_t{pos} + bundleNameLength) + FileHas(size);
    return false;
  }
  const std::string_view bundleName(reinterpret_cast<const char*>(base + pos), bundleNameLength);
  if (std::string_view why = NameProblem(bundleName); !why.empty()) {
    error = "bundle name " + std::string(why);
    return false;
  }
  pos += bundleNameLength;

  // Refuse a count the file cannot hold before reserving anything for it.
  const std::uint64_t leastTableEnd = std::uint64_t{pos} + std::uint64_t{count} * kMinEntrySize + 4;
  // The 4 added at the end is the checksum after the table. The sum is kept in 64 bits so a large
  // count does not wrap where size_t is narrower.
  if (leastTableEnd > size) {
    error = "bundle truncated or entry count implausible: " + std::to_string(count) +
            " entries would end at " + std::to_string(leastTableEnd) + " or later" + FileHas(size);
    return false;
  }
  // The name is a view into the caller's bytes; Parse copies it once all checks have passed.
  header = Header{count, bundleName, pos};
  return true;
}

// Each entry is a kind byte, a 16-bit name length, the name, then a 32-bit offset and length.
// `pos` never passes `size`, because each step is checked before it is taken, so `size - pos`
// cannot wrap.
bool AssetBundle::ParseEntryTable(std::span<const std::uint8_t> bytes, const Header& header,
                                  std::vector<Entry>& entries, std::size_t& tableEnd,
                                  std::string& error) {
  using namespace bundle_format;
  const std::uint8_t* const base = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t pos = header.tableStart;
  // ParseHeader has already limited the count to what the file's size allows.
  entries.reserve(header.count);
  for (std::uint32_t i = 0; i < header.count; ++i) {
    // Always returns false, so a failed check can set the message and leave in one statement.
    const auto truncated = [&](std::string_view what, std::size_t end) {
      error = "bundle truncated: entry " + std::to_string(i) + " " + std::string(what) +
              " ends at " + std::to_string(end) + FileHas(size);
      return false;
    };
    if (size - pos < 3) return truncated("header", pos + 3);
    const std::uint8_t kindByte = base[pos];
    const std::uint16_t nameLength = ReadU16(base + pos + 1);
    pos += 3;
    const std::optional<AssetKind> kind = AssetKindFromByte(kindByte);
    if (!kind) {
      error = "entry " + std::to_string(i) + " has unknown kind " + std::to_string(kindByte);
      return false;
    }
    if (size - pos < nameLength) return truncated("name", pos + nameLength);
    const std::string_view name(reinterpret_cast<const char*>(base + pos), nameLength);
    if (std::string_view why = NameProblem(name); !why.empty()) {
      error = "entry " + std::to_string(i) + " name " + std::string(why);
      return false;
    }
    pos += nameLength;
    if (size - pos < 8) return truncated("data range", pos + 8);
    // The range is stored unchecked, since where the data starts is known only at the end of the
    // table. CheckDataRanges tests it afterwards.
    entries.push_back(
        Entry{*kind, std::string(name), ReadU32(base + pos), ReadU32(base + pos + 4)});
    pos += 8;
  }
  // Also ensures that the data start, 4 bytes after the table, is not past the end of the file,
  // which CheckDataRanges needs for its subtraction.
  if (size - pos < 4) {
    error = "bundle truncated: checksum ends at " + std::to_string(pos + 4) + FileHas(size);
    return false;
  }
  tableEnd = pos;
  return true;
}

bool AssetBundle::CheckDataRanges(const std::vector<Entry>& entries, std::size_t dataStart,
                                  std::size_t fileSize, std::string& error) {
  const std::size_t dataSize = fileSize - dataStart;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    // Added in 64 bits: offset 0xFFFFFFFF with length 2 would otherwise wrap to 1 and pass. With
    // 120 data bytes, offset 100 and length 50 end at 150 and are refused, while an empty entry at
    // offset 120 is accepted.
    const std::uint64_t end = std::uint64_t{e.offset} + e.length;
    if (end > dataSize) {
      error = "bundle truncated: " + Describe(i, e.name, e.kind) + " data ends at " +
              std::to_string(dataStart + end) + FileHas(fileSize);
      return false;
    }
  }
  return true;
}

// Sorts positions and leaves the entries themselves in file order. Find searches with the same
// ordering, kind first and then name, so the two must change together.
bool AssetBundle::SortEntries(const std::vector<Entry>& entries, std::vector<std::uint32_t>& index,
                              std::string& error) {
  index.resize(entries.size());
  for (std::uint32_t i = 0; i < index.size(); ++i) index[i] = i;
  std::sort(index.begin(), index.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (entries[a].kind != entries[b].kind) return entries[a].kind < entries[b].kind;
    if (const int c = entries[a].name.compare(entries[b].name); c != 0) return c < 0;
    // Equal entries keep file order, so the duplicate message names the earlier one first.
    return a < b;
  });
  // After sorting, duplicates are neighbours, so comparing adjacent pairs finds them. The same
  // name under two different kinds is allowed.
  for (std::size_t k = 1; k < index.size(); ++k) {
    const Entry& first = entries[index[k - 1]];
    const Entry& second = entries[index[k]];
    if (first.kind == second.kind && first.name == second.name) {
      error = "duplicate " + std::string(ToString(first.kind)) + " entry " + Quoted(first.name) +
              " (entries " + std::to_string(index[k - 1]) + " and " + std::to_string(index[k]) +
              ")";
      return false;
    }
  }
  return true;
}

// Each step relies on limits proved by the one before, so their order matters. The checksum is
// compared last, which means a truncated file is usually reported by the part that is cut off.
bool AssetBundle::Parse(std::span<const std::uint8_t> bytes, std::string& error) {
  using namespace bundle_format;
  Header header;
  if (!ParseHeader(bytes, header, error)) return false;
  std::vector<Entry> entries;
  std::size_t checksumAt = 0;
  if (!ParseEntryTable(bytes, header, entries, checksumAt, error)) return false;
  const std::size_t dataStart = checksumAt + 4;
  if (!CheckDataRanges(entries, dataStart, bytes.size(), error)) return false;
  std::vector<std::uint32_t> index;
  if (!SortEntries(entries, index, error)) return false;

  const std::uint32_t stored = ReadU32(bytes.data() + checksumAt);
  // Covers everything before the stored checksum and everything after it, skipping only its own 4
  // bytes.
  const std::uint32_t computed = Crc32(bytes.subspan(dataStart), Crc32(bytes.first(checksumAt)));
  if (kVerifyChecksum && stored != computed) {
    error = "checksum mismatch: stored " + Hex(stored, 8) + ", computed " + Hex(computed, 8);
    return false;
  }

  // Members are set only after every check has passed, so a failed parse leaves the bundle's
  // fields untouched.
  name_ = std::string(header.name);
  entries_ = std::move(entries);
  index_ = std::move(index);
  dataStart_ = dataStart;
  return true;
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path,
                                                       std::string* error) {
  const auto fail = [&](const std::string& why) -> std::unique_ptr<AssetBundle> {
    if (error) *error = path + ": " + why;
    return nullptr;
  };
  std::vector<std::uint8_t> bytes;
  try {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) return fail(std::string("cannot open: ") + std::strerror(errno));
    std::array<std::uint8_t, 64 * 1024> chunk;
    for (;;) {
      // A short read means either the end or an error, and ferror tells them apart after the loop.
      // A file of 150,000 bytes arrives as 65,536, 65,536 and 18,928; one of exactly 65,536 needs
      // a second read that returns 0.
      const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
      bytes.insert(bytes.end(), chunk.data(), chunk.data() + got);
      if (got < chunk.size()) break;
    }
    if (std::ferror(file.get())) return fail(std::string("read error: ") + std::strerror(errno));
  } catch (const std::bad_alloc&) {
    return fail("out of memory while reading file");
  }
  std::string problem;
  std::unique_ptr<AssetBundle> bundle = LoadFromBytes(std::move(bytes), &problem);
  if (!bundle) return fail(problem);
  if (error) error->clear();
  return bundle;
}

const AssetBundle::Entry* AssetBundle::Find(std::string_view name, AssetKind kind) const {
  // Finds the first entry not ordered before the wanted kind and name. That may be a different
  // entry or the end, hence the checks below. After Unload the index is empty and the answer is
  // null.
  const auto it = std::partition_point(index_.begin(), index_.end(), [&](std::uint32_t i) {
    const Entry& e = entries_[i];
    return e.kind != kind ? e.kind < kind : std::string_view(e.name) < name;
  });
  if (it == index_.end()) return nullptr;
  const Entry& e = entries_[*it];
  return e.kind == kind && e.name == name ? &e : nullptr;
}

// Names come in file order, not sorted, and a name used by two kinds appears twice.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const Entry& e : entries_) names.push_back(e.name);
  return names;
}

std::vector<std::string> AssetBundle::GetAllAssetNames(AssetKind kind) const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) {
    if (e.kind == kind) names.push_back(e.name);
  }
  return names;
}

bool AssetBundle::Contains(std::string_view name, AssetKind kind) const {
  return Find(name, kind) != nullptr;
}

std::optional<std::span<const std::uint8_t>> AssetBundle::LoadAsset(std::string_view name,
                                                                    AssetKind kind) const {
  const Entry* e = Find(name, kind);
  if (!e) return std::nullopt;
  // In bounds because CheckDataRanges accepted this entry. An empty entry gives an empty span,
  // which differs from the nullopt given for a missing one.
  return std::span<const std::uint8_t>(file_).subspan(dataStart_ + e->offset, e->length);
}

std::optional<std::string> AssetBundle::LoadText(std::string_view name, AssetKind kind) const {
  const std::optional<std::span<const std::uint8_t>> bytes = LoadAsset(name, kind);
  if (!bytes) return std::nullopt;
  // A copy, so unlike LoadAsset's view it outlives the bundle. The bytes are taken as they are,
  // with no check of their encoding.
  return std::string(bytes->begin(), bytes->end());
}

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
  // Swapping with empty vectors gives the memory back, whereas clear() would keep the capacity.
  // Spans from LoadAsset dangle after this, while `name_` is kept.
  std::vector<Entry>().swap(entries_);
  std::vector<std::uint32_t>().swap(index_);
  std::vector<std::uint8_t>().swap(file_);
  unloaded_ = true;
}

}  // namespace engine
