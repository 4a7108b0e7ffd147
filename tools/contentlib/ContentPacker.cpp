/*
 * Turns the content sources and the generated assets into the folder the game reads. The work has
 * two stages: MakePlan only reads, deciding which source goes into which bundle or loose file, and
 * Build carries the plan out. For each planned bundle, Build has Pack join the sources into one
 * byte block, enciphers that block and writes it under a name derived from the name key; the loose
 * files follow. Functions that can fail fill the caller's `error` and the first failure ends the
 * build. Old outputs are removed only after every new one is in place, and the list of written
 * files is saved last.
 */
#include "tools/contentlib/ContentPacker.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <system_error>

#include "engine/core/AssetBundleWriter.h"
#include "engine/core/Encoding.h"
#include "engine/core/FileBytes.h"
#include "game/content/Encrypt.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/MMPathUtils.h"
#include "game/data/MMReadDataJson.h"
#include "tools/contentlib/SceneExtends.h"

namespace ZOLT::CORE {

namespace fs = std::filesystem;
using MARBLE::MMDownLoadSceneManager;
using MARBLE::MMReadDataJson;

namespace {

// These two must match names in BundleNames(): MakePlan uses them as map keys, and an entry filed
// under an unknown key would never reach the plan.
constexpr std::string_view kDuplicate = "duplicate";
constexpr std::string_view kResourceMap = "resourcemap";
constexpr std::string_view kMetaExtension = ".meta";

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of UTF-8
// characters pass through untouched.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

/// Writes `bytes` to `path` unless it already holds them; through a temporary file and a
/// rename, so an interrupted build never leaves half a file.
bool WriteIfChanged(const fs::path& path, std::span<const uint8_t> bytes, std::string& error) {
  // The four-iterator form of std::equal also compares lengths, so an old file that is merely a
  // prefix of the new bytes counts as changed.
  if (auto old = engine::ReadFileBytes(path);
      old && std::equal(old->begin(), old->end(), bytes.begin(), bytes.end())) {
    return true;
  }
  return engine::WriteFileAtomically(path, bytes, error, ".rmcontent-part");
}

/// Regular files below `root`, as '/'-separated relative paths in name order; an absent folder
/// gives none. False when the folder cannot be walked.
bool ListFiles(const fs::path& root, std::vector<std::string>& out, std::string& error) {
  std::error_code ec;
  if (!fs::exists(root, ec)) return true;
  if (!fs::is_directory(root, ec)) {
    error = root.string() + " is not a folder";
    return false;
  }
  fs::recursive_directory_iterator it(root, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // generic_string gives '/' on every platform, so asset names and manifest lines agree:
    // root/ui/panel.png is listed as "ui/panel.png".
    if (it->is_regular_file(ec)) out.push_back(fs::relative(it->path(), root).generic_string());
  }
  if (ec) {
    error = "cannot list " + root.string() + ": " + ec.message();
    return false;
  }
  // Directory iteration has no specified order; without the sort, the order of bundle entries
  // could differ between machines.
  std::sort(out.begin(), out.end());
  return true;
}

/// The *.json files directly in `folder`, in name order.
bool ListJson(const fs::path& folder, std::vector<fs::path>& out, std::string& error) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) return true;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // The match is case-sensitive and subfolders are not entered: "a.json" is taken, "a.JSON" is
    // not.
    if (it->is_regular_file(ec) && it->path().extension() == ".json") out.push_back(it->path());
  }
  if (ec) {
    error = "cannot list " + folder.string() + ": " + ec.message();
    return false;
  }
  std::sort(out.begin(), out.end());
  return true;
}

/// The "mk_name" of every map kind: the templates that go to the map bundle.
bool TrackTemplateNames(const fs::path& mapKinds, std::set<std::string>& names,
                        std::string& error) {
  std::error_code ec;
  if (!fs::exists(mapKinds, ec)) return true;  // the check reports the missing file
  std::ifstream in(mapKinds, std::ios::binary);
  // With exceptions off, bad JSON gives a discarded value. A file that cannot be opened reads as
  // empty input and ends in the same error.
  const auto doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = mapKinds.string() + " is not a JSON object";
    return false;
  }
  for (const auto& [kind, entry] : doc.items()) {
    if (!entry.is_object()) continue;
    const auto it = entry.find("mk_name");
    // A kind without a string "mk_name" adds nothing, so its template would be filed in the shared
    // bundle. Kinds that share one template collapse into a single name.
    if (it != entry.end() && it->is_string()) names.insert(it->get<std::string>());
  }
  return true;
}

// Walks arrays and objects to any depth; iterating an object yields its values, so keys are not
// collected. Every string is taken whatever its field, so a chance match with an asset name only
// causes one more file to be copied.
void CollectStrings(const nlohmann::json& value, std::set<std::string>& out) {
  if (value.is_string()) {
    out.insert(value.get<std::string>());
  } else if (value.is_structured()) {
    for (const auto& item : value) CollectStrings(item, out);
  }
}

// Nullopt means the file has no asset kind of its own; MakePlan then packs it as text and keeps
// the extension in its name.
std::optional<engine::AssetKind> GeneratedKind(const std::string& extension) {
  const std::string ext = Lower(extension);
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return engine::AssetKind::Sprite;
  if (ext == ".wav" || ext == ".ogg") return engine::AssetKind::Audio;
  if (ext == ".ttf" || ext == ".otf") return engine::AssetKind::Font;
  return std::nullopt;
}

// Keeps the folder and drops only the last extension: "ui/panel.png" and "ui/panel.meta" both
// become "ui/panel", which is how an asset finds its sidecar.
std::string WithoutExtension(const std::string& relative) {
  const fs::path p(relative);
  return (p.parent_path() / p.stem()).generic_string();
}

// weakly_canonical also accepts a path whose tail does not exist yet, as with an output folder
// before its first build.
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

/// A manifest line that stays inside the output folder.
bool SafeRelative(const std::string& path) {
  const fs::path p(path);
  // On Windows "C:x" is not absolute but has a root name, and joining it to the output folder
  // could replace that folder.
  if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
  // Whole path components are compared: "bundles/../x" is refused, while "a..b" passes.
  return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

}  // namespace

// This order carries through to Plan::bundles, to the order of packing and to the list Build
// returns.
std::vector<std::string> ContentPacker::BundleNames() {
  std::vector<std::string> names(MMDownLoadSceneManager::ALLFILEUP.begin(),
                                 MMDownLoadSceneManager::ALLFILEUP.end());
  names.emplace_back(MMDownLoadSceneManager::kDataBundle);
  return names;
}

// The data bundle gives false too, as it is not part of ALLFILEUP.
bool ContentPacker::IsSceneBundle(std::string_view name) {
  if (name == kDuplicate || name == kResourceMap) return false;
  const auto& bundles = MMDownLoadSceneManager::ALLFILEUP;
  return std::find(bundles.begin(), bundles.end(), name) != bundles.end();
}

// The result depends on the name key, so a changed key renames every bundle and the old files are
// left for Build's manifest step to remove.
std::string ContentPacker::BundleFileName(std::string_view nameKey, std::string_view bundleName) {
  return MMPathUtils::MakeName(UTILS::Encrypt::EncryptName(nameKey, bundleName),
                               MMDownLoadSceneManager::kBundleExtension);
}

// Each UTF-16 unit gives its low byte first: "A" (0x0041) becomes 41 00, and the euro sign
// (0x20AC) becomes AC 20. A character outside the basic plane is two units and so gives four
// bytes.
std::vector<uint8_t> ContentPacker::FileKeyBytes(std::string_view fileKey) {
  std::vector<uint8_t> bytes;
  for (const char16_t unit : engine::encoding::Utf8ToUtf16(fileKey)) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

// The order of steps matters: map kinds are read before templates are sorted into bundles, and the
// sources' sidecars and start-up names are gathered before the stage is walked, because both
// decide which generated assets are also copied as loose files.
std::optional<ContentPacker::Plan> ContentPacker::MakePlan(const fs::path& contentDir,
                                                           const fs::path& stageDir,
                                                           std::string& error) {
  Plan plan;
  const auto keys = CipherSettings::Load(contentDir / "config" / "cipher.json", &error);
  if (!keys) return std::nullopt;
  plan.keys = *keys;

  std::map<std::string, Bundle> bundles;
  // Seeding every name means a bundle with no entries is still planned.
  for (const std::string& name : BundleNames()) bundles[name].name = name;
  // Being keyed by output path, the map lists each path once and in sorted order, even when two
  // assets pull in the same sidecar.
  std::map<std::string, fs::path> files;  // output path -> source

  // Scenes: one folder per scene bundle.
  const fs::path scenesDir = contentDir / "scenes";
  std::error_code ec;
  if (fs::is_directory(scenesDir, ec)) {
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(scenesDir, ec), end; !ec && it != end; it.increment(ec)) {
      folders.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
      const std::string name = folder.filename().string();
      // A stray file directly in scenes/ fails here as well. Letting an unknown name through would
      // create a map entry that the final loop over BundleNames() never picks up.
      if (!fs::is_directory(folder, ec) || !IsSceneBundle(name)) {
        error = folder.string() +
                " is not a scene bundle folder (one of resourcescene, "
                "menuscene, loadscene, tutorialscene, gamesceneadventure, gamescene)";
        return std::nullopt;
      }
      std::vector<fs::path> scenes;
      if (!ListJson(folder, scenes, error)) return std::nullopt;
      for (const fs::path& scene : scenes) {
        // Only here is the fourth member set; Pack takes it as the sign that the scene must go
        // through SceneExtends.
        bundles[name].entries.push_back(
            {engine::AssetKind::Scene, scene.stem().string(), scene, scenesDir});
      }
    }
  }

  // Templates: track templates to the map bundle, the rest to the shared bundle.
  std::set<std::string> trackNames;
  const fs::path dataDir = contentDir / "data";
  if (!TrackTemplateNames(dataDir / MMReadDataJson::kMapKindsFile, trackNames, error)) {
    return std::nullopt;
  }
  std::vector<fs::path> templates;
  if (!ListJson(contentDir / "templates", templates, error)) return std::nullopt;
  for (const fs::path& file : templates) {
    const std::string name = file.stem().string();
    // The file stem must equal an "mk_name" exactly: with "mk_name" "TrackA",
    // templates/TrackA.json goes to the map bundle and templates/tracka.json to the shared one.
    const std::string bundle(trackNames.contains(name) ? kResourceMap : kDuplicate);
    bundles[bundle].entries.push_back({engine::AssetKind::Template, name, file});
  }

  // Level data.
  for (std::string_view name : {MMReadDataJson::kLevelsFile, MMReadDataJson::kMapKindsFile,
                                MMReadDataJson::kCollectionMarblesFile}) {
    const fs::path file = dataDir / name;
    // A missing level file is left out without failing the plan. Unlike templates, these entries
    // keep their extension in the name.
    if (fs::is_regular_file(file, ec)) {
      bundles[std::string(MMDownLoadSceneManager::kDataBundle)].entries.push_back(
          {engine::AssetKind::Text, std::string(name), file});
    }
  }

  // Built-in resources and sidecars from the sources.
  const fs::path sourceResources = contentDir / "resources";
  std::vector<std::string> sourceFiles;
  if (!ListFiles(sourceResources, sourceFiles, error)) return std::nullopt;
  const std::set<std::string> sourceSet(sourceFiles.begin(), sourceFiles.end());
  std::map<std::string, std::string> sidecars;  // asset name -> sidecar path
  std::set<std::string> namedByStartup;
  // The reference stays valid because std::map does not move its elements on insertion. It must
  // not be used after the bundles are moved into the plan below.
  Bundle& shared = bundles[std::string(kDuplicate)];
  for (const std::string& rel : sourceFiles) {
    const fs::path source = sourceResources / rel;
    // A sidecar is always packed as text, but its loose copy waits until the stage loop finds a
    // start-up asset with the same name.
    if (Lower(fs::path(rel).extension().string()) == kMetaExtension) {
      shared.entries.push_back({engine::AssetKind::Text, rel, source});
      sidecars[WithoutExtension(rel)] = rel;
      continue;
    }
    files["resources/" + rel] = source;
    const bool document =
        rel.ends_with(".json") && (rel.starts_with("scenes/") || rel.starts_with("templates/"));
    // Only built-in scenes and templates are searched for asset names; other JSON files, such as
    // project.json, are copied without being searched.
    if (document) {
      std::ifstream in(source, std::ios::binary);
      const auto doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
      if (!doc.is_discarded()) CollectStrings(doc, namedByStartup);  // the check reports bad JSON
    }
  }

  // Generated assets from the stage (copies of the sources are skipped).
  const fs::path stageResources = stageDir / "resources";
  std::vector<std::string> stageFiles;
  if (!ListFiles(stageResources, stageFiles, error)) return std::nullopt;
  for (const std::string& rel : stageFiles) {
    // The comparison is by relative path, so for a path present in both folders the source file is
    // the one used.
    if (sourceSet.contains(rel)) continue;
    const fs::path source = stageResources / rel;
    const auto kind = GeneratedKind(fs::path(rel).extension().string());
    // "ui/panel.png" is packed as the sprite "ui/panel", while "notes/list.txt" stays the text
    // "notes/list.txt".
    const std::string name = kind ? WithoutExtension(rel) : rel;
    shared.entries.push_back({kind.value_or(engine::AssetKind::Text), name, source});
    // The name has no extension here, so a scene must name the asset as "ui/panel" for it to count
    // as start-up art.
    const bool startup = namedByStartup.contains(name) || kind == engine::AssetKind::Font;
    // Start-up assets end up twice in the output: in the shared bundle, and as loose files that
    // can be read before any bundle is loaded.
    if (kind && startup) {
      files["resources/" + rel] = source;
      if (auto it = sidecars.find(name); it != sidecars.end()) {
        files["resources/" + it->second] = sourceResources / it->second;
      }
    }
  }

  // Configuration.
  std::vector<std::string> configFiles;
  if (!ListFiles(contentDir / "config", configFiles, error)) return std::nullopt;
  for (const std::string& rel : configFiles) files["config/" + rel] = contentDir / "config" / rel;

  // Moving is sound because each name occurs once in BundleNames().
  for (const std::string& name : BundleNames()) plan.bundles.push_back(std::move(bundles[name]));
  for (auto& [path, source] : files) plan.files.push_back({path, source});
  return plan;
}

// Entries are added in plan order, so equal plans and sources lead to the same sequence of writer
// calls.
std::optional<std::vector<uint8_t>> ContentPacker::Pack(const Bundle& bundle, std::string& error) {
  engine::AssetBundleWriter writer;
  for (const Entry& entry : bundle.entries) {
    std::optional<std::vector<uint8_t>> bytes;
    if (entry.kind == engine::AssetKind::Scene && !entry.scenesDir.empty()) {
      std::string why;
      bytes = SceneExtends::Resolve(entry.scenesDir, entry.source, why);
      if (!bytes) {
        error = "bundle \"" + bundle.name + "\": " + why;
        return std::nullopt;
      }
    } else {
      // Everything except bundled scenes goes in byte for byte, without being parsed.
      bytes = engine::ReadFileBytes(entry.source);
      if (!bytes) {
        error = "cannot read " + entry.source.string();
        return std::nullopt;
      }
    }
    std::string why;
    if (!writer.Add(entry.kind, entry.name, *bytes, &why)) {
      error = "bundle \"" + bundle.name + "\": " + entry.source.string() + ": " + why;
      return std::nullopt;
    }
  }
  std::string why;
  auto bytes = writer.Finish(bundle.name, &why);
  // An empty result is how Finish reports failure; a bundle without entries is still passed to it.
  if (bytes.empty()) {
    error = "bundle \"" + bundle.name + "\": " + why;
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<ContentPacker::BuiltBundle>> ContentPacker::Build(
    const fs::path& contentDir, const fs::path& stageDir, const fs::path& outDir,
    std::string& error) {
  // Checked before anything is written, since the build overwrites files in the output folder and
  // later deletes from it.
  if (SameFolder(outDir, contentDir) || SameFolder(outDir, stageDir)) {
    error = "the output folder " + outDir.string() + " must differ from the input folders";
    return std::nullopt;
  }
  auto plan = MakePlan(contentDir, stageDir, error);
  if (!plan) return std::nullopt;

  const std::vector<uint8_t> key = FileKeyBytes(plan->keys.fileKey);
  std::vector<std::string> written;
  std::vector<BuiltBundle> built;
  for (const Bundle& bundle : plan->bundles) {
    auto bytes = Pack(bundle, error);
    if (!bytes) return std::nullopt;
    // Works in place and must come before WriteIfChanged, which compares against the enciphered
    // bytes already on disk.
    UTILS::Encrypt::DecryptBytes(*bytes, key);  // the cipher is its own inverse
    const std::string fileName = BundleFileName(plan->keys.nameKey, bundle.name);
    const std::string path = std::string(kBundlesFolder) + "/" + fileName;
    if (!WriteIfChanged(outDir / path, *bytes, error)) return std::nullopt;
    // Recorded even when the file was unchanged and not rewritten; otherwise the clean-up below
    // would delete a file that is still current.
    written.push_back(path);
    built.push_back({bundle.name, fileName, bundle.entries.size(), bytes->size()});
  }
  for (const File& file : plan->files) {
    const auto bytes = engine::ReadFileBytes(file.source);
    if (!bytes) {
      error = "cannot read " + file.source.string();
      return std::nullopt;
    }
    if (!WriteIfChanged(outDir / file.path, *bytes, error)) return std::nullopt;
    written.push_back(file.path);
  }
  // Bundles were recorded before loose files, so sorting puts the manifest into plain path order.
  std::sort(written.begin(), written.end());

  // Files the previous build wrote and this one did not (a renamed scene, a changed key).
  const fs::path manifest = outDir / kManifestFile;
  // The old list has to be read before it is replaced below. On a first build there is none, and
  // nothing is removed. The stream closes at the end of this block, before the manifest is renamed
  // over.
  if (std::ifstream in(manifest); in) {
    const std::set<std::string> now(written.begin(), written.end());
    for (std::string line; std::getline(in, line);) {
      // The lines come from a file on disk, so each is checked before it can lead to a deletion;
      // an empty line is skipped too.
      if (!SafeRelative(line) || now.contains(line)) continue;
      std::error_code ec;
      fs::remove(outDir / line, ec);
    }
  }
  std::string list;
  for (const std::string& path : written) list += path + "\n";
  // Written last: if an earlier step fails, the previous list remains and a later build can still
  // remove what it names.
  if (!WriteIfChanged(
          manifest, std::span(reinterpret_cast<const uint8_t*>(list.data()), list.size()), error)) {
    return std::nullopt;
  }
  return built;
}

}  // namespace ZOLT::CORE
