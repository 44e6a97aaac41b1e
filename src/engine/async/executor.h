#pragma once

#include <functional>

namespace engine {

// Runs tasks off the main thread; tests swap in a manual one that runs them on demand.
class IExecutor {
 public:
  virtual ~IExecutor() = default;
  virtual void Post(std::function<void()> task) = 0;
};

}  // namespace engine
