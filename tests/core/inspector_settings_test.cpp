#include "core/inspector_settings.h"

#include <gtest/gtest.h>

#include "di/injection_binder.h"
#include "engine/assets/resources.h"
#include "engine/scene/field_visitor.h"
#include "engine/storage/disk_file_system.h"
#include "support/log_capture.h"
#include "support/temp_data_folder.h"

namespace corvane_test {

struct TestSettingsData {
  float speed = 1.0f;
  void Visit(engine::FieldVisitor& visitor) { visitor.Field("speed", speed); }
};

class TestSettings final : public corvane::InspectorSettings<TestSettingsData> {
 public:
  int loaded = 0;

 protected:
  void OnLoaded() override { ++loaded; }
};

class InspectorSettingsTest : public testing::Test {
 protected:
  std::shared_ptr<TestSettings> Create() {
    binder.Bind<engine::Resources>().ToValue(resources);
    binder.Bind<TestSettings>().ToSingleton();
    return binder.GetInstance<TestSettings>();
  }

  support::TempDataFolder data;
  engine::DiskFileSystem files;
  engine::Resources resources{files, data.Path()};
  corvane::InjectionBinder binder;
  support::LogCapture log;
};

TEST_F(InspectorSettingsTest, LoadsTheSettingsNamedAfterItsTypeWhenCreated) {
  data.Plant("Settings/TestSettingsData.json", R"({"speed": 2.5})");
  const auto settings = Create();
  ASSERT_NE(settings->Data(), nullptr);
  EXPECT_EQ(settings->Data()->speed, 2.5f);
  EXPECT_EQ(settings->loaded, 1);
}

TEST_F(InspectorSettingsTest, MissingSettingsAreLoggedAndLeaveNoData) {
  const auto settings = Create();
  EXPECT_EQ(settings->Data(), nullptr);
  EXPECT_EQ(settings->loaded, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Error while loading settings from path Settings/TestSettingsData"));
}

}  // namespace corvane_test
