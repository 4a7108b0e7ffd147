#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ZOLT::CORE {

/// The request texts of the web service. "{N}" stands for the N-th value.
class WebServiceName final {
 public:
  WebServiceName() = delete;

  static constexpr const char* GetAppInfo = "AppInfo?GameName={0}&DevName={1}";
  static constexpr const char* GetPromoteList = "PromoteList?GameName={0}&DevName={1}";
  static constexpr const char* APIRequireFormat =
      "&Partner={0}&Platform={1}&VersionCode={2}&VersionName={3}&IdentifyID={4}&DevideID={5}"
      "&Token={6}&Lang={7}&Sign={8}&Time={9}";

  /// `pattern` with each "{N}" replaced by the N-th of `values`, percent-encoded: the values
  /// are query values, and the names and identifiers in them come from the device and the
  /// server. A "{N}" without a value is left as it is.
  static std::string FormatQuery(std::string_view pattern,
                                 std::initializer_list<std::string_view> values);

  /// `text` fit for one log line: control bytes as '?', at most 64 bytes (then "...").
  /// Names and links come from the network.
  static std::string Printable(std::string_view text);

  /// Every byte outside the unreserved set (letters, digits, "-", ".", "_", "~") as "%XX".
  static std::string PercentEncode(std::string_view value);
};

}  // namespace ZOLT::CORE
