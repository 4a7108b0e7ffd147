#pragma once

// Helpers for the content tests: a scratch folder, the game's keys read straight from the
// content sources, and plain reference versions of the cipher and the name scrambling.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/engine/TempDir.h"

namespace content_test {

using TempDir = engine::test::TempDir;

struct Keys {
  std::string fileKey;
  std::string nameKey;
};

/// The keys of the game's content sources, read without the game's own loader.
inline Keys GameKeys() {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_SOURCE_DIR) / "config" / "cipher.json");
  const auto json = nlohmann::json::parse(in);
  return {json.at("fileKey").get<std::string>(), json.at("nameKey").get<std::string>()};
}

/// UTF-16LE bytes of ASCII text.
inline std::vector<uint8_t> AsciiUtf16Le(const std::string& text) {
  std::vector<uint8_t> bytes;
  for (const char c : text) {
    EXPECT_GE(static_cast<signed char>(c), 0) << "reference helper takes ASCII only";
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(0);
  }
  return bytes;
}

/// The file cipher, written out step by step with no shortcuts.
inline std::vector<uint8_t> ReferenceCipher(std::vector<uint8_t> b,
                                            const std::vector<uint8_t>& key) {
  const size_t length = b.size();
  const size_t k = key.size();
  for (size_t i = 0; i < length && i < k; ++i) b[i] ^= key[i];
  size_t p = std::min(length, k);
  size_t c = length % 7;
  while (p < length) {
    b[p] ^= key[p % k];
    c = c % 15;
    p = p + c + 1;
    c = c + (p % 5);
  }
  return b;
}

/// Name scrambling of ASCII text with an ASCII key: two hex digits per character.
inline std::string ReferenceScramble(const std::string& key, const std::string& data) {
  std::string out;
  for (size_t i = 0; i < data.size(); ++i) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02x",
                  static_cast<unsigned>(static_cast<uint8_t>(data[i]) ^
                                        static_cast<uint8_t>(key[i % key.size()])));
    out += digits;
  }
  return out;
}

inline std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  uint32_t x = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x >> 24);
  }
  return bytes;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace content_test
