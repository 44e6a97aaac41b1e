#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace services {

enum class RemoteConfigErrorCode {
  // No URL is set: the client is offline and never waits.
  NoUrl = 1,
  // Not http or https.
  UnsupportedUrl,
  // No answer: refused, timed out, a redirect to another scheme, TLS failed.
  Network,
  // An answer outside 2xx.
  HttpStatus,
  // More than the client takes.
  TooLarge,
  // Not one JSON object whose values are strings.
  BadResponse,
  // Aborted (at exit, say).
  Cancelled,
};

[[nodiscard]] std::string_view RemoteConfigErrorName(RemoteConfigErrorCode code);

// A failed fetch. The message names the URL only as scheme://host/path.
class RemoteConfigFetchError : public std::runtime_error {
 public:
  RemoteConfigFetchError(RemoteConfigErrorCode code, const std::string& message)
      : std::runtime_error(message), code(code) {}

  [[nodiscard]] RemoteConfigErrorCode Code() const { return code; }

 private:
  RemoteConfigErrorCode code;
};

}  // namespace services
