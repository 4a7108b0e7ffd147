// libFuzzer target for the asset bundle reader. Any input must either load or be refused with a
// one-line message; a bundle that loads must hand out every entry it lists, and writing those
// entries out again must give a bundle that loads to the same contents. Built with
// FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION, so checksum mismatches do not stop the reader and
// mutated inputs reach the code past the checksum.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/AssetBundle.h"
#include "engine/core/AssetBundleWriter.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  std::string error;
  const auto bundle = AssetBundle::LoadFromMemory({data, size}, &error);
  if (!bundle) {
    Check(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }

  AssetBundleWriter writer;
  for (AssetKind kind : kAllAssetKinds) {
    for (const std::string& name : bundle->GetAllAssetNames(kind)) {
      Check(bundle->Contains(name, kind));
      const auto bytes = bundle->LoadAsset(name, kind);
      Check(bytes.has_value());
      Check(writer.Add(kind, name, *bytes, &error));
    }
  }
  Check(writer.entryCount() == bundle->entryCount());

  const auto again = AssetBundle::LoadFromMemory(writer.Finish(bundle->name()), &error);
  Check(again != nullptr);
  Check(again->name() == bundle->name());
  for (AssetKind kind : kAllAssetKinds) {
    const auto names = bundle->GetAllAssetNames(kind);
    Check(again->GetAllAssetNames(kind) == names);
    for (const std::string& name : names) {
      const auto before = bundle->LoadAsset(name, kind);
      const auto after = again->LoadAsset(name, kind);
      Check(after.has_value() &&
            std::equal(before->begin(), before->end(), after->begin(), after->end()));
    }
  }

  const auto names = bundle->GetAllAssetNames();
  bundle->Unload(true);
  for (AssetKind kind : kAllAssetKinds) {
    for (const std::string& name : names) Check(!bundle->LoadAsset(name, kind));
  }
  return 0;
}
