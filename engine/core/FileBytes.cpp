#include "engine/core/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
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

bool SameFileBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(a, ec) || !std::filesystem::is_regular_file(b, ec)) {
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(a, ec);
  if (ec || std::filesystem::file_size(b, ec) != size || ec) return false;
  std::ifstream inA(a, std::ios::binary);
  std::ifstream inB(b, std::ios::binary);
  if (!inA || !inB) return false;
  constexpr std::size_t kPiece = std::size_t{256} << 10;
  std::vector<char> pieceA(kPiece);
  std::vector<char> pieceB(kPiece);
  for (std::uintmax_t done = 0; done < size;) {
    const auto n = static_cast<std::streamsize>(std::min<std::uintmax_t>(kPiece, size - done));
    if (!inA.read(pieceA.data(), n) || !inB.read(pieceB.data(), n)) return false;
    if (std::memcmp(pieceA.data(), pieceB.data(), static_cast<std::size_t>(n)) != 0) return false;
    done += static_cast<std::uintmax_t>(n);
  }
  // Either may have grown while being read; only a file that ends where it was measured counts.
  return inA.peek() == std::ifstream::traits_type::eof() &&
         inB.peek() == std::ifstream::traits_type::eof();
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

/// Fills a temporary file beside `path` through `fill` (given its descriptor; false with errno
/// set on a fault), flushes it and renames it over `path`.
bool ReplaceAtomically(const std::filesystem::path& path, std::string& error,
                       const char* tempSuffix, const std::function<bool(int fd)>& fill) {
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
  bool written = fill(fd) && ::fsync(fd) == 0;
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

/// Copies the rest of `from` to `to`; in the kernel where it can, else through a buffer.
bool CopyAll(int from, int to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  for (;;) {
    const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, std::size_t{1} << 30, 0);
    if (n == 0) return true;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    // Not between these files (other file systems on old kernels, special files): by hand.
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    break;
  }
#endif
  std::vector<std::uint8_t> piece(std::size_t{256} << 10);
  for (;;) {
    const ssize_t n = ::read(from, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, std::span(piece).first(static_cast<std::size_t>(n)))) return false;
  }
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error, const char* tempSuffix) {
  return ReplaceAtomically(path, error, tempSuffix, [&](int fd) { return WriteAll(fd, bytes); });
}

bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& path,
                        std::string& error, const char* tempSuffix) {
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) {
    error = "cannot read " + source.string() + ": " + std::strerror(errno);
    return false;
  }
  const bool copied =
      ReplaceAtomically(path, error, tempSuffix, [&](int fd) { return CopyAll(from, fd); });
  ::close(from);
  return copied;
}

}  // namespace engine
