/*
 * Prepares input recording and replay in two steps. The constructor does the file work and fills
 * in launch options, so a bad path or log fails before the run begins; Start then swaps in the
 * replay clock and hands back the recorder. Both can be active in one run.
 */
#include "app/input_log_session.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fmt/core.h>

#include "engine/log/log.h"
#include "engine/loop/input_replay.h"
#include "engine/storage/disk_file_system.h"

namespace twindle {

namespace {

std::ofstream CreateRecordFile(const std::filesystem::path& path) {
  const std::string failure = fmt::format("Cannot write the input log {}", path.string());
  engine::DiskFileSystem files;
  try {
    // A bare file name such as "run.log" has an empty parent path, and there is no folder to make
    // for it.
    if (!path.parent_path().empty()) files.CreateFolders(path.parent_path());
  } catch (const engine::FileSystemError& error) {
    throw std::runtime_error(fmt::format("{}: {}", failure, error.what()));
  }
  // An earlier log at this path is emptied.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error(fmt::format("{}: {}", failure, std::strerror(errno)));
  return file;
}

}  // namespace

InputLogSession::InputLogSession(LaunchOptions& options) {
  if (options.replayInput) {
    engine::DiskFileSystem files;
    replay = engine::ReadInputLog(files, *options.replayInput);
    // Flags given by the user win over the log. A log without a seed leaves the option unset, and
    // a log of 600 frames sets a limit of 600.
    if (!options.seed) options.seed = replay->seed;
    if (!options.frames) options.frames = static_cast<std::int64_t>(replay->frames.size());
  }
  if (options.recordInput) {
    recordPath = options.recordInput;
    recordFile = CreateRecordFile(*recordPath);
  }
}

InputLogSession::Recording InputLogSession::Start(engine::Engine& engine,
                                                  std::unique_ptr<engine::IEngineClock>& clock,
                                                  std::uint64_t seed) {
  if (replay) {
    // A different seed is reported but does not stop the replay, though the run may then not go as
    // recorded.
    if (replay->seed && *replay->seed != seed) {
      engine::log::Warning("Replaying input recorded with seed {} under seed {}", *replay->seed,
                           seed);
    }
    engine::log::Info("Replaying {} frames of recorded input", replay->frames.size());
    clock = std::make_unique<engine::InputReplay>(engine, std::move(*replay));
    // Moving out of the optional leaves it engaged, so it is cleared here; a second Start would
    // otherwise replay an emptied log.
    replay.reset();
  }
  if (!recordPath) return {};
  engine::log::Info("Recording input to {}", recordPath->string());
  // The recorder writes into recordFile, which this session owns, so the session has to outlive
  // the returned Recording.
  return Recording(std::make_unique<engine::InputRecorder>(engine, recordFile, seed));
}

}  // namespace twindle
