/*
 * Binds the window signals and the builder as singletons, so the windows that dispatch a signal
 * and the listeners outside them share one instance.
 */
#include "ui/ui_installer.h"

#include "di/injection_binder.h"
#include "ui/ui_builder.h"
#include "ui/window_signals.h"

namespace corvane {

void UiInstaller::InstallBindings() {
  InjectionBinder& injection = GetInjectionBinder();
  injection.Bind<WindowOpening>().ToSingleton();
  injection.Bind<WindowOpened>().ToSingleton();
  injection.Bind<WindowClosed>().ToSingleton();
  injection.Bind<WindowClosing>().ToSingleton();
  injection.Bind<UiBuilder>().ToSingleton();
}

}  // namespace corvane
