#include "game/content/Encrypt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/core/Encoding.h"
#include "engine/core/Log.h"

namespace ZOLT::UTILS {
namespace {

struct Keys {
  std::vector<uint8_t> file;
  std::vector<uint8_t> miniFile;
};

Keys& keys() {
  static Keys k;
  return k;
}

// The cipher: step 1 XORs the first k bytes with the key; step 2 walks the rest of the file,
//   byte[p] ^= K[p mod k]; c = c mod 15; p = p + c + 1; c = c + (p mod 5)
// from p = k with c = L mod 7. The next stride depends only on (c mod 15, p mod 5), so those
// 75 states and their strides are tabled once and the walk needs no division.
struct WalkStep {
  uint8_t stride;
  uint8_t state;
};

constexpr size_t kMaxStride = 15;

constexpr uint8_t WalkState(size_t c, size_t p5) {
  return static_cast<uint8_t>((c % 15) * 5 + p5);
}

constexpr std::array<WalkStep, 75> kWalk = [] {
  std::array<WalkStep, 75> table{};
  for (size_t c = 0; c < 15; ++c) {
    for (size_t p5 = 0; p5 < 5; ++p5) {
      const size_t stride = c + 1;
      const size_t nextP5 = (p5 + stride) % 5;
      table[WalkState(c, p5)] = {static_cast<uint8_t>(stride), WalkState(c + nextP5, nextP5)};
    }
  }
  return table;
}();

/// Four walk steps at once: the offsets of the second to fourth position from the first, the
/// offset of the next group and the state there; one lookup per four positions.
struct WalkQuad {
  std::array<uint8_t, 3> offsets;
  uint8_t total;
  uint8_t state;
};

constexpr size_t kQuadSpan = 4 * kMaxStride;

constexpr std::array<WalkQuad, 75> kWalk4 = [] {
  std::array<WalkQuad, 75> table{};
  for (size_t s = 0; s < table.size(); ++s) {
    uint8_t state = static_cast<uint8_t>(s);
    uint8_t offset = 0;
    for (size_t i = 0; i < 4; ++i) {
      offset = static_cast<uint8_t>(offset + kWalk[state].stride);
      state = kWalk[state].state;
      if (i < 3) table[s].offsets[i] = offset;
    }
    table[s].total = offset;
    table[s].state = state;
  }
  return table;
}();

/// The cipher applied front to back in pieces, so that a file can be deciphered while it is
/// read, each piece still in cache. Needs a non-empty key.
class CipherWalk {
 public:
  CipherWalk(std::span<const uint8_t> key, size_t length)
      : key_(key), p_(key.size()), state_(WalkState(length % 7, key.size() % 5)) {}

  /// Applies the cipher to every position below `end` not done yet; `bytes` is the start of
  /// the whole buffer, of the length given at construction.
  void ApplyUpTo(uint8_t* bytes, size_t end) {
    const size_t k = key_.size();
    const uint8_t* key = key_.data();
    for (const size_t headEnd = std::min(end, k); head_ < headEnd; ++head_) {
      bytes[head_] ^= key[head_];
    }
    // Step 2 starts at p = k, where p mod k is 0. Four steps span at most kQuadSpan, one step
    // kMaxStride; while that is within k, `p mod k` needs one subtraction at most.
    size_t p = p_;
    size_t pk = pk_;
    uint8_t state = state_;
    if (k >= kQuadSpan) {
      const auto wrap = [k](size_t i) { return i >= k ? i - k : i; };
      while (p + kQuadSpan < end) {
        const WalkQuad& quad = kWalk4[state];
        bytes[p] ^= key[pk];
        bytes[p + quad.offsets[0]] ^= key[wrap(pk + quad.offsets[0])];
        bytes[p + quad.offsets[1]] ^= key[wrap(pk + quad.offsets[1])];
        bytes[p + quad.offsets[2]] ^= key[wrap(pk + quad.offsets[2])];
        p += quad.total;
        pk = wrap(pk + quad.total);
        state = quad.state;
      }
    }
    if (k >= kMaxStride) {
      while (p < end) {
        bytes[p] ^= key[pk];
        const WalkStep next = kWalk[state];
        p += next.stride;
        pk += next.stride;
        if (pk >= k) pk -= k;
        state = next.state;
      }
    } else {
      while (p < end) {
        bytes[p] ^= key[pk];
        const WalkStep next = kWalk[state];
        p += next.stride;
        pk = (pk + next.stride) % k;
        state = next.state;
      }
    }
    p_ = p;
    pk_ = pk;
    state_ = state;
  }

 private:
  std::span<const uint8_t> key_;
  size_t head_ = 0;
  size_t p_;
  size_t pk_ = 0;
  uint8_t state_;
};

/// Large bundles are read into fresh memory, where faulting in 4 KiB pages costs more than the
/// read itself; asking for large pages on the aligned middle of the buffer avoids most of it.
void AdviseLargePages([[maybe_unused]] void* data, [[maybe_unused]] size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kLarge = uintptr_t{2} << 20;
  if (size < 2 * kLarge) return;
  const auto begin = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t last = (begin + size) & ~(kLarge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

/// The whole file at `path`, deciphered with `key` (non-empty) piece by piece as it is read.
std::optional<std::vector<uint8_t>> ReadAndDecipher(const std::filesystem::path& path,
                                                    std::span<const uint8_t> key) {
  constexpr size_t kPiece = size_t{256} << 10;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < 0) return std::nullopt;
  in.seekg(0, std::ios::beg);
  const auto size = static_cast<size_t>(end);

  std::vector<uint8_t> bytes;
  bytes.reserve(size);
  AdviseLargePages(bytes.data(), bytes.capacity());
  bytes.resize(size);
  CipherWalk walk(key, size);
  for (size_t done = 0; done < size;) {
    const size_t piece = std::min(kPiece, size - done);
    if (!in.read(reinterpret_cast<char*>(bytes.data() + done),
                 static_cast<std::streamsize>(piece))) {
      return std::nullopt;  // shrank while being read
    }
    done += piece;
    walk.ApplyUpTo(bytes.data(), done);
  }
  return bytes;
}

/// Lower-case hex, at least two digits.
void AppendHex(std::string& out, char16_t unit) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const unsigned v = unit;
  for (int shift = v > 0xfff ? 12 : v > 0xff ? 8 : 4; shift >= 0; shift -= 4) {
    out.push_back(kDigits[(v >> shift) & 0xf]);
  }
}

}  // namespace

void Encrypt::Initialize(std::string_view keyLarge, std::string_view keyFast) {
  keys().file = engine::encoding::Utf16LeBytes(keyLarge);
  keys().miniFile = engine::encoding::Utf16LeBytes(keyFast);
}

const std::vector<uint8_t>& Encrypt::KeyDecryptFile() {
  return keys().file;
}

const std::vector<uint8_t>& Encrypt::KeyDecryptMiniFile() {
  return keys().miniFile;
}

std::optional<std::vector<uint8_t>> Encrypt::DecryptFile(const std::filesystem::path& inputFile) {
  if (keys().file.empty()) {
    engine::log::Warn("[Encrypt] - [DecryptFile] - no file key set, cannot read {}",
                      inputFile.string());
    return std::nullopt;
  }
  auto bytes = ReadAndDecipher(inputFile, keys().file);
  if (!bytes) engine::log::Warn("[Encrypt] - [DecryptFile] - cannot read {}", inputFile.string());
  return bytes;
}

void Encrypt::DecryptBytes(std::span<uint8_t> bytes) {
  DecryptBytes(bytes, keys().file);
}

void Encrypt::DecryptBytes(std::span<uint8_t> bytes, std::span<const uint8_t> key) {
  if (key.empty()) return;
  CipherWalk(key, bytes.size()).ApplyUpTo(bytes.data(), bytes.size());
}

std::string Encrypt::EncryptName(std::string_view key, std::string_view data) {
  if (data.empty()) return {};
  const std::u16string d = engine::encoding::Utf8ToUtf16(data);
  const std::u16string kUnits = engine::encoding::Utf8ToUtf16(key);
  std::string out;
  out.reserve(d.size() * 2);
  for (size_t i = 0; i < d.size(); ++i) {
    const char16_t keyUnit = kUnits.empty() ? u'\0' : kUnits[i % kUnits.size()];
    AppendHex(out, static_cast<char16_t>(d[i] ^ keyUnit));
  }
  return out;
}

}  // namespace ZOLT::UTILS
