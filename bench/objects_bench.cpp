// Object-model costs: a frame of 10,000 updating components, instantiating a 500-object
// template and instantiating trees of 1,000 to 300,000 objects, each beside a baseline measured
// in the same run.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/loop/wall_clock.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/object_tree_reader.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "recording_reporter.h"

namespace {

constexpr int kUpdaters = 10'000;
constexpr int kTemplateObjects = 500;
constexpr int kChildrenPerObject = 8;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::string_view kTemplatePath = "Bench/Template";

// An engine on the system clock with a world on it; frames are ticked by hand.
struct BenchWorld {
  void Frame() { engine.Tick(kFrameSeconds); }

  engine::SystemWallClock wallClock;
  engine::Engine engine{wallClock};
  engine::World world{engine};
};

// [SECTION] Frame with 10,000 updating components

float SpeedOf(int index) {
  return 0.5f + static_cast<float>(index % 7) * 0.25f;
}

class Spinner final : public engine::Component {
 public:
  float angle = 0.0f;
  float speed = 1.0f;

 protected:
  // The world outlives its components, so its time can be kept from the start.
  void Awake() override { time = &GetWorld().GetTime(); }
  void Update() override { angle += speed * static_cast<float>(time->deltaTime); }

 private:
  const engine::Time* time = nullptr;
};

void BM_WorldFrameTenThousandUpdaters(benchmark::State& state) {
  BenchWorld setup;
  engine::World& world = setup.world;
  std::vector<Spinner*> spinners;
  spinners.reserve(kUpdaters);
  for (int index = 0; index < kUpdaters; ++index) {
    Spinner& spinner =
        world.CreateObject("Spinner" + std::to_string(index)).AddComponent<Spinner>();
    spinner.speed = SpeedOf(index);
    spinners.push_back(&spinner);
  }
  // The first frame runs Start; measure the frames after it.
  setup.Frame();
  for (auto _ : state)
    setup.Frame();
  if (spinners.back()->angle <= 0.0f) state.SkipWithError("Update did not run");
  benchmark::DoNotOptimize(spinners.front()->angle);
  state.SetItemsProcessed(state.iterations() * kUpdaters);
}
BENCHMARK(BM_WorldFrameTenThousandUpdaters)->Unit(benchmark::kMicrosecond);

// Baseline: the same arithmetic over a plain array of structs.
void BM_BaselinePlainLoopTenThousand(benchmark::State& state) {
  struct SpinnerState {
    float angle = 0.0f;
    float speed = 1.0f;
  };
  engine::SystemWallClock wallClock;
  engine::Engine engine(wallClock);
  engine.Tick(kFrameSeconds);
  const engine::Time& time = engine.GetTime();
  std::vector<SpinnerState> spinners(kUpdaters);
  for (int index = 0; index < kUpdaters; ++index)
    spinners[static_cast<std::size_t>(index)].speed = SpeedOf(index);
  for (auto _ : state) {
    for (SpinnerState& spinner : spinners)
      spinner.angle += spinner.speed * static_cast<float>(time.deltaTime);
    benchmark::DoNotOptimize(spinners.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kUpdaters);
}
BENCHMARK(BM_BaselinePlainLoopTenThousand)->Unit(benchmark::kMicrosecond);

// [SECTION] Instantiating a 500-object template

class BenchPiece final : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override {
    engine::VisitField(visitor, "weight", weight);
    engine::VisitField(visitor, "slot", slot);
    engine::VisitField(visitor, "label", label);
    engine::VisitField(visitor, "offset", offset);
    engine::VisitField(visitor, "neighbour", neighbour);
  }

  float weight = 1.0f;
  std::int32_t slot = 0;
  std::string label;
  glm::vec3 offset{0.0f};
  engine::Ref<engine::Object> neighbour;
};

std::string PieceName(int index) {
  return "Piece" + std::to_string(index);
}

// Objects are numbered breadth first, `kChildrenPerObject` to a parent, so the tree is four
// levels deep. Each refers to its previous sibling ("../Piece6"), a first child to its parent
// ("..") and the root to its first child ("Piece1").
std::string NeighbourPath(int index) {
  if (index == 0) return PieceName(1);
  if ((index - 1) % kChildrenPerObject == 0) return "..";
  return "../" + PieceName(index - 1);
}

nlohmann::json TemplateNode(int index) {
  const nlohmann::json piece = {
      {"type", "BenchPiece"},
      {"weight", 0.5 + index % 4},
      {"slot", index},
      {"label", "piece " + std::to_string(index)},
      {"offset", nlohmann::json::array({1, 2, index % 5})},
      {"neighbour", NeighbourPath(index)},
  };
  nlohmann::json node = {
      {"name", PieceName(index)},
      {"position", nlohmann::json::array({index % 10, index % 3, 0})},
      {"components", nlohmann::json::array({piece})},
  };
  nlohmann::json children = nlohmann::json::array();
  for (int child = index * kChildrenPerObject + 1;
       child <= index * kChildrenPerObject + kChildrenPerObject && child < kTemplateObjects;
       ++child)
    children.push_back(TemplateNode(child));
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}

const std::string& TemplateText() {
  static const std::string text = TemplateNode(0).dump();
  return text;
}

const engine::TemplateLookup& NoTemplates() {
  static const engine::TemplateLookup lookup =
      [](std::string_view) -> std::shared_ptr<const engine::Template> { return nullptr; };
  return lookup;
}

std::shared_ptr<const engine::Template> ParseTemplate() {
  return engine::Template::Parse(TemplateText(), std::string(kTemplatePath), NoTemplates());
}

void RegisterBenchPiece() {
  engine::ComponentRegistry::Shared().Register<BenchPiece>("BenchPiece");
}

// The copy's references must point into the copy, or the figure measures the wrong work.
[[nodiscard]] bool ReferencesPointIntoCopy(engine::Object& root) {
  const auto* piece = root.GetComponent<BenchPiece>();
  return piece != nullptr && piece->neighbour.Get() == root.Find(PieceName(1));
}

// Page faults of this process so far: memory touched for the first time, or again after it went
// back to the system, costs one per page.
std::int64_t MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Times Instantiate alone: freeing the copy (Destroy and the frame that runs it) is not. A first
// copy proves the references and is not timed either, so the figure is that of a world that has
// held such a tree before. False when the copy's references are unsound. Counts the page faults
// of the timed part in `faults`.
bool TimeInstantiation(benchmark::State& state,
                       const std::function<std::shared_ptr<const engine::Template>()>& make,
                       std::int64_t& faults) {
  RegisterBenchPiece();
  BenchWorld setup;
  engine::World& world = setup.world;
  const auto made = make();
  const engine::Template& original = *made;
  engine::Object& probe = world.Instantiate(original);
  const bool sound = ReferencesPointIntoCopy(probe);
  world.Destroy(probe);
  setup.Frame();
  if (!sound) {
    state.SkipWithError("the copy's references do not point into the copy");
    return false;
  }
  faults = 0;
  for (auto _ : state) {
    const std::int64_t faultsBefore = MinorFaults();
    engine::Object& root = world.Instantiate(original);
    faults += MinorFaults() - faultsBefore;
    state.PauseTiming();
    world.Destroy(root);
    setup.Frame();
    state.ResumeTiming();
  }
  return true;
}

void BM_InstantiateTemplate500(benchmark::State& state) {
  std::int64_t faults = 0;
  if (TimeInstantiation(state, ParseTemplate, faults))
    state.SetItemsProcessed(state.iterations() * kTemplateObjects);
}
BENCHMARK(BM_InstantiateTemplate500)->Unit(benchmark::kMicrosecond);

// The whole round trip a spawned piece makes: Instantiate, its first frame, Destroy and the
// frame that frees it.
void BM_InstantiateAndFreeTemplate500(benchmark::State& state) {
  RegisterBenchPiece();
  BenchWorld setup;
  engine::World& world = setup.world;
  const auto original = ParseTemplate();
  for (auto _ : state) {
    engine::Object& root = world.Instantiate(*original);
    setup.Frame();
    world.Destroy(root);
    setup.Frame();
  }
  state.SetItemsProcessed(state.iterations() * kTemplateObjects);
}
BENCHMARK(BM_InstantiateAndFreeTemplate500)->Unit(benchmark::kMicrosecond);

// Baseline: reading the tree from JSON every time instead of copying a parsed original.
void BM_BaselineParseAndAdoptTemplate500(benchmark::State& state) {
  RegisterBenchPiece();
  BenchWorld setup;
  engine::World& world = setup.world;
  const std::string file = std::string(kTemplatePath) + ".json";
  for (auto _ : state) {
    engine::Object& root =
        world.Adopt(engine::ReadTemplateTree(TemplateText(), file, NoTemplates()));
    state.PauseTiming();
    world.Destroy(root);
    setup.Frame();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kTemplateObjects);
}
BENCHMARK(BM_BaselineParseAndAdoptTemplate500)->Unit(benchmark::kMicrosecond);

// [SECTION] Freeing many siblings

// Every root of a scene destroyed in one frame: freeing them is one pass over the roots.
void BM_DestroyTenThousandSiblings(benchmark::State& state) {
  BenchWorld setup;
  engine::World& world = setup.world;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<engine::Object*> objects;
    objects.reserve(kUpdaters);
    for (int index = 0; index < kUpdaters; ++index)
      objects.push_back(&world.CreateObject("Sibling"));
    state.ResumeTiming();
    for (engine::Object* object : objects)
      world.Destroy(*object);
    setup.Frame();
  }
  state.SetItemsProcessed(state.iterations() * kUpdaters);
}
BENCHMARK(BM_DestroyTenThousandSiblings)->Unit(benchmark::kMicrosecond);

// [SECTION] Instantiating trees of 1,000 to 300,000 objects

// The cost per object should not depend on how many objects there are.
constexpr int kFewestObjects = 1'000;
constexpr int kMostObjects = 300'000;
constexpr std::string_view kPerObject = "per_object";

// The same shape as the 500-object template, built in code (reading 300,000 objects from JSON
// would take longer than instantiating them) in the order the template reader builds it: each
// object, its component, then its children.
std::unique_ptr<engine::Object> BuildTreeNode(int index, int objects) {
  auto object = std::make_unique<engine::Object>(PieceName(index));
  object->GetTransform().SetLocalPosition(
      {static_cast<float>(index % 10), static_cast<float>(index % 3), 0.0f});
  auto& piece = object->AddComponent<BenchPiece>();
  piece.weight = 0.5f + static_cast<float>(index % 4);
  piece.slot = index;
  piece.label = "piece " + std::to_string(index);
  piece.offset = {1.0f, 2.0f, static_cast<float>(index % 5)};
  for (int child = index * kChildrenPerObject + 1;
       child <= index * kChildrenPerObject + kChildrenPerObject && child < objects; ++child)
    object->AddDetachedChild(BuildTreeNode(child, objects));
  return object;
}

// References are set once the whole tree is there, as the reader does.
void SetNeighbours(engine::Object& object) {
  auto& piece = *object.GetComponent<BenchPiece>();
  piece.neighbour = object.Find(NeighbourPath(piece.slot));
  for (const auto& child : object.Children())
    SetNeighbours(*child);
}

std::shared_ptr<const engine::Template> BuildTreeTemplate(int objects) {
  auto root = BuildTreeNode(0, objects);
  SetNeighbours(*root);
  return std::make_shared<const engine::Template>(std::string(kTemplatePath), std::move(root));
}

void SetPerObject(benchmark::State& state, int objects) {
  // A rate of objects per second, inverted: seconds per object.
  state.counters[std::string(kPerObject)] =
      benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Page faults per thousand objects: where the cost per object grows with the count, this shows
// whether memory going back to the system and coming again is the cause.
void SetFaultsPerThousand(benchmark::State& state, int objects, std::int64_t faults) {
  const double made = static_cast<double>(state.iterations()) * objects;
  state.counters["faults_per_1k"] = static_cast<double>(faults) * 1000.0 / made;
}

// Instantiate alone, as for the 500-object template.
void BM_InstantiateTree(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  std::int64_t faults = 0;
  if (!TimeInstantiation(
          state, [objects] { return BuildTreeTemplate(objects); }, faults))
    return;
  SetPerObject(state, objects);
  SetFaultsPerThousand(state, objects, faults);
}
BENCHMARK(BM_InstantiateTree)
    ->Arg(kFewestObjects)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(kMostObjects)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Baseline: one plain new and delete per object, of an object's size, as many as the tree holds.
void BM_BaselineNewDelete(benchmark::State& state) {
  using Block = std::array<std::byte, sizeof(engine::Object)>;
  const auto objects = static_cast<std::size_t>(state.range(0));
  std::vector<std::unique_ptr<Block>> blocks(objects);
  for (auto _ : state) {
    for (auto& block : blocks)
      block = std::make_unique<Block>();
    benchmark::DoNotOptimize(blocks.data());
    for (auto& block : blocks)
      block.reset();
    benchmark::ClobberMemory();
  }
  SetPerObject(state, static_cast<int>(objects));
}
BENCHMARK(BM_BaselineNewDelete)
    ->Arg(kFewestObjects)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(kMostObjects)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Passes everything on to the ratio reporter and keeps the per-object figure of each run, so
// that the figure at the most objects can be set against the one at the fewest.
class PerObjectReporter final : public benchmark::BenchmarkReporter {
 public:
  explicit PerObjectReporter(benchmark::BenchmarkReporter& next) : next(next) {}

  bool ReportContext(const Context& context) override { return next.ReportContext(context); }

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports)
      Record(run);
    next.ReportRuns(reports);
  }

  void Finalize() override { next.Finalize(); }

  // Prints "ratio <function> <most> / <fewest> per object: X.XX" when both sizes ran.
  void PrintScaling(std::string_view function, std::ostream& out) const {
    const std::optional<double> most = PerObject(function, kMostObjects);
    const std::optional<double> fewest = PerObject(function, kFewestObjects);
    if (!most || !fewest || *fewest <= 0.0) return;
    out << fmt::format("ratio {} {} / {} per object: {:.2f}\n", function, kMostObjects,
                       kFewestObjects, *most / *fewest)
        << std::flush;
  }

 private:
  struct Total {
    double sum = 0.0;
    int runs = 0;
  };

  void Record(const Run& run) {
    if (run.error_occurred || run.run_type != Run::RT_Iteration) return;
    const auto counter = run.counters.find(std::string(kPerObject));
    if (counter == run.counters.end()) return;
    Total& total = totals[run.run_name.function_name + "/" + run.run_name.args];
    total.sum += counter->second.value;
    ++total.runs;
  }

  [[nodiscard]] std::optional<double> PerObject(std::string_view function, int objects) const {
    const auto found = totals.find(fmt::format("{}/{}", function, objects));
    if (found == totals.end() || found->second.runs == 0) return std::nullopt;
    return found->second.sum / found->second.runs;
  }

  benchmark::BenchmarkReporter& next;
  std::map<std::string, Total, std::less<>> totals;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The library hands over a reporter it does not free.
  const std::unique_ptr<benchmark::BenchmarkReporter> display(
      benchmark::CreateDefaultDisplayReporter());
  bench::RecordingReporter ratios(*display);
  PerObjectReporter perObject(ratios);
  benchmark::RunSpecifiedBenchmarks(&perObject);
  ratios.PrintRatio("world frame / plain loop", "BM_WorldFrameTenThousandUpdaters",
                    "BM_BaselinePlainLoopTenThousand");
  ratios.PrintRatio("parse and adopt / instantiate", "BM_BaselineParseAndAdoptTemplate500",
                    "BM_InstantiateTemplate500");
  // Beside console output on the same stream, beside JSON or CSV on the error stream.
  const bool console = dynamic_cast<const benchmark::ConsoleReporter*>(display.get()) != nullptr;
  std::ostream& out = console ? display->GetOutputStream() : display->GetErrorStream();
  perObject.PrintScaling("BM_InstantiateTree", out);
  perObject.PrintScaling("BM_BaselineNewDelete", out);
  benchmark::Shutdown();
  return 0;
}
