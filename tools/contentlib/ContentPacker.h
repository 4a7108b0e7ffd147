#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetKind.h"
#include "game/content/CipherSettings.h"

namespace ZOLT::CORE {

/// Packs the content sources into the packaged content folder the game reads.
///
/// Inputs: `contentDir`, the sources (config/, resources/, scenes/<bundle>/*.json,
/// templates/*.json, data/*.json), and `stageDir`, the output of the content build, whose
/// resources/ holds the generated pictures, sounds and fonts (beside copies of the sources).
///
/// Output, in `outDir`:
/// - config/**: copied from the sources; the keys used below come from config/cipher.json;
/// - resources/**: the built-in resources, the sources' resources/** except the *.meta
///   sidecars, plus each generated asset and sidecar that a built-in scene or template names
///   (the start-up art) and every font (the start-up error screen needs one before any bundle
///   is loaded);
/// - bundles/<MakeEncryptName(name, "up")>: the nine bundles, enciphered with the file key.
///   A scene bundle holds scenes/<bundle>/*.json as scenes named by file name (a source that
///   extends another scene is packed as the merged document, see SceneExtends); "resourcemap"
///   the templates that map_kinds.json names by "mk_name"; "duplicate" every other template,
///   every generated asset (sprites, audio, fonts by file name without extension, other files
///   as texts under their file name) and the *.meta sidecars as texts ("panel.meta"); "data"
///   the three level files as texts under their file names.
///
/// The same inputs give the same bytes: everything is taken in name order, and files whose
/// bytes did not change are not rewritten. Files a previous build wrote and this one does not
/// are removed (the folder keeps a list of what it wrote); nothing else in `outDir` is touched.
class ContentPacker final {
 public:
  ContentPacker() = delete;

  struct Entry {
    engine::AssetKind kind;
    std::string name;
    std::filesystem::path source;
    /// Scene sources only: the scenes/ folder an "extends" is looked up in.
    std::filesystem::path scenesDir = {};
  };
  struct Bundle {
    std::string name;
    std::vector<Entry> entries;  // in the order they are written
  };
  /// A file of the output folder outside the bundles.
  struct File {
    std::string path;  // relative to the output folder, '/' separated
    std::filesystem::path source;
  };
  struct Plan {
    CipherSettings keys;
    std::vector<Bundle> bundles;  // BundleNames() order
    std::vector<File> files;      // by path
  };
  struct BuiltBundle {
    std::string name;
    std::string fileName;
    std::size_t entryCount = 0;
    std::size_t size = 0;  // bytes of the enciphered file
  };

  /// The list of files a build wrote, kept in the output folder.
  static constexpr std::string_view kManifestFile = ".rmcontent-files";
  static constexpr std::string_view kBundlesFolder = "bundles";

  /// The nine bundle names: ALLFILEUP, then "data".
  static std::vector<std::string> BundleNames();
  /// One of the six bundles that hold a scene each.
  static bool IsSceneBundle(std::string_view name);
  /// MakeName(EncryptName(nameKey, bundleName), "up").
  static std::string BundleFileName(std::string_view nameKey, std::string_view bundleName);
  /// The UTF-16LE bytes of the file key, as the cipher uses them.
  static std::vector<uint8_t> FileKeyBytes(std::string_view fileKey);

  /// What a build would write. Nullopt, with a one-line reason naming the file, when the keys,
  /// map_kinds.json (needed to sort the templates) or a folder cannot be read, or a folder
  /// under scenes/ is not a scene bundle.
  static std::optional<Plan> MakePlan(const std::filesystem::path& contentDir,
                                      const std::filesystem::path& stageDir, std::string& error);
  /// The plain (not enciphered) bytes of one planned bundle; nullopt with a reason when a
  /// source cannot be read, an extending scene cannot be merged, or two entries of one kind
  /// share a name.
  static std::optional<std::vector<uint8_t>> Pack(const Bundle& bundle, std::string& error);
  /// Plans, packs, enciphers and writes the output folder; the bundles written, or nullopt
  /// with a reason. `outDir` may not be `contentDir` or `stageDir`.
  static std::optional<std::vector<BuiltBundle>> Build(const std::filesystem::path& contentDir,
                                                       const std::filesystem::path& stageDir,
                                                       const std::filesystem::path& outDir,
                                                       std::string& error);
};

}  // namespace ZOLT::CORE
