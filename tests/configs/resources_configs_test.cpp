#include "configs/resources_configs.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "configs/config_fetcher.h"
#include "engine/assets/resources.h"
#include "engine/storage/disk_file_system.h"
#include "support/log_capture.h"
#include "support/temp_data_folder.h"

namespace {

class ResourcesConfigsTest : public testing::Test {
 protected:
  std::shared_ptr<corvane::ConfigFetcher> Fetched() {
    auto fetcher = std::make_shared<corvane::ConfigFetcher>(
        std::make_shared<corvane::ResourcesConfigWrapper>(resources));
    fetcher->StartFetching();
    fetcher->Wait();
    return fetcher;
  }

  support::LogCapture log;
  support::TempDataFolder assets;
  engine::DiskFileSystem files;
  std::shared_ptr<engine::Resources> resources =
      std::make_shared<engine::Resources>(files, assets.Path());
};

TEST_F(ResourcesConfigsTest, EveryTextFileUnderConfigsIsAnEntryNamedAfterIt) {
  assets.Plant("Configs/names.json", R"(["Ada"])");
  assets.Plant("Configs/Motd.txt", "one<NEWLINE>two");
  assets.Plant("Configs/picture.png", "not text");
  assets.Plant("Settings/Other.json", "{}");
  const auto fetcher = Fetched();
  EXPECT_THAT(fetcher->GetAllConfigPairs(),
              testing::ElementsAre(testing::Pair("motd", "one\r\ntwo"),
                                   testing::Pair("names", R"(["Ada"])")));
}

TEST_F(ResourcesConfigsTest, TwoFilesOfOneNameFailTheFetch) {
  assets.Plant("Configs/names.json", R"(["Ada"])");
  assets.Plant("Configs/names.txt", R"(["Otto"])");
  const auto fetcher = Fetched();
  EXPECT_FALSE(fetcher->IsLoaded());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Two config resources are named names: keep one file per key under "
                           "Configs/"));
}

TEST_F(ResourcesConfigsTest, NoConfigsFolderIsAnEmptySource) {
  const auto fetcher = Fetched();
  EXPECT_TRUE(fetcher->IsLoaded());
  EXPECT_TRUE(fetcher->GetAllConfigPairs().empty());
}

}  // namespace
