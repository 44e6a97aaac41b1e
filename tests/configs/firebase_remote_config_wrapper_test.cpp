// The remote source as the config module reads it: our client against a loopback server,
// through the wrapper and a fetcher with built-in defaults.

#include "configs/firebase_remote_config_wrapper.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "configs/config_fetcher.h"
#include "engine/storage/disk_file_system.h"
#include "services/remote_config/remote_config_client.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"
#include "support/manual_wall_clock.h"
#include "support/temp_data_folder.h"

namespace {

using engine::LogLevel;

class FirebaseRemoteConfigWrapperTest : public testing::Test {
 protected:
  // Builds the whole chain for one test: client, wrapper, fetcher. The fetch is not started, so a
  // test can prepare the server first.
  std::shared_ptr<corvane::ConfigFetcher> Fetcher(std::string url) {
    auto client = std::make_shared<services::RemoteConfigClient>(
        files, clock, services::RemoteConfigClientDef{.url = std::move(url)});
    auto fetcher = std::make_shared<corvane::ConfigFetcher>(
        std::make_shared<corvane::FirebaseRemoteConfigWrapper>(std::move(client)));
    // Two defaults: one that the server's answer replaces, and one it does not name, which must
    // survive.
    fetcher->SetDefault({{"names", R"(["Built-in"])"}, {"interstitial", "{}"}});
    return fetcher;
  }

  // The members outlive each fetcher, which is local to its test.
  support::LogCapture log;
  support::TempDataFolder data;
  engine::DiskFileSystem files;
  support::ManualWallClock clock;
  support::LoopbackHttpServer server;
};

TEST_F(FirebaseRemoteConfigWrapperTest, ServerValuesReplaceTheDefaultsTheyName) {
  // Each value is a string that itself holds the config text, hence the escaped quotes: after the
  // outer parse, "Names" gives ["Remote"].
  server.Answer("/config.json", 200, R"({"Names": "[\"Remote\"]", "motd": "one<NEWLINE>two"})");
  const auto fetcher = Fetcher(server.Url("/config.json"));
  fetcher->StartFetching();
  // The answer comes over HTTP, so the values may be read only after this returns.
  fetcher->Wait();
  EXPECT_EQ(fetcher->GetConfigOf("names"), R"(["Remote"])");
  EXPECT_EQ(fetcher->GetConfigOf("interstitial"), "{}");
  // Found under another letter case than the server sent, and with the newline marker already
  // turned into a line break.
  EXPECT_EQ(fetcher->GetConfigOf("MOTD"), "one\r\ntwo");
  // The wrapper logs the keys as the server spelled them, while the fetcher logs "names" in lower
  // case. That is how "Names" from the server meets the default "names".
  for (const char* line :
       {"FBRC FetchAsync called", "Fetch over.", "Setting Fetcher IsLoaded to True",
        "FBRC ApplyFetched called", "Keys from FBRC: Names, motd",
        "Fetched config values replace the defaults of: names; add: motd"}) {
    EXPECT_TRUE(log.Contains(LogLevel::Info, line)) << line;
  }
}

TEST_F(FirebaseRemoteConfigWrapperTest, AFailedFetchLogsItsCodeAndReasonAndKeepsTheDefaults) {
  server.Answer("/config.json", 500, "down for maintenance");
  const auto fetcher = Fetcher(server.Url("/config.json"));
  fetcher->StartFetching();
  fetcher->Wait();
  EXPECT_EQ(fetcher->GetConfigOf("names"), R"(["Built-in"])");
  const auto errors = log.Texts(LogLevel::Error);
  // One failure gives three entries in a fixed order: the fetcher's state flags, the error code,
  // then the cause. The assertion protects the indexing below.
  ASSERT_EQ(errors.size(), 3U);
  EXPECT_EQ(errors[0],
            "Remote config loading error: canceled = False, faulted = True, timedOut = False");
  EXPECT_EQ(errors[1],
            "Firebase remote configs error code HttpStatus. See next error for exception details.");
  EXPECT_EQ(errors[2], "Download of http://127.0.0.1/config.json answered 500");
}

// No URL is a normal offline start: one information line with the reason, and no error.
TEST_F(FirebaseRemoteConfigWrapperTest, WithoutAUrlTheFetchIsOverBeforeStartFetchingReturns) {
  const auto fetcher = Fetcher("");
  fetcher->StartFetching();
  // Checked without Wait, because with no URL there is no request whose end could come later.
  EXPECT_TRUE(fetcher->IsLoaded());
  EXPECT_EQ(fetcher->GetConfigOf("names"), R"(["Built-in"])");
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{});
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "Remote config not fetched, playing offline: No remote config URL is "
                           "set (remote_config_url in Settings/RemoteConfigSettings, "
                           "TWINDLE_REMOTE_CONFIG_URL or --config-url)"));
  // The loopback server is running, so an empty list means that no request was sent to it.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(FirebaseRemoteConfigWrapperTest, AnAbortedFetchIsCancelled) {
  // The handler blocks before answering, which keeps the request open for as long as the test
  // needs.
  server.Handle("GET", "/config.json",
                [this](const httplib::Request&, httplib::Response&) { server.Hold(); });
  const auto fetcher = Fetcher(server.Url("/config.json"));
  fetcher->StartFetching();
  // Aborting before the request has reached the server would test a different case, so wait until
  // one is held.
  ASSERT_TRUE(server.WaitUntilHeld(1));
  fetcher->ServiceWrapper().AbortFetch();
  // Returns although the server is still holding its answer: the abort itself ends the fetch, and
  // it counts as cancelled, not as faulted.
  fetcher->Wait();
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Remote config loading error: canceled = True, faulted = False, "
                           "timedOut = False"));
  // Lets the blocked handler return, so that the server can shut down with the fixture.
  server.Release();
}

}  // namespace
