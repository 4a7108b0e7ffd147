/*
 * Reads and writes whole files for the commands, turning a failure into a one-line reason.
 */
#include "tools/rmcontent/FileIO.h"

#include <fstream>
#include <system_error>

#include "engine/core/FileBytes.h"

namespace rmcontent {

std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path,
                                             std::string& error) {
  auto bytes = engine::ReadFileBytes(path);
  if (!bytes) error = "cannot read " + path.string();
  return bytes;
}

bool WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
               std::string& error) {
  std::filesystem::path temp = path;
  temp += ".rmcontent-part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      // Closing flushes the buffer, so a full disk may show only here; the test below has to
      // follow it. That test also catches a failed open.
      out.close();
    }
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      error = "cannot write " + path.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // Only the temporary is dropped. Reusing ec is fine because the failure has already been
    // decided.
    std::filesystem::remove(temp, ec);
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace rmcontent
