/*
 * Fetches string settings over HTTP and hands them out in two stages. Fetch checks the URL, then
 * tries the cache, and only then starts a request, whose result Finish parses, caches and stores.
 * Both ways end in the fetched slot, which Activate moves into the current values that Keys and
 * Value read. One mutex guards both sets, the abort flag and the HTTP client. Callbacks run
 * outside that lock, so they may call Activate or Value on the same client.
 */
#include "services/remote_config/remote_config_client.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/loop/wall_clock.h"
#include "engine/os/http_client.h"
#include "engine/storage/file_system.h"

namespace services {

namespace {

// Set while this thread reports a download: the client may be dropped from inside that report.
thread_local bool reportingDownload = false;

class ReportingDownload {
 public:
  // Remembers the earlier flag instead of assuming false, so a nested report ending does not clear
  // the mark of the outer one.
  ReportingDownload() : outer(std::exchange(reportingDownload, true)) {}
  ~ReportingDownload() { reportingDownload = outer; }
  ReportingDownload(const ReportingDownload&) = delete;
  ReportingDownload& operator=(const ReportingDownload&) = delete;

 private:
  bool outer;
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char left, char right) {
           return std::tolower(static_cast<unsigned char>(left)) == right;
         });
}

RemoteConfigErrorCode CodeOf(engine::HttpFailure failure) {
  switch (failure) {
    case engine::HttpFailure::Status: return RemoteConfigErrorCode::HttpStatus;
    case engine::HttpFailure::TooLarge: return RemoteConfigErrorCode::TooLarge;
    case engine::HttpFailure::Cancelled: return RemoteConfigErrorCode::Cancelled;
    // A failed result that carries no reason is still reported, as a network error.
    case engine::HttpFailure::None:
    case engine::HttpFailure::Network: break;
  }
  return RemoteConfigErrorCode::Network;
}

std::exception_ptr Failure(RemoteConfigErrorCode code, const std::string& message) {
  return std::make_exception_ptr(RemoteConfigFetchError(code, message));
}

std::int64_t UnixSeconds(engine::UtcTime time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// Shared by downloaded answers and the cache file, so both obey the same shape. One value that is
// not a string rejects the whole object rather than being left out. The ordered JSON type keeps
// the keys in the order they were written.
RemoteConfigValues ValuesOf(const nlohmann::ordered_json& object) {
  if (!object.is_object()) {
    throw RemoteConfigFetchError(
        RemoteConfigErrorCode::BadResponse,
        fmt::format("Remote config answer is not a JSON object but {}", object.type_name()));
  }
  RemoteConfigValues values;
  for (const auto& [key, value] : object.items()) {
    if (!value.is_string()) {
      throw RemoteConfigFetchError(
          RemoteConfigErrorCode::BadResponse,
          fmt::format("Remote config answer holds a {} under \"{}\", not a string",
                      value.type_name(), key));
    }
    values.emplace_back(key, value.get<std::string>());
  }
  return values;
}

}  // namespace

RemoteConfigValues ParseRemoteConfigAnswer(std::string_view body) {
  nlohmann::ordered_json parsed;
  try {
    parsed = nlohmann::ordered_json::parse(body);
  } catch (const nlohmann::json::exception& error) {
    // Library parse errors are turned into the client's own error type, the only one Finish
    // catches.
    throw RemoteConfigFetchError(RemoteConfigErrorCode::BadResponse,
                                 fmt::format("Remote config answer is not JSON: {}", error.what()));
  }
  return ValuesOf(parsed);
}

RemoteConfigClient::RemoteConfigClient(engine::IFileSystem& files, engine::IWallClock& clock,
                                       RemoteConfigClientDef def)
    : files(files), clock(clock), def(std::move(def)) {}

// Aborting in the destructor's body, before any member is destroyed, lets the pending callback
// still use this client.
RemoteConfigClient::~RemoteConfigClient() {
  Abort();
}

void RemoteConfigClient::Fetch(std::function<void(std::exception_ptr)> onDone) {
  if (def.url.empty()) {
    onDone(Failure(RemoteConfigErrorCode::NoUrl,
                   "No remote config URL is set (remote_config_url in "
                   "Settings/RemoteConfigSettings, TWINDLE_REMOTE_CONFIG_URL or --config-url)"));
    return;
  }
  if (!StartsWithNoCase(def.url, "http://") && !StartsWithNoCase(def.url, "https://")) {
    onDone(Failure(RemoteConfigErrorCode::UnsupportedUrl,
                   fmt::format("The remote config URL {} is neither http nor https",
                               engine::LoggableUrl(def.url))));
    return;
  }
  if (auto cached = ReadFreshCache()) {
    engine::log::Info("Remote config taken from the cache of {}", engine::LoggableUrl(def.url));
    Store(std::move(*cached));
    onDone(nullptr);
    return;
  }
  engine::HttpClient* client = nullptr;
  {
    std::lock_guard lock(mutex);
    if (!aborted) {
      if (!http) http = std::make_unique<engine::HttpClient>();
      client = http.get();
    }
  }
  if (client == nullptr) {
    onDone(Failure(RemoteConfigErrorCode::Cancelled, "Remote config fetching was aborted"));
    return;
  }
  engine::HttpRequest request{.url = def.url,
                              .connectTimeout = def.connectTimeout,
                              .totalTimeout = def.totalTimeout,
                              .maxBytes = def.maxBytes};
  // Abort and the destructor shut the client down, which delivers this before it returns.
  client->Start(std::move(request), [this, onDone = std::move(onDone)](engine::HttpResult result) {
    // Must span the whole of Finish, because onDone runs in there and may drop the last owner of
    // the client; Abort reads the mark to avoid joining its own thread.
    const ReportingDownload reporting;
    Finish(result, onDone);
  });
}

void RemoteConfigClient::Finish(const engine::HttpResult& result,
                                const std::function<void(std::exception_ptr)>& onDone) {
  if (!result.ok) {
    onDone(Failure(CodeOf(result.failure), result.error));
    return;
  }
  RemoteConfigValues values;
  try {
    // Parsing comes before anything is kept, so a malformed answer replaces neither the cache file
    // nor values waiting for activation.
    values = ParseRemoteConfigAnswer(result.body);
  } catch (const RemoteConfigFetchError&) {
    onDone(std::current_exception());
    return;
  }
  WriteCache(result.body);
  Store(std::move(values));
  // The callback may destroy this client, so no member may be touched after it. The values are
  // stored before it so that it can call Activate straight away.
  onDone(nullptr);
}

void RemoteConfigClient::Store(RemoteConfigValues values) {
  std::lock_guard lock(mutex);
  fetched = std::move(values);
}

bool RemoteConfigClient::Activate() {
  std::lock_guard lock(mutex);
  if (!fetched) return false;
  current = std::move(*fetched);
  // Moving out of an optional's value leaves the optional engaged. Without the reset, a second
  // Activate would return true and overwrite the current values with the moved-from ones.
  fetched.reset();
  return true;
}

std::vector<std::string> RemoteConfigClient::Keys() const {
  std::lock_guard lock(mutex);
  std::vector<std::string> keys;
  keys.reserve(current.size());
  for (const auto& [key, value] : current)
    keys.push_back(key);
  return keys;
}

// Searches linearly and returns a copy, which stays valid when a later Activate replaces the
// values.
std::optional<std::string> RemoteConfigClient::Value(std::string_view key) const {
  std::lock_guard lock(mutex);
  const auto found = std::find_if(current.begin(), current.end(),
                                  [key](const auto& entry) { return entry.first == key; });
  if (found == current.end()) return std::nullopt;
  return found->second;
}

void RemoteConfigClient::Abort() {
  std::unique_ptr<engine::HttpClient> stopping;
  {
    std::lock_guard lock(mutex);
    aborted = true;
    // Taking the client out under the lock means that just one caller shuts it down; a repeated
    // Abort finds nothing and returns.
    stopping = std::move(http);
  }
  if (!stopping) return;
  if (reportingDownload) {
    // The last owner let go inside the download's own report: the download thread cannot join
    // itself, so another thread ends it once the report has returned.
    std::thread([client = std::move(stopping)]() mutable { client.reset(); }).detach();
    return;
  }
  // Outside the lock: the aborted download's callback reports through this client.
  stopping->Shutdown();
}

// Gives values only when the file exists, was written for this exact URL and is young enough.
// Everything else, damaged JSON and missing fields included, yields nothing, and Fetch goes on to
// a request.
std::optional<RemoteConfigValues> RemoteConfigClient::ReadFreshCache() const {
  if (def.cacheFile.empty()) return std::nullopt;
  try {
    const std::optional<std::string> text = files.ReadFile(def.cacheFile);
    if (!text) return std::nullopt;
    const auto cache = nlohmann::ordered_json::parse(*text);
    if (cache.value("url", std::string()) != def.url) return std::nullopt;
    const auto& fetchedAt = cache.at("fetchedAt");
    if (!fetchedAt.is_number_integer()) return std::nullopt;
    // A fetch time ahead of now (the clock was set back) proves nothing about its age.
    const std::int64_t age = UnixSeconds(clock.UtcNow()) - fetchedAt.get<std::int64_t>();
    // The limit itself is already too old: with a maximum of 3600 seconds, an age of 3599 is fresh
    // and 3600 is not.
    if (age < 0 || age >= def.cacheMaxAge.count()) return std::nullopt;
    return ValuesOf(cache.at("values"));
  } catch (const std::exception& error) {
    engine::log::Warning("Remote config cache {} is unreadable, fetching instead: {}",
                         def.cacheFile.string(), error.what());
    return std::nullopt;
  }
}

// Failures here are only logged, so a fetch whose answer cannot be cached still succeeds.
void RemoteConfigClient::WriteCache(const std::string& body) {
  if (def.cacheFile.empty()) return;
  try {
    nlohmann::ordered_json cache;
    cache["url"] = def.url;
    cache["fetchedAt"] = UnixSeconds(clock.UtcNow());
    // Parsed again so that the answer is nested as a JSON object, the form ReadFreshCache passes
    // to ValuesOf, and not as one quoted string.
    cache["values"] = nlohmann::ordered_json::parse(body);
    engine::WriteFileAtomically(files, def.cacheFile, cache.dump(2) + "\n");
  } catch (const std::exception& error) {
    engine::log::Warning("Remote config cache {} could not be written: {}", def.cacheFile.string(),
                         error.what());
  }
}

}  // namespace services
