#include "engine/core/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "engine/core/SavedFilesSync.h"

namespace engine {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

namespace {

/// A fresh name each call: another process (or thread) writing the same file picks another.
std::string UniqueTag() {
  static std::atomic<std::uint64_t> counter{0};
  static const std::uint64_t seed = std::random_device{}();
  const std::uint64_t mixed =
      (seed ^ (static_cast<std::uint64_t>(::getpid()) << 32)) + 0x9E3779B97F4A7C15ULL * ++counter;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tag(12, '0');
  for (std::size_t i = 0; i < tag.size(); ++i) tag[i] = kHex[(mixed >> (4 * i)) & 0xf];
  return tag;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename is already done
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error, const char* tempSuffix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::string why;

  // Created exclusively and never through a link: a file or a link planted under the name is
  // not written through, and two writers of one folder never share a temporary file.
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = path;
    temp += std::string(tempSuffix) + "-" + UniqueTag();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  // Flushed to the disk before the rename, so a power cut leaves the old file or the whole new
  // one, never a renamed file that is still empty.
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!written) why = std::strerror(errno);
  if (::close(fd) != 0) written = false;
  if (written) {
    fs::rename(temp, path, ec);
    if (!ec) {
      SyncFolder(path.parent_path());
      KeepSavedFiles();
      return true;
    }
    why = ec.message();
  }
  fs::remove(temp, ec);
  error = "cannot write " + path.string() + (why.empty() ? "" : ": " + why);
  return false;
}

}  // namespace engine
