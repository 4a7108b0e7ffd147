#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rmcontent {

/// The whole file, or nullopt with a one-line reason in `error`.
std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path, std::string& error);

/// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so a failed
/// write never leaves a half-written output (and IN may equal OUT). False with a reason.
bool WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
               std::string& error);

}  // namespace rmcontent
