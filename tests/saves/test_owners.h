/*
 * Each TestOwner keeps a state that Serialize returns and Deserialize replaces, and writes
 * labelled lines to the OwnerJournal it gets by injection. SaveModelContainer binds that journal,
 * a manual clock, the saver and the owners in one binder, so a test can mark an owner as failing
 * and read the order of calls. The journal pointer is null until InjectOwner has run, and the
 * methods that log depend on it.
 */
#pragma once

// Save owners made for the tests, and a container with the save model's services bound as the
// module binds them. Owners note what happens to them in a shared journal.

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "di/injection_binder.h"
#include "saves/save_component_types.h"
#include "saves/save_injector.h"
#include "saves/save_signals.h"
#include "saves/saveable_component.h"
#include "saves/saveables_registry.h"
#include "saves/saver.h"
#include "saves/serialization_version.h"
#include "saves/test_components.h"
#include "support/manual_wall_clock.h"

namespace saves_test {

struct OwnerJournal {
  std::vector<std::string> lines;
  // Owners whose Deserialize throws.
  std::set<std::string> failing;
};

template <typename T>
class TestOwner : public corvane::SaveableComponent<T> {
 public:
  explicit TestOwner(std::string label) : label(std::move(label)) {}

  T state;
  T initial;
  corvane::DateTime lastSaveTime{};
  corvane::TimeSpan timeSinceSave{};

  [[nodiscard]] T Serialize() override { return state; }
  void Deserialize(const T& save, corvane::DateTime lastSave) override {
    // Logged before the throw, so a failing owner still shows the attempt, while its state and
    // lastSaveTime keep their old values.
    journal->lines.push_back(label + " deserialize");
    if (journal->failing.contains(label)) throw std::runtime_error(label + " is broken");
    state = save;
    lastSaveTime = lastSave;
  }
  void OnPostLoad(corvane::TimeSpan sinceSave, corvane::DateTime /*utcNow*/) override {
    journal->lines.push_back(label + " post-load");
    timeSinceSave = sinceSave;
  }
  // The base class depends on T, so without this-> the compiler would not look for ScheduleSave
  // there.
  void RequestSave() { this->ScheduleSave(); }

 protected:
  [[nodiscard]] T PrepareInitialSave() override {
    journal->lines.push_back(label + " initial");
    return initial;
  }
  void InjectOwner(corvane::Injector& injector) override { journal = injector.Get<OwnerJournal>(); }

 private:
  std::string label;
  std::shared_ptr<OwnerJournal> journal;
};

class ProbeOwner final : public TestOwner<ProbeSave> {
 public:
  ProbeOwner() : TestOwner("probe") {}
};

class CounterOwner final : public TestOwner<CounterSave> {
 public:
  // A count of 100 tells an initial save from a default CounterSave, whose count is 0.
  CounterOwner() : TestOwner("counter") { initial.count = 100; }
};

class NoteOwner final : public TestOwner<NoteSave> {
 public:
  NoteOwner() : TestOwner("note") {}
};

// The save model's services in a container of their own.
struct SaveModelContainer {
  SaveModelContainer() {
    // Default member initializers run before this body, so journal is already set although it is
    // declared below.
    binder.Bind<OwnerJournal>().ToValue(journal);
    binder.Bind<engine::IWallClock>().ToValue(clock);
    binder.Bind<corvane::SaveRequested>().ToSingleton();
    binder.Bind<corvane::ISaveablesRegistry>().To<corvane::SaveablesRegistry>().ToSingleton();
    auto injector = std::make_shared<corvane::SaveInjector>();
    injector->AutoRegisterSaves(*TestComponentTypes());
    binder.Bind<corvane::ISaveInjector>().ToValue(
        std::shared_ptr<corvane::ISaveInjector>(injector));
    binder.Bind<corvane::SerializationVersion>().ToValue(
        std::make_shared<corvane::SerializationVersion>());
    binder.Bind<corvane::ISaver>().To<corvane::Saver>().ToSingleton();
    binder.Bind<ProbeOwner>().ToSingleton();
    binder.Bind<CounterOwner>().ToSingleton();
    binder.Bind<NoteOwner>().ToSingleton();
  }

  template <typename T>
  [[nodiscard]] std::shared_ptr<T> Get() {
    return binder.GetInstance<T>();
  }

  std::shared_ptr<OwnerJournal> journal = std::make_shared<OwnerJournal>();
  support::ManualWallClock clock;
  // Declared last and so destroyed first, while the clock and this struct's journal pointer still
  // exist.
  corvane::InjectionBinder binder;
};

}  // namespace saves_test
