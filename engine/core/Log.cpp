/*
 * Replaces spdlog's default logger, which the Log.h wrappers write through, with an unlocked
 * single-threaded one on stderr.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>

namespace engine::log {

void Configure(bool verbose) {
  auto logger = spdlog::stderr_logger_st("rollamarble");
  logger->set_pattern("[%l] %v");
  logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
  spdlog::set_default_logger(logger);
}

}  // namespace engine::log
