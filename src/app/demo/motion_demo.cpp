/*
 * Turns rows of text into figures of cubes, then plays the figures in turn on a timer and lets a
 * press act on the one it hits. Awake builds them once and keeps references in built, which both
 * the timer in Update and the click path through ClickAt read later. The input listener lives from
 * OnEnable to OnDisable. This component picks which figure acts and when; the motion itself is
 * left to DemoFigure, which gets the shared settings and random stream from Build.
 */
#include "app/demo/motion_demo.h"

#include <algorithm>
#include <utility>
#include <variant>

#include <fmt/core.h>
#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "app/demo/demo_environment.h"
#include "engine/log/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace twindle {

namespace {

constexpr char kCubeMark = '#';
// Every other cube a shade lighter, so that the faces of a figure read as cubes.
constexpr float kLighterShade = 1.07f;

// Works as a chessboard: an even column plus row keeps the colour, an odd one is multiplied by
// kLighterShade and capped at 1. So 0.5 becomes 0.535, while 0.95 would pass 1 and stays at 1.
// Alpha is left as it was.
glm::vec4 Shade(const glm::vec4& color, std::size_t column, std::size_t row) {
  if ((column + row) % 2 == 0) return color;
  return {glm::min(glm::vec3(color) * kLighterShade, glm::vec3(1.0f)), color.a};
}

}  // namespace

void DemoFigureDef::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "name", name);
  engine::VisitField(visitor, "position", position);
  engine::VisitField(visitor, "rotation", rotation);
  engine::VisitField(visitor, "color", color);
  engine::VisitField(visitor, "rows", rows);
}

void MotionDemo::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "cube", cube);
  engine::VisitField(visitor, "cubeSize", cubeSize);
  engine::VisitField(visitor, "cubeSpacing", cubeSpacing);
  engine::VisitField(visitor, "figures", figures);
  engine::VisitField(visitor, "motion", motion);
  engine::VisitField(visitor, "autoPlayDelay", autoPlayDelay);
  engine::VisitField(visitor, "autoPlayInterval", autoPlayInterval);
}

void MotionDemo::Awake() {
  // Set before the template check, so the timer has its delay even when no figure gets built;
  // Update then stops at the empty built list.
  untilNextPlay = autoPlayDelay;
  if (!cube.IsSet()) {
    engine::log::Error("Motion demo: no cube template, so no figures");
    return;
  }
  // One stream for the whole demo: every figure gets a share of the same pointer, so the order in
  // which figures draw numbers affects what the others get.
  auto stream =
      std::make_shared<engine::RandomStream>(DemoEnvironment::Of(GetWorld()).random.Stream("demo"));
  for (const DemoFigureDef& def : figures)
    Build(def, stream);
}

void MotionDemo::Build(const DemoFigureDef& def, std::shared_ptr<engine::RandomStream> stream) {
  engine::World& world = GetWorld();
  engine::Object& figure = world.CreateObject(def.name, &GetObject());
  figure.GetTransform().SetLocalPose(def.position, def.rotation, glm::vec3(1.0f));
  auto& view = figure.AddComponent<DemoFigure>();
  view.Setup(motion, std::move(stream));
  // Rows may differ in length. The longest sets the width and shorter ones are filled from the
  // left, so they end in a gap on the right.
  std::size_t width = 0;
  for (const std::string& row : def.rows)
    width = std::max(width, row.size());
  // Twice the middle's index, halved below. With 5 columns and 3 rows it is (4, 2), so at a
  // spacing of 0.5 column 0 lands at x = (0 - 2) * 0.5 = -1 and row 0 at y = (1 - 0) * 0.5 = 0.5.
  // Row 0 is the top, hence the flipped sign for y.
  const glm::vec2 middle(static_cast<float>(width) - 1.0f,
                         static_cast<float>(def.rows.size()) - 1.0f);
  for (std::size_t row = 0; row < def.rows.size(); ++row) {
    for (std::size_t column = 0; column < def.rows[row].size(); ++column) {
      if (def.rows[row][column] != kCubeMark) continue;
      engine::Object& made = world.Instantiate(*cube.value, &figure);
      made.SetName(fmt::format("Cube {},{}", column, row));
      const glm::vec3 position((static_cast<float>(column) - middle.x * 0.5f) * cubeSpacing,
                               (middle.y * 0.5f - static_cast<float>(row)) * cubeSpacing, 0.0f);
      made.GetTransform().SetLocalPose(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                       glm::vec3(cubeSize));
      if (auto* renderer = made.GetComponent<engine::MeshRenderer>()) {
        renderer->SetColor(Shade(def.color, column, row));
      }
      view.AddCube(made);
    }
  }
  // A figure whose rows hold no cube is kept too and takes its turn in PlayNext.
  built.emplace_back(view);
}

void MotionDemo::OnEnable() {
  listener = GetWorld().GetEngine().GetInput().AddListener(
      [this](const engine::InputEvent& event) { OnInput(event); });
  listening = true;
}

void MotionDemo::OnDisable() {
  // The flag makes the removal happen once per OnEnable, so a listener id that was never handed
  // out or is already removed is not passed on. The listener captures this, so it must not outlast
  // the component.
  if (!std::exchange(listening, false)) return;
  GetWorld().GetEngine().GetInput().RemoveListener(listener);
}

void MotionDemo::OnInput(const engine::InputEvent& event) {
  const auto* pointer = std::get_if<engine::PointerEvent>(&event);
  if (pointer == nullptr || pointer->phase != engine::PointerPhase::Down) return;
  // A touch counts whatever its button field says; other pointers need the left button.
  const bool press =
      pointer->kind == engine::PointerKind::Touch || pointer->button == engine::MouseButton::Left;
  if (press) ClickAt(pointer->position);
}

engine::Object* MotionDemo::ClickAt(glm::vec2 screenPoint) {
  engine::World& world = GetWorld();
  const engine::Camera* camera = engine::Camera::Main(world);
  if (camera == nullptr) return nullptr;
  const engine::Ray ray = camera->ScreenPointToRay({screenPoint, 0.0f});
  // The far clip plane is the ray's length, so nothing beyond what the camera draws can be
  // clicked.
  const auto hit = engine::PhysicsWorld::Of(world).Raycast(ray, camera->farClipPlane,
                                                           engine::LayerMask::GetMask({"Figure"}));
  engine::Object* clicked = hit ? hit->object.Get() : nullptr;
  if (clicked == nullptr) return nullptr;
  for (DemoFigure* figure : Figures()) {
    // The ray finds a cube, not a figure, so the owner is searched for. A hit on a "Figure" layer
    // object that none of the figures owns ends in null, as a miss does.
    if (!figure->Owns(*clicked)) continue;
    engine::log::Info("Motion demo: a click at ({:.0f}, {:.0f}) hit {} of {}", screenPoint.x,
                      screenPoint.y, clicked->Name(), figure->GetObject().Name());
    figure->Click(*clicked);
    return clicked;
  }
  return nullptr;
}

// Leaves out figures whose reference no longer resolves, so callers need no null check. The list
// is made anew on each call and built itself keeps its size.
std::vector<DemoFigure*> MotionDemo::Figures() const {
  std::vector<DemoFigure*> alive;
  for (const engine::Ref<DemoFigure>& figure : built) {
    if (DemoFigure* found = figure.Get()) alive.push_back(found);
  }
  return alive;
}

void MotionDemo::Update() {
  // The empty check also protects PlayNext, which takes a remainder by built.size().
  if (autoPlayInterval <= 0.0 || built.empty()) return;
  // Time overshot is carried over: with 0.02 s left, a 0.05 s frame gives -0.03, and an interval
  // of 1 makes the next wait 0.97 s. After a 3 s frame the sum is still negative and becomes 0, so
  // the next frame plays again.
  untilNextPlay -= GetWorld().GetTime().deltaTime;
  if (untilNextPlay > 0.0) return;
  // One a frame at most, whatever the interval.
  untilNextPlay = std::max(untilNextPlay + autoPlayInterval, 0.0);
  PlayNext();
}

void MotionDemo::PlayNext() {
  // The counter keeps growing and the remainder wraps it. A figure that is gone still uses up its
  // turn, which passes without a play.
  DemoFigure* figure = built[nextToPlay % built.size()].Get();
  ++nextToPlay;
  if (figure != nullptr) figure->Play();
}

}  // namespace twindle
