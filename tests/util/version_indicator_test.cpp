/*
 * Checks a component that writes a prefix and the application version onto the text of its own
 * object as soon as it is created. Labels are instantiated from JSON templates, so the reading of
 * the component's fields is covered too.
 */
#include "util/version_indicator.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/loop/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"
#include "util/util_components.h"

namespace {

class VersionIndicatorTest : public testing::Test {
 protected:
  VersionIndicatorTest() {
    // Templates name components by type, so both sets have to be registered before a label is
    // parsed. The version must be set by then as well, because it is read at creation.
    engine::ui::RegisterUiComponents();
    corvane::RegisterUtilComponents();
    headless.engine.SetApplicationVersion("1.4.0");
  }

  // A label made from a template, as scenes make it.
  [[nodiscard]] const engine::ui::Text& Label(const std::string& indicatorFields) {
    // The fields are spliced in right after the type, so they must be empty or begin with a comma
    // to keep the JSON valid.
    const auto parsed = engine::Template::Parse(R"({"name": "Version", "components": [
        {"type": "Text", "text": "placeholder"},
        {"type": "VersionIndicator")" + indicatorFields +
                                                    "}]}",
                                                "Test/Version", {});
    engine::Object& label = world.Instantiate(*parsed);
    return *label.GetComponent<engine::ui::Text>();
  }

  support::HeadlessEngine headless;
  engine::World world{headless.engine};
};

TEST_F(VersionIndicatorTest, WritesThePrefixAndTheVersionWhenCreated) {
  struct Case {
    const char* fields;
    const char* shown;
  };
  // A missing prefix falls back to "v", while an explicitly empty one gives the bare version.
  const Case cases[] = {
      {"", "v1.4.0"},
      {R"(, "prefix": "Version ")", "Version 1.4.0"},
      {R"(, "prefix": "")", "1.4.0"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.fields);
    // No frame runs between creating the label and reading it, so the text cannot depend on a
    // later Start.
    EXPECT_EQ(Label(each.fields).text, each.shown);
  }
}

TEST_F(VersionIndicatorTest, AnObjectWithoutTextIsLeftAloneWithAWarning) {
  // Capturing has to begin before the component is added, since the warning is logged at that
  // moment.
  support::LogCapture log;
  engine::Object& bare = world.CreateObject("Bare");
  bare.AddComponent<corvane::VersionIndicator>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "VersionIndicator: 'Bare' has no text to write the version on"));
}

}  // namespace
