#pragma once

// Our client of the remote configuration service: an HTTP(S) GET of one JSON object whose values
// are strings ({"key": "value", ...}). A fetch only stores what came; Activate makes it the
// current values. The last good answer is kept in a cache file with its URL and fetch time, and
// a fetch within the cache's age for the same URL takes it without a request.

#include <chrono>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/remote_config/remote_config_error.h"

namespace engine {
class HttpClient;
struct HttpResult;
class IFileSystem;
class IWallClock;
}  // namespace engine

namespace services {

struct RemoteConfigClientDef {
  // http or https; empty: offline, every fetch fails at once with NoUrl.
  std::string url;
  // Where the last good answer is kept; empty for no cache.
  std::filesystem::path cacheFile;
  std::chrono::seconds cacheMaxAge{3600};
  std::chrono::milliseconds connectTimeout{3000};
  // From the start to the last byte: a server that stalls after its headers ends here.
  std::chrono::milliseconds totalTimeout{10000};
  // A longer answer is aborted once it passes this.
  std::size_t maxBytes = 1024 * 1024;
};

using RemoteConfigValues = std::vector<std::pair<std::string, std::string>>;

class RemoteConfigClient {
 public:
  // `files` and `clock` (its UTC time dates the cache) must outlive the client.
  RemoteConfigClient(engine::IFileSystem& files, engine::IWallClock& clock,
                     RemoteConfigClientDef def);
  // Aborts a fetch under way, which then reports Cancelled.
  ~RemoteConfigClient();
  RemoteConfigClient(const RemoteConfigClient&) = delete;
  RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

  // `onDone` runs once with null on success or a RemoteConfigFetchError: on this thread when
  // no request is needed (no URL, a bad URL, a fresh cache), otherwise on the download thread.
  // One fetch at a time.
  void Fetch(std::function<void(std::exception_ptr)> onDone);
  // Makes the last fetched values current; false when no fetch has succeeded since the last
  // activation.
  bool Activate();
  // The current values' keys, in the answer's order.
  [[nodiscard]] std::vector<std::string> Keys() const;
  [[nodiscard]] std::optional<std::string> Value(std::string_view key) const;
  // Aborts a fetch under way at once; later fetches fail as cancelled. Idempotent.
  void Abort();

  [[nodiscard]] const std::string& Url() const { return def.url; }

 private:
  void Finish(const engine::HttpResult& result,
              const std::function<void(std::exception_ptr)>& onDone);
  [[nodiscard]] std::optional<RemoteConfigValues> ReadFreshCache() const;
  void WriteCache(const std::string& body);
  void Store(RemoteConfigValues values);

  engine::IFileSystem& files;
  engine::IWallClock& clock;
  RemoteConfigClientDef def;

  mutable std::mutex mutex;
  std::optional<RemoteConfigValues> fetched;
  RemoteConfigValues current;
  bool aborted = false;
  // Made at the first request: an offline run starts no download thread.
  std::unique_ptr<engine::HttpClient> http;
};

// The values of an answer, or a RemoteConfigFetchError (BadResponse) saying what is wrong.
[[nodiscard]] RemoteConfigValues ParseRemoteConfigAnswer(std::string_view body);

}  // namespace services
