/*
 * Drives the interface demo's scene frame by frame on a headless engine, and checks what its
 * windows show, how they answer taps and in which order their faders take turns. The fixture
 * registers the component types, loads the scene and runs it until the first window is up. Tests
 * then find parts by path below the demo's current window, tap them through synthetic input and
 * read their components back. Rectangles come from the last layout, so the canvas is laid out by
 * hand after the frames that may have moved something.
 */
#include "app/demo/ui_demo.h"

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo/demo_environment.h"
#include "app/demo/demos.h"
#include "app/demo/ui_demo_window.h"
#include "engine/assets/resources.h"
#include "engine/loop/screen.h"
#include "engine/loop/synthetic_input.h"
#include "engine/render/engine_components.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_components.h"
#include "support/game_assets.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"
#include "ui/bottom_up_fader.h"
#include "ui/bump_cross_fader.h"
#include "ui/clouds_fader.h"
#include "ui/default_fader.h"
#include "ui/info_pop_up.h"
#include "ui/right_left_fader.h"
#include "ui/ui_background.h"
#include "ui/ui_builder.h"
#include "ui/ui_module_components.h"
#include "wallet/wallet_components.h"

namespace {

// The interface demo's scene from the game's assets on the headless engine (540 x 960), as
// `--demo ui` opens it.
class UiDemoTest : public testing::Test {
 protected:
  // The initializers lean on the order in which the members are declared: the resources need the
  // file system, and the scene manager needs the world and the resources.
  UiDemoTest()
      : resources(files, support::GameAssetsFolder() / "Resources"),
        scenes(world, resources.Templates(), files, support::GameAssetsFolder() / "Scenes") {
    // The types have to be registered before the scene loads, because a scene names its components
    // by type and an unknown name is an error.
    engine::RegisterEngineComponents();
    engine::ui::RegisterUiComponents();
    corvane::RegisterUiModuleComponents();
    corvane::RegisterWalletComponents();
    twindle::RegisterDemoComponents();
    // The builder's cache is static and so outlives a test. Clearing it at both ends keeps windows
    // of one test's world out of the next.
    corvane::UiBuilder::Cache().clear();
    // Set before the first frame runs, so that it is in place when the scene's components start.
    twindle::DemoEnvironment::Of(world).resources = &resources;
    const twindle::Demo* demo = twindle::FindDemo("ui");
    // An exception stands in for ASSERT here and in the helpers: a fatal assertion returns without
    // a value, which neither a constructor nor a function with a result allows. The test framework
    // reports the exception as a failure.
    if (demo == nullptr) throw std::logic_error("no ui demo");
    scenes.LoadSceneAsync(demo->scene);
    // The scene opens in the first frame, the first window (with no fade) in the second one's
    // Start, and its counter starts in the third.
    headless.RunFrames(3);
    LayOut();
  }
  // The members are destroyed after this body, so the cache is emptied while the world still
  // exists.
  ~UiDemoTest() override { corvane::UiBuilder::Cache().clear(); }

  // As a drawn frame does; a frame without a press leaves the last layout.
  void LayOut() {
    auto* canvas = world.FindObjectOfType<engine::ui::Canvas>();
    if (canvas == nullptr) throw std::logic_error("the scene has no canvas");
    const engine::Screen& screen = headless.engine.GetScreen();
    canvas->Layout({static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
  }

  [[nodiscard]] twindle::UiDemo& Demo() {
    auto* demo = world.FindObjectOfType<twindle::UiDemo>();
    if (demo == nullptr) throw std::logic_error("the scene has no UiDemo");
    return *demo;
  }
  // Paths start below the window's object, so "Window/Play" is a grandchild of it. The window is
  // looked up anew on each call, because the demo replaces it from round to round; don't keep the
  // reference across frames that may close it.
  [[nodiscard]] engine::Object& Part(std::string_view path) {
    twindle::UiDemoWindow* window = Demo().Window();
    engine::Object* found = window != nullptr ? window->GetObject().Find(path) : nullptr;
    if (found == nullptr) throw std::logic_error("the window has no such part");
    return *found;
  }
  [[nodiscard]] std::string TextOf(std::string_view path) {
    return Part(path).GetComponent<engine::ui::Text>()->text;
  }
  // Presses and releases the middle of a part, the way a player does, through the engine.
  void Tap(std::string_view path) {
    // The rectangle is in screen pixels, as the input expects, and is as fresh as the last layout.
    const engine::ScreenRect rect =
        Part(path).GetComponent<engine::ui::RectTransform>()->ScreenRectPixels();
    input.Tap(input.Now(), rect.Center());
    // The frames let the engine act on the tap; the new layout then gives the next tap current
    // positions.
    headless.RunFrames(2);
    LayOut();
  }
  // Demo windows that are not on their way out.
  [[nodiscard]] std::vector<twindle::UiDemoWindow*> LiveWindows() {
    std::vector<twindle::UiDemoWindow*> live;
    for (twindle::UiDemoWindow* window : world.FindObjectsOfType<twindle::UiDemoWindow>()) {
      // An object marked for destruction can still be found in the world, so it is left out here.
      // A window that is still playing its closing fade counts as live.
      if (!window->GetObject().IsDestroyPending()) live.push_back(window);
    }
    return live;
  }

  // Members are built in this order and destroyed in reverse. The log comes first so that it also
  // catches what is written while the engine and the scene start.
  support::LogCapture log;
  support::HeadlessEngine headless;
  engine::DiskFileSystem files;
  engine::Resources resources;
  engine::World world{headless.engine};
  engine::SceneManager scenes;
  engine::SyntheticInput input{headless.engine};
};

TEST_F(UiDemoTest, TheSampleWindowHasItsPartsWithTheirPictures) {
  ASSERT_NE(Demo().Window(), nullptr);
  EXPECT_EQ(Demo().Window()->GetState(), corvane::Window::State::Open);
  for (const char* path : {"Window/Panel", "Window/Ribbon", "Window/Play", "Window/Sound/Switch",
                           "CoinCounter/Icon", "PopUp"}) {
    SCOPED_TRACE(path);
    const auto* image = Part(path).GetComponent<engine::ui::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->sprite, nullptr);
  }
  EXPECT_EQ(TextOf("Window/Ribbon/Title"), "Level 7");
  // 1250 coins in short form; the next test adds to this amount.
  EXPECT_EQ(TextOf("CoinCounter/Amount"), "1.25k");
  EXPECT_TRUE(Part("Window/Sound/Switch").GetComponent<engine::ui::Toggle>()->IsOn());
  // The builder put the module's shade behind it.
  const engine::Object* parent = Demo().Window()->GetObject().Parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->Name(), "Windows");
  EXPECT_NE(world.FindObjectOfType<corvane::UiBackground>(), nullptr);
}

TEST_F(UiDemoTest, PlayAddsCoinsToTheWalletWhichTheCounterFollows) {
  // The pop-up is up from the start. It is closed first, so that finding it active later shows
  // that Play opened it.
  Tap("PopUp/Close");
  EXPECT_FALSE(Part("PopUp").IsActiveSelf());

  Tap("Window/Play");
  // 1250 + 50 = 1300, shown as 1.30k; the second press makes it 1350, shown as 1.35k.
  EXPECT_EQ(Demo().Coins().Value(), 1300.0);
  EXPECT_EQ(TextOf("CoinCounter/Amount"), "1.30k");
  EXPECT_TRUE(Part("PopUp").IsActiveSelf());
  EXPECT_EQ(TextOf("PopUp/Message"), "You won <color=#E8A317>+50</color> coins!");
  Tap("Window/Play");
  EXPECT_EQ(TextOf("CoinCounter/Amount"), "1.35k");

  Tap("Window/Sound/Switch");
  EXPECT_FALSE(Part("Window/Sound/Switch").GetComponent<engine::ui::Toggle>()->IsOn());
  EXPECT_FALSE(Part("Window/Sound/Switch/On").IsActiveSelf());
}

// Every line of the window's labels fits the width it is laid out in, by the font's widths.
TEST_F(UiDemoTest, EveryLabelFitsItsRectangle) {
  const auto* canvas = world.FindObjectOfType<engine::ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  const engine::Screen& screen = headless.engine.GetScreen();
  // Rectangles are in screen pixels but font sizes are in canvas units, so widths are divided by
  // this factor before they are compared. At a factor of 0.5, for example, 270 pixels are 540
  // units.
  const float scale = canvas->ScaleFactor(
      {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
  for (const char* path : {"Window/Ribbon/Title", "Window/Message", "Window/Play/Label",
                           "CoinCounter/Amount", "PopUp/Message", "Window/Sound/Label"}) {
    SCOPED_TRACE(path);
    const auto* text = Part(path).GetComponent<engine::ui::Text>();
    const float width =
        Part(path).GetComponent<engine::ui::RectTransform>()->ScreenRectPixels().width / scale;
    // The text is split into lines for this width first, so what fails is a line that stays too
    // wide even then.
    for (const std::string& line : text->Lines(width))
      EXPECT_LE(engine::ui::FontMetrics::LineWidth(line, text->fontSize), width) << line;
  }
}

// Each round: the window opens with its fader, the pop-up names it, the window closes with the
// same fader, and only then does the next one open; after the fifth the first comes again.
TEST_F(UiDemoTest, TheDemoCyclesThroughEveryFaderOneWindowAtATime) {
  // What was observed of one window between its opening and its end. The flags stay set once seen,
  // and the pop-up's text is the last one shown.
  struct Seen {
    std::string fader;
    bool opened = false;
    std::string popUp;
    bool closed = false;
  };
  std::vector<Seen> rounds;
  // A reference that can tell when its window has been destroyed, which a plain pointer could not.
  engine::Ref<twindle::UiDemoWindow> current;
  // Two minutes of game time is far more than six rounds take; the seventh's opening ends it.
  for (int frame = 0; frame < 120 * 60 && Demo().RoundsOpened() < 7; ++frame) {
    const std::vector<twindle::UiDemoWindow*> live = LiveWindows();
    ASSERT_LE(live.size(), 1u) << "frame " << frame;
    // This has to come before a new window is taken over: once current points to the next window,
    // the end of the previous one can no longer be seen.
    if (!rounds.empty() && !current.IsAlive()) rounds.back().closed = true;
    if (!live.empty() && live.front() != current.Get()) {
      if (!rounds.empty()) {
        EXPECT_TRUE(rounds.back().closed) << rounds.back().fader;
      }
      current = live.front();
      // typeid looks through the base class to the fader's actual type, which is compared with the
      // expected classes below.
      rounds.push_back({typeid(current->Fader()).name()});
    }
    if (current.IsAlive() && current->GetState() == corvane::Window::State::Open)
      rounds.back().opened = true;
    if (auto* popUp = world.FindObjectOfType<corvane::InfoPopUp>(); popUp != nullptr) {
      ASSERT_FALSE(rounds.empty());
      rounds.back().popUp = popUp->ShownText();
    }
    headless.RunFrames(1);
  }
  // The seventh opening ends the loop before that window is recorded, so six rounds remain. The
  // sixth counts as closed only if a frame passes between its end and that opening.
  ASSERT_EQ(rounds.size(), 6u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {typeid(corvane::DefaultFader).name(), "Default fader"},
      {typeid(corvane::BottomUpFader).name(), "Bottom-up fader"},
      {typeid(corvane::RightLeftFader).name(), "Right-left fader"},
      {typeid(corvane::BumpCrossFader).name(), "Bump-cross fader"},
      {typeid(corvane::CloudsFader).name(), "Clouds fader"},
      {typeid(corvane::DefaultFader).name(), "Default fader"}};
  for (std::size_t round = 0; round < expected.size(); ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(rounds[round].fader, expected[round].first);
    EXPECT_TRUE(rounds[round].opened);
    EXPECT_EQ(rounds[round].popUp, expected[round].second);
    EXPECT_TRUE(rounds[round].closed);
  }
  std::vector<std::string> opening;
  for (const std::string& line : log.Texts(engine::LogLevel::Info)) {
    if (line.starts_with("UI demo: ")) opening.push_back(line);
  }
  // The seventh opening may have been logged too, so only the first six lines are compared.
  ASSERT_GE(opening.size(), 6u);
  opening.resize(6);
  EXPECT_EQ(opening,
            (std::vector<std::string>{
                "UI demo: opening with DefaultFader", "UI demo: opening with BottomUpFader",
                "UI demo: opening with RightLeftFader", "UI demo: opening with BumpCrossFader",
                "UI demo: opening with CloudsFader", "UI demo: opening with DefaultFader"}));
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
}

}  // namespace
