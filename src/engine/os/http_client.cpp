/*
 * Runs downloads through a libcurl multi handle that one worker thread drives, while callers queue
 * work and wake it. Start and Cancel fill lists guarded by a mutex; each round of Run takes both
 * lists, begins and aborts transfers, lets libcurl move data, then hands results to the callbacks
 * with no lock held. A transfer has one owner at a time, passing from the arriving list to the
 * running map and on to a finished list. Stopping sets a flag that the next round reads, and that
 * round cancels whatever is left and ends the thread.
 */
#include "engine/os/http_client.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "engine/log/log.h"
#include "engine/log/logged_call.h"

namespace engine {

namespace {

// New work and aborts wake the poll at once; this only bounds a wait with nothing to do.
constexpr int kIdleWaitMilliseconds = 60 * 1000;
// A sixth redirect ends the download as a Network failure.
constexpr long kMaxRedirects = 5;
constexpr const char* kAllowedProtocols = "http,https";

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      log::Error("Downloads unavailable: libcurl did not initialise");
  });
}

// Empty when libcurl cannot give the part. libcurl allocates the text, so it is copied and then
// released with curl_free.
std::string UrlPart(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK) return {};
  std::string part(text);
  curl_free(text);
  return part;
}

long Milliseconds(std::chrono::milliseconds duration) {
  // Zero would mean "no limit" to libcurl.
  return static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, duration.count()));
}

// Caps the limit before the signed cast, since a larger size_t would turn negative. A maxBytes of
// 0 passes through as 0, which libcurl takes as no limit; Receive then refuses the first byte
// itself.
curl_off_t FileSizeLimit(std::size_t maxBytes) {
  constexpr auto kLargest = static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max());
  return static_cast<curl_off_t>(std::min(maxBytes, kLargest));
}

}  // namespace

std::string LoggableUrl(const std::string& url) {
  const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) return "an unreadable URL";
  // Accepting schemes libcurl cannot fetch lets a refused URL still be named in its error text; a
  // URL without a scheme gets a guessed one.
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(),
                   CURLU_NON_SUPPORT_SCHEME | CURLU_GUESS_SCHEME) != CURLUE_OK)
    return "an unreadable URL";
  return UrlPart(parsed.get(), CURLUPART_SCHEME) + "://" + UrlPart(parsed.get(), CURLUPART_HOST) +
         UrlPart(parsed.get(), CURLUPART_PATH);
}

// [SECTION] The worker thread

class HttpClient::Worker {
 public:
  Worker();
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  DownloadId Start(HttpRequest request, std::function<void(HttpResult)> onDone,
                   std::stop_token cancel);
  void Cancel(DownloadId id);
  void Stop();

 private:
  // Everything one download needs from Start to its callback. libcurl keeps raw pointers to this
  // object and its buffers, so it lives behind a unique_ptr and is never moved itself.
  struct Transfer {
    DownloadId id;
    HttpRequest request;
    std::string shownUrl;
    std::function<void(HttpResult)> onDone;
    std::stop_token cancel;
    std::unique_ptr<std::stop_callback<std::function<void()>>> stopWatch;
    std::string body;
    bool tooLarge = false;
    std::array<char, CURL_ERROR_SIZE> curlError{};
    HttpResult result;
    // Last, so it goes first: the handle points at the fields above.
    EasyHandle easy;
  };
  using TransferList = std::vector<std::unique_ptr<Transfer>>;

  struct Batch {
    TransferList arriving;
    std::vector<DownloadId> cancelling;
    bool stopping = false;
  };

  static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* context);
  static HttpResult Cancelled(const Transfer& transfer);
  static HttpResult Failed(const Transfer& transfer, std::string_view reason);

  void Run();
  Batch TakeBatch();
  void Begin(std::unique_ptr<Transfer> transfer, TransferList& finished);
  void Configure(Transfer& transfer);
  void Abort(DownloadId id, TransferList& finished);
  void AbortAll(TransferList& finished);
  void CollectDone(TransferList& finished);
  HttpResult Complete(Transfer& transfer, CURLcode code);
  static void Deliver(TransferList& finished);
  void Wake();

  // Set before the thread starts and not replaced afterwards, so callers may test it without the
  // lock. Null means there is no thread.
  MultiHandle multi;
  std::atomic<std::uint64_t> nextId = 1;

  std::mutex mutex;
  TransferList arriving;
  std::vector<DownloadId> cancelling;
  bool stopping = false;

  // Touched by the worker thread only.
  std::map<DownloadId, std::unique_ptr<Transfer>> running;

  std::mutex joinMutex;
  std::thread thread;
};

HttpClient::Worker::Worker() {
  InitialiseCurlOnce();
  multi.reset(curl_multi_init());
  if (!multi) {
    log::Error("Downloads unavailable: libcurl did not create a transfer set");
    return;
  }
  thread = std::thread([this] { Run(); });
}

HttpClient::Worker::~Worker() {
  Stop();
}

DownloadId HttpClient::Worker::Start(HttpRequest request, std::function<void(HttpResult)> onDone,
                                     std::stop_token cancel) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = DownloadId{nextId++};
  transfer->shownUrl = LoggableUrl(request.url);
  transfer->request = std::move(request);
  transfer->onDone = std::move(onDone);
  transfer->cancel = std::move(cancel);
  const DownloadId id = transfer->id;
  // A stop before the worker adopts the transfer is seen there through the token itself.
  if (transfer->cancel.stop_possible() && !transfer->cancel.stop_requested()) {
    // Registering runs Cancel on this thread if the stop comes just now, and Cancel locks the
    // mutex, so this must happen before the lock below. That cancel names an id the worker does
    // not know yet and is ignored; Begin then finds the stop through the token.
    transfer->stopWatch = std::make_unique<std::stop_callback<std::function<void()>>>(
        transfer->cancel, std::function<void()>([this, id] { Cancel(id); }));
  }
  {
    std::lock_guard lock(mutex);
    if (multi && !stopping) arriving.push_back(std::move(transfer));
  }
  // A pointer moved into the list is null, so one that is still set was refused: the client is
  // stopping or has no multi handle. The refusal is delivered here, on the caller's thread.
  if (!transfer) {
    Wake();
    return id;
  }
  transfer->result = multi ? Cancelled(*transfer) : Failed(*transfer, "libcurl is unavailable");
  TransferList refused;
  refused.push_back(std::move(transfer));
  Deliver(refused);
  return id;
}

void HttpClient::Worker::Cancel(DownloadId id) {
  {
    std::lock_guard lock(mutex);
    if (stopping) return;
    cancelling.push_back(id);
  }
  Wake();
}

void HttpClient::Worker::Stop() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  Wake();
  std::lock_guard lock(joinMutex);
  // Not joinable means that no thread was started or that an earlier call joined it. A thread
  // cannot join itself, so a call from a callback on the worker skips the join.
  if (!thread.joinable() || thread.get_id() == std::this_thread::get_id()) return;
  thread.join();
}

void HttpClient::Worker::Wake() {
  if (multi) curl_multi_wakeup(multi.get());
}

// Each round takes the queued work, acts on it, lets libcurl progress, delivers, then sleeps until
// network activity, a libcurl timeout or a wake. A wake sent before the poll begins makes it
// return at once, so work queued during the round is not left waiting.
void HttpClient::Worker::Run() {
  while (true) {
    Batch batch = TakeBatch();
    TransferList finished;
    if (batch.stopping) {
      for (auto& transfer : batch.arriving) {
        transfer->result = Cancelled(*transfer);
        finished.push_back(std::move(transfer));
      }
      AbortAll(finished);
      Deliver(finished);
      return;
    }
    // Arrivals come before cancels: an id started and cancelled between two rounds is in both
    // lists, and Abort finds it only once Begin has put it in running.
    for (auto& transfer : batch.arriving)
      Begin(std::move(transfer), finished);
    for (const DownloadId id : batch.cancelling)
      Abort(id, finished);
    if (!running.empty()) {
      int stillRunning = 0;
      curl_multi_perform(multi.get(), &stillRunning);
      CollectDone(finished);
    }
    Deliver(finished);
    if (curl_multi_poll(multi.get(), nullptr, 0, kIdleWaitMilliseconds, nullptr) != CURLM_OK) {
      // Retrying would spin: end every download instead of leaving callers waiting.
      log::Error("Downloads stopped: waiting on the network failed");
      std::lock_guard lock(mutex);
      stopping = true;
    }
  }
}

HttpClient::Worker::Batch HttpClient::Worker::TakeBatch() {
  Batch batch;
  std::lock_guard lock(mutex);
  batch.arriving.swap(arriving);
  batch.cancelling.swap(cancelling);
  // Read under the same lock as the lists: Start adds nothing once the flag is set, so a batch
  // marked stopping holds the last arrivals.
  batch.stopping = stopping;
  return batch;
}

// Leaves the transfer either in running or, with its result set, in finished. Only a handle that
// joined the set goes into running, which Abort and AbortAll rely on when they remove it.
void HttpClient::Worker::Begin(std::unique_ptr<Transfer> transfer, TransferList& finished) {
  Transfer& adopted = *transfer;
  if (adopted.cancel.stop_requested()) {
    adopted.result = Cancelled(adopted);
    finished.push_back(std::move(transfer));
    return;
  }
  adopted.easy.reset(curl_easy_init());
  if (!adopted.easy) {
    adopted.result = Failed(adopted, "libcurl could not create a transfer");
    finished.push_back(std::move(transfer));
    return;
  }
  Configure(adopted);
  if (curl_multi_add_handle(multi.get(), adopted.easy.get()) != CURLM_OK) {
    adopted.result = Failed(adopted, "libcurl could not start the transfer");
    finished.push_back(std::move(transfer));
    return;
  }
  running.emplace(adopted.id, std::move(transfer));
}

void HttpClient::Worker::Configure(Transfer& transfer) {
  CURL* easy = transfer.easy.get();
  curl_easy_setopt(easy, CURLOPT_URL, transfer.request.url.c_str());
  // CollectDone gets the transfer back from the handle through this pointer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.curlError.data());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::Receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Timeouts must not raise SIGALRM in a threaded program.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // An abort during a name lookup forgets the resolver thread instead of waiting for it.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(transfer.request.connectTimeout));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(transfer.request.totalTimeout));
  // Refuses an announced oversized body before it is read; Receive catches the unannounced.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, FileSizeLimit(transfer.request.maxBytes));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Twindle");
}

std::size_t HttpClient::Worker::Receive(char* data, std::size_t size, std::size_t count,
                                        void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  const std::size_t bytes = size * count;
  // The body never grows past maxBytes, so the subtraction cannot wrap. With a limit of 100 and 90
  // bytes held, a chunk of 10 is kept and one of 11 is refused whole.
  if (bytes > transfer.request.maxBytes - transfer.body.size()) {
    transfer.tooLarge = true;
    // Anything but `bytes` makes libcurl abort the transfer.
    return 0;
  }
  transfer.body.append(data, bytes);
  return bytes;
}

void HttpClient::Worker::Abort(DownloadId id, TransferList& finished) {
  const auto found = running.find(id);
  // The download may have finished, or failed to begin, before its cancel was handled.
  if (found == running.end()) return;
  curl_multi_remove_handle(multi.get(), found->second->easy.get());
  found->second->result = Cancelled(*found->second);
  finished.push_back(std::move(found->second));
  running.erase(found);
}

void HttpClient::Worker::AbortAll(TransferList& finished) {
  for (auto& [id, transfer] : running) {
    curl_multi_remove_handle(multi.get(), transfer->easy.get());
    transfer->result = Cancelled(*transfer);
    finished.push_back(std::move(transfer));
  }
  running.clear();
}

void HttpClient::Worker::CollectDone(TransferList& finished) {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    char* context = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &context);
    auto* transfer = reinterpret_cast<Transfer*>(context);
    const CURLcode code = message->data.result;
    // The message points into the handle: read it before the handle leaves the set.
    curl_multi_remove_handle(multi.get(), transfer->easy.get());
    transfer->result = Complete(*transfer, code);
    // Begin puts a handle in the set and its transfer in the map together, and every removal takes
    // both out, so the find succeeds.
    const auto found = running.find(transfer->id);
    finished.push_back(std::move(found->second));
    running.erase(found);
  }
}

HttpResult HttpClient::Worker::Complete(Transfer& transfer, CURLcode code) {
  HttpResult result;
  curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &result.status);
  // Tested before the general error branch, because a refusal by Receive arrives here as a plain
  // write error.
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = fmt::format("Download of {} is larger than {} bytes", transfer.shownUrl,
                               transfer.request.maxBytes);
    result.failure = HttpFailure::TooLarge;
    return result;
  }
  if (code != CURLE_OK) {
    const std::string_view detail(transfer.curlError.data());
    // libcurl may leave the buffer empty; the generic text for the code is used then.
    const std::string_view reason = detail.empty() ? curl_easy_strerror(code) : detail;
    HttpResult failed = Failed(transfer, reason);
    // An answer may have come before the failure, such as a redirect or a body cut short, so its
    // status is kept.
    failed.status = result.status;
    return failed;
  }
  // Moved before the status check, so a 404 still carries the server's text; the failures above
  // carry no body.
  result.body = std::move(transfer.body);
  if (result.status < 200 || result.status > 299) {
    result.error = fmt::format("Download of {} answered {}", transfer.shownUrl, result.status);
    result.failure = HttpFailure::Status;
    return result;
  }
  result.ok = true;
  return result;
}

HttpResult HttpClient::Worker::Cancelled(const Transfer& transfer) {
  HttpResult result;
  result.error = fmt::format("Download of {} was cancelled", transfer.shownUrl);
  result.failure = HttpFailure::Cancelled;
  return result;
}

HttpResult HttpClient::Worker::Failed(const Transfer& transfer, std::string_view reason) {
  HttpResult result;
  result.error = fmt::format("Download of {} failed: {}", transfer.shownUrl, reason);
  result.failure = HttpFailure::Network;
  return result;
}

// Must be called without the mutex, since a callback may call Start or Cancel, which lock it.
void HttpClient::Worker::Deliver(TransferList& finished) {
  for (auto& transfer : finished) {
    // Before onDone: dropping the watch waits out a stop callback running on another thread.
    transfer->stopWatch.reset();
    CallLogged("Download callback", [&transfer] { transfer->onDone(std::move(transfer->result)); });
    transfer.reset();
  }
  finished.clear();
}

// [SECTION] HttpClient

HttpClient::HttpClient() : worker(std::make_unique<Worker>()) {}

HttpClient::~HttpClient() {
  Shutdown();
}

DownloadId HttpClient::Start(HttpRequest request, std::function<void(HttpResult)> onDone,
                             std::stop_token cancel) {
  return worker->Start(std::move(request), std::move(onDone), std::move(cancel));
}

void HttpClient::Cancel(DownloadId id) {
  worker->Cancel(id);
}

void HttpClient::Shutdown() {
  worker->Stop();
}

}  // namespace engine
