/*
 * Opens windows by name from templates and keeps track of the open ones. Inject supplies the
 * binder, world and resources, so it has to run before a window is created. Create finds the root,
 * loads the template, copies and injects it, adds the shade and shows the window; the window's
 * Closing event later leads to Forget, which drops it from `currentWindows`.
 */
#include "ui/ui_builder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "di/injectable.h"
#include "di/injection_binder.h"
#include "di/injector.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_pictures.h"
#include "ui/info_pop_up.h"
#include "ui/ui_background.h"
#include "ui/window_not_found_exception.h"

namespace corvane {

void UiBuilder::Inject(Injector& injector) {
  binder = &injector.Binder();
  world = injector.Get<engine::World>();
  resources = injector.Get<engine::Resources>();
}

UiBuilder::TemplateCache& UiBuilder::Cache() {
  // One cache for the whole process, made on first use, so a template loaded through one builder
  // is found by the next.
  static TemplateCache cache;
  return cache;
}

void UiBuilder::ShowInfoPopUp(std::string text) {
  auto options = std::make_shared<InfoPopUpOptions>();
  options->Text = std::move(text);
  CreateWindowWithOptions<InfoPopUp>(std::move(options), UiRootType::Local);
}

std::vector<engine::Ref<Window>> UiBuilder::CurrentWindows() const {
  std::vector<engine::Ref<Window>> open;
  for (const engine::Ref<Window>& window : currentWindows) {
    const Window* live = window.Get();
    // Filtered on reading, because a window can be destroyed without Close being called, as an
    // InfoPopUp that repeats a shown text is.
    if (live != nullptr && !live->GetObject().IsDestroyPending()) open.push_back(window);
  }
  return open;
}

bool UiBuilder::IsAnyWindowsOpened() const {
  return !CurrentWindows().empty();
}

// A missing root, a missing template or a window of the wrong class throws before anything is
// instantiated, so those failures leave nothing in the scene.
Window& UiBuilder::Create(std::string_view name, ClassCheck isClass, UiRootType rootType,
                          std::shared_ptr<IWindowOptions> options, bool withBackground) {
  UiRoot& root = FindRoot(rootType);
  const std::shared_ptr<const engine::Template> original = LoadTemplate(name, isClass);
  // Asked of the template's own window, because the parent must be known before the copy exists.
  const bool popUp = original->RootComponent<Window>()->IsPopup();
  engine::Object* parent = popUp ? root.popUpsParent.Get() : root.windowsParent.Get();
  engine::Object& copy = world->Instantiate(*original, parent);
  engine::ui::LoadUiPictures(copy, *resources);
  // Comes before showing, so that the window's opening code can use its injected members.
  InjectTree(copy);
  Window& window = *copy.GetComponent<Window>();
  // Also before showing: the shade's Closing listener must be in place in case the window closes
  // while it opens.
  if (withBackground || window.ShowBack()) PutBackgroundBehind(window, root, *copy.Parent());
  if (options != nullptr) {
    window.ShowWithOptions(std::move(options));
  } else {
    window.Show();
  }
  // The builder is held weakly through `lifetime`, so a window that outlives it can still close
  // without touching it.
  window.Closing.AddListener(
      [builder = std::weak_ptr<UiBuilder*>(lifetime), self = engine::Ref<Window>(window)] {
        if (const auto live = builder.lock()) (*live)->Forget(self.Get());
      });
  // One that closed while it opened has left already.
  if (!window.IsClosing()) currentWindows.emplace_back(window);
  return window;
}

// Searches the world on each call, and the first root of the type wins.
UiRoot& UiBuilder::FindRoot(UiRootType rootType) const {
  for (UiRoot* root : world->FindObjectsOfType<UiRoot>()) {
    if (root->type == rootType) return *root;
  }
  throw std::runtime_error(fmt::format("Can not find UiRoot of type {}", UiRootTypeName(rootType)));
}

// Only a template with a Window at its root is cached, so a failed load is tried again next time.
// The class check also runs on cached entries: a name loaded for one class still throws when asked
// for as a class it does not match.
std::shared_ptr<const engine::Template> UiBuilder::LoadTemplate(std::string_view name,
                                                                ClassCheck isClass) const {
  TemplateCache& cache = Cache();
  const std::string path = "UI/" + std::string(name);
  auto cached = cache.find(name);
  if (cached == cache.end()) {
    std::shared_ptr<const engine::Template> loaded = resources->Load<engine::Template>(path);
    engine::log::Info("loading {}", path);
    // Loaded "as a window": a template without one is no window template.
    if (loaded != nullptr && loaded->RootComponent<Window>() != nullptr)
      cached = cache.emplace(std::string(name), std::move(loaded)).first;
  }
  if (cached == cache.end() || !isClass(*cached->second->RootComponent<Window>()))
    throw WindowNotFoundException("Can't find window prefab for: " + std::string(name) + " (" +
                                  path + ")");
  return cached->second;
}

void UiBuilder::InjectTree(engine::Object& object) const {
  // The world's creation hook has filled them in the game; this covers a world without one, and
  // an object already filled is left alone.
  for (const auto& component : object.Components()) {
    if (auto* injectable = dynamic_cast<IInjectable*>(component.get()))
      binder->GetInjector().InjectObject(*injectable);
  }
  for (const auto& child : object.Children())
    InjectTree(*child);
}

void UiBuilder::PutBackgroundBehind(Window& window, const UiRoot& root,
                                    engine::Object& parent) const {
  // A root without a shade template gives its windows none, even when one was asked for.
  if (!root.back.IsSet()) return;
  engine::Object& back = world->Instantiate(*root.back.value, &parent);
  engine::ui::LoadUiPictures(back, *resources);
  InjectTree(back);
  // Taking the window's index moves the shade in front of it in the sibling order: with the window
  // at 2, the shade goes to 2 and the window to 3.
  back.SetSiblingIndex(window.GetObject().SiblingIndex());
  auto* background = back.GetComponent<UiBackground>();
  if (background != nullptr && window.CloseOnBackgroundClick()) {
    background->ClickAction = [self = engine::Ref<Window>(window)] {
      if (Window* target = self.Get()) target->Close();
    };
  }
  if (background != nullptr && window.TransparentBack()) background->MakeTransparent();
  // The shade goes when closing begins, not when it ends. The listener captures the world and not
  // the builder, so it works without the builder.
  window.Closing.AddListener([world = world, backRef = engine::Ref<engine::Object>(back)] {
    if (engine::Object* live = backRef.Get()) world->Destroy(*live);
  });
}

void UiBuilder::Forget(const Window* window) {
  std::erase_if(currentWindows, [window](const engine::Ref<Window>& entry) {
    // Entries whose window is already gone are swept out along with the one asked for.
    const Window* live = entry.Get();
    return live == nullptr || live == window;
  });
}

}  // namespace corvane
