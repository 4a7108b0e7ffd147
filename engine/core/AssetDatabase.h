#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/AssetKind.h"

namespace engine {

class AssetBundle;
class Template;

/// Where assets come from: the loaded asset bundles (the most recently loaded first) and
/// the built-in resources folder of the packaged content. Assets are made once per name by
/// the factory of their type and shared; unloading a bundle forgets what came from it but
/// leaves what callers already hold alive.
class AssetDatabase final {
 public:
  using Bytes = std::vector<std::uint8_t>;
  /// Makes an asset of the bytes found for a name; they are the factory's own to keep (a
  /// picture decoded later keeps its file bytes without copying them again).
  using Factory = std::function<std::shared_ptr<Asset>(Bytes, std::string_view name)>;

  explicit AssetDatabase(std::string resourcesDir);
  ~AssetDatabase();

  // ---- bundles
  AssetBundle& AddBundle(std::unique_ptr<AssetBundle> bundle);
  /// Unloads and forgets a bundle; assets already taken from it stay valid.
  void UnloadBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);
  const std::vector<std::unique_ptr<AssetBundle>>& bundles() const { return bundles_; }
  AssetBundle* FindBundle(std::string_view name) const;

  // ---- built-in resources
  const std::string& resourcesDir() const { return resourcesDir_; }
  /// The file of a built-in resource: `<resources>/<path>` with the kind's extensions tried.
  std::optional<std::string> ResourceFile(std::string_view path, AssetKind kind) const;

  // ---- lookups (bundles first, then built-in resources)
  std::optional<Bytes> FindBytes(std::string_view name, AssetKind kind) const;
  bool Exists(std::string_view name, AssetKind kind) const;
  /// A parsed template, cached; null (and `error`) when missing or malformed.
  const Template* LoadTemplate(std::string_view name, std::string* error = nullptr);
  /// A parsed scene document; null (and `error`) when missing or malformed.
  std::shared_ptr<const Template> LoadSceneDocument(std::string_view name,
                                                    std::string* error = nullptr) const;

  template <typename T>
  void RegisterFactory(std::function<std::shared_ptr<T>(Bytes, std::string_view)> make) {
    factories_[std::type_index(typeid(T))] = [make = std::move(make)](Bytes bytes, auto name) {
      return std::static_pointer_cast<Asset>(make(std::move(bytes), name));
    };
  }
  /// The named asset of type T (made by its factory), cached; null when missing.
  template <typename T>
  std::shared_ptr<T> Load(std::string_view name) {
    return std::static_pointer_cast<T>(LoadAsset(name, T::kKind, typeid(T)));
  }
  std::shared_ptr<Asset> LoadAsset(std::string_view name, AssetKind kind,
                                   const std::type_info& type);

 private:
  struct Cached {
    std::shared_ptr<Asset> asset;
    const AssetBundle* source = nullptr;  // null: built-in resource
  };
  std::optional<Bytes> FindBytesFrom(std::string_view name, AssetKind kind,
                                     const AssetBundle** source) const;

  std::string resourcesDir_;
  std::vector<std::unique_ptr<AssetBundle>> bundles_;
  std::unordered_map<std::type_index, Factory> factories_;
  std::map<std::pair<std::type_index, std::string>, Cached> cache_;
  std::map<std::string, std::pair<std::unique_ptr<Template>, const AssetBundle*>, std::less<>>
      templates_;
};

}  // namespace engine
