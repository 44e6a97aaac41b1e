/*
 * These tests check how an Injector fills an object, with a binder whose one unnamed Level binding
 * leads back to the fixture's own object. The injector hands itself to the object's Inject, which
 * pulls what it needs through Get, and PostConstruct follows once the fields are set. Plain
 * structs take part through the methods they happen to have, while IInjectable classes can also be
 * reached through a base reference. The recording types above the fixture count or list these
 * calls, so a test can tell one injection from two.
 */
#include "di/injector.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "di/injectable.h"
#include "di/injected_arguments.h"
#include "di/injection_binder.h"
#include "di/missing_binding_error.h"
#include "support/case_name.h"

namespace injector_test {

struct Level {
  std::string name;
};

// The fixture never binds this type, so asking for it makes Get throw.
struct Missing {};

struct Plain {
  int untouched = 4;
};

// Records the order of its calls and what it saw.
struct Ordered {
  void Inject(corvane::Injector& in) {
    calls.push_back("Inject");
    level = in.Get<Level>();
  }
  // Reads through level, which is null until Inject has run, so the recorded text also proves that
  // the field was filled first.
  void PostConstruct() { calls.push_back("PostConstruct " + level->name); }

  std::vector<std::string> calls;
  std::shared_ptr<Level> level;
};

// The counters are ordinary members: a copy of a filled object starts from the original's counts,
// not from zero.
class Base : public corvane::IInjectable {
 public:
  int injections = 0;
  int postConstructs = 0;
};

class View final : public Base {
 public:
  void Inject(corvane::Injector& in) override {
    ++injections;
    level = in.Get<Level>();
  }
  void PostConstruct() override { ++postConstructs; }

  std::shared_ptr<Level> level;
};

class NeedyView final : public corvane::IInjectable {
 public:
  void Inject(corvane::Injector& in) override { missing = in.Get<Missing>(); }

  std::shared_ptr<Missing> missing;
};

}  // namespace injector_test

namespace {

using corvane::InjectionBinder;
using corvane::Injector;
using injector_test::Level;
using testing::StrEq;
using testing::ThrowsMessage;

class InjectorTest : public testing::Test {
 protected:
  InjectorTest() { binder.Bind<Level>().ToValue(level); }

  // Declaration order matters: level exists before the binding refers to it and outlives binder,
  // and injector can only be taken from a binder already built.
  Level level{"Bound"};
  InjectionBinder binder;
  Injector& injector = binder.GetInjector();
};

TEST_F(InjectorTest, InjectThenPostConstructWithEverythingFilled) {
  injector_test::Ordered ordered;

  injector.Inject(ordered);

  EXPECT_EQ(ordered.calls, (std::vector<std::string>{"Inject", "PostConstruct Bound"}));
}

TEST_F(InjectorTest, PlainStructNeedsNeither) {
  injector_test::Plain plain;

  injector.Inject(plain);

  EXPECT_EQ(plain.untouched, 4);
}

struct OncePathCase {
  const char* name;
  void (*first)(Injector&, injector_test::View&);
  void (*second)(Injector&, injector_test::View&);

  // Lets GoogleTest print the case by name instead of dumping its bytes.
  friend void PrintTo(const OncePathCase& testCase, std::ostream* out) { *out << testCase.name; }
};

void ByClass(Injector& injector, injector_test::View& view) {
  injector.Inject(view);
}
void ByBase(Injector& injector, injector_test::View& view) {
  injector.InjectObject(view);
}
// The cast makes the static type Base while the object is still a View, so this path knows neither
// the final class nor the bare interface.
void ByIntermediateClass(Injector& injector, injector_test::View& view) {
  injector.Inject(static_cast<injector_test::Base&>(view));
}

class InjectableOnceTest : public InjectorTest, public testing::WithParamInterface<OncePathCase> {};

// Each pair of paths reaches the same object, and the second call must find it already filled.
// Comparing addresses shows that the view got the bound object itself and not a copy.
TEST_P(InjectableOnceTest, IsFilledOnceWhicheverPathsReachIt) {
  injector_test::View view;

  GetParam().first(injector, view);
  GetParam().second(injector, view);

  EXPECT_EQ(view.injections, 1);
  EXPECT_EQ(view.postConstructs, 1);
  EXPECT_EQ(view.level.get(), &level);
}

INSTANTIATE_TEST_SUITE_P(Paths, InjectableOnceTest,
                         testing::Values(OncePathCase{"ClassTwice", &ByClass, &ByClass},
                                         OncePathCase{"BaseTwice", &ByBase, &ByBase},
                                         OncePathCase{"ClassThenBase", &ByClass, &ByBase},
                                         OncePathCase{"BaseThenClass", &ByBase, &ByClass},
                                         OncePathCase{"IntermediateThenClass", &ByIntermediateClass,
                                                      &ByClass}),
                         support::CaseName());

TEST_F(InjectorTest, CopyOfAnInjectedObjectGetsItsOwnInjection) {
  injector_test::View original;
  injector.InjectObject(original);

  // The copy takes over injections == 1 along with the other members.
  injector_test::View copy = original;
  injector.InjectObject(copy);

  // One inherited count plus the copy's own injection makes 2; it would stay at 1 if being filled
  // carried over to copies.
  EXPECT_EQ(copy.injections, 2);
}

TEST_F(InjectorTest, MissingBindingNamesTheObjectBeingFilled) {
  injector_test::NeedyView view;
  // The message gives the missing type first and then the object that asked for it, both with
  // their namespaces.
  const char* message =
      "No binding for injector_test::Missing (needed by injector_test::NeedyView)";

  EXPECT_THAT([&] { injector.InjectObject(view); },
              ThrowsMessage<corvane::MissingBindingError>(StrEq(message)));
  EXPECT_THAT([&] { injector.Inject(view); },
              ThrowsMessage<corvane::MissingBindingError>(StrEq(message)))
      << "a failed injection is not marked done, so it fails again";
}

TEST_F(InjectorTest, ArgumentsShadowUnnamedBindingsOfTheirType) {
  Level named{"Named"};
  binder.Bind<Level>().ToName("saved").ToValue(named);
  corvane::InjectedArguments arguments;
  arguments.Add(Level{"Argument"});
  // Works on the same binder as the fixture's injector but adds the arguments, so the two can be
  // compared side by side.
  Injector withArguments(binder, arguments);

  EXPECT_EQ(withArguments.Get<Level>()->name, "Argument");
  EXPECT_EQ(withArguments.Get<Level>("saved").get(), &named);
  // The arguments belong to the other injector alone; this one still resolves to the bound object.
  EXPECT_EQ(injector.Get<Level>().get(), &level);
}

}  // namespace
