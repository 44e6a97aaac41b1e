#pragma once

// HTTP(S) GET downloads on one worker thread of their own. Only http and https are spoken, on
// redirects too; certificates are always checked. Callers that hold frames on a download
// register it with the OutsideWorkTracker themselves, and post results to the main thread.

#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace engine {

struct HttpRequest {
  std::string url;
  std::chrono::milliseconds connectTimeout{5000};
  // From the start to the last byte, connecting included.
  std::chrono::milliseconds totalTimeout{15000};
  // A longer body fails the download.
  std::size_t maxBytes = 16 * 1024 * 1024;
};

enum class HttpFailure {
  None,
  // No answer: refused, timed out, TLS refused, a redirect to a scheme other than http(s).
  Network,
  // An answer outside 2xx.
  Status,
  TooLarge,
  Cancelled,
};

// Error texts name the URL as scheme://host/path: query strings may carry keys, and callers
// log these texts as they are.
struct HttpResult {
  // A 2xx answer read completely.
  bool ok = false;
  // The last answer's status; 0 when none came.
  long status = 0;
  std::string body;
  // Empty when ok: "Download of <url> failed: <reason>", "... answered <status>",
  // "... was cancelled", "... is larger than <n> bytes".
  std::string error;
  // Why it is not ok.
  HttpFailure failure = HttpFailure::None;
};

struct DownloadId {
  // Zero names no download.
  std::uint64_t value = 0;

  auto operator<=>(const DownloadId&) const = default;
};

class HttpClient {
 public:
  // Starts the worker thread.
  HttpClient();
  // Shuts down. Must not run inside one of its own onDone callbacks.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // `onDone` runs once, on the client's thread. A `cancel` already stopped keeps the download
  // from starting; one stopped later aborts it. Both report cancelled. After Shutdown the
  // download is reported cancelled at once, on the calling thread.
  DownloadId Start(HttpRequest request, std::function<void(HttpResult)> onDone,
                   std::stop_token cancel = {});
  // Aborts the download, which reports cancelled; nothing happens once it has finished.
  void Cancel(DownloadId id);
  // Aborts every download at once, without waiting on the servers, reports each cancelled and
  // stops the thread. When it returns every onDone has run, unless it is called from an onDone.
  // Idempotent.
  void Shutdown();

 private:
  class Worker;

  std::unique_ptr<Worker> worker;
};

// The URL as logs may show it: scheme://host/path, without user, password, port, query or
// fragment. "an unreadable URL" when it cannot be parsed.
[[nodiscard]] std::string LoggableUrl(const std::string& url);

}  // namespace engine
