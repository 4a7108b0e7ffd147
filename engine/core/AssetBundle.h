#pragma once

// Asset bundle: the engine's container of named content entries (scenes, templates, sprites,
// audio, fonts, texts), read whole into memory and kept there as read: entries are handed out
// as views into the file's own bytes.
//
// File format, all integers little-endian:
//
//   header   4 bytes  magic "RMBN"
//            u16      format version (1)
//            u16      flags (0; any other value is refused)
//            u32      entry count
//            u32      bundle name length, then that many bytes of bundle name
//   table    per entry, in order:
//            u8       kind (AssetKind value)
//            u16      name length, then that many bytes of name
//            u32      data offset, from the start of the data section
//            u32      data length
//   checksum u32      CRC-32 (IEEE 802.3, as zlib's crc32) of every byte of the file except these
//                     four, in file order: the header and table before them and all that follows
//   data     the entries' bytes; the data section runs from after the checksum to the end of file
//
// Names (bundle and entries) are non-empty, well-formed UTF-8 without control characters, so
// they print on one line. An entry name is unique among entries of its kind and may contain '/';
// scene entries are named by scene name ("MenuScene"). Data ranges lie inside the data section;
// the writer lays them out back to back in table order, the reader does not require that.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetKind.h"

namespace engine {

namespace bundle_format {
inline constexpr char kMagic[4] = {'R', 'M', 'B', 'N'};
inline constexpr std::uint16_t kVersion = 1;
/// Magic, version, flags, entry count, bundle name length.
inline constexpr std::size_t kHeaderSize = 16;
/// Kind, name length, a one-byte name, offset, length: the least an entry can take.
inline constexpr std::size_t kMinEntrySize = 12;
inline constexpr std::size_t kMaxNameLength = 0xFFFF;

/// CRC-32 of `bytes`, continuing from `crc` (the CRC of the bytes before; 0 to start), so that
/// Crc32(b, Crc32(a)) == Crc32(a followed by b).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

/// Why `name` cannot name a bundle or an entry (empty, too long, not UTF-8, a control
/// character), or an empty view when it can.
std::string_view NameProblem(std::string_view name);
}  // namespace bundle_format

/// A loaded bundle. It keeps the file's bytes; the spans it hands out stay valid until Unload
/// or destruction, so a caller that needs the bytes longer copies them.
class AssetBundle final {
 public:
  /// Parses `bytes` and keeps them, without a copy. On any problem returns null and, when
  /// `error` is given, sets it to a one-line reason. Never reads outside `bytes`, never throws.
  static std::unique_ptr<AssetBundle> LoadFromBytes(std::vector<std::uint8_t> bytes,
                                                    std::string* error);
  /// LoadFromBytes of a copy of `bytes` (which may be released afterwards).
  static std::unique_ptr<AssetBundle> LoadFromMemory(std::span<const std::uint8_t> bytes,
                                                     std::string* error);
  /// Reads the whole file at `path`, then LoadFromBytes; messages start with the path.
  static std::unique_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string* error);

  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  /// The bundle's own name, as written into the file; kept after Unload.
  const std::string& name() const { return name_; }
  /// Number of entries; 0 after Unload.
  std::size_t entryCount() const { return entries_.size(); }
  bool isUnloaded() const { return unloaded_; }

  /// Names of the scene entries, in table order.
  std::vector<std::string> GetAllScenePaths() const { return GetAllAssetNames(AssetKind::Scene); }
  /// Names of all entries in table order; a name used by two kinds appears twice.
  std::vector<std::string> GetAllAssetNames() const;
  /// Names of the entries of one kind, in table order.
  std::vector<std::string> GetAllAssetNames(AssetKind kind) const;
  bool Contains(std::string_view name, AssetKind kind) const;

  /// The entry's raw bytes (possibly empty), or nothing when there is no such entry or the
  /// bundle was unloaded. Valid until Unload or destruction.
  std::optional<std::span<const std::uint8_t>> LoadAsset(std::string_view name,
                                                         AssetKind kind) const;
  /// The entry's bytes copied into a string; no encoding check.
  std::optional<std::string> LoadText(std::string_view name,
                                      AssetKind kind = AssetKind::Text) const;

  /// Drops the table and the data: afterwards the bundle holds no entries and LoadAsset finds
  /// nothing; bytes callers copied out are unaffected. The bundle itself hands out bytes only;
  /// `unloadAllLoadedObjects` is for the resource layer above, which owns the objects made
  /// from those bytes and decides whether they go too. Calling it again does nothing.
  void Unload(bool unloadAllLoadedObjects);

 private:
  struct Entry {
    AssetKind kind;
    std::string name;
    std::uint32_t offset;  // from dataStart_
    std::uint32_t length;
  };

  AssetBundle() = default;
  // Fills the table of this bundle from `bytes`; false with `error` set on the first problem
  // found. The bytes themselves are kept by the caller.
  bool Parse(std::span<const std::uint8_t> bytes, std::string& error);

  // The steps of Parse, in file order; each returns false with `error` set on a fault.
  struct Header {
    std::uint32_t count = 0;  // entries in the table
    std::string_view name;    // the bundle's name, inside the parsed bytes
    std::size_t tableStart = 0;
  };
  static bool ParseHeader(std::span<const std::uint8_t> bytes, Header& header, std::string& error);
  // Reads the entry table; `tableEnd` is where the checksum follows it.
  static bool ParseEntryTable(std::span<const std::uint8_t> bytes, const Header& header,
                              std::vector<Entry>& entries, std::size_t& tableEnd,
                              std::string& error);
  // Every entry's data lies inside the data section.
  static bool CheckDataRanges(const std::vector<Entry>& entries, std::size_t dataStart,
                              std::size_t fileSize, std::string& error);
  // The entries' indices sorted by (kind, name); two entries of one kind and name are a fault.
  static bool SortEntries(const std::vector<Entry>& entries, std::vector<std::uint32_t>& index,
                          std::string& error);
  // Entry for (kind, name), or null.
  const Entry* Find(std::string_view name, AssetKind kind) const;

  std::string name_;
  std::vector<Entry> entries_;        // table order
  std::vector<std::uint32_t> index_;  // entries_ indices sorted by (kind, name)
  std::vector<std::uint8_t> file_;    // the whole file
  std::size_t dataStart_ = 0;         // where its data section starts
  bool unloaded_ = false;
};

}  // namespace engine
