#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace contentserver {

/// The members every web service request carries, in the order the game sends them.
inline constexpr std::string_view kWebServiceMembers[] = {
    "GameName",   "DevName",  "Partner", "Platform", "VersionCode", "VersionName",
    "IdentifyID", "DevideID", "Token",   "Lang",     "Sign",        "Time"};

/// `text` with every %XX escape replaced by its byte. Nullopt for a broken escape (a '%' not
/// followed by two hexadecimal digits). A '+' stays a '+': the game escapes spaces as %20.
std::optional<std::string> PercentDecode(std::string_view text);

/// The members of a query string ("a=1&b=2", without the '?'), decoded. Nullopt, with the
/// reason in `error`, for a broken escape, a member without '=', an empty name or a name given
/// twice (two values would make the signature ambiguous).
std::optional<std::map<std::string, std::string>> ParseQuery(std::string_view query,
                                                             std::string& error);

/// The signature of a request: the MD5 digest of GameName, DevName, Platform, VersionName,
/// DevideID and Token joined without separators, in upper-case hexadecimal.
std::string WebServiceSign(const std::map<std::string, std::string>& members);

/// Checks a parsed request: every member of kWebServiceMembers present and Sign right. An
/// empty text when it may be answered, else why not (the refusal's message).
std::string CheckWebServiceRequest(const std::map<std::string, std::string>& members);

/// The digest of `bytes` by the OpenSSL message digest named `algorithm` ("MD5", "SHA256") in
/// hexadecimal, upper-case when asked; empty when OpenSSL cannot make it.
std::string HexDigest(std::string_view algorithm, std::span<const unsigned char> bytes,
                      bool upperCase);

}  // namespace contentserver
