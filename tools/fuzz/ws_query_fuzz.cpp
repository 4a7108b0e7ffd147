// libFuzzer target for the content server's reading of web service requests: the query
// parser and the request check. Any text is parsed or refused, never crashes; members that
// were parsed, written out again fully escaped, parse back to the same members; and a request
// signed with the server's own signature passes the check once every member is there.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "tools/contentserver/WebServiceQuery.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::string EscapeAll(std::string_view text) {
  constexpr const char* kDigits = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += '%';
    out += kDigits[u >> 4];
    out += kDigits[u & 0xF];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace contentserver;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto members = ParseQuery(text, error);
  if (!members) {
    Check(!error.empty());
    return 0;
  }
  std::string query;
  for (const auto& [name, value] : *members) {
    query += (query.empty() ? "" : "&") + EscapeAll(name) + "=" + EscapeAll(value);
  }
  const auto again = ParseQuery(query, error);
  Check(again && *again == *members);

  (void)CheckWebServiceRequest(*members);
  for (const std::string_view name : kWebServiceMembers) members->try_emplace(std::string(name));
  (*members)["Sign"] = WebServiceSign(*members);
  Check((*members)["Sign"].size() == 32);
  Check(CheckWebServiceRequest(*members).empty());
  return 0;
}
