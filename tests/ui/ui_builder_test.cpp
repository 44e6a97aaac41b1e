/*
 * Exercises the builder that turns a window class into a live window: it finds a root of the
 * wanted type, loads the class's template, places a copy under the windows or pop-ups parent, and
 * may put a background behind it. Closing runs the other way, through hooks, signals and a
 * fade-out, before the object is destroyed. The tests follow these steps through a shared journal,
 * the log and the scene tree. PlainWindow opens and closes within the call, while SlowWindow waits
 * for ManualFader::FinishAll, which lets a test look at the states in between.
 */
#include "ui/ui_builder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/game_components.h"
#include "support/case_name.h"
#include "ui/info_pop_up.h"
#include "ui/ui_background.h"
#include "ui/ui_stage.h"
#include "ui/window_not_found_exception.h"
#include "ui/window_opener.h"
#include "ui/window_signals.h"

namespace {

using engine::LogLevel;
using support::BackWindow;
using support::PlainWindow;
using support::PopUpWindow;
using support::ShadeWindow;
using support::SlowWindow;

class UiBuilderTest : public support::UiStage {
 protected:
  // Counts info lines equal to the whole text, not lines that merely contain it. A "loading" line
  // is logged for each look at a template, so the count tells loads from reuse.
  [[nodiscard]] std::size_t LinesSaying(std::string_view text) const {
    const std::vector<std::string> lines = log.Texts(LogLevel::Info);
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
  }
  // The background the builder put behind a window: the sibling just before it.
  [[nodiscard]] static engine::Object* BackgroundOf(const corvane::Window& window) {
    const engine::Object& object = window.GetObject();
    const std::size_t index = object.SiblingIndex();
    // The first child has nothing behind it.
    if (index == 0) return nullptr;
    engine::Object* behind = object.Parent()->Children()[index - 1].get();
    // The sibling may be another window, so it counts as a background only if it carries a
    // UiBackground.
    return behind->GetComponent<corvane::UiBackground>() != nullptr ? behind : nullptr;
  }
};

TEST_F(UiBuilderTest, TwoWindowsOfOneClassLoadTheirTemplateOnce) {
  PlainWindow& first = builder->CreateWindow<PlainWindow>();
  PlainWindow& second = builder->CreateWindow<PlainWindow>();
  EXPECT_NE(&first, &second);
  // The second window is copied from the template already loaded.
  EXPECT_EQ(LinesSaying("loading UI/PlainWindow"), 1u);
  const auto open = builder->CurrentWindows();
  ASSERT_EQ(open.size(), 2u);
  // Open windows are listed in the order they were created.
  EXPECT_EQ(open[0].Get(), &first);
  EXPECT_EQ(open[1].Get(), &second);
  EXPECT_TRUE(builder->IsAnyWindowsOpened());
}

TEST_F(UiBuilderTest, PopUpsGoUnderThePopUpsParentAndWindowsUnderTheWindowsParent) {
  PlainWindow& window = builder->CreateWindow<PlainWindow>();
  PopUpWindow& popUp = builder->CreateWindow<PopUpWindow>();
  EXPECT_EQ(window.GetObject().Parent(), windowsParent);
  EXPECT_EQ(popUp.GetObject().Parent(), popUpsParent);
  // Each copy goes last, above what its parent held.
  PlainWindow& later = builder->CreateWindow<PlainWindow>();
  // Index 1, since the pop-up lives under the other parent and does not count here.
  EXPECT_EQ(later.GetObject().SiblingIndex(), 1u);
}

TEST_F(UiBuilderTest, BackgroundSitsBehindItsWindowAndGoesAtClosingBeforeTheFadeEnds) {
  PlainWindow& other = builder->CreateWindow<PlainWindow>();
  SlowWindow& window = builder->CreateWindow<SlowWindow>();
  // Ends the fade-in, so that the close below starts from an open window.
  support::ManualFader::FinishAll();
  engine::Object* background = BackgroundOf(window);
  ASSERT_NE(background, nullptr);
  // The window is last and its background just before it, so the background covers the other
  // window but not its own.
  EXPECT_EQ(window.GetObject().Parent()->Children().back().get(), &window.GetObject());
  EXPECT_EQ(BackgroundOf(other), nullptr);

  window.Close();
  // The background goes as soon as closing starts, while its window is still fading.
  EXPECT_TRUE(background->IsDestroyPending());
  EXPECT_FALSE(window.GetObject().IsDestroyPending()) << "the fade-out has not ended";
  // A closing window leaves the list at once, before its object is destroyed.
  ASSERT_EQ(builder->CurrentWindows().size(), 1u);
  EXPECT_EQ(builder->CurrentWindows()[0].Get(), &other);
  support::ManualFader::FinishAll();
  EXPECT_TRUE(window.GetObject().IsDestroyPending());
}

TEST_F(UiBuilderTest, AskedForABackgroundAWindowWithoutOneGetsIt) {
  // The last argument asks for the background; the class itself does not.
  PlainWindow& window =
      builder->CreateWindow<PlainWindow>(corvane::UiRootType::Local, nullptr, true);
  EXPECT_NE(BackgroundOf(window), nullptr);
}

TEST_F(UiBuilderTest, ATapOnTheBackgroundClosesItsWindowOnce) {
  BackWindow& window = builder->CreateWindow<BackWindow>();
  engine::Object* background = BackgroundOf(window);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetComponent<engine::ui::Image>()->color.a, 0.62f);
  // Drops the entries from opening, so that the count below sees closing alone.
  journal->clear();
  // Outside the window, on the shade.
  Tap({40.0f, 40.0f});
  EXPECT_TRUE(window.GetObject().IsDestroyPending());
  EXPECT_EQ(std::count(journal->begin(), journal->end(), "BeforeClosing"), 1);
  EXPECT_TRUE(background->GetComponent<corvane::UiBackground>()->clicked);
}

TEST_F(UiBuilderTest, ASecondBackgroundClickDoesNotRunTheActionAgain) {
  PlainWindow& window =
      builder->CreateWindow<PlainWindow>(corvane::UiRootType::Local, nullptr, true);
  auto& background = *BackgroundOf(window)->GetComponent<corvane::UiBackground>();
  EXPECT_FALSE(background.clicked);
  EXPECT_FALSE(background.ClickAction) << "the window does not close on a background click";
  int runs = 0;
  // The window set no action of its own, so a counting one can stand in its place.
  background.ClickAction = [&runs] { ++runs; };
  background.Click();
  // The background is already marked as clicked, so this one is dropped.
  background.Click();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(background.clicked);
}

TEST_F(UiBuilderTest, ATransparentBackIsClearAndStillCatchesClicks) {
  ShadeWindow& window = builder->CreateWindow<ShadeWindow>();
  engine::Object* background = BackgroundOf(window);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetComponent<engine::ui::Image>()->color, glm::vec4(0.0f));
  // The hit test needs positions worked out by a layout first.
  canvas.Layout(kScreen);
  // An alpha of zero does not take the image out of hit testing, so what lies underneath is still
  // shielded from taps.
  EXPECT_EQ(canvas.HitTest({40.0f, 40.0f}), background);
}

// Listeners see the steps in this order, and with the fader that finishes at once the window is
// open when the builder returns and gone when Close returns.
TEST_F(UiBuilderTest, SignalsAndEventsComeInTheStepsOrder) {
  JournalWindowSignals();
  std::string seenWindow;
  // Added before the window is created, because the signal is dispatched inside CreateWindow.
  injection.GetInstance<corvane::WindowOpened>()->AddListener(
      [&seenWindow](const engine::Ref<corvane::Window>& window) {
        seenWindow = window->GetObject().Name();
      });

  PlainWindow& window = builder->CreateWindow<PlainWindow>();
  EXPECT_FALSE(window.IsHidden());
  EXPECT_EQ(seenWindow, "PlainWindow");
  EXPECT_EQ(*journal, (support::UiJournal{"WindowOpening", "OnWindowOpened", "WindowOpened"}));
  journal->clear();
  // The window's own events can be listened to once it exists. This one has already opened by
  // then, which is why "Opened" is missing from the journal below.
  window.Opened.AddListener([this] { journal->push_back("Opened"); });
  window.Closing.AddListener([this] { journal->push_back("Closing"); });
  window.Closed.AddListener([this] { journal->push_back("Closed"); });
  window.Close();
  // The hook comes first, then the signal and the event for closing. After the fade the event
  // precedes the signal.
  EXPECT_EQ(*journal, (support::UiJournal{"BeforeClosing", "WindowClosing", "Closing", "Closed",
                                          "WindowClosed"}));
  EXPECT_TRUE(window.GetObject().IsDestroyPending());
  EXPECT_FALSE(builder->IsAnyWindowsOpened());
}

TEST_F(UiBuilderTest, OpenedIsRaisedBeforeTheOpeningHook) {
  // The slow fade leaves time to add a listener before Opened is raised.
  SlowWindow& window = builder->CreateWindow<SlowWindow>();
  window.Opened.AddListener([this] { journal->push_back("Opened"); });
  EXPECT_TRUE(journal->empty()) << "still fading in";
  support::ManualFader::FinishAll();
  EXPECT_EQ(*journal, (support::UiJournal{"Opened", "OnWindowOpened"}));
}

TEST_F(UiBuilderTest, AStaticWindowIgnoresClose) {
  support::StaticWindow& window = builder->CreateWindow<support::StaticWindow>();
  window.Close();
  EXPECT_FALSE(window.GetObject().IsDestroyPending());
  // A refused close also leaves the window in the builder's list.
  EXPECT_TRUE(builder->IsAnyWindowsOpened());
}

TEST_F(UiBuilderTest, OptionsOfAnotherClassAreLoggedAndTheWindowIsNotShown) {
  auto wrong = std::make_shared<corvane::InfoPopUpOptions>();
  // The mismatch is logged, not thrown, so a window still comes back.
  support::NoteWindow& window = builder->CreateWindowWithOptions<support::NoteWindow>(wrong);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Error while opening window NoteWindow: options must have type "
                           "NoteOptions but have InfoPopUpOptions"));
  // It never left its first state: nothing was prepared and the options were not kept.
  EXPECT_EQ(window.GetState(), corvane::Window::State::Created);
  EXPECT_EQ(window.prepared, 0);
  EXPECT_EQ(window.Options(), nullptr);
  // Though not shown, the window has been created and stays listed.
  EXPECT_EQ(builder->CurrentWindows().size(), 1u);
}

TEST_F(UiBuilderTest, OptionsReachTheWindowBeforeItPreparesAndNoOptionsOnlyShow) {
  auto options = std::make_shared<support::NoteOptions>();
  options->note = "seven";
  support::NoteWindow& given = builder->CreateWindowWithOptions<support::NoteWindow>(options);
  // The same shared object, not a copy.
  EXPECT_EQ(given.Options(), options);
  EXPECT_EQ(given.prepared, 1);
  EXPECT_EQ(given.GetState(), corvane::Window::State::Open);

  support::NoteWindow& bare = builder->CreateWindow<support::NoteWindow>();
  EXPECT_EQ(bare.Options(), nullptr);
  // Without options the preparing step is skipped, yet the window still opens.
  EXPECT_EQ(bare.prepared, 0);
  EXPECT_EQ(bare.GetState(), corvane::Window::State::Open);
}

TEST_F(UiBuilderTest, AWindowWithoutOptionsClassLogsGivenOptions) {
  PlainWindow& window =
      builder->CreateWindowWithOptions<PlainWindow>(std::make_shared<support::NoteOptions>());
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Window PlainWindow can not parse any options, use Window<T> instead"));
  // Options a window cannot take keep it from opening, just as options of the wrong class do.
  EXPECT_EQ(window.GetState(), corvane::Window::State::Created);
}

TEST_F(UiBuilderTest, NoRootOfTheTypeFailsAndCreatesNothing) {
  try {
    (void)builder->CreateWindow<PlainWindow>(corvane::UiRootType::Global);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Can not find UiRoot of type Global");
  }
  EXPECT_TRUE(windowsParent->Children().empty());
  // The root is looked for before the template, so a missing root costs no load.
  EXPECT_EQ(LinesSaying("loading UI/PlainWindow"), 0u);
}

struct MissingCase {
  const char* name;
  // A plain function pointer, because the window class is a template argument and cannot be stored
  // in a test case; lambdas without captures convert to it.
  corvane::Window& (*open)(corvane::UiBuilder& builder);
  const char* message;
};

class MissingTemplateTest : public UiBuilderTest,
                            public testing::WithParamInterface<MissingCase> {};

// The fixed text, then the path looked at; nothing is made and the next request looks again.
TEST_P(MissingTemplateTest, FailsWithTheFixedTextAndThePath) {
  // The second round proves that the first failure left nothing behind that changes the outcome.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      (void)GetParam().open(*builder);
      FAIL() << "no error";
    } catch (const corvane::WindowNotFoundException& error) {
      EXPECT_STREQ(error.what(), GetParam().message);
    }
  }
  EXPECT_TRUE(windowsParent->Children().empty());
  EXPECT_TRUE(popUpsParent->Children().empty());
  EXPECT_FALSE(builder->IsAnyWindowsOpened());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MissingTemplateTest,
    testing::Values(MissingCase{"NoFile",
                                [](corvane::UiBuilder& builder) -> corvane::Window& {
                                  return builder.CreateWindow<support::MissingWindow>();
                                },
                                "Can't find window prefab for: MissingWindow (UI/MissingWindow)"},
                    MissingCase{"NoWindowComponent",
                                [](corvane::UiBuilder& builder) -> corvane::Window& {
                                  // Gives the same fixed text as the case above, with this
                                  // window's name and path.
                                  return builder.CreateWindow<support::BrokenWindow>();
                                },
                                "Can't find window prefab for: BrokenWindow (UI/BrokenWindow)"}),
    support::CaseName());

TEST_F(UiBuilderTest, AMissingTemplateIsLookedForAgainAtTheNextRequest) {
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_THROW((void)builder->CreateWindow<support::MissingWindow>(),
                 corvane::WindowNotFoundException);
  // Two lines for two requests: a failed look is not remembered, unlike a loaded template, which
  // is logged once.
  EXPECT_EQ(LinesSaying("loading UI/MissingWindow"), 2u);
}

TEST_F(UiBuilderTest, AnOpenerOpensItsWindowWhenItsButtonIsClicked) {
  engine::Object& object = world.CreateObject("Open", &canvasObject);
  object.AddComponent<engine::ui::RectTransform>().layout.sizeDelta = {200.0f, 200.0f};
  object.AddComponent<engine::ui::Image>();
  auto& button = object.AddComponent<engine::ui::Button>();
  auto& opener = object.AddComponent<corvane::WindowOpener<support::NoteWindow>>();
  // Lets the opener start before its button is clicked.
  headless.RunFrames(1);
  button.onClick.Invoke();
  ASSERT_EQ(builder->CurrentWindows().size(), 1u);
  // The list holds base class references, so the cast also proves which class was opened.
  auto* bare = dynamic_cast<support::NoteWindow*>(builder->CurrentWindows()[0].Get());
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->prepared, 0) << "opened without options";

  // Set after the first click: the opener uses the options it holds at the moment of a click.
  opener.Options = std::make_shared<support::NoteOptions>();
  button.onClick.Invoke();
  ASSERT_EQ(builder->CurrentWindows().size(), 2u);
  auto* given = dynamic_cast<support::NoteWindow*>(builder->CurrentWindows()[1].Get());
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->Options(), opener.Options);
  EXPECT_EQ(given->prepared, 1);
}

// Later windows of the game open on the game scene's own root.
TEST_F(UiBuilderTest, TheGameSceneHoldsALocalRootWithBothParentsAndABackground) {
  // The interface holds the game's coin reward too.
  twindle::RegisterGameComponents();
  // Takes the fixture's own root out of the search, so that a request for a Local root can be met
  // by the scene's root alone.
  root->type = corvane::UiRootType::Global;
  // The environment variable must be set, since a null pointer cannot be made into a path.
  std::ifstream file(std::filesystem::path(std::getenv("TWINDLE_ASSETS_DIR")) / "Scenes" /
                     "Game.json");
  const nlohmann::json scene = nlohmann::json::parse(file);
  // Takes the first object whose components mention UiRoot anywhere in their text.
  const auto found = std::find_if(
      scene["objects"].begin(), scene["objects"].end(), [](const nlohmann::json& object) {
        return object.contains("components") &&
               object["components"].dump().find("UiRoot") != std::string::npos;
      });
  // Has to stop the test here, because the iterator is dereferenced next.
  ASSERT_NE(found, scene["objects"].end());
  const auto parsed =
      engine::Template::Parse(found->dump(), "Scenes/Game.json", resources->Templates());
  // Just this one object of the scene is built, not the whole scene.
  engine::Object& sceneRoot = world.Instantiate(*parsed);

  PlainWindow& window =
      builder->CreateWindow<PlainWindow>(corvane::UiRootType::Local, nullptr, true);
  PopUpWindow& popUp = builder->CreateWindow<PopUpWindow>();
  // The parents are found by name, so renaming either child in the scene breaks this check.
  EXPECT_EQ(window.GetObject().Parent(), sceneRoot.Find("Windows"));
  EXPECT_EQ(popUp.GetObject().Parent(), sceneRoot.Find("PopUps"));
  EXPECT_NE(BackgroundOf(window), nullptr);
}

}  // namespace
