/*
 * Checks a setting that lives in the key-value store as text and tells a handler its value, both
 * when it is constructed and on each write. Booleans are kept as "True" or "False" and
 * enumerations by name, under a key prefixed with "local:". The fixture stacks a store on a file
 * system that can be told to fail, on a real temporary folder, so a test can compare the value in
 * memory with what reached the disk. Handlers record their calls in a list, which shows their
 * number and order.
 */
#include "util/stored_value.h"

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/field_visitor.h"
#include "engine/storage/disk_file_system.h"
#include "engine/storage/key_value_store.h"
#include "support/faulty_file_system.h"
#include "support/log_capture.h"
#include "support/temp_data_folder.h"

namespace test_enums {

// The gap at 2 is a value with no name.
enum class Quality { Low = 0, Medium = 1, High = 5 };
// Has no name table, so it stands for the enumerations that cannot be stored.
enum class Unnamed { Only };

}  // namespace test_enums

// The table is what makes the enumeration storable: text is matched against these names, and a
// value missing here cannot be written.
template <>
struct engine::EnumNameTable<test_enums::Quality> {
  static constexpr std::array<engine::EnumName, 3> kNames{{{"Low", 0}, {"Medium", 1}, {"High", 5}}};
};

namespace {

using corvane::StoredValue;
using engine::KeyValueStore;
using engine::LogLevel;
using support::LogLine;
using test_enums::Quality;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StrEq;
using testing::ThrowsMessage;

// Checked at compile time: only bool and enumerations with a name table are accepted, so another
// type is refused before a test can run.
static_assert(corvane::StorableValue<bool>);
static_assert(corvane::StorableValue<Quality>);
static_assert(!corvane::StorableValue<int>);
static_assert(!corvane::StorableValue<std::string>);
static_assert(!corvane::StorableValue<test_enums::Unnamed>);

// Every value a handler was called with, in order.
template <typename T>
struct Calls {
  std::vector<T> values;

  // The returned function holds a pointer to this object, so the recorder must outlive the value
  // that calls it and must not be moved.
  [[nodiscard]] std::function<void(T)> Handler() {
    return [this](T value) { values.push_back(value); };
  }
};

class StoredValueTest : public testing::Test {
 protected:
  // What the next run would read: a write that was not saved does not show here.
  [[nodiscard]] std::string SavedText(std::string_view key) {
    // Opens a second store on the same folder through the plain disk, past the faulty layer.
    // "<absent>" keeps a missing key apart from one that holds empty text.
    const KeyValueStore reopened(disk, folder.Path());
    return reopened.Has(key) ? reopened.GetString(key) : "<absent>";
  }

  support::TempDataFolder folder;
  engine::DiskFileSystem disk;
  // Sits between the store and the disk, and so must be declared after the one and before the
  // other.
  support::FaultyFileSystem files{disk};
  KeyValueStore store{files, folder.Path()};
  support::LogCapture log;
};

TEST_F(StoredValueTest, AbsentKeyStoresAndReportsTheDefault) {
  Calls<bool> musicCalls;
  // Constructing is enough to write the default and call the handler; no SetValue is needed.
  const StoredValue<bool> music(store, "Music", musicCalls.Handler(), true);
  Calls<Quality> qualityCalls;
  const StoredValue<Quality> quality(store, "Quality", qualityCalls.Handler(), Quality::High);

  EXPECT_EQ(music.FullKey(), "local:Music");
  EXPECT_TRUE(music.Value());
  EXPECT_THAT(musicCalls.values, ElementsAre(true));
  EXPECT_EQ(SavedText("local:Music"), "True");
  EXPECT_EQ(quality.Value(), Quality::High);
  EXPECT_THAT(qualityCalls.values, ElementsAre(Quality::High));
  EXPECT_EQ(SavedText("local:Quality"), "High");
}

TEST_F(StoredValueTest, BoolReadsTrueOnlyForExactText) {
  struct Case {
    std::string_view text;
    bool expected;
  };
  // The default is true, so a false reading comes from the text.
  constexpr Case kCases[] = {{"True", true},   {"False", false}, {"true", false}, {"TRUE", false},
                             {" True", false}, {"", false},      {"1", false}};
  for (const Case& entry : kCases) {
    SCOPED_TRACE(entry.text);
    // Written before the value is constructed, so the key is present and the default is not used.
    store.SetString("local:Music", entry.text);
    Calls<bool> calls;
    const StoredValue<bool> music(store, "Music", calls.Handler(), true);
    EXPECT_EQ(music.Value(), entry.expected);
    EXPECT_THAT(calls.values, ElementsAre(entry.expected));
    // Reading does not tidy the stored text: "TRUE" reads as false and stays "TRUE".
    EXPECT_EQ(store.GetString("local:Music"), entry.text);
  }
  // Unlike an unknown enumeration name, odd boolean text passes without a warning.
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(StoredValueTest, EnumerationReadsByNameAndWarnsOnUnknownText) {
  struct Case {
    std::string_view text;
    Quality expected;
    bool warns;
  };
  // Names must match exactly, so "low" is unknown. So is "5", although it is the number of High:
  // numbers are not read back.
  constexpr Case kCases[] = {{"Low", Quality::Low, false},     {"High", Quality::High, false},
                             {"Ultra", Quality::Medium, true}, {"low", Quality::Medium, true},
                             {"", Quality::Medium, true},      {"5", Quality::Medium, true}};
  for (const Case& entry : kCases) {
    SCOPED_TRACE(entry.text);
    // Each case expects exactly its own log lines, so those of the previous case must go first.
    log.Clear();
    store.SetString("local:Quality", entry.text);
    Calls<Quality> calls;
    const StoredValue<Quality> quality(store, "Quality", calls.Handler(), Quality::Medium);
    EXPECT_EQ(quality.Value(), entry.expected);
    EXPECT_THAT(calls.values, ElementsAre(entry.expected));
    // Unknown text stays until the next write replaces it.
    EXPECT_EQ(store.GetString("local:Quality"), entry.text);
    if (entry.warns) {
      EXPECT_THAT(log.Lines(),
                  ElementsAre(LogLine{LogLevel::Warning,
                                      "StoredValue: local:Quality holds unknown value \"" +
                                          std::string(entry.text) + "\"; using the default"}));
    } else {
      EXPECT_THAT(log.Lines(), IsEmpty());
    }
  }
}

TEST_F(StoredValueTest, SetValueWritesSavesAndNotifiesEvenWhenUnchanged) {
  Calls<bool> calls;
  StoredValue<bool> music(store, "Music", calls.Handler(), false);
  // The repeated true changes nothing, yet it is saved and reported again. With the call made at
  // construction the handler sees false, true, true, false.
  for (const bool value : {true, true, false}) {
    music.SetValue(value);
    EXPECT_EQ(music.Value(), value);
    EXPECT_EQ(SavedText("local:Music"), value ? "True" : "False");
  }
  EXPECT_THAT(calls.values, ElementsAre(false, true, true, false));

  Calls<Quality> qualityCalls;
  StoredValue<Quality> quality(store, "Quality", qualityCalls.Handler(), Quality::Low);
  quality.SetValue(Quality::High);
  EXPECT_EQ(quality.Value(), Quality::High);
  EXPECT_EQ(SavedText("local:Quality"), "High");
  EXPECT_THAT(qualityCalls.values, ElementsAre(Quality::Low, Quality::High));
}

TEST_F(StoredValueTest, ValueWithNoNameIsRefused) {
  Calls<Quality> calls;
  StoredValue<Quality> quality(store, "Quality", calls.Handler(), Quality::Low);
  // The cast itself is valid, because a scoped enumeration has int as its underlying type. The
  // refusal comes before anything changes: value, disk and handler all stay at Low.
  EXPECT_THAT([&] { quality.SetValue(static_cast<Quality>(2)); },
              ThrowsMessage<std::invalid_argument>(
                  StrEq("StoredValue: value 2 has no name to store under local:Quality")));
  EXPECT_EQ(quality.Value(), Quality::Low);
  EXPECT_EQ(SavedText("local:Quality"), "Low");
  EXPECT_THAT(calls.values, ElementsAre(Quality::Low));
}

TEST_F(StoredValueTest, FailedSaveKeepsTheValueInMemory) {
  Calls<bool> calls;
  StoredValue<bool> music(store, "Music", calls.Handler(), false);
  // Storing the default has already used some steps, so counting on from there makes the next file
  // operation fail, the first one of the coming save.
  files.FailAtStep(files.Steps() + 1);

  music.SetValue(true);

  EXPECT_TRUE(music.Value());
  EXPECT_THAT(calls.values, ElementsAre(false, true));
  EXPECT_EQ(store.GetString("local:Music"), "True");
  // The disk still has the default written at construction, so a restart would read false although
  // the running game holds true.
  EXPECT_EQ(SavedText("local:Music"), "False");
  EXPECT_THAT(log.Texts(LogLevel::Error), testing::SizeIs(1));
}

TEST_F(StoredValueTest, HandlerIsOptional) {
  // There are two ways to have no handler: leaving it out, or passing an empty std::function.
  // Calling an empty one would throw std::bad_function_call, so it has to be skipped.
  StoredValue<bool> vibration(store, "Vibration", true);
  StoredValue<bool> sound(store, "Sound", std::function<void(bool)>{}, false);
  vibration.SetValue(false);
  sound.SetValue(true);
  EXPECT_FALSE(vibration.Value());
  EXPECT_TRUE(sound.Value());
  EXPECT_EQ(SavedText("local:Vibration"), "False");
  EXPECT_EQ(SavedText("local:Sound"), "True");
}

}  // namespace
