#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// The whole file in one read; nullopt when it is not a readable regular file.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);

/// Writes `bytes` to a temporary file beside `path` (named `path` + `tempSuffix`) and renames
/// it over `path`, creating the folder: a reader finds the old file or the whole new one,
/// and a failed write leaves nothing behind. False with "cannot write <path>" in `error`.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error, const char* tempSuffix = ".part");

}  // namespace engine
