#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZOLT::UTILS {

/// Deciphers content files and scrambles content and key names. Class-wide state: the keys set
/// by Initialize() are kept for the rest of the process. Main thread only.
class Encrypt final {
 public:
  Encrypt() = delete;

  /// Keeps the UTF-16LE bytes (no byte-order mark) of `keyLarge` as the file key and of
  /// `keyFast` as the small-file key. Both are UTF-8 text. Call before any file is read.
  static void Initialize(std::string_view keyLarge, std::string_view keyFast);

  static const std::vector<uint8_t>& KeyDecryptFile();
  /// Kept for completeness; no file uses it.
  static const std::vector<uint8_t>& KeyDecryptMiniFile();

  /// The plain bytes of the enciphered file at `inputFile`. Unreadable file or no file key
  /// set: nullopt, with one warning line.
  static std::optional<std::vector<uint8_t>> DecryptFile(const std::filesystem::path& inputFile);

  /// Deciphers `bytes` in place with the file key. The cipher is its own inverse, so this also
  /// enciphers. With no file key set the bytes are left as they are.
  static void DecryptBytes(std::span<uint8_t> bytes);
  /// The same with an explicit key; an empty key leaves the bytes as they are.
  static void DecryptBytes(std::span<uint8_t> bytes, std::span<const uint8_t> key);

  /// The scrambled form of `data`: each UTF-16 code unit XORed with the key's unit at the same
  /// position (the key repeats) and written as lower-case hex of at least two digits. Empty
  /// `data` gives an empty string; an empty key counts as a key of zeros. Both are UTF-8 text.
  static std::string EncryptName(std::string_view key, std::string_view data);
};

}  // namespace ZOLT::UTILS
