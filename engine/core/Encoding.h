#pragma once

// Byte and text encodings the engine needs at its edges: Base64 for stored blobs and replies,
// MD5 for content checksums, and UTF-8 / UTF-16 conversion for text that crosses into
// "Unicode" (UTF-16LE) byte form. None of these throw on bad input.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::encoding {

/// Standard Base64 (RFC 4648 alphabet, `+` and `/`), padded with `=`.
std::string Base64Encode(std::span<const uint8_t> bytes);

/// Decodes standard Base64. Padding may be present (then the length is a multiple of 4) or
/// left off; anything else is rejected with nullopt: characters outside the alphabet
/// (whitespace included), `=` before the end, a dangling sixth of a byte (length % 4 == 1), and
/// non-zero bits in the last character that no byte uses.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

/// MD5 digest: OpenSSL's EVP interface natively (Md5OpenSsl.cpp), libmd in the browser
/// (Md5Libmd.cpp). Returns all zeros if OpenSSL fails, which it does only when the MD5
/// algorithm is unavailable (logged).
std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes);
inline std::array<uint8_t, 16> Md5(std::string_view text) {
  return Md5(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

/// MD5 as 32 lowercase hex digits.
std::string Md5Hex(std::span<const uint8_t> bytes);
inline std::string Md5Hex(std::string_view text) {
  return Md5Hex(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

/// UTF-8 to UTF-16. Ill-formed input (stray continuation bytes, truncated, overlong or surrogate
/// sequences, code points above U+10FFFF) becomes U+FFFD, one per maximal ill-formed subpart,
/// as the Unicode standard recommends.
std::u16string Utf8ToUtf16(std::string_view utf8);

/// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

/// UTF-8 text as UTF-16 little-endian bytes, without a byte-order mark.
std::vector<uint8_t> Utf16LeBytes(std::string_view utf8);

/// UTF-16 little-endian bytes to UTF-8 text. A trailing odd byte cannot be a code unit and
/// becomes U+FFFD; a leading byte-order mark is kept as U+FEFF like any other character.
std::string FromUtf16LeBytes(std::span<const uint8_t> bytes);

}  // namespace engine::encoding
