/*
 * Tests the step between save JSON and the typed model of a header plus components. The parser
 * knows components through a registry of types, each with its key in the save, and gets the
 * current version and a clock from outside, which keeps the results fixed here. Writing goes
 * either to JSON or straight to BSON bytes, and the two must agree to the byte. Reading skips
 * unknown keys but treats a misshapen header or component, or a "$type" in the wrong place, as an
 * error for the whole save.
 */
#include "saves/save_parser.h"

#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "saves/save_bson.h"
#include "saves/save_format_error.h"
#include "saves/test_owners.h"
#include "support/case_name.h"

namespace {

using Json = nlohmann::ordered_json;
using saves_test::CounterSave;
using saves_test::NoteSave;
using saves_test::ProbeSave;

const corvane::DateTime kNow = *corvane::ParseIso8601("2026-12-24T18:00:00Z");

// Version 8 and the fixed clock stand in for a header when the save has none.
corvane::SaveParser Parser() {
  return corvane::SaveParser(saves_test::TestComponentTypes(), 8, [] { return kNow; });
}

std::shared_ptr<const corvane::ISaveComponent> Counter(std::int64_t count) {
  auto save = std::make_shared<CounterSave>();
  save->count = count;
  return save;
}

// A component that is never added to the registry. The tests put it in a model to show that both
// writers leave it out without an error.
struct StraySave final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"Stray"};
  void Visit(corvane::SaveFieldVisitor& /*visitor*/) {}
};

// The model order is Counter, Stray, Note, Probe, and the output keeps it with Stray gone. Probe's
// empty nickname is left out too, while its empty list and map are written.
TEST(SaveParserTest, WritesTheHeaderThenEachComponentUnderItsKeyInModelOrder) {
  auto note = std::make_shared<NoteSave>();
  note->text = "hi";
  const corvane::SaveModel model(
      corvane::SerializationHeader(kNow, 8),
      {Counter(3), std::make_shared<StraySave>(), note, std::make_shared<ProbeSave>()});
  const Json json = Parser().ToJson(model);
  EXPECT_EQ(json.dump(),
            R"({"header":{"saveDate":{"$date":1798135200000},"serializationVersion":8},)"
            R"("Counter":{"count":3},"Note":{"text":"hi"},"Probe":{"flag":false,"level":1,)"
            R"("big":0,"ratio":0.0,"name":"YOU","seen":{"$date":-62135596800000},)"
            R"("mood":"Calm","accounts":[],"shows":{}}})");
}

// Corners of the writers: empty elements of a list, a struct map, a number without a name,
// text that is not UTF-8, a NaN.
struct CornerSave final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"Corner"};
  // An empty optional that is a member is left out, but inside a list that would shift the
  // elements after it. Reading back must give 1, empty, 3 again.
  std::vector<std::optional<std::int32_t>> gaps{1, std::nullopt, 3};
  std::map<std::string, saves_test::Account, std::less<>> byName{{"k\xFF", {"x", 1.0, 2.0}},
                                                                 {"z", {}}};
  saves_test::Mood mood = static_cast<saves_test::Mood>(7);
  std::string broken = "Zo\xC3";
  double nothing = std::numeric_limits<double>::quiet_NaN();
  // A 64-bit member with a value that fits 32 bits. The JSON object does not record the member's
  // type, so its BSON width follows from the value, and the direct writer has to make the same
  // choice.
  std::int64_t small = 5;
  std::vector<std::vector<corvane::DateTime>> nested{{}, {corvane::kMinDateTime}};

  void Visit(corvane::SaveFieldVisitor& visitor) {
    VisitSaveField(visitor, "gaps", gaps);
    VisitSaveField(visitor, "byName", byName);
    VisitSaveField(visitor, "mood", mood);
    VisitSaveField(visitor, "broken", broken);
    VisitSaveField(visitor, "nothing", nothing);
    VisitSaveField(visitor, "small", small);
    VisitSaveField(visitor, "nested", nested);
  }
};

// ToBson skips the JSON object that ToJson builds, so each rule about order, number width, text
// repair and omitted members exists along two paths. A change to one that is not made in the other
// shows up here as a byte difference.
TEST(SaveParserTest, TheGamesWriterGivesTheBytesOfTheJsonObject) {
  auto types = saves_test::TestComponentTypes();
  // Registers the corner component for this test; without it the writers would drop it like
  // StraySave and its corners would go unchecked.
  types->Add<CornerSave>();
  const corvane::SaveParser parser(types, 8, [] { return kNow; });
  auto note = std::make_shared<NoteSave>();
  note->text = "hi";
  const corvane::SaveModel model(
      corvane::SerializationHeader(kNow, 8),
      {std::make_shared<ProbeSave>(saves_test::FullProbe()), Counter(-3), note,
       std::make_shared<StraySave>(), std::make_shared<CornerSave>()});
  const std::vector<std::byte> direct = parser.ToBson(model);
  EXPECT_EQ(direct, corvane::WriteBsonDocument(parser.ToJson(model)));
  // And it reads back.
  const auto read = parser.FromJson(corvane::ReadBsonDocument(direct));
  EXPECT_EQ(read->Get<ProbeSave>(), saves_test::FullProbe());
  // The broken text comes back repaired and not as it was set: the lone C3 is now U+FFFD.
  EXPECT_EQ(read->Get<CornerSave>().broken, "Zo\xEF\xBF\xBD");
  EXPECT_EQ(read->Get<CornerSave>().gaps, CornerSave().gaps);

  // The header's date has the same range as the dates in components, and both writers must refuse
  // it even when there are no components.
  const corvane::SaveModel outOfRange(
      corvane::SerializationHeader(corvane::kMaxDateTime + std::chrono::milliseconds(1), 8), {});
  EXPECT_THROW((void)parser.ToBson(outOfRange), corvane::SaveFormatError);
  EXPECT_THROW((void)parser.ToJson(outOfRange), corvane::SaveFormatError);
}

TEST(SaveParserTest, ReadsWhatItWroteWithItsHeader) {
  auto probe = std::make_shared<ProbeSave>(saves_test::FullProbe());
  // The header is five hours older than the clock, so a parser that stamped the time of reading
  // would be caught.
  const corvane::SaveModel model(corvane::SerializationHeader(kNow - std::chrono::hours(5), 8),
                                 {probe, Counter(3)});
  const corvane::SaveParser parser = Parser();
  const auto read = parser.FromJson(parser.ToJson(model));
  EXPECT_EQ(read->TimeStamp(), kNow - std::chrono::hours(5));
  EXPECT_EQ(read->Header().version, 8);
  ASSERT_EQ(read->Components().size(), 2U);
  EXPECT_EQ(read->Get<ProbeSave>(), saves_test::FullProbe());
  EXPECT_EQ(read->Get<CounterSave>().count, 3);
  EXPECT_EQ(read->Meta(), nullptr);
}

// The clock and the current version fill in for the missing header. "Gone" matches no registered
// key and is skipped before its value is looked at, which is why a bare 1 is no error there.
TEST(SaveParserTest, ASaveWithoutHeaderIsOfTheCurrentVersionMadeNow) {
  const auto read = Parser().FromJson(Json::parse(R"({"Counter": {"count": 3}, "Gone": 1})"));
  EXPECT_EQ(read->TimeStamp(), kNow);
  EXPECT_EQ(read->Header().version, 8);
  EXPECT_EQ(read->Components().size(), 1U);
}

// The save converters write the version as text, such as "8". The parser takes that form, and
// writing the model again brings the number back. The date may likewise be plain text.
TEST(SaveParserTest, AVersionAConverterWroteAsTextIsReadAsANumberAndWrittenAsOne) {
  const corvane::SaveParser parser = Parser();
  const auto read = parser.FromJson(Json::parse(
      R"({"header": {"saveDate": "2026-12-24T18:00:00Z", "serializationVersion": "8"}})"));
  EXPECT_EQ(read->Header().version, 8);
  EXPECT_EQ(read->TimeStamp(), kNow);
  EXPECT_EQ(parser.ToJson(*read)["header"]["serializationVersion"], 8);
}

// The "$type" wins over the key, so the member "Counter" is read as a NoteSave. The member "Note"
// then gives a second one, and the model keeps a single component of the class, with the text of
// the later member.
TEST(SaveParserTest, ATypeNamingARegisteredComponentClassIsHonoured) {
  const auto read = Parser().FromJson(Json::parse(
      R"({"Counter": {"$type": "saves_test::NoteSave", "text": "moved"}, "Note": {"text": "own"}})"));
  ASSERT_EQ(read->Components().size(), 1U);
  EXPECT_EQ(read->Get<NoteSave>().text, "own");
}

struct StructureCase {
  std::string_view name;
  std::string_view json;
  std::string_view message;
};

class SaveParserStructureTest : public testing::TestWithParam<StructureCase> {};

// These errors must stop the whole load, and the message has to say which part of the save was at
// fault, so it is compared in full.
TEST_P(SaveParserStructureTest, IsAStructuralError) {
  try {
    (void)Parser().FromJson(Json::parse(GetParam().json));
    FAIL() << "no error";
  } catch (const corvane::SaveFormatError& error) {
    EXPECT_EQ(std::string_view(error.what()), GetParam().message);
  }
}

// A "$type" may sit on a component and nowhere else, and it can pick just a class from the
// registry; any other name is quoted in the error. At the root even a registered name is refused.
// Errors inside a member start with the component's key, or "Save header", followed by the path to
// the value.
const StructureCase kStructureCases[] = {
    {"NotAnObject", R"([{"header": {}}])", "Save is a JSON array, not an object"},
    {"UnknownType", R"({"Counter": {"$type": "System.Diagnostics.Process, System"}})",
     "Save component Counter has a \"$type\" of \"System.Diagnostics.Process, System\", which "
     "is not a registered component class"},
    {"TypeNotText", R"({"Counter": {"$type": 5}})",
     "Save component Counter has a \"$type\" of no text, which is not a registered component "
     "class"},
    {"TypeAtTheRoot", R"({"$type": "saves_test::CounterSave"})",
     "Save has a \"$type\" member, which only a component may have"},
    {"TypeInTheHeader", R"({"header": {"serializationVersion": 8, "$type": "x"}})",
     "Save header has a \"$type\" member, which only a component may have"},
    {"HeaderNotAnObject", R"({"header": 8})", "Save header is a number, not an object"},
    {"HeaderDateWrong", R"({"header": {"serializationVersion": 8, "saveDate": true}})",
     "Save header: /saveDate is a boolean, not a date-time of the years 0001 to 9999"},
    {"ComponentNotAnObject", R"({"Counter": [3]})",
     "Save component Counter: the value is an array, not an object"},
    {"MemberOfTheWrongType", R"({"Counter": {"count": "3"}})",
     "Save component Counter: /count is a string, not a 64-bit integer"},
};

// Makes a separately named test of each row, so a failure points to its case.
INSTANTIATE_TEST_SUITE_P(Cases, SaveParserStructureTest, testing::ValuesIn(kStructureCases),
                         support::CaseName());

}  // namespace
