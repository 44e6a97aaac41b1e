// Time to fill every configuration object from the game's shipped entries: the fetch handled, the
// filler reads each property through the main fetcher (its defaults the built-in values) and
// parses it. Beside it, the baseline: parsing the same entries' texts with nlohmann alone.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "configs/backed_up_config_applier.h"
#include "configs/config_fetcher.h"
#include "configs/config_post_processor.h"
#include "configs/config_property.h"
#include "configs/config_property_filler.h"
#include "configs/config_type_filler.h"
#include "configs/configurable_types.h"
#include "configs/resources_configs.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/storage/disk_file_system.h"
#include "support/shipped_config_shapes.h"

namespace {

// The shapes the game's readers take, as the level flow, the wallet and the ads declare them.
using Level = support::ShippedLevel;
using Order = support::ShippedOrder;

// Visit is what links the struct to its entry: each member is handed over by reference under a
// name. A member left out of Visit would keep the initial value given here.
struct Delays {
  float LevelLoadingDelay = 0.0f;
  float LevelFailDelay = 0.0f;
  float LevelCompleteDelay = 0.0f;
  void Visit(engine::FieldVisitor& visitor) {
    visitor.Field("LevelLoadingDelay", LevelLoadingDelay);
    visitor.Field("LevelFailDelay", LevelFailDelay);
    visitor.Field("LevelCompleteDelay", LevelCompleteDelay);
  }
};

struct Interstitial {
  bool InterstitialsEnabled = true;
  std::int32_t LevelToShowAd = 0;
  float MinimumAdsPauseSeconds = 0.0f;
  void Visit(engine::FieldVisitor& visitor) {
    visitor.Field("InterstitialsEnabled", InterstitialsEnabled);
    visitor.Field("LevelToShowAd", LevelToShowAd);
    visitor.Field("MinimumAdsPauseSeconds", MinimumAdsPauseSeconds);
  }
};

// Three entries are read whole by their exact key. LevelConfigs is the exception: IsMultiConfig
// makes "level_" stand for a group of entries, which the baseline below has to request through
// GetMultiConfigOf instead of GetConfigOf.
class LevelsLike {
 public:
  corvane::ConfigJsonProperty<Order> LevelsOrder{"LevelsOrder", {.Key = "levels_order"}};
  corvane::ConfigJsonProperty<Delays> LevelSettings{"LevelSettings", {.Key = "levels_settings"}};
  corvane::ConfigJsonProperty<std::vector<Level>> LevelConfigs{
      "LevelConfigs", {.Key = "level_", .IsMultiConfig = true}};
  corvane::ConfigJsonProperty<std::vector<std::string>> Names{"Names", {.Key = "names"}};
  // The pointers lead into this object, so they are good only while it lives at the same address.
  // A property missing from the list is not offered to the filler.
  std::vector<corvane::IConfigProperty*> ConfigProperties() {
    return {&LevelsOrder, &LevelSettings, &LevelConfigs, &Names};
  }
};

class WalletLike {
 public:
  // Held as a plain JSON value, so this property needs no struct with a Visit method, unlike the
  // settings types above.
  corvane::ConfigJsonProperty<nlohmann::json> Defaults{"Defaults", {.Key = "wallet_defaults"}};
  std::vector<corvane::IConfigProperty*> ConfigProperties() { return {&Defaults}; }
};

class AdsLike {
 public:
  corvane::ConfigJsonProperty<Interstitial> General{"General", {.Key = "interstitial"}};
  std::vector<corvane::IConfigProperty*> ConfigProperties() { return {&General}; }
};

// The environment variable wins over the path compiled in, so the same binary can run against
// another assets folder.
std::filesystem::path Assets() {
  const char* assets = std::getenv("TWINDLE_ASSETS_DIR");
  return assets != nullptr ? assets : TWINDLE_SOURCE_ASSETS;
}

// The order of the members matters: each initializer uses the ones above it. The resources need
// the file system, and both fetchers share the one resources object.
struct Sources {
  engine::DiskFileSystem files;
  std::shared_ptr<engine::Resources> resources =
      std::make_shared<engine::Resources>(files, Assets() / "Resources");
  std::shared_ptr<corvane::ConfigFetcher> backup = std::make_shared<corvane::ConfigFetcher>(
      std::make_shared<corvane::ResourcesConfigWrapper>(resources));
  std::shared_ptr<corvane::ConfigFetcher> main = std::make_shared<corvane::ConfigFetcher>(
      std::make_shared<corvane::ResourcesConfigWrapper>(resources));

  // The backup has to fetch first, because its pairs become the defaults of the main fetcher, and
  // these are set before the main fetcher starts. Swapping the steps would hand over the pairs of
  // a fetcher that has not been started.
  Sources() {
    backup->StartFetching();
    main->SetDefault(backup->GetAllConfigPairs());
    main->StartFetching();
  }
};

void BM_FillEveryConfigurationObject(benchmark::State& state) {
  // The fetchers' lines are not what is measured.
  engine::log::Configure({.console = false});
  // Fetching happens here, once and outside the timed loop, and so does building the filler. The
  // figure covers filling alone.
  Sources sources;
  corvane::ConfigTypeFiller filler(
      std::make_shared<corvane::ConfigPropertyFillerFactory>(
          std::make_shared<corvane::BackedUpConfigApplier>(sources.main, sources.backup),
          std::make_shared<corvane::Parser>()),
      std::make_shared<corvane::PostProcessorsFactory>());
  for (auto _ : state) {
    // New objects on every pass, so that IsFilled below cannot be answered by values left from the
    // pass before. Their allocation and release are therefore part of the measured time.
    auto levels = std::make_shared<LevelsLike>();
    auto wallet = std::make_shared<WalletLike>();
    auto ads = std::make_shared<AdsLike>();
    filler.Fill(corvane::ConfigurableTypes::Wrap(levels));
    filler.Fill(corvane::ConfigurableTypes::Wrap(wallet));
    filler.Fill(corvane::ConfigurableTypes::Wrap(ads));
    // Checks one property of the levels and one of the ads as a sample. SkipWithError does not
    // leave the loop by itself, hence the break.
    if (!levels->LevelConfigs.IsFilled() || !ads->General.IsFilled()) {
      state.SkipWithError("a configuration object did not fill");
      break;
    }
    benchmark::DoNotOptimize(levels->LevelConfigs.Get().size());
  }
}
BENCHMARK(BM_FillEveryConfigurationObject)->Unit(benchmark::kMicrosecond);

void BM_BaselineParseTheSameEntries(benchmark::State& state) {
  engine::log::Configure({.console = false});
  Sources sources;
  // The texts are taken out before the loop, so looking them up costs the baseline nothing. The
  // six requests match the six properties above, four for levels and one each for wallet and ads;
  // a property added there needs its entry here to keep the comparison fair.
  const std::vector<std::string> texts = {
      sources.main->GetConfigOf("levels_order"),    sources.main->GetConfigOf("levels_settings"),
      sources.main->GetMultiConfigOf("level_"),     sources.main->GetConfigOf("names"),
      sources.main->GetConfigOf("wallet_defaults"), sources.main->GetConfigOf("interstitial")};
  for (auto _ : state) {
    // Parsing throws on malformed text, which would end the run. Asking for the size gives
    // DoNotOptimize a value that depends on the parsed result, and freeing each parsed document is
    // timed too.
    for (const std::string& text : texts)
      benchmark::DoNotOptimize(nlohmann::json::parse(text).size());
  }
}
BENCHMARK(BM_BaselineParseTheSameEntries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
