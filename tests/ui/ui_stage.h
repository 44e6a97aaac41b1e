#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "engine/assets/resources.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "engine/ui/canvas.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"
#include "support/temp_data_folder.h"
#include "ui/following_pop_up.h"
#include "ui/info_pop_up.h"
#include "ui/ui_builder.h"
#include "ui/ui_fader.h"
#include "ui/ui_root.h"
#include "ui/window.h"
#include "ui/window_with_options.h"

namespace support {

// What the test windows write, in order.
using UiJournal = std::vector<std::string>;

// Holds its fades until the test finishes them; the callbacks outlive the fader, so that a test
// can call one after the window is gone.
class ManualFader final : public corvane::UiFader {
 public:
  void FadeIn(std::function<void()> onFinished) override;
  void FadeOut(std::function<void()> onFinished) override;

  static std::vector<std::function<void()>>& Pending();
  // Calls and forgets every held callback.
  static void FinishAll();
};

// Writes its hooks to the journal.
class JournalWindow : public corvane::Window {
 public:
  void Inject(corvane::Injector& injector) override;

 protected:
  void OnWindowOpened() override;
  void BeforeClosing() override;
  void Note(std::string line) const;

 private:
  std::shared_ptr<UiJournal> journal;
};

class PlainWindow final : public JournalWindow {
 public:
  static constexpr std::string_view kName = "PlainWindow";
};

// Its template carries a ManualFader and asks for a background.
class SlowWindow final : public JournalWindow {
 public:
  static constexpr std::string_view kName = "SlowWindow";
};

class BackWindow final : public JournalWindow {
 public:
  static constexpr std::string_view kName = "BackWindow";
  [[nodiscard]] bool CloseOnBackgroundClick() const override { return true; }
};

class ShadeWindow final : public JournalWindow {
 public:
  static constexpr std::string_view kName = "ShadeWindow";
  [[nodiscard]] bool TransparentBack() const override { return true; }
};

class PopUpWindow final : public JournalWindow {
 public:
  static constexpr std::string_view kName = "PopUpWindow";
  [[nodiscard]] bool IsPopup() const override { return true; }
};

class StaticWindow final : public JournalWindow {
 public:
  static constexpr std::string_view kName = "StaticWindow";
  [[nodiscard]] bool IsStatic() const override { return true; }
};

// Its template has no window on it.
class BrokenWindow final : public JournalWindow {
 public:
  static constexpr std::string_view kName = "BrokenWindow";
};

// Has no template at all.
class MissingWindow final : public JournalWindow {
 public:
  static constexpr std::string_view kName = "MissingWindow";
};

struct NoteOptions final : corvane::IWindowOptions {
  [[nodiscard]] std::string_view ClassName() const override { return "NoteOptions"; }
  std::string note = "default";
};

class NoteWindow final : public corvane::WindowWithOptions<NoteOptions> {
 public:
  static constexpr std::string_view kName = "NoteWindow";
  int prepared = 0;

 protected:
  void Prepare() override { ++prepared; }
};

struct TestFolowee final : corvane::IFolowee {
  [[nodiscard]] std::optional<glm::vec3> Anchor() const override { return anchor; }
  std::optional<glm::vec3> anchor;
};

class TagPopUp final : public corvane::FollowingPopUp<TestFolowee> {
 public:
  static constexpr std::string_view kName = "TagPopUp";
  int initialised = 0;

 protected:
  void InitInternal() override { ++initialised; }
};

// An interface root on a canvas in a headless world, with the window templates above in a
// resources folder of its own beside the game's interface pictures and templates, and a context
// bound through the module's installer.
class UiStage : public testing::Test {
 protected:
  UiStage();
  ~UiStage() override;

  // Pixels of the headless screen.
  static constexpr glm::vec2 kScreen{1080.0f, 1920.0f};

  // Presses and lets go at a screen pixel, through the canvas's hit-testing.
  void Tap(glm::vec2 point);
  // Notes each of the four window signals in the journal by its name.
  void JournalWindowSignals();

  LogCapture log;
  HeadlessEngine headless;
  TempDataFolder folder;
  engine::DiskFileSystem files;
  std::unique_ptr<engine::Resources> resources;
  engine::World world{headless.engine};
  corvane::InjectionBinder injection;
  corvane::CommandBinder commands{injection};
  std::shared_ptr<UiJournal> journal = std::make_shared<UiJournal>();
  engine::Object& canvasObject = world.CreateObject("Canvas");
  engine::ui::Canvas& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
  engine::Object* windowsParent = nullptr;
  engine::Object* popUpsParent = nullptr;
  corvane::UiRoot* root = nullptr;
  std::shared_ptr<corvane::UiBuilder> builder;
};

}  // namespace support
