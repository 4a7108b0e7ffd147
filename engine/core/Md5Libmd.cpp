/*
 * Computes an MD5 digest in one pass with the MD5Init, MD5Update and MD5Final calls of md5.h.
 */
#include <md5.h>

#include "engine/core/Encoding.h"

namespace engine::encoding {

std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes) {
  std::array<uint8_t, 16> digest{};
  MD5_CTX ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, bytes.data(), bytes.size());
  MD5Final(digest.data(), &ctx);
  return digest;
}

}  // namespace engine::encoding
