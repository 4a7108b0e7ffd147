/*
 * Finds named content and turns it into templates, scene documents and typed assets. A lookup goes
 * through the bundles first and falls back to loose files under resourcesDir_. Templates and
 * assets are cached together with the bundle their bytes came from, or null for a loose file, and
 * UnloadBundle uses that pointer to drop what the bundle supplied. Scene documents are parsed
 * afresh on each call and belong to the caller.
 */
#include "engine/core/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/AssetBundle.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Order matters: ResourceFile takes the first extension that exists, so a sprite "hero" with both
// hero.png and hero.jpg resolves to the .png.
std::vector<std::string_view> ExtensionsOf(AssetKind kind) {
  switch (kind) {
    case AssetKind::Scene:
    case AssetKind::Template:
      return {".json"};
    case AssetKind::Sprite:
      return {".png", ".jpg"};
    case AssetKind::Audio:
      return {".ogg", ".wav"};
    case AssetKind::Font:
      return {".ttf", ".otf"};
    case AssetKind::Text:
      return {".json", ".txt", ".bytes", ""};
  }
  return {""};
}

std::string_view FolderOf(AssetKind kind) {
  switch (kind) {
    case AssetKind::Scene:
      return "scenes/";
    case AssetKind::Template:
      return "templates/";
    default:
      return "";
  }
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
  return ReadFileBytes(path);
}

// A path that stays inside the resources folder: no absolute paths, no "..".
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  const fs::path p{std::string(path)};
  // Whole path components are compared, so "a..b" passes while "a/../b" is refused, even though it
  // would resolve to a place inside the folder.
  return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

std::unique_ptr<Template> ParseTemplate(std::string_view name, std::span<const std::uint8_t> bytes,
                                        std::string* error) {
  // The last argument turns parse exceptions off; bad input gives a discarded value instead,
  // tested below. Valid JSON that is not an object, such as [1, 2], is refused as well.
  auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (error) *error = "'" + std::string(name) + "' is not a valid JSON document";
    return nullptr;
  }
  return std::make_unique<Template>(std::string(name), std::move(doc));
}
}  // namespace

AssetDatabase::AssetDatabase(std::string resourcesDir) : resourcesDir_(std::move(resourcesDir)) {}
AssetDatabase::~AssetDatabase() = default;

// `bundle` must not be null. The returned reference refers to the bundle object itself, so it
// survives later additions and ends with UnloadBundle. A bundle added later takes precedence over
// earlier ones in FindBytesFrom.
AssetBundle& AssetDatabase::AddBundle(std::unique_ptr<AssetBundle> bundle) {
  bundles_.push_back(std::move(bundle));
  return *bundles_.back();
}

// Both caches are purged by source address while the bundle still exists. Assets callers hold
// through shared_ptr live on, but Template pointers obtained from LoadTemplate for this bundle
// become dangling. The bundle is destroyed by the final erase, so `bundle` must not be used after
// the call.
void AssetDatabase::UnloadBundle(AssetBundle& bundle, bool unloadAllLoadedObjects) {
  for (auto it = cache_.begin(); it != cache_.end();) {
    it = it->second.source == &bundle ? cache_.erase(it) : std::next(it);
  }
  for (auto it = templates_.begin(); it != templates_.end();) {
    // Templates are owned here; live objects made from them don't point back at them.
    it = it->second.second == &bundle ? templates_.erase(it) : std::next(it);
  }
  bundle.Unload(unloadAllLoadedObjects);
  bundles_.erase(std::remove_if(bundles_.begin(), bundles_.end(),
                                [&](const auto& b) { return b.get() == &bundle; }),
                 bundles_.end());
}

// When several bundles share a name, the one added first is returned, the reverse of the order
// used for looking up content.
AssetBundle* AssetDatabase::FindBundle(std::string_view name) const {
  for (const auto& b : bundles_) {
    if (b->name() == name) return b.get();
  }
  return nullptr;
}

std::optional<std::string> AssetDatabase::ResourceFile(std::string_view path,
                                                       AssetKind kind) const {
  if (resourcesDir_.empty() || !SafeRelative(path)) return std::nullopt;
  // With resourcesDir_ "res", the template "ui/menu" is looked for at
  // "res/templates/ui/menu.json".
  const std::string base = resourcesDir_ + "/" + std::string(FolderOf(kind)) + std::string(path);
  for (std::string_view ext : ExtensionsOf(kind)) {
    std::string candidate = base + std::string(ext);
    std::error_code ec;
    // The error_code overload doesn't throw on a file system error; such a candidate counts as
    // absent and the next extension is tried.
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<AssetDatabase::Bytes> AssetDatabase::FindBytesFrom(std::string_view name,
                                                                 AssetKind kind,
                                                                 const AssetBundle** source) const {
  // Walks from newest to oldest, so an entry in a later bundle hides one of the same kind and name
  // in an earlier bundle. An empty entry still counts as found.
  for (auto it = bundles_.rbegin(); it != bundles_.rend(); ++it) {
    if (auto span = (*it)->LoadAsset(name, kind)) {
      if (source) *source = it->get();
      // Copied, because the span is valid only until the bundle is unloaded.
      return Bytes(span->begin(), span->end());
    }
  }
  if (source) *source = nullptr;
  if (auto file = ResourceFile(name, kind)) return ReadFile(*file);
  return std::nullopt;
}

std::optional<AssetDatabase::Bytes> AssetDatabase::FindBytes(std::string_view name,
                                                             AssetKind kind) const {
  return FindBytesFrom(name, kind, nullptr);
}

// Search order doesn't matter for a yes or no answer. A loose file is only located here, not read.
bool AssetDatabase::Exists(std::string_view name, AssetKind kind) const {
  for (const auto& b : bundles_) {
    if (b->Contains(name, kind)) return true;
  }
  return ResourceFile(name, kind).has_value();
}

// The caller gets a pointer to the cached template and doesn't own it. Failures aren't cached, so
// a later call searches again; `error` is left untouched on success.
const Template* AssetDatabase::LoadTemplate(std::string_view name, std::string* error) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second.first.get();
  const AssetBundle* source = nullptr;
  auto bytes = FindBytesFrom(name, AssetKind::Template, &source);
  if (!bytes) {
    if (error) *error = "no template named '" + std::string(name) + "'";
    return nullptr;
  }
  auto tmpl = ParseTemplate(name, *bytes, error);
  if (!tmpl) return nullptr;
  // Taken before the move below empties `tmpl`; the template's address doesn't change when
  // ownership passes to the map.
  const Template* out = tmpl.get();
  templates_.emplace(std::string(name), std::make_pair(std::move(tmpl), source));
  return out;
}

std::shared_ptr<const Template> AssetDatabase::LoadSceneDocument(std::string_view name,
                                                                 std::string* error) const {
  auto bytes = FindBytes(name, AssetKind::Scene);
  if (!bytes) {
    if (error) *error = "no scene named '" + std::string(name) + "'";
    return nullptr;
  }
  return ParseTemplate(name, *bytes, error);
}

// Returns null when the bytes aren't found, no factory is registered for the type, or the factory
// yields nothing. None of these is cached, so the next call tries again.
std::shared_ptr<Asset> AssetDatabase::LoadAsset(std::string_view name, AssetKind kind,
                                                const std::type_info& type) {
  const std::type_index ti(type);
  const auto key = std::make_pair(ti, std::string(name));
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.asset;

  const AssetBundle* source = nullptr;
  auto bytes = FindBytesFrom(name, kind, &source);
  if (!bytes) return nullptr;
  std::shared_ptr<Asset> asset;
  // Plain text is built right here and needs no registered factory; every other combination of
  // kind and type goes through factories_.
  if (kind == AssetKind::Text && ti == std::type_index(typeid(TextAsset))) {
    asset = std::make_shared<TextAsset>(std::string(bytes->begin(), bytes->end()));
  } else {
    auto f = factories_.find(ti);
    if (f == factories_.end()) {
      log::Error("no factory for assets of kind {} ('{}')", ToString(kind), name);
      return nullptr;
    }
    asset = f->second(std::move(*bytes), name);
    if (!asset) return nullptr;
  }
  asset->SetName(std::string(name));
  // A null source, meaning a loose file, never equals a bundle's address, so UnloadBundle leaves
  // that asset cached.
  cache_[key] = Cached{asset, source};
  return asset;
}

}  // namespace engine
