/*
 * Signals fill in the record of the current level, and a hook at the end of the frame decides when
 * to write it. The record passes through three flags: ending at the first end signal, settled at
 * the end of that frame, ended when LevelEnded arrives. A settled level may wait several frames
 * for LevelEnded, with its figures already frozen.
 */
#include "app/bot/level_reporter.h"

#include <cmath>
#include <ostream>

#include "app/state_hash.h"

namespace twindle {

LevelReporter::LevelReporter(engine::Engine& engine, std::ostream& out, LevelReporterDef def)
    : engine(engine), out(out), def(std::move(def)) {
  // The parameter was moved from in the initializer list, so the signals are read from the member,
  // which this-> selects.
  const LevelSignals& signals = this->def.signals;
  connections.push_back(signals.levelStarted->Connect([this] { Start(); }));
  connections.push_back(signals.levelCompleting->Connect([this] { End(LevelOutcome::Completed); }));
  connections.push_back(signals.levelFailing->Connect([this] { End(LevelOutcome::Failed); }));
  connections.push_back(signals.levelEnded->Connect([this] { Ended(); }));
  connections.push_back(signals.rightMatch->Connect([this] {
    if (level && !level->settled) ++level->result.pairs;
  }));
  connections.push_back(signals.wrongMatch->Connect([this] {
    if (level && !level->settled) ++level->result.wrong;
  }));
  // After the frame's destroys, when everything the frame dispatched has run.
  hook = engine.AddPhaseHook(engine::FramePhase::DeferredDestroy, [this] { FinishFrame(); });
}

LevelReporter::~LevelReporter() {
  engine.RemovePhaseHook(hook);
}

double LevelReporter::Now() const {
  return engine.GetTime().time;
}

void LevelReporter::Start() {
  // A level that ended in this very frame still gets its line.
  if (level && level->ended) FinishFrame();
  level.emplace();
  level->result.levelNumber = def.levelNumber();
  level->startTime = Now();
  level->startCoins = def.coins();
}

void LevelReporter::End(LevelOutcome outcome) {
  // The first end signal fixes outcome and time; a later one for the same level changes neither.
  if (!level || level->ending) return;
  level->ending = true;
  level->result.outcome = outcome;
  level->result.seconds = Now() - level->startTime;
}

void LevelReporter::Ended() {
  if (!level) return;
  if (!level->ending) {
    level.reset();
    return;
  }
  level->ended = true;
}

void LevelReporter::FinishFrame() {
  if (!level || !level->ending) return;
  if (!level->settled) Settle(*level);
  if (!level->ended) return;
  // Copied and cleared before Write, so that its onReported callback finds no level in progress.
  const LevelResult result = level->result;
  level.reset();
  Write(result);
}

void LevelReporter::Settle(Level& settling) {
  settling.settled = true;
  // Rounded to the nearest whole coin: a gain of 39.6 counts as 40. A wallet that shrank gives a
  // negative number.
  settling.result.coins = std::llround(def.coins() - settling.startCoins);
}

void LevelReporter::Write(const LevelResult& result) {
  out << LevelResultLine(result) << '\n';
  if (def.hashWorld != nullptr) out << StateHashLine(StateHash(*def.hashWorld)) << '\n';
  // Flushed ahead of the callback, so the lines have left the stream's buffer whatever the
  // callback does.
  out.flush();
  ++reported;
  if (def.onReported) def.onReported(reported);
}

}  // namespace twindle
