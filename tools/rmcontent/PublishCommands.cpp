/*
 * Writes a complete server folder from packed bundles, numbered pictures and a few options.
 * RunPublish checks its input, then runs the steps in turn, and they all write through one
 * Publisher, which skips unchanged files and remembers each path. Its Finish comes last: it
 * compares those paths with the list the previous publish left and removes what is no longer made.
 * The first step that fails ends the publish with its reason in `error`, before anything is
 * removed.
 */
#include "tools/rmcontent/PublishCommands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <system_error>
#include <vector>

#include "engine/backend/sdl/SdlImage.h"
#include "engine/core/FileBytes.h"
#include "engine/render/Image.h"
#include "game/content/Encrypt.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "tools/contentlib/ContentPacker.h"
#include "tools/contentserver/ContentServer.h"
#include "tools/contentserver/WebServiceQuery.h"

namespace rmcontent {

namespace fs = std::filesystem;
using nlohmann::json;
using ZOLT::CORE::ContentPacker;
using ZOLT::MARBLE::MMDownLoadSceneManager;

namespace {

// main takes an option's name from between the dashes and the space, so "--data-version N" is
// looked up as "data-version". The names passed to Option in RunPublish must match these.
constexpr std::array<std::string_view, 8> kOptions = {
    "--bundles DIR",     "--out ROOT",     "--app-version V",       "--data-version N",
    "--backgrounds DIR", "--mapkinds DIR", "--link-resources TEXT", "--promote DIR"};

/// Written in the root: what this publish wrote, so the next one can remove what it drops.
constexpr std::string_view kManifestFile = ".rmcontent-published";
constexpr std::string_view kGameName = "MARBLE-QUILLO";
constexpr std::string_view kDevName = "DEVMORVE-MARBLE-QUILLO";

/// The games promoted when no --promote folder is given, each with the colour of its picture.
struct PromotedGame {
  std::string_view name;
  std::array<std::uint8_t, 3> rgb;
};
constexpr std::array<PromotedGame, 2> kDefaultPromoted = {{
    {"PEBBLE-RUSH", {0xE0, 0x5A, 0x2B}},
    {"ORB-GARDEN", {0x3A, 0x9E, 0x5F}},
}};

// A view into `text`, not a copy. A temporary string may be passed only when the view is used
// within the same full expression, as the calls here do.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Stamps are lower-case hex digests of the bytes as published, so for enciphered files they cover
// the enciphered form.
std::string Stamp(std::span<const uint8_t> bytes) {
  return contentserver::HexDigest("SHA256", bytes, /*upperCase=*/false);
}

// The json type keeps object keys sorted, so equal values give equal text and Publisher::Write can
// recognise an unchanged file.
std::string JsonText(const json& value) {
  return value.dump(2) + "\n";
}

/// Writes the files of one publish into the root and remembers them.
class Publisher {
 public:
  explicit Publisher(fs::path root) : root_(std::move(root)) {}

  /// Writes `bytes` at `relative` unless the file already holds them.
  bool Write(const std::string& relative, std::span<const uint8_t> bytes, std::string& error) {
    // Recorded before the comparison, since an unchanged file also belongs to this publish;
    // otherwise Finish would remove it.
    written_.insert(relative);
    const fs::path path = root_ / relative;
    if (auto old = engine::ReadFileBytes(path); old && std::ranges::equal(*old, bytes)) return true;
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, the write below fails and
    // gives the reason.
    fs::create_directories(path.parent_path(), ec);
    if (!engine::WriteFileAtomically(path, bytes, error, ".rmcontent-part")) return false;
    std::printf("wrote %s\n", relative.c_str());
    ++changed_;
    return true;
  }

  /// Removes what the previous publish wrote and this one did not, then records this one.
  bool Finish(std::string& error) {
    const fs::path manifest = root_ / kManifestFile;
    // A first publish has no manifest, so nothing is removed from a root that was filled by other
    // means.
    if (std::ifstream in(manifest); in) {
      for (std::string line; std::getline(in, line);) {
        const fs::path p(line);
        // Only a relative path without "." or ".." parts may be removed: "storage/a.json" passes,
        // "../a.json" and "/a.json" do not. A damaged manifest line is skipped without an error.
        const bool inside =
            !line.empty() && p.is_relative() && std::ranges::none_of(p, [](const fs::path& part) {
              return part == ".." || part == ".";
            });
        std::error_code ec;
        // remove returns false for a file that is already gone, so only real removals are printed
        // and counted. Folders left empty stay, as only listed files are removed.
        if (inside && !written_.contains(line) && fs::remove(root_ / p, ec)) {
          std::printf("removed %s\n", line.c_str());
          ++changed_;
        }
      }
    }
    // The set gives a sorted list with one path a line. The manifest is written directly, not
    // through Write, so it neither lists itself nor counts as a change.
    std::string list;
    for (const std::string& path : written_) list += path + "\n";
    return engine::WriteFileAtomically(manifest, Bytes(list), error, ".rmcontent-part");
  }

  int changed() const { return changed_; }

 private:
  fs::path root_;
  // Paths relative to the root with forward slashes, exactly as passed to Write; Finish compares
  // them as text with the manifest lines.
  std::set<std::string> written_;
  // Files written plus files removed; unchanged files do not count.
  int changed_ = 0;
};

// The fallback applies only when the option was not given; an option given as an empty text stays
// empty.
std::string Option(const Context& context, std::string_view name, std::string_view fallback = {}) {
  const auto it = context.options.find(name);
  return it == context.options.end() ? std::string(fallback) : it->second;
}

/// A number as picture packs are named: decimal digits, no leading zero, at most 9 digits.
std::optional<int> PictureNumber(const std::string& stem) {
  // Nine digits give at most 999999999, which fits an int. Refusing "07" while allowing "0" makes
  // name and number one to one, so no two files can claim the same number and std::to_string gives
  // the name back.
  if (stem.empty() || stem.size() > 9 || (stem.size() > 1 && stem[0] == '0') ||
      !std::ranges::all_of(stem, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int n = 0;
  const auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
  if (ec != std::errc() || end != stem.data() + stem.size()) return std::nullopt;
  return n;
}

/// The *.png files directly in `folder`, by stem.
bool ListPngs(const fs::path& folder, std::map<std::string, fs::path>& out, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = folder.string() + " is not a folder";
    return false;
  }
  // The loop stops at the first error, and the test after it turns that into a failure, so a
  // partly read folder is never taken as complete.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The comparison is case-sensitive: "1.PNG" is passed over without an error.
    if (it->is_regular_file(ec) && it->path().extension() == ".png") {
      // Folder order is unspecified; the map sorts by stem, so the output order does not depend on
      // the file system.
      out.emplace(it->path().stem().string(), it->path());
    }
  }
  if (ec) error = "cannot list " + folder.string() + ": " + ec.message();
  return !ec;
}

bool ReadInto(const fs::path& path, std::vector<uint8_t>& bytes, std::string& error) {
  auto read = engine::ReadFileBytes(path);
  if (!read) {
    error = "cannot read " + path.string();
    return false;
  }
  // Reached only on success, so a failed read leaves the caller's buffer as it was.
  bytes = std::move(*read);
  return true;
}

/// Copies the scene and map bundles and the data bundle of `bundlesDir` into the cloud area.
bool PublishBundles(Publisher& out, const fs::path& bundlesDir, const std::string& nameKey,
                    int dataVersion, std::string& error) {
  json stamps = json::object();
  std::vector<uint8_t> bytes;
  for (const std::string_view name : MMDownLoadSceneManager::ALLFILEUP) {
    const std::string file = ContentPacker::BundleFileName(nameKey, name);
    if (!ReadInto(bundlesDir / file, bytes, error)) return false;
    if (!out.Write("storage/Android/AssetBundles/2/" + file, bytes, error)) return false;
    // The stamp is keyed by the plain bundle name, although the file itself is stored under its
    // scrambled name.
    stamps[std::string(name)] = Stamp(bytes);
  }
  if (!out.Write("storage/Android/AssetBundles/2/2.json", Bytes(JsonText(stamps)), error)) {
    return false;
  }
  // The data bundle gets no stamp; its version is part of its path. Going from data version 1 to 2
  // writes under Resources/2/, and Finish then removes the file under Resources/1/ because this
  // publish did not make it.
  const std::string data =
      ContentPacker::BundleFileName(nameKey, MMDownLoadSceneManager::kDataBundle);
  if (!ReadInto(bundlesDir / data, bytes, error)) return false;
  return out.Write("storage/Android/Resources/" + std::to_string(dataVersion) + "/" + data, bytes,
                   error);
}

/// Makes one picture pack per <n>.png of `folder` (none when `folder` is empty) under
/// Android/<kind>/, its stamp file, and returns the highest number published (-1: none).
std::optional<int> PublishPictures(Publisher& out, const std::string& folder, std::string_view kind,
                                   const ZOLT::CORE::CipherSettings& keys, std::string& error) {
  // Keyed by number, not text: as text "10" sorts before "2", and the last entry has to be the
  // highest number for the result below.
  std::map<int, fs::path> pictures;
  if (!folder.empty()) {
    std::map<std::string, fs::path> files;
    if (!ListPngs(folder, files, error)) return std::nullopt;
    for (const auto& [stem, path] : files) {
      const auto n = PictureNumber(stem);
      if (!n) {
        // One wrongly named PNG stops the publish, and since this loop ends before any packing, no
        // picture of this kind has been written yet.
        error = path.string() + ": a picture's name must be its number (" + std::string(kind) + ")";
        return std::nullopt;
      }
      pictures.emplace(*n, path);
    }
  }
  const std::vector<uint8_t> fileKey = ContentPacker::FileKeyBytes(keys.fileKey);
  const std::string cloudFolder = "storage/Android/" + std::string(kind) + "/";
  json stamps = json::object();
  for (const auto& [n, path] : pictures) {
    const std::string name = std::to_string(n);
    // A bundle of the same container as the game's own, holding the one sprite the game asks
    // for by number; its bundle name tells packs of the two kinds apart.
    std::string bundleName(kind);
    // Lowers only A to Z, so the result does not depend on the locale: picture 3 of kind
    // "BackGround" goes into bundle "background_3".
    std::ranges::transform(bundleName, bundleName.begin(), [](char c) {
      return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    const ContentPacker::Bundle bundle{bundleName + "_" + name,
                                       {{engine::AssetKind::Sprite, name, path}}};
    auto bytes = ContentPacker::Pack(bundle, error);
    if (!bytes) return std::nullopt;
    ZOLT::UTILS::Encrypt::DecryptBytes(*bytes, fileKey);  // the cipher is its own inverse
    if (!out.Write(cloudFolder + ContentPacker::BundleFileName(keys.nameKey, name), *bytes,
                   error)) {
      return std::nullopt;
    }
    // Taken after the cipher, so the stamp matches the bytes in the cloud folder.
    stamps[name] = Stamp(*bytes);
  }
  // Written even with no pictures, when it holds an empty object.
  if (!out.Write(cloudFolder + std::string(kind) + ".json", Bytes(JsonText(stamps)), error)) {
    return std::nullopt;
  }
  // The map is sorted, so its last key is the highest: pictures 0, 1 and 5 give 5, not the count
  // 3.
  return pictures.empty() ? -1 : pictures.rbegin()->first;
}

/// A small round badge in `rgb`, lit from the top left: a promote picture made here, so a
/// published folder needs no art of its own.
std::optional<std::vector<uint8_t>> BadgePng(std::array<std::uint8_t, 3> rgb,
                                             const fs::path& scratch, std::string& error) {
  constexpr int kSize = 96;
  engine::Image image;
  image.width = kSize;
  image.height = kSize;
  // All bytes start at 0, so pixels outside the circle, which the loop skips, stay fully
  // transparent.
  image.rgba.assign(static_cast<std::size_t>(kSize) * kSize * 4, 0);
  // Pixel indices run from 0 to 95, so the middle is 47.5; the radius is 43.2, which leaves a
  // small margin at the edges.
  const float centre = (kSize - 1) / 2.0f;
  const float radius = kSize * 0.45f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float d = std::hypot(x - centre, y - centre);
      if (d > radius) continue;
      // The light sits at 0.6 of the centre, (28.5, 28.5). Near it shade reaches its limit of 1.2;
      // at the centre the distance is about 26.9, light is 26.9 / 86.4 = 0.31 and shade is about
      // 0.94.
      const float light = std::hypot(x - centre * 0.6f, y - centre * 0.6f) / (2 * radius);
      const float shade = std::clamp(1.25f - light, 0.45f, 1.2f);
      // The outer 4 pixels form a rim of one darker tone, without the light.
      const bool ring = d > radius - 4;
      const std::size_t i = (static_cast<std::size_t>(y) * kSize + x) * 4;
      for (int c = 0; c < 3; ++c) {
        const float value = ring ? rgb[c] * 0.55f : rgb[c] * shade;
        // Shade may exceed 1: 0xE0 is 224, and 224 * 1.2 = 268.8 would not fit a byte without the
        // clamp.
        image.rgba[i + c] = static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
      }
      image.rgba[i + 3] = 255;
    }
  }
  std::string why;
  // WritePng writes to a path, so the picture goes through the scratch file and is read back; the
  // file is removed before the result is returned.
  if (!engine::WritePng(image, scratch.string(), &why)) {
    error = "cannot make a promote picture: " + why;
    return std::nullopt;
  }
  auto bytes = engine::ReadFileBytes(scratch);
  std::error_code ec;
  fs::remove(scratch, ec);
  if (!bytes) error = "cannot read " + scratch.string();
  return bytes;
}

/// webservice.json and the promote pictures. The token of an earlier publish is kept, so
/// clients that hold it stay signed in across publishes.
bool PublishWebService(Publisher& out, const fs::path& root, const std::string& promoteDir,
                       std::string& error) {
  std::string token;
  if (std::ifstream in(root / contentserver::kWebServiceFile); in) {
    // Parsing without exceptions turns a damaged file into a value that is not an object, so a new
    // token is made instead of the publish failing.
    const json old = json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (old.is_object() && old.contains("token") && old["token"].is_string()) {
      token = old["token"].get<std::string>();
    }
  }
  if (token.empty()) {
    std::random_device random;
    // Eight hex digits and the closing null. Four rounds, each padded with zeros to full width,
    // make a token of 32 digits.
    char digits[9];
    for (int i = 0; i < 4; ++i) {
      std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
      token += digits;
    }
  }
  const std::string folder = std::string(contentserver::kPromoteFolder) + "/";
  json promote = json::array();
  // A given folder replaces the default games altogether; one without PNG files gives an empty
  // promote list. Each file's stem serves as the game's name.
  if (!promoteDir.empty()) {
    std::map<std::string, fs::path> files;
    if (!ListPngs(promoteDir, files, error)) return false;
    std::vector<uint8_t> bytes;
    for (const auto& [game, path] : files) {
      if (!ReadInto(path, bytes, error) || !out.Write(folder + game + ".png", bytes, error)) {
        return false;
      }
      promote.push_back({{"GameName", game}, {"image", game + ".png"}});
    }
  } else {
    std::error_code ec;
    // BadgePng puts its scratch file in this folder before Publisher::Write has had a chance to
    // make it.
    fs::create_directories(root / contentserver::kPromoteFolder, ec);
    for (const PromotedGame& game : kDefaultPromoted) {
      const std::string file = std::string(game.name) + ".png";
      // The scratch name starts with a dot and ends in ".new", as in ".ORB-GARDEN.png.new", so it
      // cannot clash with the published picture. It bypasses the Publisher and so never enters the
      // manifest.
      const auto png = BadgePng(game.rgb, root / (folder + "." + file + ".new"), error);
      if (!png || !out.Write(folder + file, *png, error)) return false;
      promote.push_back({{"GameName", game.name}, {"image", file}});
    }
  }
  const json settings = {{"token", token},
                         {"gameName", kGameName},
                         {"devName", kDevName},
                         {"promote", std::move(promote)}};
  return out.Write(std::string(contentserver::kWebServiceFile), Bytes(JsonText(settings)), error);
}

}  // namespace

std::span<const std::string_view> PublishOptions() {
  return kOptions;
}

bool RunPublish(const Context& context, std::span<const std::string>, std::string& error) {
  const std::string bundlesDir = Option(context, "bundles");
  const std::string root = Option(context, "out");
  if (bundlesDir.empty() || root.empty()) {
    error = "publish needs --bundles DIR and --out ROOT";
    return false;
  }
  const std::string appVersion = Option(context, "app-version", ROLLAMARBLE_VERSION);
  const std::string dataText = Option(context, "data-version", "1");
  // The version becomes a folder name, so the rules for picture numbers suit it: "0" and "12"
  // pass, "012" and "-1" do not.
  const auto dataVersion = PictureNumber(dataText);
  if (!dataVersion) {
    error = "bad data version " + dataText;
    return false;
  }
  // Keys are loaded before the root is made, so a bad keys file leaves the disk untouched.
  const auto keys = context.LoadKeys(error);
  if (!keys) return false;

  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) {
    error = "cannot make " + root + ": " + ec.message();
    return false;
  }
  Publisher out(root);
  if (!PublishBundles(out, bundlesDir, keys->nameKey, *dataVersion, error)) return false;
  // Without the option the folder is empty, which is no error: the stamp file is still written and
  // the total becomes -1.
  const auto backgrounds =
      PublishPictures(out, Option(context, "backgrounds"), "BackGround", *keys, error);
  if (!backgrounds) return false;
  const auto mapKinds = PublishPictures(out, Option(context, "mapkinds"), "MapKind", *keys, error);
  if (!mapKinds) return false;
  const json totals = {{"totalspritebackground", *backgrounds}, {"totalspritemapkind", *mapKinds}};
  if (!out.Write("storage/totalsprites.json", Bytes(JsonText(totals)), error)) return false;

  // The game reads the data versions as the JSON text of one value, as its remote
  // configuration service hands it over.
  const json versions = {{appVersion, *dataVersion}};
  // The inner dump() makes the value a string rather than a nested object. With app version 1.2
  // and data version 3 its text is {"android":{"1.2":3},"ios":{"1.2":3}}.
  const json config = {
      {"stable_version_data", json{{"android", versions}, {"ios", versions}}.dump()},
      {"link_resources", Option(context, "link-resources")},
      {"current_version_android", appVersion},
      {"current_version_ios", appVersion}};
  if (!out.Write(std::string(contentserver::kConfigFile), Bytes(JsonText(config)), error)) {
    return false;
  }
  if (!PublishWebService(out, root, Option(context, "promote"), error)) return false;
  // Must stay after the last Write: a file written later would be missing from the new manifest,
  // and one that the old manifest lists would be removed.
  if (!out.Finish(error)) return false;
  std::printf("published %s: 8 bundles, data version %d, app version %s, %d changed\n",
              root.c_str(), *dataVersion, appVersion.c_str(), out.changed());
  return true;
}

}  // namespace rmcontent
