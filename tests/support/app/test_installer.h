/*
 * Turns plain definitions into module installers whose calls a test can check in order.
 * MakeInstallers returns a factory; each call of it builds a new TestInstaller per definition,
 * which hands its name, journal and prepare hook to the TestInitializer it makes. The journal is
 * shared by pointer, so entries from different modules land in one list in the order the calls
 * happened.
 */
#pragma once

// A module made to order: its name, priority, build types, checks and initializer are the test's,
// and what it does is written to a shared journal.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/module_installer.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"

namespace support {

using Journal = std::vector<std::string>;

struct TestModuleDef {
  std::string name;
  corvane::Priority priority = corvane::Priority::Simple;
  corvane::BuildType build = corvane::BuildType::Any;
  std::vector<std::string> errors;  // one failing check each
  bool hasInitializer = false;
  // Runs inside ExecuteAfterBind.
  std::function<void(corvane::InjectionBinder&, corvane::CommandBinder&)> onBind;
  std::function<void()> onPrepare;  // runs inside the initializer's Prepare
};

class TestInitializer final : public corvane::IModuleInitializer {
 public:
  TestInitializer(std::string name, std::shared_ptr<Journal> journal,
                  std::function<void()> onPrepare)
      : name(std::move(name)), journal(std::move(journal)), onPrepare(std::move(onPrepare)) {}

  void Inject(corvane::Injector& /*injector*/) override { journal->push_back("inject " + name); }
  void Prepare() override {
    // Journaled before the hook runs, so the entry is there even when the hook throws.
    journal->push_back("prepare " + name);
    if (onPrepare) onPrepare();
  }

 private:
  std::string name;
  std::shared_ptr<Journal> journal;
  std::function<void()> onPrepare;
};

class TestInstaller final : public corvane::ModuleInstaller {
 public:
  TestInstaller(TestModuleDef def, std::shared_ptr<Journal> journal)
      : def(std::move(def)), journal(std::move(journal)) {}

  [[nodiscard]] std::string Name() const override { return def.name; }
  [[nodiscard]] corvane::Priority GetPriority() const override { return def.priority; }
  [[nodiscard]] corvane::BuildType SupportedBuildType() const override { return def.build; }
  [[nodiscard]] std::shared_ptr<corvane::IModuleInitializer> LogicInitializer() override {
    // No initializer means no journal entry either, so the list shows just the modules that handed
    // one out.
    if (!def.hasInitializer) return nullptr;
    journal->push_back("initializer " + def.name);
    return std::make_shared<TestInitializer>(def.name, journal, def.onPrepare);
  }

 protected:
  [[nodiscard]] std::vector<corvane::ModuleVerificationResult> FindModuleErrors() override {
    // Starts with a passing result, so a definition without errors still gives one entry; errors
    // {"a", "b"} give three results: verified, a, b.
    std::vector<corvane::ModuleVerificationResult> results{
        corvane::ModuleVerificationResult::Verified()};
    for (const std::string& error : def.errors) {
      results.push_back(corvane::ModuleVerificationResult::HasError(error));
    }
    return results;
  }
  void InstallBindings() override {
    // Entries that the hook adds itself come after this one.
    journal->push_back("bind " + def.name);
    if (def.onBind) def.onBind(GetInjectionBinder(), GetCommandBinder());
  }

 private:
  TestModuleDef def;
  std::shared_ptr<Journal> journal;
};

// The installers of `defs`, in that order.
inline std::function<corvane::ModuleInstallerList()> MakeInstallers(
    std::vector<TestModuleDef> defs, std::shared_ptr<Journal> journal) {
  // The factory owns the definitions and copies each into its installer, so it can be called
  // again; the lists it returns share one journal.
  return [defs = std::move(defs), journal = std::move(journal)] {
    corvane::ModuleInstallerList installers;
    for (const TestModuleDef& def : defs) {
      installers.push_back(std::make_unique<TestInstaller>(def, journal));
    }
    return installers;
  };
}

}  // namespace support
