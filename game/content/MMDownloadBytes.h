#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZOLT::MARBLE {

/// The stamp fetcher of one kind of downloadable file: the stamps of the copies the game holds
/// (from the player data store) and the stamps the cloud announces (its stamp file, a JSON
/// object of plain name to stamp text). A file is fetched again only when the two differ.
class MMDownloadBytes {
 public:
  using StringMap = std::map<std::string, std::string>;
  /// Largest stamp file read.
  static constexpr std::int64_t kMaxStampBytes = 1 << 20;

  virtual ~MMDownloadBytes();
  MMDownloadBytes(const MMDownloadBytes&) = delete;
  MMDownloadBytes& operator=(const MMDownloadBytes&) = delete;

  const StringMap& DictLocalBytes() const { return _dictLocalBytes; }
  void DictLocalBytes(StringMap value) { _dictLocalBytes = std::move(value); }
  const StringMap& DictDownloadBytes() const { return _dictDownloadBytes; }
  /// The cloud stamps have arrived.
  bool IsCheck() const { return _isCheck; }
  /// A stamp fetch is under way.
  bool IsFetching() const { return _fetching; }

  /// The local stamps from the store (seeded with every name at "0" when it holds none), then
  /// the cloud stamps, when the cloud is reachable and they have not arrived yet.
  void Download();

  const std::string& cloudPath() const { return _cloudPath; }

 protected:
  MMDownloadBytes(std::string cloudPath, std::vector<std::string> names);
  /// The stamps kept in the player data store for this kind.
  virtual const StringMap& _Stored() const = 0;

 private:
  void _DownloadBytes();

  std::string _cloudPath;
  std::vector<std::string> _names;
  StringMap _dictLocalBytes;
  StringMap _dictDownloadBytes;
  bool _isCheck = false;
  bool _fetching = false;
  // Callbacks check it: a fetcher destroyed before its answer came must not be touched.
  std::shared_ptr<MMDownloadBytes*> _alive;
};

}  // namespace ZOLT::MARBLE
