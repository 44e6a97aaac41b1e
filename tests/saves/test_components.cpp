/*
 * Builds a fixed ProbeSave whose text has a non-ASCII letter, quotes and slashes, and whose dates
 * include both ends of the range.
 */
#include "saves/test_components.h"

namespace saves_test {

ProbeSave FullProbe() {
  ProbeSave probe;
  probe.flag = true;
  probe.level = -2'000'000'000;
  probe.big = 9'000'000'000'000'000'000;
  probe.ratio = 0.1;
  probe.name = "Zoë \"the\" /tester/";
  probe.seen = *corvane::ParseIso8601("2026-12-20T10:11:12.345Z");
  probe.mood = Mood::Restless;
  probe.nickname = "Z";
  probe.accounts = {{"Coins", 120.5, 3.0}, {"Gems", 0.0, 0.0}};
  // The second key pairs punctuation with an empty list.
  probe.shows = {{"GenericInt", {corvane::kMinDateTime, corvane::kMaxDateTime}}, {"a/b~c", {}}};
  return probe;
}

}  // namespace saves_test
