/*
 * Checks that faders drop their callback when their window is destroyed, whatever the moment. A
 * table of fader kinds is expanded into cases for both directions and three moments of
 * destruction. Each case runs twice: once with the destruction, expecting no callback, and once
 * without it, expecting exactly one.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "ui/bottom_up_fader.h"
#include "ui/bump_cross_fader.h"
#include "ui/clouds_fader.h"
#include "ui/clouds_transition.h"
#include "ui/right_left_fader.h"
#include "ui/ui_fader.h"
#include "ui/ui_module_fixture.h"

namespace {

using corvane::UiFader;

enum class Fade { In, Out };

struct Kind {
  std::string name;
  std::function<UiFader&(engine::Object&)> add;
  // How long each fade runs, in frames of 1/60 s.
  int inFrames;
  int outFrames;
};

struct Case {
  std::string name;
  Kind kind;
  Fade fade;
  // Frames run before the window is destroyed; 0 destroys it before the fade is asked for.
  int destroyAfter;
};

void PrintTo(const Case& testCase, std::ostream* stream) {
  *stream << testCase.name;
}

// Serves the slide faders, which share a delta member but need their own type to be added. It
// returns the common base, so the table can treat every kind alike.
template <typename Fader>
UiFader& AddSlide(engine::Object& window) {
  auto& fader = window.AddComponent<Fader>();
  fader.delta = 300;
  return fader;
}

std::vector<Case> Cases() {
  const std::vector<Kind> kinds{
      {"BottomUp", AddSlide<corvane::BottomUpFader>, 12, 12},
      {"RightLeft", AddSlide<corvane::RightLeftFader>, 12, 12},
      {"BumpCross",
       [](engine::Object& window) -> UiFader& {
         return window.AddComponent<corvane::BumpCrossFader>();
       },
       12, 9},
      {"Clouds",
       [](engine::Object& window) -> UiFader& {
         return window.AddComponent<corvane::CloudsFader>();
       },
       60, 60},
  };
  std::vector<Case> cases;
  for (const Kind& kind : kinds) {
    for (const Fade fade : {Fade::In, Fade::Out}) {
      // The moments follow from the fade's length: BumpCross out lasts 9 frames, so its window is
      // destroyed before the fade, after 4 frames or after 8. Four kinds, two directions and three
      // moments make 24 cases.
      const int frames = fade == Fade::In ? kind.inFrames : kind.outFrames;
      const std::string prefix = kind.name + (fade == Fade::In ? "In" : "Out");
      cases.push_back({prefix + "DestroyedBefore", kind, fade, 0});
      cases.push_back({prefix + "DestroyedHalfway", kind, fade, frames / 2});
      // Destroyed in the frame its fade ends: the object lives on until the frame's end.
      cases.push_back({prefix + "DestroyedInItsLastFrame", kind, fade, frames - 1});
    }
  }
  return cases;
}

class FaderDestroyedTest : public support::UiModuleTest, public testing::WithParamInterface<Case> {
 protected:
  // The clouds are there for every kind, since without them CloudsFader would call back at once
  // and its cases would fail.
  void SetUp() override {
    world.CreateObject("Clouds", &root).AddComponent<corvane::CloudsTransition>();
  }

  void Run(UiFader& fader, Fade fade) {
    if (fade == Fade::In) {
      fader.FadeIn(CountFinished());
    } else {
      fader.FadeOut(CountFinished());
    }
  }
};

TEST_P(FaderDestroyedTest, NeverCallsBackIntoTheDestroyedWindow) {
  const Case& testCase = GetParam();
  engine::Object& window = MakeWindow();
  UiFader& fader = testCase.kind.add(window);
  window.SetActive(true);
  // The window is marked for destruction first, but the fader can still be called because the
  // object lives until the frame's end.
  if (testCase.destroyAfter == 0) world.Destroy(window);
  Run(fader, testCase.fade);
  if (testCase.destroyAfter > 0) {
    headless.RunFrames(testCase.destroyAfter);
    // Shows that the fade was still running, so a later callback could only come after the
    // destruction.
    ASSERT_EQ(finished, 0);
    world.Destroy(window);
  }
  // Twice the longest fade of 60 frames, so a late callback would have come by now.
  headless.RunFrames(120);
  EXPECT_EQ(finished, 0);
}

// The same fades, left alone, do finish: the cases above stop only because of the destruction.
TEST_P(FaderDestroyedTest, FinishesOnceWhenTheWindowStays) {
  const Case& testCase = GetParam();
  engine::Object& window = MakeWindow();
  UiFader& fader = testCase.kind.add(window);
  window.SetActive(true);
  Run(fader, testCase.fade);
  // destroyAfter is ignored here, so the three cases of one fade repeat the same check.
  headless.RunFrames(120);
  EXPECT_EQ(finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Faders, FaderDestroyedTest, testing::ValuesIn(Cases()),
                         support::CaseName());

}  // namespace
