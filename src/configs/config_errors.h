#pragma once

// The configuration module's own failures, and the full text of a failure with its causes.

#include <exception>
#include <stdexcept>
#include <string>

namespace corvane {

// A key that neither the fetcher's source nor its defaults hold.
class ConfigKeyNotFoundError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// A value read before its fetcher was done.
class ConfigsNotLoadedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The failure's message and those of its nested causes, each on a line of its own after
// " ---> ", innermost last.
[[nodiscard]] std::string DescribeConfigFailure(const std::exception_ptr& failure);

}  // namespace corvane
