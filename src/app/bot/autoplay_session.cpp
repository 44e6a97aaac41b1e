/*
 * Builds the parts of an autoplay run and takes them down again. With a level count set, the
 * constructor makes the input and the frame times; Begin adds the reporter, and then the bot that
 * taps through that input. A run ends through Reported when the count is reached, or through
 * StopForGood when the bot gives up, and PlayedThrough tells these two apart.
 */
#include "app/bot/autoplay_session.h"

#include <stdexcept>

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "game/level_view_provider.h"
#include "levels/game_status_provider.h"
#include "levels/level_provider.h"
#include "ui/ui_builder.h"
#include "wallet/coin.h"
#include "wallet/wallet.h"

namespace twindle {

namespace {

std::function<int()> LevelNumberOf(std::shared_ptr<ILevelProvider> levels) {
  return [levels = std::move(levels)] { return levels->CurrentLevelNumber(); };
}

std::function<double()> CoinsOf(std::shared_ptr<corvane::IWallet> wallet) {
  return [wallet = std::move(wallet)] {
    return wallet->GetAmountOf(corvane::Coin::Instance()).Value();
  };
}

// Each function holds its own shared pointer, so the view doesn't depend on the lifetime of the
// services struct it is made from.
AutoplayBotView ViewOf(const AutoplayServices& services) {
  return {.openWindows = [windows = services.windows] { return windows->CurrentWindows(); },
          .levelView = [view = services.levelView] { return view->Level(); },
          .levelInPlay =
              [status = services.status] {
                return status->CurrentStatus().State == GameState::LevelStarted;
              },
          .levelNumber = LevelNumberOf(services.levelProvider)};
}

}  // namespace

AutoplaySession::AutoplaySession(engine::World& world, const engine::RandomStreams& random,
                                 std::ostream& out, AutoplayDef def)
    : world(world), random(random.Stream("bot")), out(out), def(def) {
  if (!Plays()) return;
  // From the first frame, so that the recorder (which sees every applied event) has the bot's
  // taps as if a person had made them, and a replay needs no bot.
  input = std::make_unique<engine::SyntheticInput>(world.GetEngine());
  frameTimes = std::make_unique<FrameTimes>(world.GetEngine());
}

AutoplaySession::~AutoplaySession() {
  End();
}

void AutoplaySession::Begin(const AutoplayServices& services) {
  if (begun) throw std::logic_error("AutoplaySession: begun twice");
  begun = true;
  // Made before the Plays() check, so that a replay without a bot is reported too.
  reporter = std::make_unique<LevelReporter>(
      world.GetEngine(), out,
      LevelReporterDef{.signals = services.signals,
                       .levelNumber = LevelNumberOf(services.levelProvider),
                       .coins = CoinsOf(services.wallet),
                       .hashWorld = def.stateHash ? &world : nullptr,
                       .onReported = [this](int count) { Reported(count); }});
  if (!Plays()) return;
  engine::log::Info("Autoplay: the bot plays {} levels, mistakes {}", *def.levels, def.mistakes);
  bot = std::make_unique<AutoplayBot>(world, *input, random, ViewOf(services),
                                      AutoplayBotDef{.mistakes = def.mistakes},
                                      [this] { StopForGood(); });
  // The handlers use bot unchecked, so they are connected only once it exists.
  connections.push_back(services.signals.levelStarted->Connect([this] { bot->NoteProgress(); }));
  connections.push_back(services.signals.levelEnded->Connect([this] { bot->NoteProgress(); }));
}

void AutoplaySession::StopForGood() {
  gaveUp = true;
  world.GetEngine().RequestQuit();
}

void AutoplaySession::Reported(int count) {
  reported = count;
  // With levels at 3, reports 1 and 2 return here and report 3 ends the run. Without a count, this
  // never asks the engine to quit.
  if (!def.levels || reported < *def.levels) return;
  if (bot) bot->Stop();
  world.GetEngine().RequestQuit();
}

bool AutoplaySession::PlayedThrough() const {
  return def.levels && reported >= *def.levels && !gaveUp;
}

// The order matters: connections go before the bot their handlers call, and the input goes after
// the bot that refers to it. A second call finds only empty pointers, so the frame times are
// logged once even though the destructor calls this again.
void AutoplaySession::End() {
  connections.clear();
  bot.reset();
  reporter.reset();
  if (frameTimes) engine::log::Info("Autoplay: {}", frameTimes->Summary());
  frameTimes.reset();
  input.reset();
}

}  // namespace twindle
