// libFuzzer target for the stored player data: the saved level list, one level record and the
// resource maps, each read from the same input. Any text must be read or refused, never crash;
// a value that is read, written back and read again must come back equal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/MMDataSaveGame.h"
#include "game/data/MMListDataSaveGame.h"
#include "game/data/MMStoredText.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ZOLT::MARBLE;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto list = MMListDataSaveGame::FromJson(text)) {
    const auto again = MMListDataSaveGame::FromJson(list->ToJson());
    Check(again && again->ListData == list->ListData);
    // The records the game reads from the list survive a write through FromRecords.
    for (const std::string& recordText : list->ListData) {
      const auto record = MMDataSaveGame::FromJson(recordText);
      if (!record) continue;
      const auto stored =
          MMListDataSaveGame::FromJson(MMListDataSaveGame::FromRecords({*record}).ToJson());
      Check(stored && stored->ListData.size() == 1);
      Check(MMDataSaveGame::FromJson(stored->ListData[0]) == record);
    }
  }

  if (const auto record = MMDataSaveGame::FromJson(text)) {
    Check(MMDataSaveGame::FromJson(record->ToJson()) == record);
  }

  if (const auto dict = StoredText::DecodeDict(text)) {
    Check(StoredText::DecodeDict(StoredText::EncodeDict(*dict)) == dict);
  }

  if (const auto ticks = StoredText::ParseTicks(text)) {
    Check(StoredText::ParseTicks(StoredText::TicksText(*ticks)) == ticks);
  }
  return 0;
}
