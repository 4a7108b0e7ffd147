#include "engine/core/Report.h"

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

bool Report::WriteTo(const std::string& path) const {
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    log::Error("cannot write the report to '{}'", path);
    return false;
  }
  // Texts in the report come from files and paths of any bytes: invalid UTF-8 is replaced, never
  // thrown over (the report matters most on the runs that went wrong).
  out << doc_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return static_cast<bool>(out);
}

}  // namespace engine
