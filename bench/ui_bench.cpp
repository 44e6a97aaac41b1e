// Interface cost per frame: laying out and painting a window of 200 elements into the 2-D draw
// list, and finding the element under 10,000 presses.

#include <cstddef>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/loop/engine.h"
#include "engine/loop/screen.h"
#include "engine/loop/wall_clock.h"
#include "engine/random/random.h"
#include "engine/render/draw_list_2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"

namespace {

// Sized so the tree comes to exactly 200: the shade and the panel, then 22 rows of 9 elements (the
// row itself and 4 buttons with a label each), 2 + 22 * 9 = 200. The canvas root is not counted.
constexpr int kRows = 22;
constexpr int kColumnsPerRow = 4;
constexpr int kPoints = 10'000;

// A shade, a panel and rows of labelled buttons and pictures: 200 elements in all.
class UiBench {
 public:
  UiBench() {
    engine::ui::RegisterUiComponents();
    canvas = &root.AddComponent<engine::ui::Canvas>();
    engine::Object& shade = Add("Shade", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    shade.AddComponent<engine::ui::Image>().catchesPointer = true;
    engine::Object& panel =
        Add("Panel", shade, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 1800}});
    panel.AddComponent<engine::ui::Image>().cornerRadius = 40;
    std::size_t count = 2;
    for (int row = 0; row < kRows; ++row) {
      engine::Object& line =
          Add("Row", panel,
              {{0, 1}, {1, 1}, {0.5f, 1}, {0, -80.0f * static_cast<float>(row)}, {0, 80}});
      ++count;
      // A button and its label count as a pair, so the test leaves room for both before adding
      // either. The last row brings the count to 192 and its four pairs end on 200; with more
      // rows, the extra ones would stay empty.
      for (int column = 0; column < kColumnsPerRow && count + 2 <= 200; ++column) {
        // Centres the four columns around 0: -375, -125, 125 and 375, which leaves 30 between
        // buttons 220 wide.
        const float x = 250.0f * static_cast<float>(column) - 375.0f;
        engine::Object& button =
            Add("Button", line, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {220, 70}});
        button.AddComponent<engine::ui::Image>().cornerRadius = 20;
        button.AddComponent<engine::ui::Button>();
        engine::Object& label =
            Add("Label", button, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        label.AddComponent<engine::ui::Text>().text = "Button " + std::to_string(count);
        count += 2;
      }
    }
    screen.Resize(1080, 1920);
  }

  engine::ui::Canvas& GetCanvas() { return *canvas; }
  const engine::Screen& GetScreen() const { return screen; }

 private:
  // Gives the object its RectTransform first, so callers add pictures, buttons and text to one
  // that already has its layout.
  engine::Object& Add(std::string name, engine::Object& parent,
                      const engine::ui::RectLayout& layout) {
    engine::Object& object = world.CreateObject(std::move(name), &parent);
    object.AddComponent<engine::ui::RectTransform>().layout = layout;
    return object;
  }

  // Declaration order matters from here: the engine is built on the clock, the world on the engine
  // and the root in the world, all before the constructor's body runs.
  engine::SystemWallClock wallClock;
  engine::Engine engine{wallClock};
  engine::World world{engine};
  engine::Object& root = world.CreateObject("Canvas");
  engine::ui::Canvas* canvas = nullptr;
  engine::Screen screen;
};

void BM_UiLayoutAndDrawListOf200Elements(benchmark::State& state) {
  UiBench bench;
  engine::DrawList2D list;
  for (auto _ : state) {
    // Without this, commands would pile up over the iterations, and the counter below would no
    // longer show one frame's number.
    list.Clear();
    bench.GetCanvas().Draw2D(list, bench.GetScreen());
    benchmark::DoNotOptimize(list.Commands().data());
  }
  state.counters["commands"] = static_cast<double>(list.Commands().size());
}
BENCHMARK(BM_UiLayoutAndDrawListOf200Elements)->Unit(benchmark::kMicrosecond);

void BM_UiHitTestTenThousandPoints(benchmark::State& state) {
  UiBench bench;
  // Nothing is drawn here, so the layout is worked out once, outside the timed loop, at the size
  // the screen has.
  bench.GetCanvas().Layout({1080.0f, 1920.0f});
  // The fixed seed gives the same presses on each run, which keeps timings comparable.
  engine::RandomStream random(17);
  std::vector<glm::vec2> points(kPoints);
  for (glm::vec2& point : points) {
    point = {static_cast<float>(random.Range(0, 1080)), static_cast<float>(random.Range(0, 1920))};
  }
  // One iteration tests all 10,000 points: a reported 500 us means 50 ns a press.
  for (auto _ : state) {
    for (const glm::vec2& point : points)
      benchmark::DoNotOptimize(bench.GetCanvas().HitTest(point));
  }
}
BENCHMARK(BM_UiHitTestTenThousandPoints)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
