/*
 * Maps each fetch error code to a fixed name; the views point at string literals, so they stay
 * valid for the whole run.
 */
#include "services/remote_config/remote_config_error.h"

namespace services {

std::string_view RemoteConfigErrorName(RemoteConfigErrorCode code) {
  switch (code) {
    case RemoteConfigErrorCode::NoUrl: return "NoUrl";
    case RemoteConfigErrorCode::UnsupportedUrl: return "UnsupportedUrl";
    case RemoteConfigErrorCode::Network: return "Network";
    case RemoteConfigErrorCode::HttpStatus: return "HttpStatus";
    case RemoteConfigErrorCode::TooLarge: return "TooLarge";
    case RemoteConfigErrorCode::BadResponse: return "BadResponse";
    case RemoteConfigErrorCode::Cancelled: return "Cancelled";
  }
  // Reached only by a value outside the enumeration, such as a cast zero, since the codes start at
  // 1.
  return "Unknown";
}

}  // namespace services
