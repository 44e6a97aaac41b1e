#pragma once

// A level laid out by hand for the bot: the game's camera, whole figures from the game's assets
// with their halves placed in two columns, and a level view whose columns list them. Nothing
// selects or matches; a test plays the selection controller where it needs one.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/bot/partner_query.h"
#include "engine/assets/resources.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/engine_components.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "engine/tween/tween_components.h"
#include "game/figure.h"
#include "game/game_components.h"
#include "game/gathered_figure.h"
#include "game/twindle_level.h"
#include "support/game_assets.h"
#include "support/headless_engine.h"

namespace app_test {

class BotStage {
 public:
  BotStage() : resources(files, support::GameAssetsFolder() / "Resources") {
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterTweenComponents();
    twindle::RegisterGameComponents();
    // As the game scene frames the levels.
    engine::Object& camera = world.CreateObject("Main Camera");
    camera.GetTransform().SetLocalPosition({0.0f, 25.6f, -17.9f});
    camera.GetTransform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(55.0f, 0.0f, 0.0f))));
    camera.AddComponent<engine::Camera>().fieldOfView = 28.0f;
    level = &world.CreateObject("Level").AddComponent<twindle::TwindleLevel>();
  }

  // A copy of "Levels/Figures/GatheredFigure_<name>" with its left half at `left` and its right
  // half at `right` (world positions), both appended to their columns; returns the copy.
  twindle::GatheredFigure& AddFigure(std::string_view name, glm::vec3 left, glm::vec3 right) {
    const auto figure =
        resources.Load<engine::Template>("Levels/Figures/GatheredFigure_" + std::string(name));
    if (figure == nullptr) throw std::logic_error("no such figure");
    engine::Object& copy = world.Instantiate(*figure, &level->GetObject());
    auto* whole = copy.GetComponent<twindle::GatheredFigure>();
    whole->figures[0]->GetObject().GetTransform().SetPosition(left);
    whole->figures[1]->GetObject().GetTransform().SetPosition(right);
    level->leftColumn.push_back(whole->figures[0]);
    level->rightColumn.push_back(whole->figures[1]);
    return *whole;
  }

  // The half a ray through the screen point hits first on the "Figure" layer, as the selection
  // controller casts it; null when it hits none.
  twindle::Figure* HalfUnder(glm::vec2 point) {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    physics.SyncTransforms();
    const engine::Ray ray = engine::Camera::Main(world)->ScreenPointToRay({point.x, point.y, 0.0f});
    const auto hit = physics.Raycast(ray, 100.0f, engine::LayerMask::GetMask({"Figure"}));
    if (!hit) return nullptr;
    for (engine::Object* object = hit->object.Get(); object != nullptr; object = object->Parent()) {
      if (auto* half = object->GetComponent<twindle::Figure>()) return half;
    }
    return nullptr;
  }

  void RunFrames(std::int64_t count) { headless.RunFrames(count); }

  support::HeadlessEngine headless;
  engine::DiskFileSystem files;
  engine::Resources resources;
  engine::World world{headless.engine};
  twindle::TwindleLevel* level = nullptr;
};

}  // namespace app_test
