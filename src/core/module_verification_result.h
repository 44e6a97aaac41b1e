/*
 * Carries the outcome of a module check as a flag with its error texts. New outcomes come from the
 * static factories, since the constructor is private.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace corvane {

class ModuleVerificationResult {
 public:
  [[nodiscard]] static ModuleVerificationResult Verified() { return {true, {}}; }
  // An empty list still gives a failed result, because the flag is not derived from the texts.
  [[nodiscard]] static ModuleVerificationResult HasErrors(std::vector<std::string> errors) {
    return {false, std::move(errors)};
  }
  [[nodiscard]] static ModuleVerificationResult HasError(std::string error) {
    return {false, {std::move(error)}};
  }

  [[nodiscard]] bool Vefified() const { return verified; }
  [[nodiscard]] const std::vector<std::string>& Errors() const { return errors; }

 private:
  ModuleVerificationResult(bool verified, std::vector<std::string> errors)
      : verified(verified), errors(std::move(errors)) {}

  bool verified;
  std::vector<std::string> errors;
};

}  // namespace corvane
