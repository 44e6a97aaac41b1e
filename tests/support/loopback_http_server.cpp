/*
 * Serves HTTP or HTTPS on a loopback port the system picks, from a listener thread the object
 * owns. Requests reach Dispatch, which records them and runs the handler registered for their
 * method and path, or answers 404. One mutex guards the handler table, the request list and the
 * state behind Hold, where a handler can park until Release.
 */
#include "support/loopback_http_server.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <pthread.h>

#include "support/temp_data_folder.h"

namespace support {

namespace {

constexpr const char* kHost = "127.0.0.1";
// Bounds a stop held by a client that keeps its connection open.
constexpr time_t kKeepAliveSeconds = 1;

// A handler released after its client hung up writes to a closed socket: that must fail with
// EPIPE, not kill the test with SIGPIPE. The server's workers inherit this thread's mask.
void BlockBrokenPipeSignal() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// This deleter and the two below let unique_ptr own C objects, so they are freed when a later step
// throws.
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

void WritePem(const std::filesystem::path& path, const std::function<int(FILE*)>& write) {
  const std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "w"));
  // The PEM writers return 1 on success. The file is tested first, so `write` does not get a null
  // stream.
  if (!file || write(file.get()) != 1)
    throw std::runtime_error("LoopbackHttpServer: cannot write " + path.string());
}

// A day-long certificate for 127.0.0.1 with a fresh P-256 key, issued by itself.
void WriteSelfSignedCertificate(const std::filesystem::path& certificatePath,
                                const std::filesystem::path& keyPath) {
  const std::unique_ptr<EVP_PKEY, KeyDeleter> key(
      EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  const std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
  if (!key || !certificate) throw std::runtime_error("LoopbackHttpServer: cannot make a key");
  // The encoded version counts from zero, so 2 means X.509 version 3.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24L * 60 * 60);
  X509_set_pubkey(certificate.get(), key.get());
  X509_NAME* name = X509_get_subject_name(certificate.get());
  const std::string host = kHost;
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(host.c_str()), -1, -1, 0);
  // The issuer gets a copy of the name, so this has to follow the entry added above.
  X509_set_issuer_name(certificate.get(), name);
  // Signing comes last because the signature covers the fields set before it. The result is the
  // signature's size, or 0 on failure.
  if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
    throw std::runtime_error("LoopbackHttpServer: cannot sign the certificate");
  WritePem(certificatePath, [&](FILE* file) { return PEM_write_X509(file, certificate.get()); });
  WritePem(keyPath, [&](FILE* file) {
    return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Encryption encryption) {
  if (encryption == Encryption::SelfSigned) {
    certificateFolder = std::make_unique<TempDataFolder>();
    const auto certificatePath = certificateFolder->At("certificate.pem");
    const auto keyPath = certificateFolder->At("key.pem");
    WriteSelfSignedCertificate(certificatePath, keyPath);
    // The server loads both files while it is constructed, so they have to be written by now.
    server = std::make_unique<httplib::SSLServer>(certificatePath.c_str(), keyPath.c_str());
    scheme = "https";
  } else {
    server = std::make_unique<httplib::Server>();
    scheme = "http";
  }
  if (!server->is_valid()) throw std::runtime_error("LoopbackHttpServer: cannot set up");
  server->set_keep_alive_timeout(kKeepAliveSeconds);
  const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
    Dispatch(request, response);
  };
  // The pattern matches any path and leaves the choice to Dispatch, so handlers can be added or
  // replaced while the server runs.
  server->Get(".*", dispatch);
  server->Post(".*", dispatch);
  server->Put(".*", dispatch);
  server->Delete(".*", dispatch);
  // Bound on this thread, so Url has its port once the constructor returns, and a failed bind
  // throws before there is a thread to join.
  port = server->bind_to_any_port(kHost);
  if (port <= 0) throw std::runtime_error("LoopbackHttpServer: cannot bind 127.0.0.1");
  listener = std::thread([this] {
    BlockBrokenPipeSignal();
    server->listen_after_bind();
  });
  // A stop() before the accept loop runs would be lost and the join would hang. The socket
  // already queues connections; this only waits for the loop's flag.
  while (!server->is_running())
    std::this_thread::yield();
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Must come first: a handler still parked in Hold would keep its worker busy, and the join would
  // wait for it without end.
  Release();
  server->stop();
  listener.join();
}

void LoopbackHttpServer::Handle(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(mutex);
  // Replaces an earlier handler for the same method and path; a request already dispatched keeps
  // the copy it took.
  handlers[{std::move(method), std::move(path)}] = std::move(handler);
}

void LoopbackHttpServer::Answer(std::string path, int status, std::string body,
                                std::string contentType) {
  // Covers GET only, so a POST to the same path still gets a 404 unless it has its own handler.
  Handle("GET", std::move(path),
         [status, body = std::move(body), contentType = std::move(contentType)](
             const httplib::Request&, httplib::Response& response) {
           response.status = status;
           response.set_content(body, contentType);
         });
}

std::string LoopbackHttpServer::Url(std::string_view pathAndQuery) const {
  return scheme + "://" + std::string(kHost) + ":" + std::to_string(port) +
         std::string(pathAndQuery);
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex);
  return requests;
}

void LoopbackHttpServer::Hold() {
  std::unique_lock lock(mutex);
  ++held;
  // Wakes WaitUntilHeld, which waits on the same condition variable; each waiter checks its own
  // condition again.
  changed.notify_all();
  // Waiting gives up the mutex, so other requests are dispatched meanwhile. Once `released` is
  // set, a later Hold passes straight through.
  changed.wait(lock, [this] { return released; });
  --held;
}

bool LoopbackHttpServer::WaitUntilHeld(std::size_t count, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex);
  // True as soon as at least `count` handlers are parked, false when the limit passes first. A
  // count of 0 is met at once.
  return changed.wait_for(lock, limit, [this, count] { return held >= count; });
}

void LoopbackHttpServer::Release() {
  {
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
}

void LoopbackHttpServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
  // Copied under the lock but run after it is dropped: Hold takes the same mutex, so a handler
  // calling it would otherwise deadlock.
  Handler handler;
  {
    std::lock_guard lock(mutex);
    // Recorded before the lookup, so requests that end in a 404 are listed too. The path comes
    // without its query: a GET of /a?b=1 is kept as "GET /a".
    requests.push_back(request.method + " " + request.path);
    const auto found = handlers.find({request.method, request.path});
    if (found != handlers.end()) handler = found->second;
  }
  if (!handler) {
    response.status = 404;
    response.set_content("Not found", "text/plain");
    return;
  }
  handler(request, response);
}

}  // namespace support
