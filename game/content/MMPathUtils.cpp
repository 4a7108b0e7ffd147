/*
 * Builds content file names and resolves relative paths to places under the engine's data folder.
 * The two-part GetSavePath ends in the one-part form, so the joined path is checked as a whole
 * too. A refusal gives an empty path, which callers must test for before use.
 */
#include "game/content/MMPathUtils.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/content/CipherSettings.h"
#include "game/content/Encrypt.h"

namespace ZOLT::CORE {
namespace {

/// True when `path` names a place below the folder it is joined to.
bool StaysInside(const std::filesystem::path& path, std::string_view text) {
  // File system calls that take C strings stop at a NUL, so the name opened would differ from the
  // name checked.
  if (text.find('\0') != std::string_view::npos) return false;
  // Joining a rooted path with `/` can replace the folder on the left instead of extending it.
  if (path.has_root_name() || path.has_root_directory()) return false;
  for (const auto& part : path) {
    // Compares whole parts: "a..b" passes, while "maps/../x" is refused even though it would end
    // up inside.
    if (part == "..") return false;
  }
  return true;
}

/// Downloaded names may hold any bytes: control characters are shown as '?' in the log.
std::filesystem::path Refuse(std::string_view what, std::string_view path) {
  std::string shown(path);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  engine::log::Warn("[MMPathUtils] - [GetSavePath] - refused {}: \"{}\"", what, shown);
  return {};
}

std::filesystem::path DataFolder() {
  if (!engine::Engine::HasCurrent()) return {};
  return engine::Engine::Current().options().dataDir;
}

}  // namespace

std::string MMPathUtils::MakeName(std::string_view fileName, std::string_view extension) {
  std::string name;
  name.reserve(fileName.size() + 1 + extension.size());
  name.append(fileName).append(".").append(extension);
  return name;
}

std::string MMPathUtils::MakeEncryptName(std::string_view fileName, std::string_view extension) {
  return MakeName(UTILS::Encrypt::EncryptName(CipherSettings::Instance().nameKey, fileName),
                  extension);
}

bool MMPathUtils::IsPlainFileName(std::string_view name) {
  constexpr std::size_t kMaxFileNameBytes = 255;  // the limit of common file systems
  if (name.empty() || name.size() > kMaxFileNameBytes || name == "." || name == "..") {
    return false;
  }
  for (const char c : name) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters
    // without this cast.
    const auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || b < 0x20 || b == 0x7f) return false;
  }
  return true;
}

std::filesystem::path MMPathUtils::GetSavePath(std::string_view path) {
  const std::filesystem::path relative(path);
  if (!StaysInside(relative, path)) return Refuse("a path outside the data folder", path);
  const std::filesystem::path folder = DataFolder();
  if (folder.empty()) return Refuse("without a data folder", path);
  // Joining an empty path would add a trailing separator, so empty text returns the folder itself.
  return relative.empty() ? folder : folder / relative;
}

std::filesystem::path MMPathUtils::GetSavePath(std::string_view path1, std::string_view path2) {
  const std::filesystem::path second(path2);
  if (!StaysInside(second, path2)) return Refuse("a path outside the data folder", path2);
  const std::filesystem::path joined = std::filesystem::path(path1) / second;
  return GetSavePath(joined.string());
}

// Unlike IsPlainFileName, this also refuses ':' and sets no length limit.
bool MMPathUtils::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

std::string MMPathUtils::CloudPath(std::initializer_list<std::string_view> parts) {
  std::string path;
  for (const std::string_view part : parts) {
    // Skipped while the result is still empty, so {"a", "b"} gives "a/b" and {"", "a"} gives "a".
    if (!path.empty()) path += '/';
    path += part;
  }
  return path;
}

}  // namespace ZOLT::CORE
