/*
 * Runs a chain of signed web requests in which an accepted reply starts the next step.
 * GetAppInfo's reply yields a token, GetPromoteList signs with it and refills WebConfig's
 * PromoteDic, and OnPromoteList then finds a picture for each entry on disk or through
 * DownloadImage. The token and PromoteDic are the state these steps share. Initialize comes first:
 * until it has set the client and the address, requests are answered with an error. Reply handlers
 * reach the component through a weak reference, so a reply that arrives after its destruction is
 * dropped.
 */
#include "game/webservice/WebService.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Encoding.h"
#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Report.h"
#include "engine/net/HttpClient.h"
#include "engine/services/Application.h"
#include "game/content/MMPathUtils.h"
#include "game/webservice/JSONAppInfo.h"
#include "game/webservice/JSONPromoteList.h"
#include "game/webservice/WebConfig.h"
#include "game/webservice/WebServiceName.h"

namespace ZOLT::CORE {
namespace {

struct Services {
  engine::HttpClient* http = nullptr;
  std::string wsApi;
};
// Built on first use, so UseServices can run before any component exists. The HTTP client is
// borrowed: Initialize copies the bare pointer, so the client must outlive the component that uses
// it.
Services& PendingServices() {
  static Services services;
  return services;
}

/// Names the temporary files of picture downloads; never a name from the network.
int& DownloadCounter() {
  static int counter = 0;
  return counter;
}

nlohmann::json& ReportSection(engine::Engine& engine) {
  return engine.report().Section("webService");
}

/// Logs a request that failed, puts its outcome in the report section under `what` (state
/// and code) and hands it to the caller: the body of a reply, nothing without one.
void Finish(engine::Engine& engine, const char* what, const WebService::RequestCallback& callback,
            const engine::HttpResult& reply, bool success, int code) {
  if (!reply.ok) {
    engine::log::Warn("[WebService] - [{}] - no reply: {}", what, reply.error);
  } else if (!success) {
    engine::log::Warn("[WebService] - [{}] - reply refused ({} bytes)", what, reply.text.size());
  }
  // Written before the callback runs, so a callback that reads the report sees this outcome. Only
  // state and code are set; other keys of the entry, such as the item count, stay.
  nlohmann::json& entry = ReportSection(engine)[what];
  entry["state"] = success ? "done" : "failed";
  entry["code"] = code;
  if (callback) callback(reply.ok ? reply.text : std::string(), success, code);
}

// Falls back to "0" so that the Time value of a link is not left blank.
std::string FloatText(float value) {
  std::string text = engine::ShortestText(value);
  return text.empty() ? std::string("0") : text;
}

/// A cached picture, or null when the file is missing, too large or not a PNG.
std::shared_ptr<const PromotePicture> ReadCachedPicture(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The size is checked before reading, so an oversized file is never loaded into memory. The
  // error code comes first because the size means nothing after a failure.
  if (ec || size > PromotePicture::kMaxBytes) return nullptr;
  const auto bytes = engine::ReadFileBytes(path);
  return bytes ? PromotePicture::FromPng(*bytes) : nullptr;
}

}  // namespace

bool WebService::applicationIsQuitting = false;

void WebService::UseServices(engine::HttpClient* http, std::string wsApi) {
  PendingServices() = Services{http, std::move(wsApi)};
}

void WebService::ResetForTests() {
  PendingServices() = {};
  applicationIsQuitting = false;
  WebConfig::ResetForTests();
}

std::string WebService::Sign(std::string_view gameName, std::string_view dev, int platform,
                             int versionGame, std::string_view devideID, std::string_view token) {
  // The order is part of the signature and there are no separators: "Ab", "C", 2, 10, "x" and "t"
  // are hashed as "AbC210xt".
  std::string text;
  text.append(gameName).append(dev);
  text += std::to_string(platform);
  text += std::to_string(versionGame);
  text.append(devideID).append(token);
  std::string hex = engine::encoding::Md5Hex(text);
  for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return hex;
}

std::string WebService::RequestLink(std::string_view request, std::string_view gameName,
                                    std::string_view dev) const {
  const WebConfig& config = WebConfig::Instance();
  const std::string platform = std::to_string(config.Platform());
  const std::string versionCode = std::to_string(config.VersionCode());
  const std::string versionGame = std::to_string(config.VersionGame());
  // Signs the raw values; percent-encoding happens only when the link is put together. Partner,
  // version code, build, language and time travel in the link but are not covered by the
  // signature.
  const std::string sign =
      Sign(gameName, dev, config.Platform(), config.VersionGame(), config.DevideID(), _token);
  const std::string time = FloatText(static_cast<float>(engine().clock().realtimeSinceStartup()));
  // The request text brings the "?" and its own parameters, while APIRequireFormat begins with
  // "&", so the two parts must be joined in this order.
  return config.WsAPI() + WebServiceName::FormatQuery(request, {gameName, dev}) +
         WebServiceName::FormatQuery(
             WebServiceName::APIRequireFormat,
             {config.Partner(), platform, versionCode, versionGame, config.BuildID(),
              config.DevideID(), _token, config.Lang(), sign, time});
}

std::filesystem::path WebService::PromoteCacheFile(std::string_view gameName) {
  const std::string fileName = std::string(gameName) + ".png";
  // The name comes from the server's list and becomes part of a path. The bare name is tested as
  // well as the joined one, because the extension can disguise it: ".." would become "...png".
  if (!MMPathUtils::IsPlainFileName(gameName) || !MMPathUtils::IsPlainFileName(fileName)) {
    return {};
  }
  return MMPathUtils::GetSavePath(PROMOTE_SAVE_FOLDER, fileName);
}

void WebService::Awake() {
  engine().DontDestroyOnLoad(gameObject());
}

void WebService::OnEnable() {
  applicationIsQuitting = false;
}

void WebService::OnDestroy() {
  applicationIsQuitting = true;
}

void WebService::Initialize() {
  if (engine::Application* app = engine::Application::Current()) {
    WebConfig::Instance().InitPhoneInfos(*app);
  }
  const Services& services = PendingServices();
  // Client and address count only as a pair; if either is missing, both are cleared. The pending
  // services are copied, not consumed, so a later Initialize finds them again.
  const bool usable = services.http != nullptr && !services.wsApi.empty();
  _http = usable ? services.http : nullptr;
  WebConfig::Instance().WsAPI(usable ? services.wsApi : std::string());
  ReportSection(engine())["started"] = usable;
  if (!usable) engine::log::Info("[WebService] - no services address: nothing is requested");
  // Raised last, with or without a service, so listeners can already send requests or ask
  // connected().
  onInitializedDone.Invoke();
}

void WebService::_Send(const std::string& link, std::function<void(engine::HttpResult)> onReply) {
  if (_http == nullptr) {
    // Replies never come inside the call that asked, with or without a service.
    engine().Post([onReply = std::move(onReply)] {
      engine::HttpResult none;
      none.error = "no web service address";
      onReply(std::move(none));
    });
    return;
  }
  // Counts only requests handed to the HTTP client. Picture downloads do not pass through here and
  // have their own counters.
  _Count("requests");
  // A longer reply would be refused anyway; the limit keeps it from being received at all.
  _http->GetText(link, kRequestTimeoutSeconds, std::move(onReply),
                 static_cast<std::int64_t>(JSONWrapper::kMaxReplyBytes));
}

void WebService::GetAppInfo(RequestCallback callback, std::string_view gameName,
                            std::string_view dev) {
  // The reply may arrive after the component is gone; the weak reference then yields null and the
  // callback is not called.
  engine::WeakRef<WebService> self(this);
  _Send(RequestLink(WebServiceName::GetAppInfo, gameName, dev),
        [self, callback = std::move(callback)](const engine::HttpResult& reply) {
          if (WebService* live = self.get()) live->_OnAppInfoReply(reply, callback);
        });
}

void WebService::GetPromoteList(RequestCallback callback, std::string_view gameName,
                                std::string_view dev) {
  engine::WeakRef<WebService> self(this);
  // The link is signed with the token held now, but the reply is compared with the token held when
  // it arrives.
  _Send(RequestLink(WebServiceName::GetPromoteList, gameName, dev),
        [self, callback = std::move(callback)](const engine::HttpResult& reply) {
          if (WebService* live = self.get()) live->_OnPromoteListReply(reply, callback);
        });
}

void WebService::_OnAppInfoReply(const engine::HttpResult& reply, const RequestCallback& callback) {
  // A request without a reply is reported through the callback's code alone; onAppInfoFail belongs
  // to the refused branch below.
  if (!reply.ok) return Finish(engine(), "appInfo", callback, reply, false, kCodeNetwork);
  const std::optional<JSONAppInfo> info = JSONAppInfo::FromJson(reply.text);
  if (!info || info->Result != 1 || info->Code != 1 || !info->Data) {
    onAppInfoFail.Invoke();
    return Finish(engine(), "appInfo", callback, reply, false, kCodeRefused);
  }
  // Must be stored before GetPromoteList is called, which signs its link with it and accepts only
  // a list carrying the same token.
  _token = info->Token;
  Finish(engine(), "appInfo", callback, reply, true, info->Code);
  engine::WeakRef<WebService> self(this);
  GetPromoteList(
      [self](const std::string& text, bool success, int code) {
        if (WebService* live = self.get()) live->OnPromoteList(text, success, code);
      },
      info->GameName, info->DevName);
}

void WebService::_OnPromoteListReply(const engine::HttpResult& reply,
                                     const RequestCallback& callback) {
  if (!reply.ok) return Finish(engine(), "promoteList", callback, reply, false, kCodeNetwork);
  std::optional<JSONPromoteList> list = JSONPromoteList::FromJson(reply.text);
  // The tests run left to right, so the list is read only once it is known to exist. A refused
  // reply returns before the dictionary is touched and leaves the earlier entries in place.
  if (!list || list->Result != 1 || list->Code != 1 || !list->Data || list->Token != _token) {
    return Finish(engine(), "promoteList", callback, reply, false, kCodeRefused);
  }
  auto& dic = WebConfig::Instance().PromoteDic;
  dic.clear();
  for (JSONPromoteItem& item : list->Data->Items) {
    // A repeated GameName replaces the earlier item, so the count reported below is of distinct
    // names: items A, B, A give 2.
    dic.insert_or_assign(item.GameName, std::move(item));
  }
  ReportSection(engine())["promoteList"]["items"] = dic.size();
  Finish(engine(), "promoteList", callback, reply, true, list->Code);
}

void WebService::OnPromoteList(const std::string& /*text*/, bool success, int /*code*/) {
  // Raised before the pictures are looked up, so listeners may meet entries whose ImageData is
  // still null.
  if (success) onLoadConfigPromoteListDone.Invoke();
  engine::WeakRef<WebService> self(this);
  // Runs after a failed request too, and then works on whatever entries the dictionary still
  // holds.
  for (auto& [name, item] : WebConfig::Instance().PromoteDic) {
    if (item.ImageData) continue;
    const std::filesystem::path cache = PromoteCacheFile(name);
    if (!cache.empty()) {
      // A cached picture is set directly and raises no onResourcePromoteReady; that event follows
      // downloads.
      if (auto picture = ReadCachedPicture(cache)) {
        item.ImageData = std::move(picture);
        _Count("picturesCached");
        continue;
      }
    }
    if (item.LinkImage.empty()) continue;
    DownloadImage(
        [self](std::shared_ptr<const PromotePicture> picture, bool ok, const std::string& tag) {
          if (WebService* live = self.get()) live->_OnPromotePicture(picture, ok, tag);
        },
        item.LinkImage, name);
  }
}

void WebService::DownloadImage(PictureCallback callback, const std::string& url,
                               const std::string& tag) {
  // The temporary name is built from the counter, not from the tag or the link, so simultaneous
  // downloads do not share a file.
  const std::filesystem::path incoming = MMPathUtils::GetSavePath(
      PROMOTE_SAVE_FOLDER, "download-" + std::to_string(++DownloadCounter()) + ".tmp");
  if (_http == nullptr || incoming.empty() || !JSONPromoteItem::IsAcceptedLink(url)) {
    // Posted rather than called at once, so the callback does not run inside OnPromoteList's loop
    // over the dictionary.
    engine().Post([callback = std::move(callback), tag] {
      if (callback) callback(nullptr, false, tag);
    });
    return;
  }
  engine::DownloadOptions options;
  options.timeoutSeconds = kPictureTimeoutSeconds;
  options.maxBytes = static_cast<std::int64_t>(PromotePicture::kMaxBytes);
  // The handler copies the tag and the path, since the dictionary strings passed in may be gone by
  // the time it runs. It does not use the component, so guarding against a destroyed one is left
  // to the callback.
  _http->DownloadToFile(
      url, incoming, options,
      [callback = std::move(callback), tag, incoming](const engine::HttpResult& result) {
        std::shared_ptr<const PromotePicture> picture;
        if (result.ok) {
          picture = ReadCachedPicture(incoming);
          if (!picture)
            engine::log::Warn("[WebService] - picture of '{}' is not a PNG",
                              WebServiceName::Printable(tag));
        } else {
          engine::log::Warn("[WebService] - picture of '{}' not fetched: {}",
                            WebServiceName::Printable(tag), result.error);
        }
        std::error_code ec;
        // Done after success and failure alike, and before the callback: an accepted picture is
        // already in memory. The error code keeps a missing file from throwing.
        std::filesystem::remove(incoming, ec);
        if (callback) callback(picture, picture != nullptr, tag);
      });
}

void WebService::_OnPromotePicture(const std::shared_ptr<const PromotePicture>& picture,
                                   bool success, const std::string& tag) {
  auto& dic = WebConfig::Instance().PromoteDic;
  // Looked up again by name because a newer list may have replaced the dictionary during the
  // download. Without an entry the picture is still cached and announced.
  const auto it = dic.find(tag);
  if (!success || !picture) {
    if (it != dic.end()) it->second.ImageData.reset();
    _Count("picturesFailed");
    return;
  }
  if (it != dic.end()) it->second.ImageData = picture;
  if (const std::filesystem::path cache = PromoteCacheFile(tag); !cache.empty()) {
    std::string error;
    // A failed write costs only the cached copy; the picture in memory is still used and
    // announced.
    if (!engine::WriteFileAtomically(cache, picture->png, error)) {
      engine::log::Warn("[WebService] - {}", error);
    }
  }
  _Count("picturesDownloaded");
  onResourcePromoteReady.Invoke(tag);
}

void WebService::_Count(const char* what) {
  nlohmann::json& counter = ReportSection(engine())[what];
  // A key that does not exist yet reads as null, which is not a number, so the first call stores 1
  // and the next 2.
  counter = counter.is_number() ? counter.get<int>() + 1 : 1;
}

}  // namespace ZOLT::CORE
