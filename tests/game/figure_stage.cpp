/*
 * Builds the stage the figure tests run on and the helpers that drive it. The constructor
 * registers component types, binds the services and hooks injection into component creation before
 * it makes the camera, ground and level, so their components are created with the context ready.
 * AddFigure sets the halves of a template's copy in two columns, ScreenPointOf and Tap turn a half
 * into synthetic input, and RunSeconds turns time into frames.
 */
#include "game/figure_stage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "core/component_injection.h"
#include "di/injectable.h"
#include "engine/loop/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_components.h"
#include "engine/render/camera.h"
#include "engine/render/engine_components.h"
#include "engine/scene/template.h"
#include "engine/tween/tween_components.h"
#include "engine/ui/ui_components.h"
#include "game/animations_settings.h"
#include "game/area_settings.h"
#include "game/figure_animation.h"
#include "game/game_components.h"
#include "game/level_view_provider.h"
#include "game/match_signals.h"
#include "game/screen_outline.h"
#include "input/input_provider.h"
#include "levels/level_flow_signals.h"
#include "sound/game_sounds.h"
#include "support/game_assets.h"

namespace game_test {

namespace {

constexpr float kColumnX = 2.0f;
// The lowest cubes' centres: their bottoms stand a little above the ground.
constexpr float kLowestCubeHeight = 0.3f;

}  // namespace

const twindle::Level& FixedLevelProvider::CurrentLevel() const {
  // Throws because there is no level to refer to, in keeping with HasCurrentLevel, which returns
  // false.
  throw std::logic_error("no level in this test");
}

twindle::Level FixedLevelProvider::GetLevelByNumber(int levelNumber) {
  twindle::Level made;
  made.LevelNumber = levelNumber;
  return made;
}

FigureStage::FigureStage() : resources(files, support::GameAssetsFolder() / "Resources") {
  // Templates name their components by type, so the types must be registered before AddFigure
  // copies one.
  engine::RegisterEngineComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterTweenComponents();
  engine::ui::RegisterUiComponents();
  twindle::RegisterGameComponents();
  injection.Bind<engine::Engine>().ToValue(headless.engine);
  injection.Bind<engine::World>().ToValue(world);
  injection.Bind<engine::Resources>().ToValue(resources);
  injection.Bind<engine::RandomStreams>().ToValue(random);
  injection.Bind<corvane::GameSounds>().ToSingleton();
  injection.Bind<twindle::IInputProvider>().To<twindle::InputProvider>().ToSingleton();
  // The context shares this object with the test, so a number set on it is what the services read
  // next.
  injection.Bind<twindle::ILevelProvider>().ToValue(levelProvider);
  // One instance per signal: a test that dispatches it must reach the very object the listeners
  // joined.
  injection.Bind<twindle::LevelStarted>().ToSingleton();
  injection.Bind<twindle::LevelCompleting>().ToSingleton();
  injection.Bind<twindle::LevelFailing>().ToSingleton();
  injection.Bind<twindle::LevelEnded>().ToSingleton();
  injection.Bind<twindle::RightMatch>().ToSingleton();
  injection.Bind<twindle::WrongMatch>().ToSingleton();
  injection.Bind<twindle::AnimationsSettings>().ToSingleton();
  injection.Bind<twindle::AreaSettings>().ToSingleton();
  injection.Bind<twindle::ScreenOutline>().ToSingleton();
  injection.Bind<twindle::FigureAnimation>().ToSingleton();
  injection.Bind<twindle::ILevelViewProvider>().To<twindle::LevelViewProvider>().ToSingleton();
  // Has to come before the AddComponent calls below; a component made earlier would miss the hook.
  corvane::InjectCreatedComponents(world, injection.GetInjector());

  // As the game scene frames the areas.
  engine::Object& camera = world.CreateObject("Main Camera");
  camera.GetTransform().SetPosition({0.0f, 25.6f, -17.9f});
  camera.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(55.0f, 0.0f, 0.0f))));
  camera.AddComponent<engine::Camera>().fieldOfView = 28.0f;
  engine::Object& ground = world.CreateObject("Ground");
  ground.SetLayer(engine::LayerMask::NameToLayer("Plane"));
  // The box is 1 thick and centred at -0.5, which puts its top at height 0.
  ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<engine::BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});

  levelObject = &world.CreateObject("Area");
  level = &levelObject->AddComponent<twindle::TwindleLevel>();
  controller = &levelObject->AddComponent<twindle::FiguresController>();
  controller->figureLayer = engine::LayerMask::GetMask({"Figure"});
  controller->planeLayer = engine::LayerMask::GetMask({"Plane"});
  // The provider listens from its creation, as the input module makes it at start.
  static_cast<void>(Get<twindle::IInputProvider>());
  RunFrames(1);
}

FigureStage::~FigureStage() {
  // The injection member is destroyed before the world, so a hook left in place could outlive the
  // injector it uses.
  world.SetComponentCreatedHook({});
}

// Throws when no template has that name. Each half needs at least one cube, or its height has no
// finite value.
twindle::GatheredFigure& FigureStage::AddFigure(std::string_view name, float z) {
  const auto original = resources.Load<engine::Template>("Levels/Figures/" + std::string(name));
  if (original == nullptr) throw std::runtime_error("no such figure template");
  engine::Object& copy = world.Instantiate(*original, levelObject);
  auto& whole = *copy.GetComponent<twindle::GatheredFigure>();
  const float xs[] = {-kColumnX, kColumnX};
  for (std::size_t index = 0; index < 2; ++index) {
    twindle::Figure& half = *whole.figures[index].Get();
    (index == 0 ? level->leftColumn : level->rightColumn).emplace_back(half);
    float lowest = std::numeric_limits<float>::infinity();
    for (const auto& cube : half.cubes)
      lowest = std::min(lowest, cube->GetObject().GetTransform().Position().y);
    engine::Transform& transform = half.GetObject().GetTransform();
    // The half's origin need not be the middle of its cubes, so the origin is moved by the
    // distance the cubes must travel. With the middle at x = -0.5 the left half shifts by -1.5 to
    // reach -2; with the lowest cube at 1.1 it sinks by 0.8 to reach 0.3.
    const glm::vec3 origin = transform.Position();
    const glm::vec3 middle = half.cubesRoot->GetTransform().Position();
    transform.SetPosition(
        origin + glm::vec3(xs[index] - middle.x, kLowestCubeHeight - lowest, z - middle.z));
  }
  return whole;
}

twindle::Figure& FigureStage::Left(const twindle::GatheredFigure& whole) const {
  return *whole.figures[0].Get();
}

twindle::Figure& FigureStage::Right(const twindle::GatheredFigure& whole) const {
  return *whole.figures[1].Get();
}

// Aims at a cube and not at the middle itself, which may fall in a gap where a tap would hit
// nothing.
glm::vec2 FigureStage::ScreenPointOf(const twindle::Figure& figure) {
  const glm::vec3 middle = figure.cubesRoot->GetTransform().Position();
  glm::vec3 nearest{0.0f};
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (const auto& cube : figure.cubes) {
    const glm::vec3 position = cube->GetObject().GetTransform().Position();
    if (const float distance = glm::distance(position, middle); distance < nearestDistance) {
      nearestDistance = distance;
      nearest = position;
    }
  }
  return glm::vec2(engine::Camera::Main(world)->WorldToScreenPoint(nearest));
}

// Runs the frame that handles the tap, so a test can check the outcome as soon as this returns.
void FigureStage::Tap(glm::vec2 point) {
  input.Tap(0.0, point);
  RunFrames(1);
}

void FigureStage::RunSeconds(double seconds) {
  // The small subtraction keeps rounding noise from adding a frame: a float 0.3 widened to double
  // gives about 18.0000007, which would round up to 19 instead of 18. A real fraction still rounds
  // up, as 0.51 s gives 30.6 and so 31 frames.
  RunFrames(static_cast<std::int64_t>(std::ceil(seconds * 60.0 - 1e-6)));
}

std::size_t FigureStage::LogCount(std::string_view text) const {
  const auto lines = log.Texts(engine::LogLevel::Debug);
  // Counts only Debug lines equal to the whole text; a line that merely contains it does not
  // count.
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), std::string(text)));
}

}  // namespace game_test
