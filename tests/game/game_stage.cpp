/*
 * Builds the headless context that the game tests run in: a world with a camera, a binding for
 * each service set up here, and settings planted in a temporary folder. The constructor registers
 * the component types, plants the default settings, makes the bindings, and hooks injection into
 * component creation before it creates the camera. A test can then plant figures and areas as
 * JSON, call Install for the game module's own bindings, and call PlaceArea to load an area back
 * from the folder into the world. What an area refers to has to be planted before the area is
 * placed.
 */
#include "game/game_stage.h"

#include <stdexcept>

#include <fmt/core.h>

#include "core/app_environment.h"
#include "core/component_injection.h"
#include "di/injectable.h"
#include "engine/loop/wall_clock.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/render/engine_components.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/tween/tween_components.h"
#include "engine/ui/ui_components.h"
#include "flow/template_area.h"
#include "game/game_components.h"
#include "game/twindle_installer.h"
#include "input/hot_key_debug.h"
#include "input/input_provider.h"
#include "levels/coins_in_level_counter.h"
#include "levels/game_status_provider.h"
#include "levels/level_flow_signals.h"
#include "sound/game_sounds.h"
#include "wallet/money_ext.h"
#include "wallet/money_factory.h"

namespace game_test {

namespace {

// Drops the actions it is given, so no debug action can be started through it.
class NoHotKeys final : public twindle::IHotKeyDebug {
 public:
  void RegisterAction(std::shared_ptr<twindle::DebugAction> /*action*/) override {}
  void StartChecking() override {}
};

}  // namespace

// The level shares this config object, so a later SetTries shows through CurrentLevel, and in
// copies of the level too, without a new level being built.
FakeLevelProvider::FakeLevelProvider() : config(std::make_shared<twindle::LevelConfig>()) {
  config->LevelId = "level_1";
  config->AreaId = "Area_T";
  config->TriesAmount = 3;
  current = twindle::Level{1, config, nullptr};
}

// The balance is added up from the recorded payments at each call. Payments of 10 and 5 in one
// currency and 3 in another give 15 for the first; a currency that was not paid gives 0.
corvane::Amount RecordingWallet::GetAmountOf(const corvane::ICurrencyType<>& type) const {
  double sum = 0.0;
  for (const Payment& payment : payments)
    sum += payment.currency == type.Name() ? payment.amount : 0.0;
  return sum;
}

// Each call adds an entry of its own, in call order, so a test can compare amounts, currencies and
// infos one by one. A negative amount throws before anything is recorded, while zero is accepted.
void RecordingWallet::Add(const corvane::Money& money, std::string_view info) {
  // As the wallet does.
  if (money.Amount().Value() < 0.0) throw std::invalid_argument("Wallet: a negative amount");
  payments.push_back({money.Amount().Value(), std::string(money.Type().Name()), std::string(info)});
}

// The seed feeds the random streams, so a test that keeps it draws the same numbers on each run.
GameStage::GameStage(std::uint64_t seed) : random(seed) {
  engine::RegisterEngineComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterTweenComponents();
  engine::ui::RegisterUiComponents();
  engine::ComponentRegistry::Shared().Register<twindle::TemplateArea>("TemplateArea");
  twindle::RegisterGameComponents();
  PlantSettings(kAreaSettings, kAnimationsSettings);
  injection.Bind<engine::Engine>().ToValue(headless.engine);
  injection.Bind<engine::IWallClock>().ToValue(headless.wallClock);
  injection.Bind<engine::World>().ToValue(world);
  injection.Bind<engine::Resources>().ToValue(resources);
  injection.Bind<engine::RandomStreams>().ToValue(random);
  injection.Bind<twindle::IHotKeyDebug>().To<NoHotKeys>().ToSingleton();
  injection.Bind<twindle::IInputProvider>().To<twindle::InputProvider>().ToSingleton();
  injection.Bind<corvane::GameSounds>().ToSingleton();
  injection.Bind<corvane::MoneyFactory>().ToSingleton();
  // The wallet and the level provider are bound under their interfaces, while the stage keeps
  // pointers to the same objects. That is how a test reads the payments the game made and sets the
  // tries it sees.
  injection.Bind<corvane::IWallet>().ToValue(std::shared_ptr<corvane::IWallet>(wallet));
  injection.Bind<twindle::ILevelProvider>().ToValue(
      std::shared_ptr<twindle::ILevelProvider>(levelProvider));
  // The level module's part: its signals, the game status and the coins stand-in.
  injection.Bind<twindle::LevelStarted>().ToSingleton();
  injection.Bind<twindle::LevelCompleting>().ToSingleton();
  injection.Bind<twindle::LevelFailing>().ToSingleton();
  injection.Bind<twindle::LevelEnded>().ToSingleton();
  injection.Bind<twindle::GameStatusChanged>().ToSingleton();
  injection.Bind<twindle::IGameStatusProvider>().To<twindle::GameStatusProvider>().ToSingleton();
  injection.Bind<twindle::ICoinsInLevelCounter>()
      .To<twindle::NoCoinsInLevelCounter>()
      .ToSingleton();
  // The factory is set through a static call, outside the context, so each stage has to put its
  // own in place.
  corvane::MoneyExt::SetFactory(injection.GetInstance<corvane::MoneyFactory>());
  corvane::AppEnvironment::Of(world).Provide(
      corvane::AppSetup{.buildType = corvane::BuildType::Release,
                        .createInstallers = {},
                        .engine = headless.engine,
                        .world = world,
                        .scenes = scenes,
                        .resources = *resources,
                        .store = store,
                        .random = random,
                        .workers = headless.workers,
                        .files = files,
                        .dataFolder = folder.Path()});
  // From here on the hook injects components as they are created, so this has to follow the
  // bindings and come before the first object.
  corvane::InjectCreatedComponents(world, injection.GetInjector());
  engine::Object& eye = world.CreateObject("Main Camera");
  eye.GetTransform().SetPosition({0.0f, 25.6f, -17.9f});
  // glm builds the quaternion from angles in radians, so the degrees are converted first.
  eye.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(55.0f, 0.0f, 0.0f))));
  camera = &eye.AddComponent<engine::Camera>();
  camera->fieldOfView = 28.0f;
}

// Members are destroyed in reverse order, so the injection context goes before the world. Without
// this reset the world would be left holding a hook into an injector that is gone.
GameStage::~GameStage() {
  world.SetComponentCreatedHook({});
}

void GameStage::PlantSettings(std::string_view areaSettings, std::string_view animationsSettings) {
  folder.Plant("Resources/Settings/AreaSettingsData.json", areaSettings);
  folder.Plant("Resources/Settings/AnimationsSettingsData.json", animationsSettings);
}

// The halves are named Half_0, Half_1 and so on, the same in the figures list and among the
// children, since the list refers to them by name. rootOffset is pasted in as it is and must be a
// JSON array. Doubled braces are how fmt writes a single one. With 0 halves both lists are empty.
void GameStage::PlantFigure(std::string_view name, int halves, std::string_view rootOffset) {
  std::string names;
  std::string children;
  for (int index = 0; index < halves; ++index) {
    const std::string half = fmt::format("Half_{}", index);
    names += fmt::format("{}\"{}\"", index == 0 ? "" : ", ", half);
    children += fmt::format(
        R"({}{{ "name": "{}", "components": [ {{ "type": "Figure", "boxColliders": ["Cubes/Cube"],
             "cubes": ["Cubes/Cube"], "cubesRoot": "Cubes" }} ],
           "children": [ {{ "name": "Cubes", "position": {}, "components": [ {{ "type": "CubesRoot" }} ],
             "children": [ {{ "name": "Cube", "layer": 2, "components": [ {{ "type": "BoxCollider" }},
               {{ "type": "Cube" }} ] }} ] }} ] }})",
        index == 0 ? "" : ", ", half, rootOffset);
  }
  folder.Plant(fmt::format("Resources/Levels/Figures/{}.json", name),
               fmt::format(R"({{ "name": "{}", "components": [ {{ "type": "GatheredFigure",
                   "figures": [{}] }} ], "children": [{}] }})",
                           name, names, children));
}

// extra is pasted straight after the figures array, so it must start with its own comma when it is
// not empty, as in: , "rightColumnSpawnPoints": []. The figures are listed by path alone; planting
// them is up to the test.
void GameStage::PlantArea(std::string_view id, const std::vector<std::string>& figures,
                          std::string_view type, std::string_view extra) {
  std::string entries;
  for (const std::string& figure : figures)
    entries += fmt::format(R"({}{{ "GatheredFigure": "Levels/Figures/{}", "Angle": 0 }})",
                           entries.empty() ? "" : ", ", figure);
  folder.Plant(
      fmt::format("Resources/Levels/Generated/{}.json", id),
      fmt::format(R"({{ "name": "{}", "components": [ {{ "type": "TemplateArea", "areaId": "{}" }},
          {{ "type": "{}", "layerMask": 2, "gatheredFigures": [{}] {} }} ],
        "children": [ {{ "name": "Ground", "layer": 1, "position": [0, -0.5, 8],
          "scale": [40, 1, 60], "components": [ {{ "type": "BoxCollider" }} ] }} ] }})",
                  id, id, type, entries, extra));
}

// The bindings come first, then the injection into the initializer, and Prepare last, as it may
// use what was injected. Call this before creating components that need the module's bindings,
// because the hook injects them on creation.
void GameStage::Install() {
  twindle::TwindleInstaller installer;
  installer.ExecuteAfterBind(injection, commands);
  const auto initializer = installer.LogicInitializer();
  injection.GetInjector().InjectObject(*initializer);
  initializer->Prepare();
}

// The world owns the copy, and the result refers to the level view on its root. The result of
// GetComponent is used without a null check, so the area's root must carry a TwindleLevel or a
// type derived from it.
twindle::TwindleLevel& GameStage::PlaceArea(std::string_view id) {
  const auto area = resources->Load<engine::Template>(fmt::format("Levels/Generated/{}", id));
  engine::Object& copy = world.Instantiate(*area);
  // Passes the new copy's transforms to physics at once, so that a ray cast can hit the ground
  // before a frame has run.
  engine::PhysicsWorld::Of(world).SyncTransforms();
  return *copy.GetComponent<twindle::TwindleLevel>();
}

}  // namespace game_test
