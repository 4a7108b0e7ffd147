/*
 * Converts between raw bytes, Base64, hex digits and the two Unicode forms, with no state kept
 * between calls. Malformed Base64 ends the whole decode, while malformed text is replaced piece by
 * piece and the rest still converts. The UTF-16 byte functions are thin layers over Utf8ToUtf16
 * and Utf16ToUtf8, which write each code point through the two Append helpers.
 */
#include "engine/core/Encoding.h"

namespace engine::encoding {
namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char32_t kReplacement = 0xFFFD;

// Value of a Base64 character, or -1.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Expects a code point of at most 0x10FFFF and does not check it. Above 0xFFFF it writes a
// surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose top ten bits 0x3D give 0xD83D and low ten
// bits 0x200 give 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// The lead byte's high bits tell the length and each later byte carries six bits: 0x20AC becomes
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Exact size: four characters for each started group of three bytes, so 4 bytes give 6 / 3 * 4 =
  // 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(kBase64Alphabet[(v >> 18) & 63]);
    out.push_back(kBase64Alphabet[(v >> 12) & 63]);
    out.push_back(kBase64Alphabet[(v >> 6) & 63]);
    out.push_back(kBase64Alphabet[v & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  // The missing low bits are zero, as Base64Decode demands: the byte 0x4D splits into 19 and 16,
  // giving "TQ==".
  if (rest == 1) {
    const uint32_t v = uint32_t{bytes[i]} << 16;
    out.push_back(kBase64Alphabet[(v >> 18) & 63]);
    out.push_back(kBase64Alphabet[(v >> 12) & 63]);
    out.append("==");
  } else if (rest == 2) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out.push_back(kBase64Alphabet[(v >> 18) & 63]);
    out.push_back(kBase64Alphabet[(v >> 12) & 63]);
    out.push_back(kBase64Alphabet[(v >> 6) & 63]);
    out.push_back('=');
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  // Strip padding first; it is only valid as the tail of a multiple-of-4 string.
  std::size_t padding = 0;
  // Counting stops at three, which is already enough to refuse the text below.
  while (padding < text.size() && padding < 3 && text[text.size() - 1 - padding] == '=') {
    ++padding;
  }
  if (padding > 2 || (padding > 0 && text.size() % 4 != 0)) return std::nullopt;
  const std::string_view data = text.substr(0, text.size() - padding);
  if (data.size() % 4 == 1) return std::nullopt;

  std::vector<uint8_t> out;
  out.reserve(data.size() / 4 * 3 + 2);
  uint32_t acc = 0;
  int bits = 0;
  for (const char c : data) {
    const int v = Base64Value(c);
    if (v < 0) return std::nullopt;
    // "TQ" gives 19 * 64 + 16 = 1232 with 12 bits held; shifting out 4 leaves the byte 77 (0x4D)
    // and a zero remainder. "TR" would leave 1 and be refused at the end.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(acc >> bits));
      // Drops the bits already written, so that the final test sees leftovers alone.
      acc &= (1u << bits) - 1;
    }
  }
  // Leftover bits (2 or 4) must be zero, or two different strings would decode alike.
  if (acc != 0) return std::nullopt;
  return out;
}

std::string Md5Hex(std::span<const uint8_t> bytes) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (const uint8_t b : Md5(bytes)) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  // Decoder after the WHATWG UTF-8 algorithm: the allowed range of the second byte depends on
  // the lead byte, which rules out overlong forms, surrogates and values above U+10FFFF.
  std::u16string out;
  // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
  out.reserve(utf8.size());
  char32_t cp = 0;
  // `needed` is the number of continuation bytes the current lead byte calls for, zero between
  // characters; `seen` counts those accepted.
  int needed = 0;
  int seen = 0;
  uint8_t lower = 0x80;
  uint8_t upper = 0xBF;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    if (needed == 0) {
      if (b <= 0x7F) {
        out.push_back(b);
      } else if (b >= 0xC2 && b <= 0xDF) {
        // 0xC0 and 0xC1 are not accepted as lead bytes, since they could only start overlong forms
        // of ASCII.
        needed = 1;
        cp = b & 0x1F;
      } else if (b >= 0xE0 && b <= 0xEF) {
        // After 0xE0 a second byte below 0xA0 would encode a value under 0x800; after 0xED one
        // above 0x9F would encode a surrogate.
        if (b == 0xE0) lower = 0xA0;
        if (b == 0xED) upper = 0x9F;
        needed = 2;
        cp = b & 0x0F;
      } else if (b >= 0xF0 && b <= 0xF4) {
        // The same idea at both ends of the four-byte range: under 0x10000 is overlong, over
        // 0x10FFFF is out of range.
        if (b == 0xF0) lower = 0x90;
        if (b == 0xF4) upper = 0x8F;
        needed = 3;
        cp = b & 0x07;
      } else {
        out.push_back(static_cast<char16_t>(kReplacement));
      }
      continue;
    }
    if (b < lower || b > upper) {
      // The sequence so far is one ill-formed subpart; this byte starts afresh.
      out.push_back(static_cast<char16_t>(kReplacement));
      needed = seen = 0;
      lower = 0x80;
      upper = 0xBF;
      // Cancels the loop's increment so the byte is read again as a possible lead: E2 41 gives
      // U+FFFD, then "A". A lead byte came before, so `i` is at least 1.
      --i;
      continue;
    }
    // The narrowed range holds for the second byte alone.
    lower = 0x80;
    upper = 0xBF;
    cp = (cp << 6) | (b & 0x3F);
    if (++seen == needed) {
      AppendUtf16(out, cp);
      needed = seen = 0;
    }
  }
  // The text ended inside a sequence.
  if (needed != 0) out.push_back(static_cast<char16_t>(kReplacement));
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    // The length test comes before the look ahead, so a high surrogate at the very end falls
    // through to the replacement.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::vector<uint8_t> Utf16LeBytes(std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  std::vector<uint8_t> out;
  out.reserve(units.size() * 2);
  for (const char16_t u : units) {
    // Shifts rather than a memory copy, so the order does not depend on the host.
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
  }
  return out;
}

std::string FromUtf16LeBytes(std::span<const uint8_t> bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2 + 1);
  // Written as `i + 1 <` so that an empty span does not wrap around and an odd last byte is left
  // for the check below.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  std::string out = Utf16ToUtf8(units);
  if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacement);
  return out;
}

}  // namespace engine::encoding
