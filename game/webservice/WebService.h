#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/webservice/PromotePicture.h"

namespace engine {
class HttpClient;
struct HttpResult;
}  // namespace engine

namespace ZOLT::CORE {

/// The web service client: asks for the application's information, then for the list of
/// games to promote, and caches a picture of each in "promote-res" of the persistent data
/// folder. Requests are signed GETs at the address in WebConfig::WsAPI, over the HTTP client
/// handed to UseServices; without one nothing is requested.
///
/// A component kept across scene loads; MARWebService is the game's own. What happened goes to
/// the run's report, section "webService".
class WebService : public engine::Component {
 public:
  /// (reply text, success, code): code is the reply's Code on success, kCodeNetwork for a
  /// request that got no whole reply (network error, time-out, HTTP error status, a reply
  /// longer than JSONWrapper::kMaxReplyBytes, which the HTTP client stops receiving) and
  /// kCodeRefused for a reply that is malformed, breaks a record's limits or says no.
  using RequestCallback = std::function<void(const std::string&, bool, int)>;
  /// (picture or null, success, tag).
  using PictureCallback =
      std::function<void(std::shared_ptr<const PromotePicture>, bool, const std::string&)>;

  static constexpr const char* PROMOTE_SAVE_FOLDER = "promote-res";
  static constexpr int kCodeNetwork = -1;
  static constexpr int kCodeRefused = -2;
  static constexpr double kRequestTimeoutSeconds = 3.0;
  /// Pictures are larger than replies; they get longer, still bounded by PromotePicture.
  static constexpr double kPictureTimeoutSeconds = 10.0;

  /// The HTTP client and the web service address ("<base>ws/") the next Initialize() uses;
  /// null or an empty address: no service. Kept until ResetForTests.
  static void UseServices(engine::HttpClient* http, std::string wsApi);
  /// Forgets the services, the quitting flag and the configuration (tests start clean).
  static void ResetForTests();

  /// MD5 of gameName, dev, platform, versionGame, devideID and token written one after
  /// another, as 32 upper-case hexadecimal digits.
  static std::string Sign(std::string_view gameName, std::string_view dev, int platform,
                          int versionGame, std::string_view devideID, std::string_view token);
  /// The full link of `request` (a WebServiceName text) for the two names, every value
  /// percent-encoded, signed with the current token.
  std::string RequestLink(std::string_view request, std::string_view gameName,
                          std::string_view dev) const;
  /// The cache file of a promote game's picture; empty when the name cannot be a file name
  /// (MMPathUtils::IsPlainFileName) or there is no data folder.
  static std::filesystem::path PromoteCacheFile(std::string_view gameName);

  engine::Event<> onInitializedDone;
  engine::Event<> onAppInfoFail;
  engine::Event<> onAppInfoDone;
  engine::Event<> onLoadConfigPromoteListDone;
  engine::Event<const std::string&> onResourcePromoteReady;
  static bool applicationIsQuitting;

  const std::string& Token() const { return _token; }
  /// A service to ask was handed over by the time Initialize() ran.
  bool connected() const { return _http != nullptr; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  /// Reads the device information into WebConfig, takes the services of UseServices, then
  /// raises onInitializedDone.
  void Initialize();

  void GetAppInfo(RequestCallback callback, std::string_view gameName, std::string_view dev);
  void GetPromoteList(RequestCallback callback, std::string_view gameName, std::string_view dev);
  /// Fetches a picture from an http or https link, at most PromotePicture::kMaxBytes, and
  /// calls back (picture, true, tag) when the bytes are a PNG, else (null, false, tag).
  void DownloadImage(PictureCallback callback, const std::string& url, const std::string& tag);

 protected:
  /// What the promote list request calls back: on success raises onLoadConfigPromoteListDone,
  /// then gives every item without a picture its cached one or downloads it.
  void OnPromoteList(const std::string& text, bool success, int code);

 private:
  void _Send(const std::string& link, std::function<void(engine::HttpResult)> onReply);
  void _OnAppInfoReply(const engine::HttpResult& reply, const RequestCallback& callback);
  void _OnPromoteListReply(const engine::HttpResult& reply, const RequestCallback& callback);
  void _OnPromotePicture(const std::shared_ptr<const PromotePicture>& picture, bool success,
                         const std::string& tag);
  /// Adds one to a counter of the report's "webService" section.
  void _Count(const char* what);

  engine::HttpClient* _http = nullptr;
  std::string _token;
};

}  // namespace ZOLT::CORE
