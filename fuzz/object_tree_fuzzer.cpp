// libFuzzer target over the template, scene and settings readers. The first byte picks the
// reader ('0' template, '1' scene, '2' settings: the byte modulo 3); the rest is the file. A tree
// that reads cleanly is then taken into a world, copied and run for two frames, so that the
// references the reader resolved are followed by the copier and the lifecycle too. AssetError is
// the only failure bad input may cause: anything else escapes and libFuzzer reports it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/settings_reader.h"
#include "engine/loop/engine.h"
#include "engine/loop/wall_clock.h"
#include "engine/physics/physics_components.h"
#include "engine/render/engine_components.h"
#include "engine/scene/asset_error.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/object_tree_reader.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_components.h"

namespace {

enum class ProbeMood { Calm, Restless, Sleepy };

}  // namespace

template <>
struct engine::EnumNameTable<ProbeMood> {
  static constexpr std::array<EnumName, 3> kNames{{{"Calm", 0}, {"Restless", 1}, {"Sleepy", 2}}};
};

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::string_view kFixedTemplatePath = "Fuzz/Fixed";

// A nested struct inside an array: its reference lives in a vector element.
struct ProbeStep {
  std::string label;
  glm::vec2 offset{0.0f};
  engine::Ref<engine::Object> target;

  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "label", label);
    engine::VisitField(visitor, "offset", offset);
    engine::VisitField(visitor, "target", target);
  }
};

// The component a FuzzProbe refers to by type.
class FuzzPartner final : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override {
    engine::VisitField(visitor, "count", count);
    engine::VisitField(visitor, "owner", owner);
  }

 protected:
  void Update() override {
    ++count;
    if (engine::Object* found = owner.Get()) touched = found->GetTransform().Position();
  }

 private:
  std::int32_t count = 0;
  engine::Ref<engine::Object> owner;
  glm::vec3 touched{0.0f};
};

// Every plain kind of field; probes and settings list them at their own top level.
struct PlainFields {
  bool flag = false;
  std::int32_t small = 0;
  std::int64_t large = 0;
  float single = 0.0f;
  double precise = 0.0;
  std::string text;
  glm::vec2 planar{0.0f};
  glm::vec3 spatial{0.0f};
  glm::vec4 colour{1.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  ProbeMood mood = ProbeMood::Calm;

  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "flag", flag);
    engine::VisitField(visitor, "small", small);
    engine::VisitField(visitor, "large", large);
    engine::VisitField(visitor, "single", single);
    engine::VisitField(visitor, "precise", precise);
    engine::VisitField(visitor, "text", text);
    engine::VisitField(visitor, "planar", planar);
    engine::VisitField(visitor, "spatial", spatial);
    engine::VisitField(visitor, "colour", colour);
    engine::VisitField(visitor, "turn", turn);
    engine::VisitField(visitor, "mood", mood);
  }
};

// One field of every kind a Visit can list.
class FuzzProbe final : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override {
    plain.Visit(visitor);
    engine::VisitField(visitor, "target", target);
    engine::VisitField(visitor, "partner", partner);
    engine::VisitField(visitor, "steps", steps);
    engine::VisitField(visitor, "crowd", crowd);
    engine::VisitField(visitor, "blueprint", blueprint);
  }

 protected:
  // The mood steers what the probe does to the objects it was pointed at, so that the fuzzer
  // reaches instantiation, enabling and deferred destruction through the loaded references.
  void Start() override {
    if (plain.flag && blueprint.IsSet()) GetWorld().Instantiate(*blueprint.value, &GetObject());
  }

  void Update() override {
    if (plain.mood == ProbeMood::Restless) {
      if (FuzzPartner* found = partner.Get()) found->SetEnabled(!found->IsEnabled());
    }
    if (plain.mood == ProbeMood::Sleepy) {
      if (engine::Object* found = target.Get()) GetWorld().Destroy(*found);
    }
    for (const ProbeStep& step : steps) {
      if (engine::Object* found = step.target.Get()) found->SetActive(!found->IsActiveSelf());
    }
    for (const engine::Ref<engine::Object>& each : crowd) {
      if (engine::Object* found = each.Get())
        plain.turn = plain.turn * found->GetTransform().Rotation();
    }
  }

 private:
  PlainFields plain;
  engine::Ref<engine::Object> target;
  engine::Ref<FuzzPartner> partner;
  std::vector<ProbeStep> steps;
  std::vector<engine::Ref<engine::Object>> crowd;
  engine::TemplateRef blueprint;
};

// Settings have no objects to point at: a reference in a settings file is an AssetError.
struct FuzzSettings {
  PlainFields plain;
  ProbeStep first;
  std::vector<ProbeStep> steps;
  std::vector<std::int64_t> numbers;
  engine::Ref<engine::Object> target;
  engine::TemplateRef blueprint;

  void Visit(engine::FieldVisitor& visitor) {
    plain.Visit(visitor);
    engine::VisitField(visitor, "first", first);
    engine::VisitField(visitor, "steps", steps);
    engine::VisitField(visitor, "numbers", numbers);
    engine::VisitField(visitor, "target", target);
    engine::VisitField(visitor, "blueprint", blueprint);
  }
};

// The one template inputs may name: a partner with a probe below it pointing back up.
constexpr std::string_view kFixedTemplate = R"({
  "name": "Fixed",
  "components": [ { "type": "FuzzPartner", "count": 1, "owner": "." } ],
  "children": [ { "name": "Probe", "components": [
    { "type": "FuzzProbe", "mood": "Restless", "target": "..", "partner": "..",
      "crowd": [".", "/Fixed"] } ] } ]
})";

// Any other path is "not found", so those error paths run too.
const engine::TemplateLookup& Lookup() {
  static const engine::TemplateLookup lookup =
      [](std::string_view path) -> std::shared_ptr<const engine::Template> {
    static const std::shared_ptr<const engine::Template> fixed = engine::Template::Parse(
        kFixedTemplate, std::string(kFixedTemplatePath), engine::TemplateLookup());
    return path == kFixedTemplatePath ? fixed : nullptr;
  };
  return lookup;
}

void RunFrames(engine::Engine& frameLoop) {
  frameLoop.Tick(kFrameSeconds);
  frameLoop.Tick(kFrameSeconds);
}

void FuzzTemplate(std::string_view text) {
  std::unique_ptr<engine::Object> root =
      engine::ReadTemplateTree(text, "Fuzz/Input.json", Lookup());
  engine::SystemWallClock clock;
  engine::Engine frameLoop(clock);
  engine::World world(frameLoop);
  // A copy of the detached tree, as Instantiate(template) makes, then the tree itself and a copy
  // of it live.
  world.Instantiate(*root);
  engine::Object& adopted = world.Adopt(std::move(root));
  world.Instantiate(adopted);
  RunFrames(frameLoop);
}

void FuzzScene(std::string_view text) {
  std::vector<std::unique_ptr<engine::Object>> roots =
      engine::ReadSceneTrees(text, "Fuzz/Input.json", Lookup());
  engine::SystemWallClock clock;
  engine::Engine frameLoop(clock);
  engine::World world(frameLoop);
  engine::Scene& scene = world.CreateScene("Fuzz");
  world.AdoptScene(scene, std::move(roots));
  // By index: each copy joins the scene's roots.
  const std::size_t loaded = scene.Roots().size();
  for (std::size_t index = 0; index < loaded; ++index)
    world.Instantiate(*scene.Roots()[index]);
  RunFrames(frameLoop);
}

void FuzzSettingsFile(std::string_view text) {
  FuzzSettings settings;
  engine::ReadSettings(text, "Fuzz/Settings.json", Lookup(),
                       [&settings](engine::FieldVisitor& visitor) { settings.Visit(visitor); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::ComponentRegistry::Shared().Register<FuzzProbe>("FuzzProbe");
  engine::ComponentRegistry::Shared().Register<FuzzPartner>("FuzzPartner");
  // The engine's own components, so the generated figures in the corpus read as they ship.
  engine::RegisterEngineComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterTweenComponents();
  // Parsed now: a mistake in it must stop the run, not pass for one more bad input.
  if (Lookup()(kFixedTemplatePath) == nullptr) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    switch (data[0] % 3) {
      case 0: FuzzTemplate(text); break;
      case 1: FuzzScene(text); break;
      default: FuzzSettingsFile(text); break;
    }
  } catch (const engine::AssetError&) {
    // Bad input, told apart from a fault by its type.
  }
  return 0;
}
