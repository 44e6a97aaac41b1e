/*
 * Pins the BSON form of a save from both sides: a fixed hex document made by another encoder,
 * round trips through writer and reader, and a table of damaged or foreign documents with the
 * exact error for each. Between the two functions a save is an ordered JSON value in which a
 * date-time is an object holding "$date" and milliseconds. Several tests check that the writer
 * refuses what the reader could not give back, so a save that was written can be loaded again.
 */
#include "saves/save_bson.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "saves/save_format_error.h"
#include "support/case_name.h"
#include "support/hex_bytes.h"

namespace {

using Json = nlohmann::ordered_json;
using support::FromHex;
using support::ToHex;

// Every kind of value a save holds, by an independent encoder: type, key, value, in order.
constexpr std::string_view kEveryKind =
    "c1000000036865616465720031000000097361766544617465005917ef92a20100001073657269616c697a"
    "6174696f6e56657273696f6e00080000000010736d616c6c00ffffff7f12626967000000008000000000126e"
    "6567617469766500ffffff7fffffffff01726174696f00000000000000e03f027465787400050000005a6fc3"
    "ab00086e6f00000a6e6f7468696e670003696e6e6572000c000000106e00ffffffff00046c69737400140000"
    "000930000028d3ed7cc7ffff083100010000";

// The same document as kEveryKind, in the same member order; ordered_json keeps that order, where
// plain nlohmann::json would sort the keys and change the bytes. The integers sit at the 32-bit
// edge: 2147483647 is the largest that fits, while 2147483648 and -2147483649 are each one step
// outside and need 64 bits.
Json EveryKind() {
  return Json::parse(R"({"header": {"saveDate": {"$date": 1797761472345},
                                    "serializationVersion": 8},
                         "small": 2147483647, "big": 2147483648, "negative": -2147483649,
                         "ratio": 0.5, "text": "Zoë", "no": false, "nothing": null,
                         "inner": {"n": -1},
                         "list": [{"$date": -62135596800000}, true]})");
}

TEST(SaveBsonTest, WritesEveryKindOfValueAsBsonWithDateTimesAsUtcDateTimes) {
  EXPECT_EQ(ToHex(corvane::WriteBsonDocument(EveryKind())), kEveryKind);
}

// The first comparison shows that a BSON date-time comes back as the tagged "$date" object and not
// as a bare number, which the second write would turn into an integer.
TEST(SaveBsonTest, ReadingAndWritingAgainKeepsTheBytesAndTheDateTimes) {
  const Json read = corvane::ReadBsonDocument(FromHex(kEveryKind));
  EXPECT_EQ(read, EveryKind());
  EXPECT_EQ(ToHex(corvane::WriteBsonDocument(read)), kEveryKind);
}

TEST(SaveBsonTest, TextThatIsNotUtf8IsRepairedSoThatItReadsBack) {
  Json json = Json::object();
  // The byte C3 opens a two-byte UTF-8 sequence that never gets its second byte. The writer puts
  // U+FFFD, the bytes EF BF BD, in its place, and does the same for FF in the key below.
  json["name"] = std::string("Zo\xC3", 3);
  json[std::string("k\xFF")] = 1;
  const Json read = corvane::ReadBsonDocument(corvane::WriteBsonDocument(json));
  EXPECT_EQ(read["name"], "Zo\xEF\xBF\xBD");
  EXPECT_EQ(read["k\xEF\xBF\xBD"], 1);
}

// FF and FE are both replaced by U+FFFD, so the two keys would become one. The reader rejects a
// document with the same key twice, so the writer has to refuse here or it would produce a save
// that cannot be loaded.
TEST(SaveBsonTest, KeysThatWouldReadTheSameOnceRepairedAreNotWritten) {
  Json json = Json::object();
  json[std::string("k\xFF")] = 1;
  json[std::string("k\xFE")] = 2;
  EXPECT_THROW((void)corvane::WriteBsonDocument(json), corvane::SaveFormatError);
}

TEST(SaveBsonTest, TheWriterAndTheReaderAgreeOnTheDeepestNesting) {
  Json deepest = Json::object();
  // Each turn wraps the value in one more object around the empty innermost one. With a limit of 2
  // the result would be {"n":{"n":{}}}: the limit counts the levels below the root. One further
  // wrap, in deeper, must then fail in the writer already.
  for (int level = 0; level < corvane::kMaxSaveDepth; ++level) {
    Json outer = Json::object();
    outer["n"] = std::move(deepest);
    deepest = std::move(outer);
  }
  EXPECT_EQ(corvane::ReadBsonDocument(corvane::WriteBsonDocument(deepest)), deepest);
  Json deeper = Json::object();
  deeper["n"] = deepest;
  EXPECT_THROW((void)corvane::WriteBsonDocument(deeper), corvane::SaveFormatError);
}

// Four things with no place in a save's BSON: a root that is an array, an integer above the signed
// 64-bit maximum of 9223372036854775807, a "$date" that is not a number, and a key containing a
// NUL. BSON ends a key at its first NUL, so "a\0b" would be cut to "a".
TEST(SaveBsonTest, OnlyObjectsAndValuesBsonHoldsAreWritten) {
  EXPECT_THROW((void)corvane::WriteBsonDocument(Json::array()), corvane::SaveFormatError);
  EXPECT_THROW((void)corvane::WriteBsonDocument(Json::parse(R"({"a": 18446744073709551615})")),
               corvane::SaveFormatError);
  EXPECT_THROW((void)corvane::WriteBsonDocument(Json::parse(R"({"a": {"$date": "soon"}})")),
               corvane::SaveFormatError);
  Json nul = Json::object();
  // The explicit length of 3 keeps the NUL inside the key; built from the literal alone, the
  // string would stop after "a".
  nul[std::string("a\0b", 3)] = 1;
  EXPECT_THROW((void)corvane::WriteBsonDocument(nul), corvane::SaveFormatError);
}

struct BadCase {
  std::string_view name;
  std::string_view hex;
  std::string_view message;
};

class SaveBsonBadTest : public testing::TestWithParam<BadCase> {};

// A document that is accepted reaches FAIL, and an exception of another type is not caught here
// and fails the test as well. The whole message is compared, so rewording an error means changing
// the table too.
TEST_P(SaveBsonBadTest, IsRejectedWithItsReason) {
  try {
    (void)corvane::ReadBsonDocument(FromHex(GetParam().hex));
    FAIL() << "no error";
  } catch (const corvane::SaveFormatError& error) {
    EXPECT_EQ(std::string_view(error.what()), GetParam().message);
  }
}

// The cases run from wrong framing, through damaged contents and bad text, to value types that
// saves do not use and documents that are valid BSON but ambiguous. A repeated header has a
// message of its own. The last case is refused because a document shaped like the "$date" tag
// could not be told from a real date-time once read, and would be written back as one.
const BadCase kBadCases[] = {
    {"Empty", "", "Save is not one BSON document"},
    {"LengthTooLarge", "0600000000", "Save is not one BSON document"},
    {"TrailingBytes", "050000000000", "Save is not one BSON document"},
    {"NoClosingByte", "0500000001", "Save is not one BSON document"},
    {"StringPastTheEnd", "0f0000000261001000000062630000", "Save is damaged BSON (corrupt BSON)"},
    {"StringWithoutItsNul", "0f0000000261000300000062636400",
     "Save is damaged BSON (corrupt BSON)"},
    {"InvalidUtf8", "0e00000002610002000000ff0000", "Save has text that is not UTF-8"},
    {"InvalidUtf8Key", "0c00000010ff000100000000", "Save has text that is not UTF-8"},
    {"Binary", "0e0000000561000100000000ff00",
     "Save holds a BSON value of type 0x05, which saves do not use"},
    {"ObjectId", "1400000007610000000000000000000000000000",
     "Save holds a BSON value of type 0x07, which saves do not use"},
    {"CodeWithScope", "160000000f61000e0000000100000000050000000000",
     "Save holds a BSON value of type 0x0f, which saves do not use"},
    {"Decimal128", "180000001361000000000000000000000000000000000000",
     "Save holds a BSON value of type 0x13, which saves do not use"},
    {"DuplicateHeader", "1f000000036865616465720005000000000368656164657200050000000000",
     "Duplicate header in save file"},
    {"DuplicateKey", "13000000106100010000001061000200000000",
     "Save has the key \"a\" twice in one document"},
    {"LooksLikeADate", "1c000000036400140000001224646174650001000000000000000000",
     "Save holds a document that would read as a tagged date-time"},
};

// The last argument generates the test names, which GoogleTest requires to be unique and made of
// ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SaveBsonBadTest, testing::ValuesIn(kBadCases), support::CaseName());

}  // namespace
