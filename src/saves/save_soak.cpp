/*
 * Exercises saving by changing a small state and asking for a save on each update, until a set
 * number of requests is used up. The installer binds the owner as a singleton and supplies an
 * initializer, which gives the owner its count and registers the tick.
 */
#include "saves/save_soak.h"

#include "di/injection_binder.h"
#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/loop/wall_clock.h"

namespace corvane {

namespace {

class SaveSoakInitializer final : public IModuleInitializer {
 public:
  explicit SaveSoakInitializer(std::int64_t saves) : saves(saves) {}

  void Inject(Injector& injector) override {
    owner = injector.Get<SaveSoakOwner>();
    routines = injector.Get<IRoutineProvider>();
  }
  void Prepare() override {
    owner->SetSaves(saves);
    (void)routines->PerformOnUpdate([weak = std::weak_ptr(owner)] {
      // The weak pointer keeps the registered action from holding the owner alive; once the owner
      // is gone the action does nothing.
      if (const auto soak = weak.lock()) soak->Tick();
    });
  }

 private:
  std::int64_t saves;
  std::shared_ptr<SaveSoakOwner> owner;
  std::shared_ptr<IRoutineProvider> routines;
};

}  // namespace

void SaveSoakOwner::InjectOwner(Injector& injector) {
  clock = injector.Get<engine::IWallClock>();
  engine = injector.Get<engine::Engine>();
}

void SaveSoakOwner::Deserialize(const SaveSoakSave& save, DateTime /*lastSaveTime*/) {
  state = save;
  loaded = true;
  engine::log::Info("Save soak: loaded counter {}, note \"{}\"", state.counter, state.note);
}

void SaveSoakOwner::Tick() {
  // Ticks before the state is loaded do not use up the count.
  if (!loaded || savesLeft <= 0) return;
  --savesLeft;
  ++state.counter;
  state.lastSave = ToDateTime(clock->UtcNow());
  state.recent.push_back(state.counter);
  // One value goes in per tick and at most one comes out, the oldest, so a full list keeps its
  // length.
  if (state.recent.size() > kRecentKept) state.recent.erase(state.recent.begin());
  ScheduleSave();
  // True on the tick that takes the count from 1 to 0; later ticks return at the top.
  if (savesLeft == 0) {
    engine::log::Info("Save soak: asked for its last save, counter {}, in frame {}", state.counter,
                      engine->GetTime().frameCount);
  }
}

std::shared_ptr<IModuleInitializer> SaveSoakInstaller::LogicInitializer() {
  return std::make_shared<SaveSoakInitializer>(saves);
}

void SaveSoakInstaller::InstallBindings() {
  GetInjectionBinder().Bind<SaveSoakOwner>().ToSingleton();
}

}  // namespace corvane
