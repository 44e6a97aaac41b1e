/*
 * Tests how the members of a save component become JSON and are read back through a visitor. A
 * component lists its members once in Visit, and the visitor passed in decides whether they are
 * written or assigned, so names and order cannot drift apart between the two directions. Reading
 * is lenient about absent members and strict about present ones of the wrong kind, whose error
 * gives the path to the value. DefaultOnErrorConverter is the way for one member to opt out of
 * that strictness.
 */
#include "saves/save_json_fields.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "saves/save_format_error.h"
#include "saves/test_components.h"
#include "support/case_name.h"

namespace {

using Json = nlohmann::ordered_json;
using saves_test::ProbeSave;

// The probe is taken by value, so the caller's object is untouched whatever Visit does with the
// members.
Json Write(ProbeSave probe) {
  return corvane::WriteSaveFields(
      [&](corvane::SaveFieldVisitor& visitor) { probe.Visit(visitor); });
}

// Reading starts from a default ProbeSave, and members that the JSON lacks keep those defaults.
// The text passed along is the prefix of any error message.
ProbeSave Read(const Json& json) {
  ProbeSave probe;
  corvane::ReadSaveFields(json, "Save component Probe",
                          [&](corvane::SaveFieldVisitor& visitor) { probe.Visit(visitor); });
  return probe;
}

// The dump is compared as text to pin the member order as well as the values. It holds edge values
// too: a 64-bit integer near the maximum, quotes inside text, a list with an untouched element,
// the first and last milliseconds of the date range, and a map key with the characters that JSON
// Pointer escapes.
TEST(SaveJsonFieldsTest, EveryKindOfMemberIsWrittenInOrderAndReadBack) {
  const Json json = Write(saves_test::FullProbe());
  EXPECT_EQ(json.dump(),
            R"({"flag":true,"level":-2000000000,"big":9000000000000000000,"ratio":0.1,)"
            R"("name":"Zoë \"the\" /tester/","seen":{"$date":1797761472345},"mood":"Restless",)"
            R"("nickname":"Z","accounts":[{"currency":"Coins","amount":120.5,"spent":3.0},)"
            R"({"currency":"Gems","amount":0.0,"spent":0.0}],"shows":{"GenericInt":)"
            R"([{"$date":-62135596800000},{"$date":253402300799999}],"a/b~c":[]}})");
  EXPECT_EQ(Read(json), saves_test::FullProbe());
}

TEST(SaveJsonFieldsTest, AnEmptyOptionalIsLeftOutAndReadsBackEmpty) {
  ProbeSave probe = saves_test::FullProbe();
  probe.nickname.reset();
  const Json json = Write(probe);
  EXPECT_FALSE(json.contains("nickname"));
  // The target starts out with a nickname, so the test shows that a missing optional is actively
  // cleared. Reading into a fresh probe would pass even if the member were skipped.
  ProbeSave read = saves_test::FullProbe();
  corvane::ReadSaveFields(json, "Save component Probe",
                          [&](corvane::SaveFieldVisitor& visitor) { read.Visit(visitor); });
  EXPECT_EQ(read.nickname, std::nullopt);
}

// Unlike an optional, an ordinary member that is missing or null is left as it was: "name" keeps
// its default although the JSON mentions it.
TEST(SaveJsonFieldsTest, MissingAndNullMembersKeepTheirValuesAndUnknownOnesAreIgnored) {
  const ProbeSave read = Read(Json::parse(R"({"level": 7, "name": null, "gone": [1, 2]})"));
  ProbeSave expected;
  expected.level = 7;
  EXPECT_EQ(read, expected);
}

// The offset is applied, so 12:11:12.345+02:00 is the same moment as 10:11:12.345Z, the value in
// FullProbe. Dates may be bare text or text inside the "$date" tag.
TEST(SaveJsonFieldsTest, EnumerationsReadByNumberTooAndDatesAsText) {
  const ProbeSave read = Read(Json::parse(
      R"({"mood": 1, "seen": "2026-12-20T12:11:12.345+02:00",
          "shows": {"x": [{"$date": "0001-01-01T00:00:00Z"}]}})"));
  EXPECT_EQ(read.mood, saves_test::Mood::Restless);
  EXPECT_EQ(read.seen, saves_test::FullProbe().seen);
  ASSERT_EQ(read.shows.at("x").size(), 1U);
  EXPECT_EQ(read.shows.at("x")[0], corvane::kMinDateTime);
}

TEST(SaveJsonFieldsTest, ADateOutsideTheSaveRangeIsNotWritten) {
  ProbeSave probe;
  // One millisecond past the maximum. The writer checks the range too, because the reader would
  // reject such a date when the save is loaded.
  probe.seen = corvane::kMaxDateTime + std::chrono::milliseconds(1);
  EXPECT_THROW((void)Write(probe), corvane::SaveFormatError);
}

// A list of levels that falls back to "none" when it cannot be read.
class LevelsOrNone final : public corvane::DefaultOnErrorConverter<std::vector<std::int32_t>> {
 public:
  [[nodiscard]] std::vector<std::int32_t> ErrorValue() const override { return {}; }
  void DefaultConverter(corvane::SaveFieldVisitor& visitor, std::string_view name,
                        std::vector<std::int32_t>& value) const override {
    // Visits the list in the ordinary way; it is this inner visit that fails on a bad element and
    // so brings ErrorValue into play.
    VisitSaveField(visitor, name, value);
  }
};

// The list starts as {9}, so falling back to an empty one can be told apart from leaving the
// member alone. The second member shows whether reading goes on after the failure.
struct Fallible {
  std::vector<std::int32_t> levels{9};
  std::string after;

  void Visit(corvane::SaveFieldVisitor& visitor) {
    LevelsOrNone().Visit(visitor, "levels", levels);
    VisitSaveField(visitor, "after", after);
  }
};

// The second element is text, and the result is the empty list, not the 1 that came before it: the
// fallback replaces the whole member. Writing does not involve the error value, so {9} is written
// as it is.
TEST(SaveJsonFieldsTest, AMemberWithAnErrorValueFallsBackAndTheRestIsRead) {
  Fallible read;
  corvane::ReadSaveFields(Json::parse(R"({"levels": [1, "two", 3], "after": "read"})"), "Save",
                          [&](corvane::SaveFieldVisitor& visitor) { read.Visit(visitor); });
  EXPECT_TRUE(read.levels.empty());
  EXPECT_EQ(read.after, "read");
  Fallible written;
  EXPECT_EQ(
      corvane::WriteSaveFields([&](corvane::SaveFieldVisitor& visitor) { written.Visit(visitor); }),
      Json::parse(R"({"levels": [9], "after": ""})"));
}

struct WrongCase {
  std::string_view name;
  std::string_view json;
  std::string_view message;
};

class SaveJsonFieldsWrongTest : public testing::TestWithParam<WrongCase> {};

// FAIL catches a document that is wrongly accepted. The full message is compared, including the
// path and both the found and the expected kind.
TEST_P(SaveJsonFieldsWrongTest, MembersOfTheWrongKindAreNamedInTheError) {
  const WrongCase& testCase = GetParam();
  try {
    (void)Read(Json::parse(testCase.json));
    FAIL() << "no error";
  } catch (const corvane::SaveFormatError& error) {
    EXPECT_EQ(std::string_view(error.what()), testCase.message);
  }
}

// No value is coerced: "7" is not 7, 7.5 is not cut to 7, and 1 is not true. The overflow cases
// are one above the 32-bit and 64-bit maximum, and DatePastTheRange is one millisecond too late.
// Paths are JSON Pointers, in which a "/" inside a key is written "~1", so the key "a/b" shows up
// as "a~1b". The last case refuses "$type" below the component, even with the name of a real
// component class.
const WrongCase kWrongCases[] = {
    {"NotAnObject", R"([1])", "Save component Probe: the value is an array, not an object"},
    {"TextForAnInteger", R"({"level": "7"})",
     "Save component Probe: /level is a string, not a 32-bit integer"},
    {"FloatForAnInteger", R"({"level": 7.5})",
     "Save component Probe: /level is a floating-point number, not a 32-bit integer"},
    {"Int32Overflow", R"({"level": 2147483648})",
     "Save component Probe: /level is an integer out of range, not a 32-bit integer"},
    {"Int64Overflow", R"({"big": 9223372036854775808})",
     "Save component Probe: /big is an integer out of range, not a 64-bit integer"},
    {"NumberForText", R"({"name": 5})", "Save component Probe: /name is an integer, not a string"},
    {"NumberForABoolean", R"({"flag": 1})",
     "Save component Probe: /flag is an integer, not a boolean"},
    {"TextForANumber", R"({"ratio": "0.5"})",
     "Save component Probe: /ratio is a string, not a number"},
    {"UnknownEnumerationName", R"({"mood": "Sleepy"})",
     "Save component Probe: /mood is a string, not one of the enumeration's names"},
    {"DateAsBadText", R"({"seen": "yesterday"})",
     "Save component Probe: /seen is a string, not a date-time of the years 0001 to 9999"},
    {"DatePastTheRange", R"({"seen": {"$date": 253402300800000}})",
     "Save component Probe: /seen is a date-time, not a date-time of the years 0001 to 9999"},
    {"DateAsANumber", R"({"seen": 1797761472345})",
     "Save component Probe: /seen is an integer, not a date-time of the years 0001 to 9999"},
    {"ObjectForAList", R"({"accounts": {"0": {}}})",
     "Save component Probe: /accounts is an object, not an array"},
    {"WrongElement", R"({"accounts": [{"amount": 1}, {"amount": "lots"}]})",
     "Save component Probe: /accounts/1/amount is a string, not a number"},
    {"WrongMapEntry", R"({"shows": {"a/b": [true]}})",
     "Save component Probe: /shows/a~1b/0 is a boolean, not a date-time of the years 0001 to "
     "9999"},
    {"TypeInsideAStruct", R"({"accounts": [{"$type": "saves_test::ProbeSave"}]})",
     "Save component Probe: /accounts/0 has a \"$type\" member, which only a component itself "
     "may have"},
};

// Runs the table as separate tests, so one wrong message does not hide the others.
INSTANTIATE_TEST_SUITE_P(Cases, SaveJsonFieldsWrongTest, testing::ValuesIn(kWrongCases),
                         support::CaseName());

}  // namespace
