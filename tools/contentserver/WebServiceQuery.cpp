/*
 * Turns a raw query string into a map of decoded members and judges that map by its members and
 * signature. ParseQuery splits the text and passes each half to PercentDecode;
 * CheckWebServiceRequest then takes the finished map and compares its Sign with what
 * WebServiceSign computes through HexDigest. No state is kept between calls, and failures come
 * back as nullopt or as text.
 */
#include "tools/contentserver/WebServiceQuery.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace contentserver {

namespace {

// Returns -1 for a character that is no hexadecimal digit, which PercentDecode tests before it
// combines two digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%41" has size 3 and passes at i = 0, while "%4" is
    // refused before text[i + 2] is read.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "%2F" this is 2 * 16 + 15 = 47, the byte of '/'.
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::optional<std::map<std::string, std::string>> ParseQuery(std::string_view query,
                                                             std::string& error) {
  std::map<std::string, std::string> members;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view item = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (item.empty()) continue;  // "a=1&&b=2": nothing between the separators
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      error = "member without a value";
      return std::nullopt;
    }
    // Decoding comes after the split, so an escaped %26 or %3D stays part of the value. Only the
    // first '=' separates: "a=b=c" gives the value "b=c".
    auto name = PercentDecode(item.substr(0, eq));
    auto value = PercentDecode(item.substr(eq + 1));
    if (!name || !value) {
      error = "broken escape";
      return std::nullopt;
    }
    if (name->empty()) {
      error = "member without a name";
      return std::nullopt;
    }
    // Names are compared once decoded, so "a=1&%61=2" counts as the same name twice.
    if (!members.emplace(std::move(*name), std::move(*value)).second) {
      error = "member given twice";
      return std::nullopt;
    }
  }
  return members;
}

std::string WebServiceSign(const std::map<std::string, std::string>& members) {
  std::string text;
  // The order of this list decides the digest; walking the map would give alphabetical order
  // instead. An absent member adds nothing.
  for (const char* name : {"GameName", "DevName", "Platform", "VersionName", "DevideID", "Token"}) {
    if (const auto it = members.find(name); it != members.end()) text += it->second;
  }
  return HexDigest("MD5", {reinterpret_cast<const unsigned char*>(text.data()), text.size()},
                   /*upperCase=*/true);
}

std::string CheckWebServiceRequest(const std::map<std::string, std::string>& members) {
  for (const std::string_view name : kWebServiceMembers) {
    if (!members.contains(std::string(name))) return "missing " + std::string(name);
  }
  // The loop above guarantees that at() finds Sign. The comparison is case-sensitive, so a
  // lower-case digest is refused.
  if (members.at("Sign") != WebServiceSign(members)) return "bad signature";
  return {};
}

std::string HexDigest(std::string_view algorithm, std::span<const unsigned char> bytes,
                      bool upperCase) {
  const EVP_MD* md = EVP_get_digestbyname(std::string(algorithm).c_str());
  if (md == nullptr) return {};
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        &EVP_MD_CTX_free);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (!context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
    return {};
  }
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string hex;
  // Only the first length bytes of the buffer belong to the digest; 0x4F becomes "4F", high half
  // first.
  for (unsigned int i = 0; i < length; ++i) {
    hex += digits[digest[i] >> 4];
    hex += digits[digest[i] & 0xF];
  }
  return hex;
}

}  // namespace contentserver
