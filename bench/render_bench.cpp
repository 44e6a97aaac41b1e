// Frame time of the OpenGL renderer on SDL's offscreen driver (Mesa's software rasteriser where
// there is no GPU): 2,000 lit cubes with a few transparent ones and some text, beside a bare
// clear-and-present loop measured in the same run. Each iteration is drawn, presented and
// finished, so the time is the whole frame's; p50/p95/p99 are reported in milliseconds.

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/font.h"
#include "engine/loop/engine.h"
#include "engine/loop/wall_clock.h"
#include "engine/render/camera.h"
#include "engine/render/engine_components.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_text.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/sdl/gl_render_device.h"
#include "engine/sdl/sdl_window.h"
#include "recording_reporter.h"

namespace {

using Clock = std::chrono::steady_clock;

// All in milliseconds. Zeros stand for a run without samples, which main checks for before it
// divides.
struct Percentiles {
  double p50 = 0.0;
  double p95 = 0.0;
  double p99 = 0.0;
};

// The last run of each benchmark, for the ratio printed at the end.
std::map<std::string, Percentiles>& Results() {
  // Keyed by the short names given to Report. A repeated run overwrites its entry.
  static std::map<std::string, Percentiles> results;
  return results;
}

// Returns null when the file cannot be opened, and that null goes on to the device as it is. The
// variable, when set, replaces the system path and is not tried in addition to it.
std::shared_ptr<const engine::Font> LoadFont() {
  const char* assets = std::getenv("TWINDLE_ASSETS_DIR");
  const std::string path = assets != nullptr
                               ? std::string(assets) + "/Resources/Fonts/DejaVuSans.ttf"
                               : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  std::string bytes;
  char buffer[65536];
  // Only the bytes actually read are appended, so a short last chunk adds no rubbish. The loop
  // ends at the first read of 0.
  for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
    bytes.append(buffer, read);
  std::fclose(file);
  return std::make_shared<const engine::Font>(std::move(bytes), "DejaVuSans.ttf");
}

// One window, device and world for the whole run: opening a context per benchmark repetition
// would be measured by nothing but would slow the run.
class RenderBench {
 public:
  // Runs after the members are built but before BuildCubeScene adds its first component to the
  // world.
  RenderBench() { engine::RegisterEngineComponents(); }

  engine::SdlWindow& Window() { return window; }
  engine::GlRenderDevice& Device() { return device; }
  engine::World& GetWorld() { return world; }

 private:
  // Called from the initialiser of `window`, so the driver is chosen before that window is
  // created. With vsync off, presenting does not wait for a screen refresh, which would hide the
  // cost of drawing.
  static engine::SdlWindowDef Offscreen() {
    engine::SdlWindow::UseOffscreenDriver();
    return {.title = "render_bench", .visible = false, .resizable = false, .vsync = false};
  }

  // The order is needed: engine uses the clock, world the engine and device the window. The device
  // is therefore destroyed before its window.
  engine::SystemWallClock wallClock;
  engine::Engine engine{wallClock};
  engine::World world{engine};
  engine::SdlWindow window{Offscreen()};
  engine::GlRenderDevice device{window, LoadFont()};
};

// Benchmarks are plain functions with no argument for shared state, so main points this at its
// RenderBench before the run and clears it afterwards.
RenderBench* context = nullptr;

void BuildCubeScene(engine::World& world) {
  engine::Object& cameraObject = world.CreateObject("Camera");
  // The view drops 0.3 for each unit forward, so from y = 9 and z = -30 its centre line meets y =
  // 0 at z = 0, the middle of the grid's front layer.
  cameraObject.GetTransform().SetLocalPose(
      {0.0f, 9.0f, -30.0f},
      glm::quatLookAtLH(glm::normalize(glm::vec3(0.0f, -0.3f, 1.0f)), glm::vec3(0.0f, 1.0f, 0.0f)),
      glm::vec3(1.0f));
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.backgroundTop = {0.55f, 0.78f, 0.95f, 1.0f};
  camera.backgroundBottom = {0.98f, 0.86f, 0.72f, 1.0f};
  engine::Object& lightObject = world.CreateObject("Light");
  lightObject.GetTransform().SetLocalRotation(glm::quatLookAtLH(
      glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f)), glm::vec3(0.0f, 1.0f, 0.0f)));
  lightObject.AddComponent<engine::Light>();
  // A 20 x 10 x 10 grid; one cube in 40 is half transparent.
  int index = 0;
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 10; ++y) {
      for (int z = 0; z < 10; ++z, ++index) {
        engine::Object& cube = world.CreateObject("Cube");
        // The offsets centre the grid: x runs from -9.5 to 9.5 and y from -4.5 to 4.5, while z
        // goes from 0 to 9, away from the camera.
        cube.GetTransform().SetLocalPose({x - 9.5f, y - 4.5f, static_cast<float>(z)},
                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(0.9f));
        // The index runs over the whole grid, so 0, 40, 80 and on to 1960 match: 50 cubes of the
        // 2,000.
        const float alpha = index % 40 == 0 ? 0.5f : 1.0f;
        // Each cube gets its own colour, and the ramps stay within 0 to 1: red ends at 0.87, green
        // at 0.70 and blue falls to 0.26.
        cube.AddComponent<engine::MeshRenderer>().SetColor(
            {0.3f + 0.03f * x, 0.25f + 0.05f * y, 0.8f - 0.06f * z, alpha});
      }
    }
  }
  const auto addText = [&world](std::string text, glm::vec2 anchor, float size) {
    auto& label = world.CreateObject("Label").AddComponent<engine::ScreenText>();
    label.text = std::move(text);
    label.anchor = anchor;
    label.fontSize = size;
    label.shadowOffset = 2.0f;
  };
  addText("Level 12", {0.5f, 0.93f}, 56.0f);
  addText("Coins 120", {0.5f, 0.06f}, 32.0f);
}

// Sorts its own copy and picks the nearest rank. With 101 samples p95 is 0.95 * 100 + 0.5 = 95.5,
// cut to index 95, and p99 is index 99.
Percentiles Measure(std::vector<double> milliseconds) {
  if (milliseconds.empty()) return {};
  std::sort(milliseconds.begin(), milliseconds.end());
  const auto at = [&milliseconds](double fraction) {
    const auto rank =
        static_cast<std::size_t>(fraction * static_cast<double>(milliseconds.size() - 1) + 0.5);
    return milliseconds[std::min(rank, milliseconds.size() - 1)];
  };
  return {at(0.50), at(0.95), at(0.99)};
}

// `name` is the key main looks up afterwards, so the two must be changed together.
void Report(benchmark::State& state, const char* name, std::vector<double> milliseconds) {
  const Percentiles percentiles = Measure(std::move(milliseconds));
  state.counters["p50_ms"] = percentiles.p50;
  state.counters["p95_ms"] = percentiles.p95;
  state.counters["p99_ms"] = percentiles.p99;
  Results()[name] = percentiles;
}

void BM_TwoThousandLitCubes(benchmark::State& state) {
  engine::World& world = context->GetWorld();
  // The library may call this function several times while it settles on an iteration count, and
  // the world is shared, so a second build would double the cubes.
  if (world.FindObjectOfType<engine::Camera>() == nullptr) BuildCubeScene(world);
  engine::RenderFrame frame;
  // Gathered once before the loop: the samples time drawing a ready frame, not collecting it from
  // the world.
  engine::Renderer::Gather(world, frame);
  // The first frame rasterises glyphs and has the driver compile its shaders: not steady state.
  context->Device().Draw(frame);
  // Waits for the warm-up frame to finish, so that none of its work spills into the first sample.
  glFinish();
  std::vector<double> milliseconds;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    context->Device().Draw(frame);
    context->Window().Present();
    // GL calls may only queue work. Without this wait the sample could end before the frame is
    // drawn and its cost would move into a later one.
    glFinish();
    milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  const engine::RenderStats& stats = context->Device().Stats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["cubeDrawCalls"] = stats.cubeDrawCalls;
  state.counters["cubes"] = stats.cubeInstances;
  Report(state, "cubes", std::move(milliseconds));
}
BENCHMARK(BM_TwoThousandLitCubes)->Unit(benchmark::kMillisecond);

// Baseline: what presenting a cleared frame costs on the same driver.
void BM_BaselineClearAndPresent(benchmark::State& state) {
  std::vector<double> milliseconds;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    glViewport(0, 0, 540, 960);
    glClearColor(0.2f, 0.3f, 0.45f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    context->Window().Present();
    // The same wait as in the cube benchmark, so that both sides of the ratio measure finished
    // frames.
    glFinish();
    milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  Report(state, "bare", std::move(milliseconds));
}
BENCHMARK(BM_BaselineClearAndPresent)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Built only after the flags are accepted, so a mistyped flag ends the program before a window
  // is opened.
  RenderBench renderBench;
  context = &renderBench;
  bench::RunWithRatios(
      {{"2,000 cubes / bare present", "BM_TwoThousandLitCubes", "BM_BaselineClearAndPresent"}});
  // A second ratio, from the medians: RunWithRatios compares mean times, which a few slow frames
  // can pull up. Either entry is absent when a filter left its benchmark out.
  const auto cubes = Results().find("cubes");
  const auto bare = Results().find("bare");
  if (cubes != Results().end() && bare != Results().end() && bare->second.p50 > 0.0) {
    std::fputs(fmt::format("ratio 2,000 cubes / bare present at p50: {:.2f}\n",
                           cubes->second.p50 / bare->second.p50)
                   .c_str(),
               stdout);
  }
  // Cleared while renderBench is still alive, so the pointer is not left dangling when main
  // returns.
  context = nullptr;
  benchmark::Shutdown();
  return 0;
}
