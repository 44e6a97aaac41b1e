/*
 * Binds the user id storage interface to its key-value implementation, as one instance shared by
 * the requests.
 */
#include "core/core_installer.h"

#include "core/universal_user_id_storage.h"
#include "di/injection_binder.h"

namespace corvane {

void CoreInstaller::InstallBindings() {
  GetInjectionBinder()
      .Bind<IUniversalUserIdStorage>()
      .To<KeyValueUniversalUserIdStorage>()
      .ToSingleton();
}

}  // namespace corvane
