/*
 * Checks how InjectionBinder keeps bindings apart by type and name, makes or hands out their
 * targets, and injects them. The helper types fetch what they need in Inject, so one GetInstance
 * call can walk through several bindings. Targets are made and values injected at the first
 * request, not when bound, which is why missing bindings and cycles surface in the request.
 * Counters, addresses and a destruction log show how often and in what order this happens. Error
 * texts are compared whole, so the wording of types, names and requesters is part of what is
 * tested.
 */
#include "di/injection_binder.h"

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "di/binding_error.h"
#include "di/dependency_cycle_error.h"
#include "di/missing_binding_error.h"
#include "engine/scene/field_visitor.h"
#include "support/case_name.h"

namespace binder_test {

// Has a name table below, so messages show its values by name, as in "Primary".
enum class Slot { Primary, Secondary };
// Has no name table, so messages show the type and the number: Second appears as
// "binder_test::Unnamed(1)".
enum class Unnamed { First, Second };

struct Config {
  // The default marks a Config the binder made itself; DuplicateBindingTest relies on 3 differing
  // from the 2 of its other value.
  int volume = 3;
};

// No test binds this type, so a request for it fails.
struct Missing {};

class IService {
 public:
  virtual ~IService() = default;
  [[nodiscard]] virtual int Value() const = 0;
};

class Service final : public IService {
 public:
  [[nodiscard]] int Value() const override { return 1; }
};

// Returns 2 where Service returns 1, so Value() tells which target the binder chose.
class RecordingService final : public IService {
 public:
  [[nodiscard]] int Value() const override { return 2; }
};

// Counts its injections, to show a value is filled once.
struct Probe {
  void Inject(corvane::Injector& in) {
    // Counted before the request below, so an attempt that throws counts too: one failed and one
    // good attempt give 2 injections but 1 postConstructs.
    ++injections;
    config = in.Get<Config>();
  }
  void PostConstruct() { ++postConstructs; }

  int injections = 0;
  int postConstructs = 0;
  std::shared_ptr<Config> config;
};

// Injected through its own members, though bound as the interface.
class InjectedService final : public IService {
 public:
  // IService declares no Inject, so this runs only if the binder still knows the concrete class of
  // the value.
  void Inject(corvane::Injector& in) { config = in.Get<Config>(); }
  // Needs a completed injection, as config is null before it.
  [[nodiscard]] int Value() const override { return config->volume; }

 private:
  std::shared_ptr<Config> config;
};

struct NeedsMissing {
  void Inject(corvane::Injector& in) { missing = in.Get<Missing>(); }
  std::shared_ptr<Missing> missing;
};

struct CycleB;
struct CycleA {
  // Defined after CycleB, where that type is complete.
  void Inject(corvane::Injector& in);
  std::shared_ptr<CycleB> other;
};
struct CycleB {
  void Inject(corvane::Injector& in) { other = in.Get<CycleA>(); }
  std::shared_ptr<CycleA> other;
};
void CycleA::Inject(corvane::Injector& in) {
  // CycleB asks for CycleA in turn while this one is still being injected, which closes the
  // circle.
  other = in.Get<CycleB>();
}

class ILeft {
 public:
  virtual ~ILeft() = default;
};
class IRight {
 public:
  virtual ~IRight() = default;
};
struct Left final : ILeft {
  // Asks for the name "mirror", so an unnamed IRight binding does not satisfy it. One row uses
  // that to provoke a missing binding, another binds the name to form a cycle.
  void Inject(corvane::Injector& in) { right = in.Get<IRight>("mirror"); }
  std::shared_ptr<IRight> right;
};
struct Right final : IRight {
  void Inject(corvane::Injector& in) { left = in.Get<ILeft>(); }
  std::shared_ptr<ILeft> left;
};

struct DestructionLog {
  std::vector<char> destroyed;
};

// Each letter makes a distinct type, so each can have its own binding and leaves its own mark in
// the log.
template <char Name>
struct Tracked {
  void Inject(corvane::Injector& in) { log = in.Get<DestructionLog>(); }
  // Uses the injected log, so an instance must have been injected before it is destroyed, and the
  // log must still exist then.
  ~Tracked() { log->destroyed.push_back(Name); }
  std::shared_ptr<DestructionLog> log;
};

struct TrackedWithDependency {
  void Inject(corvane::Injector& in) {
    log = in.Get<DestructionLog>();
    // Requested during this object's own injection, so the dependency is complete before this
    // object is.
    dependency = in.Get<Tracked<'B'>>();
  }
  ~TrackedWithDependency() { log->destroyed.push_back('A'); }
  std::shared_ptr<DestructionLog> log;
  // Shared ownership keeps the dependency alive until the destructor body above has logged 'A'.
  std::shared_ptr<Tracked<'B'>> dependency;
};

}  // namespace binder_test

// Has to be declared before the first use of Slot as a binding name, since a specialization may
// not follow an implicit instantiation of the same template.
template <>
struct engine::EnumNameTable<binder_test::Slot> {
  static constexpr std::array<engine::EnumName, 2> kNames{{{"Primary", 0}, {"Secondary", 1}}};
};

namespace {

using binder_test::Config;
using binder_test::IService;
using binder_test::Service;
using corvane::InjectionBinder;
using testing::StrEq;
using testing::ThrowsMessage;

TEST(InjectionBinderTest, SingletonIsMadeAtTheFirstRequestAndShared) {
  InjectionBinder binder;
  binder.Bind<IService>().To<Service>().ToSingleton();
  binder.Bind<Config>().ToSingleton();

  const auto service = binder.GetInstance<IService>();

  // The request goes through the interface; the cast shows that the object behind it is the target
  // given to To.
  EXPECT_NE(dynamic_cast<Service*>(service.get()), nullptr);
  EXPECT_EQ(binder.GetInstance<IService>(), service);
  // A type bound without To is its own target and is shared in the same way.
  EXPECT_EQ(binder.GetInstance<Config>(), binder.GetInstance<Config>());
}

TEST(InjectionBinderTest, WithoutSingletonEachRequestGetsANewTarget) {
  InjectionBinder binder;
  binder.Bind<IService>().To<Service>();
  binder.Bind<Config>();

  // Both pointers live until the comparison is done, so the second object cannot reuse the address
  // of the first.
  EXPECT_NE(binder.GetInstance<IService>(), binder.GetInstance<IService>());
  EXPECT_NE(binder.GetInstance<Config>(), binder.GetInstance<Config>());
}

TEST(InjectionBinderTest, NewTargetsAreInjected) {
  InjectionBinder binder;
  Config config{9};
  binder.Bind<Config>().ToValue(config);
  binder.Bind<binder_test::Probe>();

  const auto probe = binder.GetInstance<binder_test::Probe>();

  // Comparing addresses shows that ToValue with a reference hands out the caller's object and not
  // a copy.
  EXPECT_EQ(probe->config.get(), &config);
  EXPECT_EQ(probe->injections, 1);
  EXPECT_EQ(probe->postConstructs, 1);
}

TEST(InjectionBinderTest, ValueByReferenceIsInjectedOnceAtTheFirstRequest) {
  InjectionBinder binder;
  binder_test::Probe probe;
  // Config is not bound yet at this point; that is allowed because the value is injected only when
  // requested.
  binder.Bind<binder_test::Probe>().ToValue(probe);
  binder.Bind<Config>().ToSingleton();
  EXPECT_EQ(probe.injections, 0);

  EXPECT_EQ(binder.GetInstance<binder_test::Probe>().get(), &probe);
  // The second request returns the same object without filling it again, hence the count of 1
  // below.
  EXPECT_EQ(binder.GetInstance<binder_test::Probe>().get(), &probe);

  EXPECT_EQ(probe.injections, 1);
  EXPECT_EQ(probe.postConstructs, 1);
  EXPECT_EQ(probe.config, binder.GetInstance<Config>());
}

TEST(InjectionBinderTest, SharedValueIsKeptAndInjectedAsItsOwnClass) {
  Config config{5};
  const auto service = std::make_shared<binder_test::InjectedService>();
  // Watches the number of owners without being one.
  std::weak_ptr<binder_test::InjectedService> watched = service;
  {
    InjectionBinder binder;
    binder.Bind<Config>().ToValue(config);
    // The key is IService, but the pointer's static type is InjectedService, which gives the
    // binder access to that class's Inject.
    binder.Bind<IService>().ToValue(std::shared_ptr<binder_test::InjectedService>(service));

    // The 5 travels from the local Config through the injected member, so it also proves that the
    // injection ran.
    EXPECT_EQ(binder.GetInstance<IService>()->Value(), 5);
    EXPECT_EQ(binder.GetInstance<IService>().get(), service.get());
  }
  // The binder shared ownership while it lived and gave it up on destruction, leaving `service` as
  // the one owner.
  EXPECT_EQ(watched.use_count(), 1);
}

TEST(InjectionBinderTest, ValueWhoseInjectionFailsIsInjectedAtTheNextRequest) {
  InjectionBinder binder;
  binder_test::Probe probe;
  binder.Bind<binder_test::Probe>().ToValue(probe);

  // Config is missing, so Inject throws. The value must not be marked as injected, or the next
  // request would return it unfilled.
  EXPECT_THROW(static_cast<void>(binder.GetInstance<binder_test::Probe>()),
               corvane::MissingBindingError);
  binder.Bind<Config>().ToSingleton();
  static_cast<void>(binder.GetInstance<binder_test::Probe>());

  EXPECT_NE(probe.config, nullptr);
  // The failed attempt threw inside Inject, before PostConstruct was reached, so only the second
  // attempt counts.
  EXPECT_EQ(probe.postConstructs, 1);
}

TEST(InjectionBinderTest, NamesTellBindingsOfOneTypeApart) {
  InjectionBinder binder;
  Config plain{1};
  Config music{2};
  Config secondary{3};
  Config unnamedFirst{4};
  binder.Bind<Config>().ToValue(plain);
  binder.Bind<Config>().ToName("music").ToValue(music);
  // The name comes after the value here and before it in the next line; both orders must end under
  // the named key.
  binder.Bind<Config>().ToValue(secondary).ToName(binder_test::Slot::Secondary);
  binder.Bind<Config>().ToName(binder_test::Unnamed::First).ToValue(unnamedFirst);

  EXPECT_EQ(binder.GetInstance<Config>().get(), &plain);
  EXPECT_EQ(binder.GetInstance<Config>("music").get(), &music);
  // A std::string and a literal with the same characters form the same key.
  EXPECT_EQ(binder.GetInstance<Config>(std::string("music")).get(), &music);
  EXPECT_EQ(binder.GetInstance<Config>(binder_test::Slot::Secondary).get(), &secondary);
  EXPECT_EQ(binder.GetInstance<Config>(binder_test::Unnamed::First).get(), &unnamedFirst);
  // Same underlying value, another enumeration; and a string spelled like the value's name.
  EXPECT_FALSE(binder.HasBinding<Config>(binder_test::Unnamed::Second));
  EXPECT_FALSE(binder.HasBinding<Config>("Secondary"));
}

TEST(InjectionBinderTest, ChainOrderIsFree) {
  InjectionBinder binder;
  // The three chains set name, target and lifetime in different orders. Each starts as an unnamed
  // IService and must have moved to its name before the next one begins, or they would collide.
  binder.Bind<IService>().To<Service>().ToSingleton().ToName("last").CrossContext();
  binder.Bind<IService>().ToName("first").CrossContext().ToSingleton().To<Service>();
  binder.Bind<IService>().ToSingleton().ToName("middle").To<binder_test::RecordingService>();

  for (const char* name : {"last", "first", "middle"}) {
    SCOPED_TRACE(name);
    // Equal pointers show that ToSingleton took effect wherever it stood in the chain.
    EXPECT_EQ(binder.GetInstance<IService>(name), binder.GetInstance<IService>(name));
  }
  EXPECT_EQ(binder.GetInstance<IService>("middle")->Value(), 2);
  // Naming a binding moves it, so nothing is left behind under the unnamed key.
  EXPECT_FALSE(binder.HasBinding<IService>());
  EXPECT_TRUE(binder.IsCrossContext<IService>("last"));
  EXPECT_TRUE(binder.IsCrossContext<IService>("first"));
  EXPECT_FALSE(binder.IsCrossContext<IService>("middle"));
}

struct DuplicateCase {
  const char* name;
  // Makes the binding that must survive; does nothing in the row where the test body's unnamed
  // Config plays that part.
  std::function<void(InjectionBinder&)> first;
  // Repeats the same key and must throw.
  std::function<void(InjectionBinder&)> second;
  const char* message;
  // Fetches the surviving binding under its key, which differs from row to row.
  std::function<std::shared_ptr<Config>(InjectionBinder&)> request;

  friend void PrintTo(const DuplicateCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class DuplicateBindingTest : public testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateBindingTest, ThrowsAndKeepsTheFirstBinding) {
  InjectionBinder binder;
  Config second{2};
  // Present in each row. Later chains begin unnamed beside it, so a chain such as
  // ToSingleton().ToName("x") must be judged by its final name and not by the key it starts with.
  binder.Bind<Config>().ToSingleton();
  GetParam().first(binder);
  // Made before the failing call, to show that the error leaves unrelated bindings alone too.
  binder.Bind<Config>().ToName("other").ToValue(second);

  EXPECT_THAT([&] { GetParam().second(binder); },
              ThrowsMessage<corvane::BindingError>(StrEq(GetParam().message)));

  // 3 is the default of a Config made by the binder, so the first singleton binding still answers.
  EXPECT_EQ(GetParam().request(binder)->volume, 3);
  EXPECT_EQ(binder.GetInstance<Config>("other").get(), &second);
}

// NamedLast and NamedFirst are mirror images: the name is set early in one chain and late in the
// other, and the clash must be found either way with the same text.
INSTANTIATE_TEST_SUITE_P(
    Bindings, DuplicateBindingTest,
    testing::Values(
        DuplicateCase{"Unnamed", [](InjectionBinder&) {},
                      [](InjectionBinder& binder) { binder.Bind<Config>().ToSingleton(); },
                      "binder_test::Config is already bound",
                      [](InjectionBinder& binder) { return binder.GetInstance<Config>(); }},
        DuplicateCase{
            "NamedLast",
            [](InjectionBinder& binder) { binder.Bind<Config>().ToName("x").ToSingleton(); },
            [](InjectionBinder& binder) { binder.Bind<Config>().ToSingleton().ToName("x"); },
            "binder_test::Config named \"x\" is already bound",
            [](InjectionBinder& binder) { return binder.GetInstance<Config>("x"); }},
        DuplicateCase{
            "NamedFirst",
            [](InjectionBinder& binder) { binder.Bind<Config>().ToSingleton().ToName("x"); },
            [](InjectionBinder& binder) { binder.Bind<Config>().ToName("x").ToSingleton(); },
            "binder_test::Config named \"x\" is already bound",
            [](InjectionBinder& binder) { return binder.GetInstance<Config>("x"); }},
        DuplicateCase{"Enumeration",
                      [](InjectionBinder& binder) {
                        binder.Bind<Config>().ToName(binder_test::Slot::Primary).ToSingleton();
                      },
                      [](InjectionBinder& binder) {
                        // Until the last call this chain has no name, so the clash with
                        // Slot::Primary can only show there.
                        binder.Bind<Config>().ToSingleton().ToName(binder_test::Slot::Primary);
                      },
                      "binder_test::Config named \"Primary\" is already bound",
                      [](InjectionBinder& binder) {
                        return binder.GetInstance<Config>(binder_test::Slot::Primary);
                      }},
        DuplicateCase{"EnumerationWithoutNames",
                      [](InjectionBinder& binder) {
                        binder.Bind<Config>().ToName(binder_test::Unnamed::Second).ToSingleton();
                      },
                      [](InjectionBinder& binder) {
                        // Without a name table the key is still exact: the same enumeration and
                        // value 1 collide.
                        binder.Bind<Config>().ToName(binder_test::Unnamed::Second).ToSingleton();
                      },
                      "binder_test::Config named \"binder_test::Unnamed(1)\" is already bound",
                      [](InjectionBinder& binder) {
                        return binder.GetInstance<Config>(binder_test::Unnamed::Second);
                      }}),
    support::CaseName());

// Bindings made, then a request that must throw with `message`.
struct FailingRequestCase {
  const char* name;
  // Runs outside the expected throw, so an error raised already while binding fails the test.
  std::function<void(InjectionBinder&)> bind;
  std::function<void(InjectionBinder&)> request;
  // The complete text of the exception; each test using these rows fixes the exception type.
  const char* message;

  friend void PrintTo(const FailingRequestCase& testCase, std::ostream* out) {
    *out << testCase.name;
  }
};

class MissingBindingTest : public testing::TestWithParam<FailingRequestCase> {};

TEST_P(MissingBindingTest, NamesTheTypeTheKeyAndWhoNeedsIt) {
  InjectionBinder binder;
  GetParam().bind(binder);

  EXPECT_THAT([&] { GetParam().request(binder); },
              ThrowsMessage<corvane::MissingBindingError>(StrEq(GetParam().message)));
}

// "needed by" names the binding whose injection made the failing request, with its name if it has
// one. A request made straight from the test has no such part.
INSTANTIATE_TEST_SUITE_P(
    Requests, MissingBindingTest,
    testing::Values(
        FailingRequestCase{
            "Unnamed", [](InjectionBinder&) {},
            [](InjectionBinder& binder) { static_cast<void>(binder.GetInstance<Config>()); },
            "No binding for binder_test::Config"},
        FailingRequestCase{
            "Named", [](InjectionBinder& binder) { binder.Bind<Config>().ToSingleton(); },
            [](InjectionBinder& binder) { static_cast<void>(binder.GetInstance<Config>("music")); },
            "No binding for binder_test::Config named \"music\""},
        FailingRequestCase{
            "Enumeration",
            [](InjectionBinder& binder) {
              // Binding one value of the enumeration does not serve another: Secondary exists,
              // Primary is asked for.
              binder.Bind<Config>().ToName(binder_test::Slot::Secondary).ToSingleton();
            },
            [](InjectionBinder& binder) {
              static_cast<void>(binder.GetInstance<Config>(binder_test::Slot::Primary));
            },
            "No binding for binder_test::Config named \"Primary\""},
        FailingRequestCase{
            "NeededBySingleton",
            [](InjectionBinder& binder) { binder.Bind<binder_test::NeedsMissing>().ToSingleton(); },
            [](InjectionBinder& binder) {
              static_cast<void>(binder.GetInstance<binder_test::NeedsMissing>());
            },
            "No binding for binder_test::Missing (needed by binder_test::NeedsMissing)"},
        FailingRequestCase{
            "NeededByNamedBinding",
            [](InjectionBinder& binder) {
              // The requester's own name must appear in the message, hence "named \"holder\""
              // after the type.
              binder.Bind<binder_test::NeedsMissing>().ToName("holder");
            },
            [](InjectionBinder& binder) {
              static_cast<void>(binder.GetInstance<binder_test::NeedsMissing>("holder"));
            },
            "No binding for binder_test::Missing (needed by binder_test::NeedsMissing "
            "named \"holder\")"},
        FailingRequestCase{"NeededByValue",
                           [](InjectionBinder& binder) {
                             // Accepted although Config is missing; the error comes when the
                             // request below injects the value.
                             binder.Bind<binder_test::Probe>().ToValue(
                                 std::make_shared<binder_test::Probe>());
                           },
                           [](InjectionBinder& binder) {
                             static_cast<void>(binder.GetInstance<binder_test::Probe>());
                           },
                           "No binding for binder_test::Config (needed by binder_test::Probe)"},
        FailingRequestCase{"NeededDeeper",
                           [](InjectionBinder& binder) {
                             binder.Bind<binder_test::ILeft>().To<binder_test::Left>();
                             // Bound without a name, while Left asks for "mirror". The message
                             // blames binder_test::ILeft, the type that was bound, rather than the
                             // target Left.
                             binder.Bind<binder_test::IRight>().To<binder_test::Right>();
                           },
                           [](InjectionBinder& binder) {
                             static_cast<void>(binder.GetInstance<binder_test::ILeft>());
                           },
                           "No binding for binder_test::IRight named \"mirror\" (needed by "
                           "binder_test::ILeft)"}),
    support::CaseName());

TEST(InjectionBinderTest, InterfaceBoundToNothingCannotBeMade) {
  InjectionBinder binder;
  // IService is abstract and has no target. Binding it is accepted, since To could still follow in
  // the chain; only the request can tell that none came.
  binder.Bind<IService>();

  EXPECT_THAT(
      [&] { static_cast<void>(binder.GetInstance<IService>()); },
      ThrowsMessage<corvane::BindingError>(StrEq("binder_test::IService is bound to no target")));
}

TEST(InjectionBinderTest, NullValueIsRefusedAndLeavesNoBinding) {
  InjectionBinder binder;

  // Null is refused at once by ToValue, not later at a request.
  EXPECT_THAT([&] { binder.Bind<IService>().ToName("null").ToValue(nullptr); },
              ThrowsMessage<corvane::BindingError>(
                  StrEq("binder_test::IService named \"null\" is bound to null")));
  // Bind and ToName had already run when ToValue threw, so this shows that the half-made binding
  // was taken back.
  EXPECT_FALSE(binder.HasBinding<IService>("null"));
}

// A suite of its own, because the same kind of row is checked here against DependencyCycleError.
class DependencyCycleTest : public testing::TestWithParam<FailingRequestCase> {};

TEST_P(DependencyCycleTest, ThrowsNamingTheChain) {
  InjectionBinder binder;
  GetParam().bind(binder);

  EXPECT_THAT([&] { GetParam().request(binder); },
              ThrowsMessage<corvane::DependencyCycleError>(StrEq(GetParam().message)));
}

// The chain in the message begins with the requested binding and ends where a binding comes up for
// the second time, so that binding is printed twice.
INSTANTIATE_TEST_SUITE_P(
    Chains, DependencyCycleTest,
    testing::Values(
        FailingRequestCase{"Singletons",
                           [](InjectionBinder& binder) {
                             binder.Bind<binder_test::CycleA>().ToSingleton();
                             // Neither singleton is finished when the other asks for it: CycleA
                             // requests CycleB, which requests CycleA again.
                             binder.Bind<binder_test::CycleB>().ToSingleton();
                           },
                           [](InjectionBinder& binder) {
                             static_cast<void>(binder.GetInstance<binder_test::CycleA>());
                           },
                           "Dependency cycle: binder_test::CycleA -> binder_test::CycleB -> "
                           "binder_test::CycleA"},
        FailingRequestCase{
            "NewTargetsThroughInterfaces",
            [](InjectionBinder& binder) {
              binder.Bind<binder_test::ILeft>().To<binder_test::Left>();
              // Without ToSingleton each step would make a new object, so an undetected cycle
              // would recurse without end. The name is what lets Left find this binding.
              binder.Bind<binder_test::IRight>().To<binder_test::Right>().ToName("mirror");
            },
            [](InjectionBinder& binder) {
              // Starts at the named end: Right asks for ILeft, and Left asks for IRight under
              // "mirror" again.
              static_cast<void>(binder.GetInstance<binder_test::IRight>("mirror"));
            },
            "Dependency cycle: binder_test::IRight named \"mirror\" -> binder_test::ILeft "
            "-> binder_test::IRight named \"mirror\""}),
    support::CaseName());

TEST(InjectionBinderTest, SingletonsAreDestroyedLastMadeFirst) {
  binder_test::DestructionLog log;
  {
    InjectionBinder binder;
    // The log is declared outside the block, so it still exists when the binder's destruction
    // makes the tracked objects write to it.
    binder.Bind<binder_test::DestructionLog>().ToValue(log);
    binder.Bind<binder_test::Tracked<'B'>>().ToSingleton();
    binder.Bind<binder_test::Tracked<'C'>>().ToSingleton();
    binder.Bind<binder_test::Tracked<'D'>>().ToSingleton();
    binder.Bind<binder_test::TrackedWithDependency>().ToSingleton();
    // A needs B, so B is finished first.
    static_cast<void>(binder.GetInstance<binder_test::Tracked<'D'>>());
    // Makes two objects: 'B' is finished during the injection of 'A'.
    static_cast<void>(binder.GetInstance<binder_test::TrackedWithDependency>());
    static_cast<void>(binder.GetInstance<binder_test::Tracked<'C'>>());
  }
  // They were finished as D, B, A, C, and the log holds the reverse. The order of binding was B,
  // C, D, A, so it is the order of making that counts.
  EXPECT_EQ(log.destroyed, (std::vector<char>{'C', 'A', 'B', 'D'}));
}

TEST(InjectionBinderTest, UnbindLetsAFixtureReplaceAService) {
  InjectionBinder binder;
  binder.Bind<IService>().To<Service>().ToSingleton();
  // The temporary shared_ptr is gone after this line, leaving the binder as the only owner.
  std::weak_ptr<IService> original = binder.GetInstance<IService>();

  EXPECT_TRUE(binder.Unbind<IService>());
  EXPECT_FALSE(binder.HasBinding<IService>());
  // Unbind must release the singleton itself and not just its key.
  EXPECT_TRUE(original.expired());
  // Works only because the key is free again; otherwise it would be refused as already bound.
  binder.Bind<IService>().To<binder_test::RecordingService>().ToSingleton();

  EXPECT_EQ(binder.GetInstance<IService>()->Value(), 2);
  // Removing a binding that does not exist is reported by the result and is not an error.
  EXPECT_FALSE(binder.Unbind<IService>("absent"));
}

TEST(InjectionBinderTest, InjectorGivesBackItsBinder) {
  InjectionBinder binder;

  // Compares addresses, so the injector must refer to this very binder and not to a copy.
  EXPECT_EQ(&binder.GetInjector().Binder(), &binder);
}

}  // namespace
