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

/// Whether the regular files at `a` and `b` hold the same bytes: sizes first, then both read
/// side by side a piece at a time (no whole-file buffers). False when either cannot be read.
bool SameFileBytes(const std::filesystem::path& a, const std::filesystem::path& b);

/// Writes `bytes` to a temporary file beside `path` and renames it over `path`, creating the
/// folder: a reader finds the old file or the whole new one, even after a power cut (the data is
/// on the disk before the rename), and a failed write leaves nothing behind. The temporary file
/// is `path` + `tempSuffix` + "-" + a unique tag, created exclusively and never through a
/// symbolic link. False with "cannot write <path>: <reason>" in `error`.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error, const char* tempSuffix = ".part");

/// WriteFileAtomically of the bytes of the file `source`, copied without passing through the
/// program's memory where the system can (the kernel copies them). False with "cannot read
/// <source>: <reason>" or "cannot write <path>: <reason>" in `error`.
bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& path,
                        std::string& error, const char* tempSuffix = ".part");

}  // namespace engine
