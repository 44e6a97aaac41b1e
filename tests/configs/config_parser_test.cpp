/*
 * Checks how Parser turns JSON text into C++ values and when it gives up with ConfigParseError.
 * Limits and Pace stand for a real config type: the visitor hands the parser each field by name,
 * and the enum is read through its name table. Other tests cover integer range, missing and null
 * members, the position named in an error, and the "$type" names a caller registers. The last
 * suite leaves the parser aside and checks how ConfigValueWrapper rewrites the newline marker when
 * it is given PreprocessNewlines.
 */
#include "configs/config_parser.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "configs/config_value_wrapper.h"
#include "support/case_name.h"

namespace {

using corvane::ConfigParseError;
using corvane::Parser;

enum class Pace { Calm, Wild };

// The defaults are part of the tests: a value that still equals its default after a parse shows
// that the member was left alone.
struct Limits {
  std::int32_t TriesAmount = 3;
  float Delay = 0.5f;
  std::string LevelId;
  bool IsTutorial = false;
  Pace Mode = Pace::Calm;
  std::vector<std::string> Names;

  void Visit(engine::FieldVisitor& visitor) {
    visitor.Field("TriesAmount", TriesAmount);
    visitor.Field("Delay", Delay);
    visitor.Field("LevelId", LevelId);
    visitor.Field("IsTutorial", IsTutorial);
    engine::VisitField(visitor, "Mode", Mode);
    engine::VisitField(visitor, "Names", Names);
  }
};

}  // namespace

namespace engine {
template <>
struct EnumNameTable<Pace> {
  // The numbers are the enumerator values, Calm 0 and Wild 1, so reordering Pace means changing
  // this table too.
  static constexpr std::array<EnumName, 2> kNames{{{"Calm", 0}, {"Wild", 1}}};
};
}  // namespace engine

namespace {

// The text is pasted into JSON as it stands, so a string case has to bring its own quotes.
struct Int32Case {
  std::string name;
  std::string text;
};

class Int32OverflowTest : public testing::TestWithParam<Int32Case> {};

// A number that does not fit fails the value instead of wrapping into another number.
TEST_P(Int32OverflowTest, IsAParseFailureOfTheValue) {
  const Parser parser;
  EXPECT_THROW((void)parser.ParseJson<std::int32_t>(GetParam().text), ConfigParseError);
  // The same number is tried alone, as an array element and as a field. One bad element fails the
  // whole array: "[1, 2147483648]" does not come back as just 1.
  EXPECT_THROW((void)parser.ParseJson<std::vector<std::int32_t>>("[1, " + GetParam().text + "]"),
               ConfigParseError);
  EXPECT_THROW((void)parser.ParseJson<Limits>(R"({"TriesAmount": )" + GetParam().text + "}"),
               ConfigParseError);
}

// Cut to 32 bits, 4294967297 would become 1, a believable value nobody would notice, and
// 2147483648 would become -2147483648. The last two cases are refused for their kind, not their
// size.
INSTANTIATE_TEST_SUITE_P(Cases, Int32OverflowTest,
                         testing::Values(Int32Case{"TwoToThe32PlusOne", "4294967297"},
                                         Int32Case{"TwoToThe31", "2147483648"},
                                         Int32Case{"BelowTheLowest", "-2147483649"},
                                         Int32Case{"Fraction", "2.5"}, Int32Case{"Text", "\"3\""}),
                         support::CaseName());

TEST(ConfigParserTest, Int32LimitsThemselvesFit) {
  const Parser parser;
  EXPECT_EQ(parser.ParseJson<std::int32_t>("2147483647"), 2147483647);
  // Written as a subtraction because 2147483648 alone does not fit an int literal.
  EXPECT_EQ(parser.ParseJson<std::int32_t>("-2147483648"), -2147483647 - 1);
  // A decimal point is accepted when the value is whole; 2.5 above is not.
  EXPECT_EQ(parser.ParseJson<std::int32_t>("4.0"), 4);
}

TEST(ConfigParserTest, ReadsFieldsLeavesMissingAndNullMembersAndIgnoresUnknownOnes) {
  // Delay is null and IsTutorial is absent, and both keep their defaults. The lower-case "wild"
  // still finds Pace::Wild, and the unknown object is skipped.
  const Limits limits = Parser().ParseJson<Limits>(
      R"({"TriesAmount": 5, "Delay": null, "LevelId": "main_1", "Mode": "wild",
          "Names": ["Ada", "Otto"], "SomethingNew": {"x": 1}})");
  EXPECT_EQ(limits.TriesAmount, 5);
  EXPECT_FLOAT_EQ(limits.Delay, 0.5f);
  EXPECT_EQ(limits.LevelId, "main_1");
  EXPECT_FALSE(limits.IsTutorial);
  EXPECT_EQ(limits.Mode, Pace::Wild);
  EXPECT_EQ(limits.Names, (std::vector<std::string>{"Ada", "Otto"}));
}

TEST(ConfigParserTest, WrongKindNamesWhereItIs) {
  // The empty first object is valid and takes all defaults, so the error belongs to the second
  // element, index 1 counted from zero. The message joins index and field name into one path.
  EXPECT_THAT([] { (void)Parser().ParseJson<std::vector<Limits>>(R"([{}, {"IsTutorial": 1}])"); },
              testing::ThrowsMessage<ConfigParseError>(
                  testing::StrEq("[1].IsTutorial: expected true or false, got 1")));
  EXPECT_THROW((void)Parser().ParseJson<Limits>("[1]"), ConfigParseError);
  EXPECT_THROW((void)Parser().ParseJson<Limits>("{not json"), ConfigParseError);
  EXPECT_THROW((void)Parser().ParseJson<Limits>(R"({"Mode": "Sleepy"})"), ConfigParseError);
}

TEST(ConfigParserTest, TypesWithoutFieldsGoThroughFromJson) {
  const auto amounts = Parser().ParseJson<std::map<std::string, int>>(R"({"Coin": 5})");
  EXPECT_EQ(amounts.at("Coin"), 5);
  EXPECT_EQ(Parser().ParseJson<std::string>("\"quoted\""), "quoted");
  // The lambda keeps the comma of the map type out of EXPECT_THROW, where the preprocessor would
  // take it for an argument separator.
  const auto wrongShape = [] { return Parser().ParseJson<std::map<std::string, int>>("[1]"); };
  EXPECT_THROW((void)wrongShape(), ConfigParseError);
}

struct TypeNameCase {
  std::string name;
  std::string json;
  bool accepted;
};

class TypeNameTest : public testing::TestWithParam<TypeNameCase> {};

// "$type" can come from the server: only the names the property registered are taken.
TEST_P(TypeNameTest, OnlyRegisteredNamesAreTaken) {
  const std::vector<std::string> registered{"Twindle.Limits, Twindle"};
  const auto parse = [&] { return Parser().ParseJson<Limits>(GetParam().json, registered); };
  if (GetParam().accepted) {
    // Seven differs from the default of 3, so the field was really read.
    EXPECT_EQ(parse().TriesAmount, 7);
  } else {
    EXPECT_THROW((void)parse(), ConfigParseError);
  }
}

// The nested case sits under "Extra", which Limits does not have: type names are checked even
// inside members that are otherwise ignored. Unlike enum names, they must match in letter case.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeNameTest,
    testing::Values(
        TypeNameCase{"Registered", R"({"$type": "Twindle.Limits, Twindle", "TriesAmount": 7})",
                     true},
        TypeNameCase{"NoTypeName", R"({"TriesAmount": 7})", true},
        TypeNameCase{"ArbitraryType",
                     R"({"$type": "System.Diagnostics.Process, System", "TriesAmount": 7})", false},
        TypeNameCase{"NestedArbitraryType",
                     R"({"TriesAmount": 7, "Extra": {"$type": "System.IO.FileInfo, System"}})",
                     false},
        TypeNameCase{"NotAString", R"({"$type": 1, "TriesAmount": 7})", false},
        TypeNameCase{"OtherLetterCase", R"({"$type": "twindle.limits, twindle", "TriesAmount": 7})",
                     false}),
    support::CaseName());

TEST(ConfigParserTest, WithoutRegisteredNamesAnyTypeNameFails) {
  // The very name accepted above fails here, because no list is passed.
  EXPECT_THROW((void)Parser().ParseJson<Limits>(R"({"$type": "Twindle.Limits, Twindle"})"),
               ConfigParseError);
}

struct NewlineCase {
  std::string raw;
  std::string delivered;
};

class NewlineTest : public testing::TestWithParam<NewlineCase> {};

TEST_P(NewlineTest, MarkerBecomesCarriageReturnAndLineFeed) {
  EXPECT_EQ(corvane::ConfigValueWrapper(GetParam().raw, &corvane::PreprocessNewlines).StringValue(),
            GetParam().delivered);
}

// The marker must match exactly, closing bracket and upper case included; anything else passes
// through unchanged. NewlineCase has no name member, so these cases keep the default numbering.
INSTANTIATE_TEST_SUITE_P(Cases, NewlineTest,
                         testing::Values(NewlineCase{"one<NEWLINE>two", "one\r\ntwo"},
                                         NewlineCase{"<NEWLINE><NEWLINE>", "\r\n\r\n"},
                                         NewlineCase{"none here", "none here"},
                                         NewlineCase{"<newline> stays", "<newline> stays"},
                                         NewlineCase{"<NEWLINE", "<NEWLINE"}));

}  // namespace
