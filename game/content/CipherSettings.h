#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ZOLT::CORE {

/// The two cipher strings of the content: `fileKey` (content files) and `nameKey` (content
/// file names). They live in `<content>/config/cipher.json` as {"fileKey": ..., "nameKey": ...},
/// never in code, and the content tools read the same file.
class CipherSettings final {
 public:
  std::string fileKey;
  std::string nameKey;

  /// Reads a keys file. Missing or unreadable file, bad JSON, or either field missing, empty or
  /// not a string: nullopt, with the reason in `*error` when given, else in one warning line.
  static std::optional<CipherSettings> Load(const std::filesystem::path& file,
                                            std::string* error = nullptr);

  /// The keys of the running game, read on first use from
  /// `<Engine::Current().options().contentDir>/config/cipher.json`. When that fails both keys
  /// stay empty (the warning is logged once).
  static const CipherSettings& Instance();
  /// Forgets the loaded keys so the next Instance() reads them again (tests switch engines).
  static void ResetInstanceForTests();
};

}  // namespace ZOLT::CORE
