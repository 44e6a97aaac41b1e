/*
 * Checks that a trail records where its object has been, drops points that grow too old, and is
 * drawn as fading segments. The fixture builds one object from a JSON template in a headless
 * world; the tests move it, run frames, then read the trail directly or through the cubes the
 * renderer gathers.
 */
#include "engine/render/trail_renderer.h"

#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/engine_components.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "support/glm_expect.h"
#include "support/headless_engine.h"

namespace {

using engine::Object;
using engine::TrailRenderer;

constexpr std::string_view kTrailed = R"({
  "name": "Trailed",
  "components": [ { "type": "TrailRenderer", "time": 0.5, "startWidth": 0.4, "endWidth": 0.0,
                    "minVertexDistance": 0.1,
                    "materials": [ { "color": [1, 1, 1, 1] }, { "color": [0, 0, 1, 1] } ] } ]
})";

class TrailRendererTest : public testing::Test {
 protected:
  TrailRendererTest() {
    // Registration comes before parsing, because the template names its component only by a type
    // string.
    engine::RegisterEngineComponents();
    original = engine::Template::Parse(kTrailed, "Test/Trailed", {});
    trailed = &world.Instantiate(*original);
    trail = trailed->GetComponent<TrailRenderer>();
  }

  // One frame after moving the object by `step` along x.
  void MoveAndRun(float step) {
    Object& object = *trailed;
    object.GetTransform().SetLocalPosition(object.GetTransform().LocalPosition() +
                                           glm::vec3(step, 0, 0));
    headless.RunFrames(1);
  }

  support::HeadlessEngine headless;
  // Built on headless.engine, so it must stay declared after headless. The raw pointers below
  // refer into this world and own nothing.
  engine::World world{headless.engine};
  std::shared_ptr<const engine::Template> original;
  Object* trailed = nullptr;
  TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, LoadsAndCopiesItsTwoMaterials) {
  ASSERT_NE(trail, nullptr);
  ASSERT_EQ(trail->Materials().size(), 2u);
  support::ExpectNear(trail->Materials()[1].GetColor("_Color"), glm::vec4(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(trail->Time(), 0.5f);
}

TEST_F(TrailRendererTest, KeepsThePointsOfItsTimeAndSkipsTinySteps) {
  headless.RunFrames(1);
  ASSERT_EQ(trail->Points().size(), 1u);
  MoveAndRun(0.05f);  // closer than minVertexDistance
  EXPECT_EQ(trail->Points().size(), 1u);
  // Ten steps of 1.0 add ten points to the first one, 11 in all, before any point reaches the age
  // of 0.5 s.
  for (int frame = 0; frame < 10; ++frame)
    MoveAndRun(1.0f);
  EXPECT_EQ(trail->Points().size(), 11u);
  // Standing still for longer than `time` leaves only the point where the object stands.
  headless.RunFrames(40);
  ASSERT_EQ(trail->Points().size(), 1u);
  // The skipped step still moved the object: 0.05 + 10 * 1.0 = 10.05.
  support::ExpectNear(trail->Points()[0].position, glm::vec3(10.05f, 0, 0));
}

TEST_F(TrailRendererTest, NarrowsAndFadesFromHeadToTailColour) {
  struct Case {
    double age;
    float width;
    glm::vec4 color;
  };
  // Age 0.25 of 0.5 s is halfway: width 0.4 becomes 0.2, and red and green drop from 1 to 0.5.
  // Alpha falls to 0 although both materials are opaque, and ages past the lifetime keep the tail
  // values.
  const Case cases[] = {
      {0.0, 0.4f, {1, 1, 1, 1}},
      {0.25, 0.2f, {0.5f, 0.5f, 1, 0.5f}},
      {0.5, 0.0f, {0, 0, 1, 0}},
      {9.0, 0.0f, {0, 0, 1, 0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.age);
    EXPECT_NEAR(trail->WidthAt(test.age), test.width, 1e-6);
    support::ExpectNear(trail->ColorAt(test.age), test.color);
  }
}

TEST_F(TrailRendererTest, IsDrawnAsFadingSegmentsBehindTheObject) {
  Object& cameraObject = world.CreateObject("Camera");
  cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
  cameraObject.AddComponent<engine::Camera>();
  headless.RunFrames(1);
  MoveAndRun(1.0f);
  MoveAndRun(1.0f);
  engine::RenderFrame frame;
  engine::Renderer::Gather(world, frame);
  EXPECT_TRUE(frame.opaqueCubes.empty());
  // The first frame and the two moves leave three points, which span two segments.
  ASSERT_EQ(frame.transparentCubes.size(), 2u);
  for (const engine::CubeInstance& segment : frame.transparentCubes) {
    EXPECT_GT(segment.color.a, 0.0f);
    EXPECT_LT(segment.color.a, 1.0f);
  }
  // A disabled trail is not drawn.
  trail->SetEnabled(false);
  // Gathers into the same frame again, so the two segments of the earlier call must be dropped,
  // not added to.
  engine::Renderer::Gather(world, frame);
  EXPECT_TRUE(frame.transparentCubes.empty());
}

}  // namespace
