// libFuzzer target for the web service replies: the same input read as the app information
// reply, as the promote list reply and as a promote picture. Anything must be read or refused,
// never crash; whatever is read keeps the limits the client relies on.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/webservice/JSONAppInfo.h"
#include "game/webservice/JSONPromoteList.h"
#include "game/webservice/PromotePicture.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckWrapper(const ZOLT::CORE::JSONWrapper& reply) {
  using ZOLT::CORE::JSONWrapper;
  Check(reply.Token.size() <= JSONWrapper::kMaxTextBytes);
  Check(reply.GameName.size() <= JSONWrapper::kMaxTextBytes);
  Check(reply.DevName.size() <= JSONWrapper::kMaxTextBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ZOLT::CORE;
  // Refused links are logged; the lines would only slow the run down.
  spdlog::set_level(spdlog::level::off);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto info = JSONAppInfo::FromJson(text);
  if (info) {
    Check(size <= JSONWrapper::kMaxReplyBytes);
    CheckWrapper(*info);
  }

  if (const auto list = JSONPromoteList::FromJson(text)) {
    Check(size <= JSONWrapper::kMaxReplyBytes);
    CheckWrapper(*list);
    // Both replies share their members: a list that reads is also app information, alike.
    Check(info && info->Result == list->Result && info->Code == list->Code &&
          info->Token == list->Token && info->GameName == list->GameName &&
          info->DevName == list->DevName && info->Data.has_value() == list->Data.has_value());
    if (list->Data) {
      Check(list->Data->Items.size() <= JSONPromoteList::kMaxItems);
      for (const JSONPromoteItem& item : list->Data->Items) {
        Check(item.GameName.size() <= JSONWrapper::kMaxTextBytes);
        Check(item.LinkImage.empty() || JSONPromoteItem::IsAcceptedLink(item.LinkImage));
        Check(!item.ImageData);
      }
    }
  }

  if (const auto picture = PromotePicture::FromPng(std::span(data, size))) {
    Check(size <= PromotePicture::kMaxBytes);
    Check(picture->width >= 1 && picture->width <= PromotePicture::kMaxSide);
    Check(picture->height >= 1 && picture->height <= PromotePicture::kMaxSide);
    Check(picture->png.size() == size &&
          std::equal(picture->png.begin(), picture->png.end(), data));
  }
  return 0;
}
