/*
 * Checks how a loaded save is brought up to the current version before it is parsed into
 * components. The converter holds a set of registered steps, offers the save to them in order of
 * their target version, and edits the JSON in place. A step that runs logs one Info line, so the
 * tests use the captured log to tell a step that ran from one that declined.
 */
#include "saves/save_converter.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "saves/save_format_error.h"
#include "support/log_capture.h"

namespace {

using Json = nlohmann::ordered_json;

// The version is passed as JSON and not as an int, so the tests can also put text, null or a
// fraction in the header.
Json SaveOfVersion(const Json& version) {
  Json save = Json::parse(R"({"header": {"saveDate": {"$date": 0}}, "Counter": {"count": 3}})");
  save["header"]["serializationVersion"] = version;
  return save;
}

class SaveConverterTest : public testing::Test {
 protected:
  SaveConverterTest() {
    converter.AddConverter(std::make_shared<corvane::DropOlderSavesConverter>(8));
  }

  support::LogCapture log;
  corvane::SaveConverter converter;
};

// Version 7 is below the minimum of 8, so even the header goes and an empty object is left.
TEST_F(SaveConverterTest, ASaveOlderThanTheMinimumLosesEverything) {
  Json save = SaveOfVersion(7);
  converter.ConvertToLatest(save);
  EXPECT_EQ(save, Json::object());
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"Using <color=yellow>DropOlderSavesConverter</color> to "
                                      "convert save into <color=green>8</color> version"}));
}

TEST_F(SaveConverterTest, SavesOfTheMinimumOrNewerAndSavesWithoutHeaderPassUnchanged) {
  // Versions may be numbers or text, but they compare as numbers: as text, "12" would sort before
  // "8" and the save would be dropped.
  for (const Json& version : {Json(8), Json("8"), Json(9), Json("12")}) {
    Json save = SaveOfVersion(version);
    const Json before = save;
    converter.ConvertToLatest(save);
    EXPECT_EQ(save, before);
  }
  Json headless = Json::parse(R"({"Counter": {"count": 3}})");
  converter.ConvertToLatest(headless);
  EXPECT_EQ(headless, Json::parse(R"({"Counter": {"count": 3}})"));
  EXPECT_TRUE(log.Lines().empty());
}

// Text must be digits throughout, so a trailing letter, a leading space and an empty string fail.
// 2147483648 is one more than a 32-bit integer can hold.
TEST_F(SaveConverterTest, AVersionThatIsNoNumberIsAnError) {
  for (const Json& version : {Json("8a"), Json(" 8"), Json(""), Json(8.5), Json(true),
                              Json(2147483648LL), Json(nullptr)}) {
    Json save = SaveOfVersion(version);
    EXPECT_THROW(converter.ConvertToLatest(save), corvane::SaveFormatError) << version.dump();
  }
  Json noVersion = Json::parse(R"({"header": {}})");
  try {
    converter.ConvertToLatest(noVersion);
    FAIL() << "no error";
  } catch (const corvane::SaveFormatError& error) {
    EXPECT_STREQ(error.what(), "Save header has no serializationVersion");
  }
}

// The steps are added in the wrong order on purpose. Version 5 must first go through 5 to 6 and
// then 6 to 7; asked first, the second step would decline and the save would stop at 6. The two
// log lines show that the third step left it alone. Version 12 is beyond 8, so its components are
// dropped while the header stays, now with "9" written as text.
TEST(SaveConverterOrderTest, ConvertersRunByGoalEachAskedAfterThoseBefore) {
  support::LogCapture log;
  corvane::SaveConverter converter;
  converter.AddConverter(std::make_shared<corvane::NewContentSaveConverter>(6, 7));
  converter.AddConverter(std::make_shared<corvane::NewContentSaveConverter>(5, 6));
  converter.AddConverter(std::make_shared<corvane::SaveFromNewVersionConverter>(8));
  Json old = SaveOfVersion(5);
  converter.ConvertToLatest(old);
  EXPECT_EQ(old["header"]["serializationVersion"], "7");
  EXPECT_EQ(old["Counter"]["count"], 3);
  EXPECT_EQ(log.Texts(engine::LogLevel::Info).size(), 2U);

  Json newer = SaveOfVersion(12);
  converter.ConvertToLatest(newer);
  EXPECT_EQ(newer, Json::parse(R"({"header": {"saveDate": {"$date": 0},
                                              "serializationVersion": "9"}})"));
}

}  // namespace
