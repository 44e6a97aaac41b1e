/*
 * Binds the input interfaces to their implementations as singletons, so an action registered
 * through one injected registry is present for its other holders too.
 */
#include "input/input_installer.h"

#include "di/injection_binder.h"
#include "input/hot_key_debug.h"
#include "input/input_provider.h"

namespace twindle {

void InputInstaller::InstallBindings() {
  corvane::InjectionBinder& injection = GetInjectionBinder();
  injection.Bind<IInputProvider>().To<InputProvider>().ToSingleton();
  injection.Bind<IHotKeyDebug>().To<HotKeyDebug>().ToSingleton();
}

}  // namespace twindle
