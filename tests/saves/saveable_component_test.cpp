/*
 * Checks how owners of saved state reach the registry and how they ask for a save. Getting an
 * owner from the container creates and registers it, and the registry lists owners in that order.
 * A request leaves the owner as a SaveRequested signal.
 */
#include "saves/saveable_component.h"

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "saves/test_owners.h"

namespace {

TEST(SaveableComponentTest, OwnersRegisterWhenCreatedInCreationOrder) {
  saves_test::SaveModelContainer container;
  const auto registry = container.Get<corvane::ISaveablesRegistry>();
  EXPECT_TRUE(registry->Saveables().empty());
  const auto counter = container.Get<saves_test::CounterOwner>();
  const auto probe = container.Get<saves_test::ProbeOwner>();
  const auto saveables = registry->Saveables();
  ASSERT_EQ(saveables.size(), 2U);
  EXPECT_EQ(saveables[0].get(), counter.get());
  EXPECT_EQ(saveables[1].get(), probe.get());
  EXPECT_EQ(counter->LoadPriority(), 100);
}

TEST(SaveableComponentTest, AskingForASaveDispatchesTheRequest) {
  saves_test::SaveModelContainer container;
  int requests = 0;
  container.Get<corvane::SaveRequested>()->AddListener([&requests] { ++requests; });
  const auto counter = container.Get<saves_test::CounterOwner>();
  counter->RequestSave();
  counter->RequestSave();
  // Requests are not merged at this level: two calls give two signals.
  EXPECT_EQ(requests, 2);
}

TEST(SaveableComponentTest, AnOwnerNotHeldByASharedPointerCannotRegister) {
  saves_test::SaveModelContainer container;
  // Lives on the stack, so the registry has no shared pointer to take from it and refuses it.
  saves_test::CounterOwner loose;
  EXPECT_THROW(container.Get<corvane::ISaveablesRegistry>()->Register(loose), std::logic_error);
}

}  // namespace
