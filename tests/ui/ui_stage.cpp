/*
 * Builds the stage that window tests run on: a throwaway resources folder, a headless world with a
 * canvas, and a container bound through the module's installer. The constructor registers
 * component types, plants one JSON template per test window, binds world, resources and journal,
 * and then creates the interface root, so that a template can name the types and windows can be
 * injected. Test windows write their hooks to the shared journal, and JournalWindowSignals adds
 * the window signals to the same list, which gives tests one ordered record. The template cache
 * and the held fades are static, so both ends of a stage's life clear them.
 */
#include "ui/ui_stage.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "core/component_injection.h"
#include "di/injector.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "ui/ui_installer.h"
#include "ui/ui_module_components.h"
#include "ui/window_signals.h"

namespace support {

namespace {

// The type serves as the object's name and as the component type, so it must match a registered
// name. The extra text lands right after the window component's closing brace and therefore has to
// start with a comma, as in `, {"type": "ManualFader"}`; left empty, the list closes there.
std::string WindowTemplate(std::string_view type, std::string_view extra = {},
                           bool showBackground = false) {
  return std::string(R"({"name": ")") + std::string(type) + R"(", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 400]},
      {"type": "Image", "color": [1, 1, 1, 1]},
      {"type": ")" +
         std::string(type) + R"(", "showBackground": )" + (showBackground ? "true" : "false") +
         "}" + std::string(extra) + "]}";
}

void RegisterTestWindows() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
  registry.Register<ManualFader>("ManualFader");
  registry.Register<PlainWindow>("PlainWindow");
  registry.Register<SlowWindow>("SlowWindow");
  registry.Register<BackWindow>("BackWindow");
  registry.Register<ShadeWindow>("ShadeWindow");
  registry.Register<PopUpWindow>("PopUpWindow");
  registry.Register<StaticWindow>("StaticWindow");
  registry.Register<BrokenWindow>("BrokenWindow");
  registry.Register<MissingWindow>("MissingWindow");
  registry.Register<NoteWindow>("NoteWindow");
  registry.Register<TagPopUp>("TagPopUp");
}

}  // namespace

// Fade-ins and fade-outs share one list and differ there only by position, so a test tells them
// apart by when it looks.
void ManualFader::FadeIn(std::function<void()> onFinished) {
  Pending().push_back(std::move(onFinished));
}

void ManualFader::FadeOut(std::function<void()> onFinished) {
  Pending().push_back(std::move(onFinished));
}

// One list serves all faders in the process. It keeps the callbacks after a fader is destroyed,
// and it also carries them into the next test unless cleared.
std::vector<std::function<void()>>& ManualFader::Pending() {
  static std::vector<std::function<void()>> pending;
  return pending;
}

void ManualFader::FinishAll() {
  // The list is emptied before the first call because a callback may start another fade. That fade
  // is then appended to the fresh list and stays pending, instead of growing the vector being
  // looped over.
  std::vector<std::function<void()>> due = std::move(Pending());
  Pending().clear();
  for (const auto& finish : due)
    finish();
}

void JournalWindow::Inject(corvane::Injector& injector) {
  Window::Inject(injector);
  // This resolves to the stage's own journal, bound by value in its constructor. Note dereferences
  // the pointer, so injection must come before any hook runs.
  journal = injector.Get<UiJournal>();
}

void JournalWindow::OnWindowOpened() {
  Note("OnWindowOpened");
}

void JournalWindow::BeforeClosing() {
  Note("BeforeClosing");
}

void JournalWindow::Note(std::string line) const {
  journal->push_back(std::move(line));
}

UiStage::UiStage() {
  engine::ui::RegisterUiComponents();
  corvane::RegisterUiModuleComponents();
  RegisterTestWindows();
  // The cache outlasts a stage, while each stage has its own resources folder; entries from an
  // earlier test must not answer for this one.
  corvane::UiBuilder::Cache().clear();
  ManualFader::Pending().clear();

  const std::filesystem::path assets = std::getenv("TWINDLE_ASSETS_DIR");
  const std::filesystem::path copied = folder.At("Resources");
  // The copies below create their target folder but not its parents, so the parent has to exist
  // first.
  std::filesystem::create_directories(copied);
  std::filesystem::copy(assets / "Resources" / "UI", copied / "UI",
                        std::filesystem::copy_options::recursive);
  std::filesystem::copy(assets / "Resources" / "Ui", copied / "Ui",
                        std::filesystem::copy_options::recursive);
  folder.Plant("Resources/UI/PlainWindow.json", WindowTemplate("PlainWindow"));
  folder.Plant("Resources/UI/SlowWindow.json",
               WindowTemplate("SlowWindow", R"(, {"type": "ManualFader"})", true));
  folder.Plant("Resources/UI/BackWindow.json", WindowTemplate("BackWindow", {}, true));
  folder.Plant("Resources/UI/ShadeWindow.json", WindowTemplate("ShadeWindow", {}, true));
  folder.Plant("Resources/UI/PopUpWindow.json", WindowTemplate("PopUpWindow"));
  folder.Plant("Resources/UI/StaticWindow.json", WindowTemplate("StaticWindow"));
  folder.Plant("Resources/UI/NoteWindow.json", WindowTemplate("NoteWindow"));
  folder.Plant("Resources/UI/TagPopUp.json", WindowTemplate("TagPopUp"));
  folder.Plant("Resources/UI/BrokenWindow.json",
               R"({"name": "BrokenWindow", "components": [{"type": "RectTransform"}]})");
  resources = std::make_unique<engine::Resources>(files, copied);

  injection.Bind<engine::World>().ToValue(world);
  injection.Bind<engine::Resources>().ToValue(*resources);
  injection.Bind<UiJournal>().ToValue(journal);
  corvane::UiInstaller installer;
  installer.ExecuteAfterBind(injection, commands);
  // As the application context does: scene objects are filled before they wake.
  corvane::InjectCreatedComponents(world, injection.GetInjector());

  // Anchors at 0 and 1 with a zero sizeDelta stretch the rectangle over its whole parent: on a
  // 1080 by 1920 canvas it is 1080 by 1920.
  auto fullScreen = [](engine::Object& object) {
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.layout.anchorMin = {0.0f, 0.0f};
    rect.layout.anchorMax = {1.0f, 1.0f};
    rect.layout.sizeDelta = {0.0f, 0.0f};
  };
  // Objects from here on are created with the injection hook in place. The canvas is not among
  // them, as it is a member initialised before this body runs.
  windowsParent = &world.CreateObject("Windows", &canvasObject);
  fullScreen(*windowsParent);
  popUpsParent = &world.CreateObject("PopUps", &canvasObject);
  fullScreen(*popUpsParent);
  root = &canvasObject.AddComponent<corvane::UiRoot>();
  root->windowsParent = windowsParent;
  root->popUpsParent = popUpsParent;
  root->back = {"UI/UiBackground", resources->Load<engine::Template>("UI/UiBackground")};
  builder = injection.GetInstance<corvane::UiBuilder>();
}

UiStage::~UiStage() {
  // The binder is declared after the world and so is destroyed before it. Dropping the hook first
  // keeps the world from calling into an injector that is gone.
  world.SetComponentCreatedHook({});
  corvane::UiBuilder::Cache().clear();
  ManualFader::Pending().clear();
}

void UiStage::Tap(glm::vec2 point) {
  // Hit-testing works on laid-out rectangles, so the layout is brought up to date for windows
  // created since the last one.
  canvas.Layout(kScreen);
  canvas.PointerDown(point);
  canvas.PointerUp(point);
}

void UiStage::JournalWindowSignals() {
  // The inner listener keeps the bare pointer, which holds because the names passed in are string
  // literals. It also captures the stage, so the signals must not fire after the stage is
  // destroyed.
  auto note = [this](const char* line) {
    return [this, line](const engine::Ref<corvane::Window>&) { journal->push_back(line); };
  };
  injection.GetInstance<corvane::WindowOpening>()->AddListener(note("WindowOpening"));
  injection.GetInstance<corvane::WindowOpened>()->AddListener(note("WindowOpened"));
  injection.GetInstance<corvane::WindowClosing>()->AddListener(note("WindowClosing"));
  injection.GetInstance<corvane::WindowClosed>()->AddListener(note("WindowClosed"));
}

}  // namespace support
