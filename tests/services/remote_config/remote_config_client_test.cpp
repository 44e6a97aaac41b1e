/*
 * Runs a RemoteConfigClient against a loopback HTTP server, a cache file in a temporary folder and
 * a clock moved by hand. The fixture's Client builds a client over these shared parts, and its
 * Fetch turns the callback into a blocking call that returns an Ended. Fetched values stay pending
 * until Activate makes them current. The bad-answer cases run one test body over a table of
 * handlers, while the cache cases start from one successful fetch and then put a second client on
 * the same file.
 */
#include "services/remote_config/remote_config_client.h"

#include <chrono>
#include <exception>
#include <future>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/storage/disk_file_system.h"
#include "support/case_name.h"
#include "support/loopback_http_server.h"
#include "support/manual_wall_clock.h"
#include "support/temp_data_folder.h"

namespace {

using services::RemoteConfigClient;
using services::RemoteConfigClientDef;
using services::RemoteConfigErrorCode;

// What one fetch ended with: null for success.
struct Ended {
  std::exception_ptr failure;

  // An exception_ptr gives no direct access to its object, so it is rethrown to read the code. An
  // exception of another type is not caught here and leaves this method.
  [[nodiscard]] std::optional<RemoteConfigErrorCode> Code() const {
    if (!failure) return std::nullopt;
    try {
      std::rethrow_exception(failure);
    } catch (const services::RemoteConfigFetchError& error) {
      return error.Code();
    }
  }
};

class RemoteConfigClientTest : public testing::Test {
 protected:
  // Each client starts with nothing in memory but shares the cache path, so a second one behaves
  // like the program after a restart.
  std::unique_ptr<RemoteConfigClient> Client(std::string url) {
    return std::make_unique<RemoteConfigClient>(
        files, clock,
        RemoteConfigClientDef{.url = std::move(url), .cacheFile = data.At("cache.json")});
  }

  // Waits for the callback, whichever thread it runs on, so the promise captured by reference is
  // still there when the result is set. If the callback never came, the test would hang here.
  static Ended Fetch(RemoteConfigClient& client) {
    std::promise<Ended> ended;
    client.Fetch([&](std::exception_ptr failure) { ended.set_value({failure}); });
    return ended.get_future().get();
  }

  // Members are destroyed in reverse order, so the server goes first and the folder last. The
  // clients are locals of the tests and end before all of these.
  support::TempDataFolder data;
  engine::DiskFileSystem files;
  support::ManualWallClock clock;
  support::LoopbackHttpServer server;
};

TEST_F(RemoteConfigClientTest, FetchedValuesBecomeCurrentOnlyWhenActivated) {
  // Each value is a string that itself holds JSON text: names decodes to the seven characters
  // ["Ada"], which Value returns unparsed.
  server.Answer("/config.json", 200, R"({"names": "[\"Ada\"]", "interstitial": "{}"})",
                "application/json");
  const auto client = Client(server.Url("/config.json"));
  EXPECT_FALSE(Fetch(*client).failure);
  EXPECT_TRUE(client->Keys().empty());
  EXPECT_TRUE(client->Activate());
  // The keys keep the order of the answer; sorted, interstitial would come first.
  EXPECT_EQ(client->Keys(), (std::vector<std::string>{"names", "interstitial"}));
  EXPECT_EQ(client->Value("names"), "[\"Ada\"]");
  EXPECT_EQ(client->Value("missing"), std::nullopt);
  // Nothing new came since.
  EXPECT_FALSE(client->Activate());
  EXPECT_EQ(client->Keys().size(), 2U);
}

TEST_F(RemoteConfigClientTest, WithoutAUrlTheFetchFailsAtOnceOnTheCallingThread) {
  const auto client = Client("");
  // A plain bool is enough because the callback has to run before Fetch returns. A later callback
  // would leave it false at the check below.
  bool ended = false;
  client->Fetch([&](std::exception_ptr failure) {
    ended = true;
    EXPECT_EQ(Ended{failure}.Code(), RemoteConfigErrorCode::NoUrl);
  });
  EXPECT_TRUE(ended);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RemoteConfigClientTest, AnotherSchemeIsRefusedWithoutARequest) {
  // The temporary client lives until the end of the full expression, which covers the whole
  // blocking Fetch.
  EXPECT_EQ(Fetch(*Client("file:///etc/passwd")).Code(), RemoteConfigErrorCode::UnsupportedUrl);
}

struct BadAnswer {
  std::string name;
  httplib::Server::Handler handler;
  RemoteConfigErrorCode code;
};

class RemoteConfigBadAnswerTest : public RemoteConfigClientTest,
                                  public testing::WithParamInterface<BadAnswer> {};

TEST_P(RemoteConfigBadAnswerTest, IsAFailedFetchAndLeavesNothingToActivate) {
  server.Handle("GET", "/config.json", GetParam().handler);
  const auto client = Client(server.Url("/config.json"));
  EXPECT_EQ(Fetch(*client).Code(), GetParam().code);
  // A rejected answer must leave neither pending values nor a cache file, since a stored one could
  // be taken in place of a request for the next hour.
  EXPECT_FALSE(client->Activate());
  EXPECT_FALSE(std::filesystem::exists(data.At("cache.json")));
}

void Respond(httplib::Response& response, int status, std::string body, const char* type) {
  response.status = status;
  response.set_content(std::move(body), type);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfigBadAnswerTest,
    testing::Values(BadAnswer{"ServerError",
                              [](const httplib::Request&, httplib::Response& response) {
                                // The body is a valid config, so only the status can make this
                                // fetch fail.
                                Respond(response, 500, R"({"names": "[]"})", "application/json");
                              },
                              RemoteConfigErrorCode::HttpStatus},
                    BadAnswer{"Html",
                              [](const httplib::Request&, httplib::Response& response) {
                                // Status 200 alone is not enough: a sign-in page served in place
                                // of the config has to be refused by its content.
                                Respond(response, 200, "<html><body>Sign in</body></html>",
                                        "text/html");
                              },
                              RemoteConfigErrorCode::BadResponse},
                    BadAnswer{"JsonArray",
                              [](const httplib::Request&, httplib::Response& response) {
                                // Valid JSON, but the top level is an array and not an object.
                                Respond(response, 200, R"(["names"])", "application/json");
                              },
                              RemoteConfigErrorCode::BadResponse},
                    BadAnswer{"NumberValue",
                              [](const httplib::Request&, httplib::Response& response) {
                                // The object is right, but its value is the number 5 and not a
                                // string.
                                Respond(response, 200, R"({"coins": 5})", "application/json");
                              },
                              RemoteConfigErrorCode::BadResponse},
                    BadAnswer{"HugeBody",
                              [](const httplib::Request&, httplib::Response& response) {
                                // Well-formed and of the right shape, so size alone is the reason:
                                // 2,097,152 letters plus 9 characters around them, just over 2
                                // MiB.
                                Respond(response, 200,
                                        "{\"a\": \"" + std::string(2 * 1024 * 1024, 'x') + "\"}",
                                        "application/json");
                              },
                              RemoteConfigErrorCode::TooLarge},
                    BadAnswer{"HugeBodyWithoutLength",
                              [](const httplib::Request&, httplib::Response& response) {
                                // A chunked answer has no Content-Length, so the client can find
                                // out that it is too large only by counting what arrives.
                                response.set_chunked_content_provider(
                                    "application/json",
                                    [](std::size_t offset, httplib::DataSink& sink) {
                                      const std::string chunk(64 * 1024, ' ');
                                      // The offset grows by 64 KiB with each written chunk, so the
                                      // body ends after 128 chunks. This bound lets the answer
                                      // finish even if the client keeps reading; if it hangs up
                                      // earlier, the failed write ends the answer.
                                      if (offset >= 8 * 1024 * 1024) {
                                        sink.done();
                                        return true;
                                      }
                                      return sink.write(chunk.data(), chunk.size());
                                    });
                              },
                              RemoteConfigErrorCode::TooLarge},
                    BadAnswer{"RedirectToFile",
                              [](const httplib::Request&, httplib::Response& response) {
                                // The redirect target has the same scheme that is refused as
                                // UnsupportedUrl when given directly, but here the fetch ends with
                                // Network.
                                response.status = 302;
                                response.set_header("Location", "file:///etc/hostname");
                              },
                              RemoteConfigErrorCode::Network}),
    support::CaseName());

TEST_F(RemoteConfigClientTest, AFetchHeldByTheServerIsAbortedAtOnce) {
  server.Handle("GET", "/config.json",
                [this](const httplib::Request&, httplib::Response&) { server.Hold(); });
  const auto client = Client(server.Url("/config.json"));
  std::promise<Ended> ended;
  // The fixture's Fetch would block until the end, and Abort would never be reached, so the
  // promise is handled here.
  client->Fetch([&](std::exception_ptr failure) { ended.set_value({failure}); });
  // Waiting for the held request makes sure that Abort meets a fetch already in progress.
  ASSERT_TRUE(server.WaitUntilHeld(1));
  client->Abort();
  // The result is awaited before Release, so the fetch has to end while the server is still
  // holding its answer.
  EXPECT_EQ(ended.get_future().get().Code(), RemoteConfigErrorCode::Cancelled);
  server.Release();
}

class RemoteConfigCacheTest : public RemoteConfigClientTest {
 protected:
  // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
  // allow. This client never activates, so the fetch alone has to fill the cache.
  RemoteConfigCacheTest() {
    server.Answer("/config.json", 200, R"({"names": "[\"Ada\"]"})", "application/json");
    server.Answer("/other.json", 200, R"({"names": "[\"Otto\"]"})", "application/json");
    const auto first = Client(server.Url("/config.json"));
    EXPECT_FALSE(Fetch(*first).failure);
  }

  // The constructor's own fetch is counted too: for /config.json, 1 means that the cache was used
  // and 2 that a new request went out.
  [[nodiscard]] std::size_t RequestsFor(const std::string& path) const {
    std::size_t count = 0;
    for (const std::string& request : server.Requests())
      count += request == "GET " + path ? 1 : 0;
    return count;
  }
};

TEST_F(RemoteConfigCacheTest, AnAnswerWithinTheHourIsTakenWithoutARequest) {
  // One minute short of the limit; the next test shows that 60 minutes exactly already counts as
  // old.
  clock.Advance(std::chrono::minutes(59));
  const auto client = Client(server.Url("/config.json"));
  bool ended = false;
  client->Fetch([&](std::exception_ptr failure) {
    ended = true;
    EXPECT_FALSE(failure);
  });
  EXPECT_TRUE(ended);
  EXPECT_EQ(RequestsFor("/config.json"), 1U);
  ASSERT_TRUE(client->Activate());
  EXPECT_EQ(client->Value("names"), "[\"Ada\"]");
}

TEST_F(RemoteConfigCacheTest, AnAnswerAnHourOldIsFetchedAgain) {
  clock.Advance(std::chrono::hours(1));
  const auto client = Client(server.Url("/config.json"));
  EXPECT_FALSE(Fetch(*client).failure);
  EXPECT_EQ(RequestsFor("/config.json"), 2U);
}

TEST_F(RemoteConfigCacheTest, TheCacheOfAnotherUrlIsIgnored) {
  // The clock has not moved since the cache was filled, so only the different URL can cause this
  // request. A wrongly used cache would give Ada.
  const auto client = Client(server.Url("/other.json"));
  EXPECT_FALSE(Fetch(*client).failure);
  EXPECT_EQ(RequestsFor("/other.json"), 1U);
  ASSERT_TRUE(client->Activate());
  EXPECT_EQ(client->Value("names"), "[\"Otto\"]");
}

TEST_F(RemoteConfigCacheTest, AnUnreadableCacheIsFetchedAgain) {
  // The clock stands still here as well, so the second request comes from the broken content and
  // not from its age.
  data.Plant("cache.json", "{ torn");
  const auto client = Client(server.Url("/config.json"));
  EXPECT_FALSE(Fetch(*client).failure);
  EXPECT_EQ(RequestsFor("/config.json"), 2U);
}

}  // namespace
