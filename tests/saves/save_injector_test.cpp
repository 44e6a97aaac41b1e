/*
 * Checks the registry that links component types to the objects owning them, through its log
 * output, and then one typed injector on its own. Registering a type twice is an error in the log
 * but no exception, and the first registration stays in force.
 */
#include "saves/save_injector.h"

#include <memory>

#include <gtest/gtest.h>

#include "saves/test_owners.h"
#include "support/log_capture.h"

namespace {

// ProbeSave is added twice, and its error precedes the Info line because the successes are
// gathered into one message logged at the end. Registering a single type later logs nothing when
// it succeeds, so NoteSave leaves no line.
TEST(SaveInjectorTest, RegistersEveryTypeInOneMessageAndReportsADuplicateOnce) {
  support::LogCapture log;
  corvane::SaveComponentTypes types;
  types.Add<saves_test::ProbeSave>().Add<saves_test::CounterSave>().Add<saves_test::ProbeSave>();
  corvane::SaveInjector injector;
  injector.AutoRegisterSaves(types);
  EXPECT_EQ(log.Lines(),
            (std::vector<support::LogLine>{
                {engine::LogLevel::Error, "trying to add duplicate injector: ProbeSave, ignoring"},
                {engine::LogLevel::Info,
                 "Register saves:\nProbeSave save are successfully registed\nCounterSave save are "
                 "successfully registed"}}));

  log.Clear();
  injector.RegisterSave<saves_test::CounterSave>();
  injector.RegisterSave<saves_test::NoteSave>();
  EXPECT_EQ(
      log.Lines(),
      (std::vector<support::LogLine>{
          {engine::LogLevel::Error, "trying to add duplicate injector: CounterSave, ignoring"}}));
}

// Asking or injecting with the wrong owner is a quiet false, so a caller can try owners in turn.
// Extracting has no such answer to give and throws, naming both types.
TEST(SaveInjectorTest, AnOwnerOfAnotherTypeIsNotGivenOrAskedForAComponent) {
  support::LogCapture log;
  saves_test::SaveModelContainer container;
  const auto counter = container.Get<saves_test::CounterOwner>();
  const corvane::SaveComponentInjector<saves_test::NoteSave> noteInjector;
  EXPECT_FALSE(noteInjector.CanWorkWith(*counter));
  saves_test::NoteSave note;
  EXPECT_FALSE(noteInjector.TryInject(note, *counter, corvane::kMinDateTime));
  try {
    (void)noteInjector.ExtractSave(*counter);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "saves_test::CounterOwner is not IPersistent<saves_test::NoteSave>");
  }
}

}  // namespace
