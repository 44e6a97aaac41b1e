/*
 * Covers the conversion between the in-memory save model and its readable JSON form, where values
 * that plain JSON would lose or blur are wrapped in objects with a "$" key. ToExtendedJson picks
 * one spelling for each value, while FromExtendedJson also takes spellings the writer does not use
 * here. Malformed wrappers are errors that begin with the place of the value in the document.
 */
#include "saves/save_extended_json.h"

#include <cmath>
#include <limits>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "saves/save_format_error.h"
#include "support/case_name.h"

namespace {

using Json = nlohmann::ordered_json;

// The first two dates lie in the years 0001 to 9999 and become ISO text. The third,
// 253402300800000, is the first millisecond of the year 10000, which that text form does not
// cover, so its milliseconds are kept as a "$numberLong" string. Reading must bring the three of
// them back to the same tagged milliseconds.
TEST(SaveExtendedJsonTest, DateTimesReadAsIsoTextAndComeBackAsTaggedMilliseconds) {
  const Json model = Json::parse(
      R"({"header": {"saveDate": {"$date": 1797761472345}, "serializationVersion": 8},
          "Ads": {"LastAdWatchUTCTime": {"$date": -62135596800000}},
          "Far": [{"$date": 253402300800000}]})");
  const Json extended = corvane::ToExtendedJson(model);
  EXPECT_EQ(extended.dump(),
            R"({"header":{"saveDate":{"$date":"2026-12-20T10:11:12.345Z"},)"
            R"("serializationVersion":8},"Ads":{"LastAdWatchUTCTime":)"
            R"({"$date":"0001-01-01T00:00:00.000Z"}},"Far":[{"$date":{"$numberLong":)"
            R"("253402300800000"}}]})");
  EXPECT_EQ(corvane::FromExtendedJson(extended), model);
}

// JSON has no literal for these doubles and nlohmann's dump would print them as null, so they
// travel as named strings.
TEST(SaveExtendedJsonTest, DoublesJsonCannotSpellAreSpelledOut) {
  Json model = Json::object();
  model["nan"] = std::numeric_limits<double>::quiet_NaN();
  model["up"] = std::numeric_limits<double>::infinity();
  model["down"] = -std::numeric_limits<double>::infinity();
  const Json extended = corvane::ToExtendedJson(model);
  EXPECT_EQ(extended.dump(), R"({"nan":{"$numberDouble":"NaN"},"up":{"$numberDouble":"Infinity"},)"
                             R"("down":{"$numberDouble":"-Infinity"}})");
  const Json back = corvane::FromExtendedJson(extended);
  // NaN is not equal to itself, so it needs isnan where the infinities can be compared directly.
  EXPECT_TRUE(std::isnan(back["nan"].get<double>()));
  EXPECT_EQ(back["up"], model["up"]);
  EXPECT_EQ(back["down"], model["down"]);
}

// Numbers wrapped as text become plain numbers again, while "$date" stays tagged and merely has
// its inner number unwrapped: {"$date": {"$numberLong": "-5"}} gives {"$date": -5}.
TEST(SaveExtendedJsonTest, TheOtherNumberFormsAreTakenBack) {
  EXPECT_EQ(corvane::FromExtendedJson(Json::parse(
                R"({"a": {"$numberLong": "-5"}, "b": {"$numberInt": "7"},
                    "c": {"$numberDouble": "0.25"}, "d": {"$date": 5},
                    "e": {"$date": {"$numberLong": "-5"}}})")),
            Json::parse(R"({"a": -5, "b": 7, "c": 0.25, "d": {"$date": 5},
                            "e": {"$date": -5}})"));
}

struct MalformedCase {
  std::string_view name;
  std::string_view json;
  std::string_view message;
};

class SaveExtendedJsonMalformedTest : public testing::TestWithParam<MalformedCase> {};

// The expected text starts with a JSON Pointer, so "/x/0" means the first element of the array
// under "x".
TEST_P(SaveExtendedJsonMalformedTest, IsRejectedNamingWhere) {
  try {
    (void)corvane::FromExtendedJson(Json::parse(GetParam().json));
    FAIL() << "no error";
  } catch (const corvane::SaveFormatError& error) {
    EXPECT_EQ(std::string_view(error.what()), GetParam().message);
  }
}

// A number must use up its whole text, so "12x" fails although it starts with digits, and
// 2147483648 is one too large for "$numberInt". A "$date" with unreadable text also gets a reason,
// while one of the wrong kind does not.
const MalformedCase kMalformedCases[] = {
    {"DateText", R"({"x": [{"$date": "Christmas"}]})",
     "/x/0: malformed $date: not an ISO 8601 date-time of the years 0001 to 9999"},
    {"DateKind", R"({"x": {"$date": true}})", "/x: malformed $date"},
    {"Long", R"({"x": {"$numberLong": "12x"}})", "/x: malformed $numberLong"},
    {"IntTooLarge", R"({"x": {"$numberInt": "2147483648"}})", "/x: malformed $numberInt"},
    {"Double", R"({"x": {"$numberDouble": "many"}})", "/x: malformed $numberDouble"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveExtendedJsonMalformedTest, testing::ValuesIn(kMalformedCases),
                         support::CaseName());

}  // namespace
