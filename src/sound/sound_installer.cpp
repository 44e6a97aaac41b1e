/*
 * Binds the sound requests as one singleton, which the initializer then fetches by injection and
 * keeps a shared reference to.
 */
#include "sound/sound_installer.h"

#include "di/injection_binder.h"
#include "di/injector.h"
#include "sound/game_sounds.h"

namespace corvane {

void SoundInstaller::Initializer::Inject(Injector& injector) {
  gameSounds = injector.Get<GameSounds>();
}

void SoundInstaller::InstallBindings() {
  GetInjectionBinder().Bind<GameSounds>().ToSingleton();
}

}  // namespace corvane
