// Content file deciphering: the in-memory cipher and the whole DecryptFile path (read + cipher)
// on a 64 MiB file. The cipher touches the 118-byte head and about one byte in ten after it, so
// reading the file should dominate. Also the bundle checksum, which start-up runs over every
// byte of every bundle it opens.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/AssetBundle.h"
#include "game/content/CipherSettings.h"
#include "game/content/Encrypt.h"

namespace {

constexpr size_t kFileSize = size_t{64} << 20;

using ZOLT::UTILS::Encrypt;

/// The game's file key from the built content; a stand-in of the same length if it is missing.
void InitializeKey() {
  const auto keys = ZOLT::CORE::CipherSettings::Load(
      std::filesystem::path(ROLLAMARBLE_CONTENT_DIR) / "config" / "cipher.json");
  Encrypt::Initialize(keys ? keys->fileKey : std::string(59, 'k'), "");
}

std::vector<uint8_t> Payload() {
  std::vector<uint8_t> bytes(kFileSize);
  uint32_t x = 12345;
  for (auto& b : bytes) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(x >> 24);
  }
  return bytes;
}

void BM_DecryptBytes(benchmark::State& state) {
  InitializeKey();
  std::vector<uint8_t> bytes = Payload();
  for (auto _ : state) {
    Encrypt::DecryptBytes(bytes);
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_DecryptBytes)->Unit(benchmark::kMillisecond);

void BM_DecryptFile(benchmark::State& state) {
  InitializeKey();
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("decrypt_bench_" + std::to_string(getpid()) + ".up");
  {
    const auto bytes = Payload();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  for (auto _ : state) {
    auto plain = Encrypt::DecryptFile(file);
    if (!plain || plain->size() != kFileSize) {
      state.SkipWithError("DecryptFile failed");
      break;
    }
    benchmark::DoNotOptimize(plain->data());
  }
  std::filesystem::remove(file);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_DecryptFile)->Unit(benchmark::kMillisecond);

void BM_BundleChecksum(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Payload();
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::bundle_format::Crc32(bytes));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_BundleChecksum)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
