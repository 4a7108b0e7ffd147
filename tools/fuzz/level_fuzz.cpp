// libFuzzer target for the level files. The input holds the three texts in their parse order
// (collection marbles, map kinds, levels) separated by NUL bytes; a text left out is absent.
// Any input must load or be refused with a message, never crash; a catalogue that loads must
// answer its lookups and hold no chain longer than a track takes.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/MMReadDataJson.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every refused input logs its problems; at millions of inputs that is all the run would do.
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ZOLT::MARBLE;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::optional<std::string> texts[3];
  for (auto& text : texts) {
    if (rest.data() == nullptr) break;
    const std::size_t end = rest.find('\0');
    text = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }

  MMReadDataJson catalogue;
  std::string error;
  const bool loaded = catalogue.InitDataMarble(texts[0], texts[1], texts[2], &error);
  Check(loaded == error.empty());
  if (!loaded) return 0;

  for (const auto& [name, collection] : catalogue.CollectionMarblesJson()) {
    for (const std::string* chain :
         {&collection.CollectionMarbleOne, &collection.CollectionMarbleTwo}) {
      Check(chain->size() % 8 == 0);
      Check(chain->size() / 8 <= MMReadDataJson::kMaxMarblesPerTrack);
      Check(MMReadDataJson::ParseUIColors(*chain).size() <= chain->size() / 8);
    }
  }
  Check(catalogue.MainLevelsCount() > 0);
  for (int i = 0; i < catalogue.MainLevelsCount(); ++i) {
    const MMDataJson* collection = catalogue.CollectionMarbles(i);
    Check(collection != nullptr);
    Check(collection->CollectionMarbleOne.size() >= 8 ||
          collection->CollectionMarbleTwo.size() >= 8);
    Check(!catalogue.GetMapKindId(i).empty());
    Check(catalogue.GetMapKindNumber(i) >= -1);
  }
  Check(catalogue.CollectionMarbles(catalogue.MainLevelsCount()) == nullptr);
  Check(catalogue.CollectionMarbles(-1) == nullptr);
  return 0;
}
