/*
 * Computes an MD5 digest through OpenSSL's EVP interface, with a context that is freed on every
 * return path.
 */
#include <openssl/evp.h>
#include <spdlog/spdlog.h>

#include <memory>

#include "engine/core/Encoding.h"

namespace engine::encoding {

std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes) {
  std::array<uint8_t, 16> digest{};
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned int length = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1 || length != digest.size()) {
    spdlog::error("MD5: OpenSSL digest failed");
    // Failure is logged and yields sixteen zero bytes, so callers get no separate error signal.
    return {};
  }
  return digest;
}

}  // namespace engine::encoding
