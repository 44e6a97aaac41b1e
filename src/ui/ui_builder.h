#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ref.h"
#include "ui/ui_root.h"
#include "ui/window.h"
#include "ui/windows_checker.h"

namespace engine {
class Resources;
class Template;
class World;
}  // namespace engine

namespace corvane {

class IWindowOptions;
class InjectionBinder;
class Injector;

// Opens windows by class: loads "UI/" + the class's name once per run, puts a copy under the
// right parent of the scene's interface root, optionally with a background behind it, shows it,
// and keeps the list of open windows.
class UiBuilder final : public IWindowsChecker {
 public:
  // Loaded window templates by class name, for the whole run.
  using TemplateCache = std::map<std::string, std::shared_ptr<const engine::Template>, std::less<>>;

  void Inject(Injector& injector);

  // Throws std::runtime_error ("Can not find UiRoot of type Local") without a root of that type,
  // WindowNotFoundException ("Can't find window prefab for: HomeWindow (UI/HomeWindow)") without a
  // template of a T.
  template <WindowClass T>
  T& CreateWindow(UiRootType rootType = UiRootType::Local,
                  std::shared_ptr<IWindowOptions> options = nullptr, bool withBackground = false) {
    Window& window = Create(T::kName, IsA<T>, rootType, std::move(options), withBackground);
    return static_cast<T&>(window);
  }

  template <WindowClass T>
  T& CreateWindowWithOptions(std::shared_ptr<IWindowOptions> options,
                             UiRootType rootType = UiRootType::Local) {
    return CreateWindow<T>(rootType, std::move(options), false);
  }

  void ShowInfoPopUp(std::string text);

  // Open windows in opening order; a window leaves the list when it starts closing.
  [[nodiscard]] std::vector<engine::Ref<Window>> CurrentWindows() const;
  [[nodiscard]] bool IsAnyWindowsOpened() const override;

  [[nodiscard]] static TemplateCache& Cache();

 private:
  using ClassCheck = bool (*)(const Window&);

  template <typename T>
  static bool IsA(const Window& window) {
    return dynamic_cast<const T*>(&window) != nullptr;
  }

  Window& Create(std::string_view name, ClassCheck isClass, UiRootType rootType,
                 std::shared_ptr<IWindowOptions> options, bool withBackground);
  [[nodiscard]] UiRoot& FindRoot(UiRootType rootType) const;
  [[nodiscard]] std::shared_ptr<const engine::Template> LoadTemplate(std::string_view name,
                                                                     ClassCheck isClass) const;
  void InjectTree(engine::Object& object) const;
  void PutBackgroundBehind(Window& window, const UiRoot& root, engine::Object& parent) const;
  // Drops windows that are gone, or going without having closed.
  void Forget(const Window* window);

  // The container that made this builder, and outlives it.
  InjectionBinder* binder = nullptr;
  std::shared_ptr<engine::World> world;
  std::shared_ptr<engine::Resources> resources;
  std::vector<engine::Ref<Window>> currentWindows;
  // Windows may close after the builder is gone; their callbacks check this first.
  std::shared_ptr<UiBuilder*> lifetime = std::make_shared<UiBuilder*>(this);
};

}  // namespace corvane
