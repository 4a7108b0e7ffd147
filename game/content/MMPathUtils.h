#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ZOLT::CORE {

/// Content file names and the folder where copied and downloaded content is kept.
class MMPathUtils final {
 public:
  MMPathUtils() = delete;

  /// "{fileName}.{extension}".
  static std::string MakeName(std::string_view fileName, std::string_view extension);
  /// MakeName of the scrambled `fileName` (scrambled with the name key of CipherSettings).
  static std::string MakeEncryptName(std::string_view fileName, std::string_view extension);

  /// Whether `name` is one plain file name, fit to be joined to a folder: not empty, not "."
  /// or "..", no '/' or '\\', no NUL or other control byte, at most 255 bytes. Names that
  /// arrive from the network become file names only when this holds.
  static bool IsPlainFileName(std::string_view name);

  /// `path` inside the engine's persistent data folder (`options().dataDir`), the folder that
  /// survives updates; never a folder of the installed program. Content names arrive with
  /// downloads, so a path that could leave the data folder (absolute, any ".." part, a NUL
  /// byte) is refused, as is any path when the engine has no data folder: one warning line and
  /// an empty path.
  static std::filesystem::path GetSavePath(std::string_view path);
  /// `path1` joined with `path2`, then as GetSavePath(path); both parts are checked.
  static std::filesystem::path GetSavePath(std::string_view path1, std::string_view path2);

  /// Whether a text that came from outside (a server's version, a stamp map key) may stand
  /// as one part of a path: not empty, not "." or "..", no separator, no control character.
  static bool IsPlainName(std::string_view name);
  /// A cloud path: the parts joined by '/'. The cloud store percent-encodes each part on the
  /// way out, so a part that passed IsPlainName can add no level or query to the address.
  static std::string CloudPath(std::initializer_list<std::string_view> parts);
};

}  // namespace ZOLT::CORE
