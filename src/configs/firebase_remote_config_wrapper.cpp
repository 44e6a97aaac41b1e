/*
 * Adapts the remote configuration client to the interface the fetchers use. Fetching and applying
 * are separate steps: FetchAsync reports an outcome through its callback, and ApplyFetched asks
 * the client to activate what it has. Keys and values are read from the client on each call, so
 * the wrapper keeps no copy of them.
 */
#include "configs/firebase_remote_config_wrapper.h"

#include <string>

#include "configs/config_errors.h"
#include "engine/log/log.h"
#include "services/remote_config/remote_config_client.h"

namespace corvane {

namespace {

// Rethrowing is how the type behind an exception_ptr is reached. The pointer must not be null, so
// FetchAsync tests it before calling.
std::string_view ErrorCodeOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const services::RemoteConfigFetchError& error) {
    return services::RemoteConfigErrorName(error.Code());
  } catch (...) {
    return "Unknown";
  }
}

}  // namespace

FirebaseRemoteConfigWrapper::FirebaseRemoteConfigWrapper(
    std::shared_ptr<services::RemoteConfigClient> client)
    : client(std::move(client)) {}

void FirebaseRemoteConfigWrapper::FetchAsync(ConfigFetchDone onOver) {
  engine::log::Info("FBRC FetchAsync called");
  client->Fetch([onOver = std::move(onOver)](std::exception_ptr failure) {
    ConfigFetchOutcome outcome;
    // A cancelled fetch sets only `cancelled` and passes no exception on. A "NoUrl" error sets
    // `offline` and also keeps the failure, other errors set just the failure, and success leaves
    // the outcome at its defaults.
    if (failure && ErrorCodeOf(failure) == "Cancelled") {
      outcome.cancelled = true;
    } else {
      // The name has to be read before the next line moves the pointer away.
      outcome.offline = failure && ErrorCodeOf(failure) == "NoUrl";
      outcome.failure = std::move(failure);
    }
    onOver(std::move(outcome));
  });
}

bool FirebaseRemoteConfigWrapper::ApplyFetched() {
  engine::log::Info("FBRC ApplyFetched called");
  return client->Activate();
}

std::vector<std::string> FirebaseRemoteConfigWrapper::GetKeys(std::string_view) {
  std::vector<std::string> keys = client->Keys();
  std::string joined;
  for (const std::string& key : keys)
    joined += (joined.empty() ? "" : ", ") + key;
  engine::log::Info("Keys from FBRC: {}", joined);
  return keys;
}

std::unique_ptr<IConfigValueWrapper> FirebaseRemoteConfigWrapper::GetValue(std::string_view key,
                                                                           std::string_view) {
  // A key the client does not have reads as an empty string, so callers cannot tell it from an
  // empty value.
  return std::make_unique<ConfigValueWrapper>(client->Value(key).value_or(std::string()),
                                              &PreprocessNewlines);
}

void FirebaseRemoteConfigWrapper::LogExceptionDetails(const std::exception_ptr& failure) {
  engine::log::Error(
      "Firebase remote configs error code {0}. See next error for exception details.",
      ErrorCodeOf(failure));
  engine::log::Error("{}", DescribeConfigFailure(failure));
}

void FirebaseRemoteConfigWrapper::AbortFetch() {
  client->Abort();
}

}  // namespace corvane
