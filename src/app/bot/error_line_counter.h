#pragma once

// Counts the error lines of the log while it is attached: an autoplay run that logged one has
// not gone well, whatever the levels did.

#include <atomic>
#include <cstdint>
#include <string_view>

#include "engine/log/log.h"

namespace twindle {

class ErrorLineCounter final : public engine::ILogSink {
 public:
  void Write(engine::LogLevel level, std::string_view /*message*/) override {
    if (level == engine::LogLevel::Error) count.fetch_add(1, std::memory_order_relaxed);
  }

  [[nodiscard]] std::int64_t Count() const { return count.load(std::memory_order_relaxed); }

 private:
  // Lines come from any thread.
  std::atomic<std::int64_t> count{0};
};

}  // namespace twindle
