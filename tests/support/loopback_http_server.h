#pragma once

// An HTTP server on 127.0.0.1, at a port the system picks, for tests of code that downloads or
// posts. It listens from construction to destruction on a thread of its own; handlers can be
// set at any time. A handler that stands for a server that never answers calls Hold(), which
// returns when the test calls Release() or the server is destroyed, so teardown never hangs.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace support {

class TempDataFolder;

enum class Encryption {
  None,
  // https with a certificate made for the run, signed by itself: no client trusts it.
  SelfSigned,
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  // Throws std::runtime_error when no port can be bound.
  explicit LoopbackHttpServer(Encryption encryption = Encryption::None);
  // Releases held handlers, then stops. Destroy clients first: an open keep-alive connection
  // holds the stop for up to a second.
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Answers `method` ("GET", "POST", "PUT", "DELETE") on `path` (without the query), in place
  // of any earlier handler there. Paths without a handler answer 404.
  void Handle(std::string method, std::string path, Handler handler);
  // GET with a fixed answer.
  void Answer(std::string path, int status, std::string body,
              std::string contentType = "text/plain");

  [[nodiscard]] int Port() const { return port; }
  // "http://127.0.0.1:<port><pathAndQuery>", https with a certificate.
  [[nodiscard]] std::string Url(std::string_view pathAndQuery) const;
  // "<METHOD> <path>" of each request received, in arrival order, queries left out.
  [[nodiscard]] std::vector<std::string> Requests() const;

  // For handlers: blocks until Release() or destruction.
  void Hold();
  // True once `count` handlers are inside Hold() at the same time; false after `limit`.
  [[nodiscard]] bool WaitUntilHeld(std::size_t count,
                                   std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Lets held handlers go on, and later calls to Hold() return at once.
  void Release();

 private:
  void Dispatch(const httplib::Request& request, httplib::Response& response);

  // Holds the certificate files while the server runs.
  std::unique_ptr<TempDataFolder> certificateFolder;
  std::unique_ptr<httplib::Server> server;
  std::string scheme;
  int port = 0;
  std::thread listener;

  mutable std::mutex mutex;
  std::condition_variable changed;
  std::map<std::pair<std::string, std::string>, Handler> handlers;
  std::vector<std::string> requests;
  std::size_t held = 0;
  bool released = false;
};

}  // namespace support
