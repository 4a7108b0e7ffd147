#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AssetKind.h"

namespace engine {

/// Builds an asset bundle file (format described in AssetBundle.h) from entries added one by
/// one; the content builder packs every bundle with it. Entries keep the order they were added.
class AssetBundleWriter final {
 public:
  /// Adds an entry, copying `bytes` (which may be empty). Refuses, returning false and setting
  /// `error` when given, an unknown kind, a name that is not a valid asset name, a name already
  /// used by an entry of the same kind, and data that would push the data section past 4 GiB.
  bool Add(AssetKind kind, std::string_view name, std::span<const std::uint8_t> bytes,
           std::string* error = nullptr);
  /// Add with the bytes of `text`.
  bool AddText(AssetKind kind, std::string_view name, std::string_view text,
               std::string* error = nullptr);

  std::size_t entryCount() const { return entries_.size(); }

  /// The complete bundle file named `bundleName`. Can be called again, also after more Adds.
  /// Returns an empty vector and sets `error` when the bundle name is not a valid name.
  std::vector<std::uint8_t> Finish(std::string_view bundleName, std::string* error = nullptr) const;

 private:
  struct Entry {
    AssetKind kind;
    std::string name;
    std::uint32_t offset;
    std::uint32_t length;
  };

  std::vector<Entry> entries_;
  std::set<std::pair<AssetKind, std::string>> used_;
  std::vector<std::uint8_t> data_;
};

}  // namespace engine
