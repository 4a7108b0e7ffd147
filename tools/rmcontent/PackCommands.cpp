/*
 * Builds, lists and checks packaged content by handing the real work to the content library and
 * printing what it returns. Only RunList uses the keys file of the context; the other two pass
 * folders on and leave the context unused. Bad input comes back as false with a reason, while
 * content problems found by RunCheck end the program directly.
 */
#include "tools/rmcontent/PackCommands.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/AssetBundle.h"
#include "game/content/Encrypt.h"
#include "tools/contentlib/ContentCheck.h"
#include "tools/contentlib/ContentPacker.h"
#include "tools/rmcontent/FileIO.h"

namespace rmcontent {

namespace {
constexpr int kProblemsFound = 1;
}

bool RunBuild(const Context&, std::span<const std::string> args, std::string& error) {
  const auto built = ZOLT::CORE::ContentPacker::Build(args[0], args[1], args[2], error);
  if (!built) return false;
  std::size_t total = 0;
  for (const auto& bundle : *built) {
    std::printf("%-20s %-44s %5zu entries %10zu bytes\n", bundle.name.c_str(),
                bundle.fileName.c_str(), bundle.entryCount, bundle.size);
    total += bundle.size;
  }
  std::printf("%zu bundles, %zu bytes, in %s\n", built->size(), total,
              (std::filesystem::path(args[2]) / ZOLT::CORE::ContentPacker::kBundlesFolder)
                  .string()
                  .c_str());
  return true;
}

bool RunList(const Context& context, std::span<const std::string> args, std::string& error) {
  const auto keys = context.LoadKeys(error);
  if (!keys) return false;
  auto bytes = ReadFile(args[0], error);
  if (!bytes) return false;
  // The key is passed with the call, so there is no Initialize step as in RunCipher. The bytes are
  // deciphered in place and must be plain before the bundle is parsed.
  ZOLT::UTILS::Encrypt::DecryptBytes(*bytes,
                                     ZOLT::CORE::ContentPacker::FileKeyBytes(keys->fileKey));
  std::string why;
  const auto bundle = engine::AssetBundle::LoadFromMemory(*bytes, &why);
  if (!bundle) {
    error = args[0] + ": " + why;
    return false;
  }
  std::printf("bundle %s: %zu entries\n", bundle->name().c_str(), bundle->entryCount());
  for (const engine::AssetKind kind : engine::kAllAssetKinds) {
    for (const std::string& name : bundle->GetAllAssetNames(kind)) {
      const auto data = bundle->LoadAsset(name, kind);
      // The precision limits the print to the length of the kind's text, so it needs no closing
      // null. An asset that does not load is listed with size 0.
      std::printf("%-8.*s %-40s %10zu\n", static_cast<int>(engine::ToString(kind).size()),
                  engine::ToString(kind).data(), name.c_str(), data ? data->size() : 0u);
    }
  }
  return true;
}

bool RunCheck(const Context&, std::span<const std::string> args, std::string& error) {
  std::error_code ec;
  // The error code keeps this from throwing: a missing or unreadable path counts as bad input
  // (status 2), not as a content problem (status 1).
  if (!std::filesystem::is_directory(args[0], ec)) {
    error = args[0] + " is not a folder";
    return false;
  }
  const auto problems = ZOLT::CORE::ContentCheck::Run(args[0]);
  if (problems.empty()) {
    std::printf("%s: ok\n", args[0].c_str());
    return true;
  }
  for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
  std::printf("%s: %zu problem%s\n", args[0].c_str(), problems.size(),
              problems.size() == 1 ? "" : "s");
  std::fflush(stdout);
  // Returning false would make main print an error line and end with 2, so the program ends here.
  std::exit(kProblemsFound);  // 2 stays for bad usage
}

}  // namespace rmcontent
