/*
 * Runs the save through start-up and passes later saves to the writer. LoadSaves reads both
 * stores, lets the solver choose and puts the outcome in the SaveHolder; ApplySave waits on that
 * same holder and gives the save to the saver. The holder is thus the meeting point of two
 * otherwise independent coroutines. Where loading or applying throws, the stored copies are kept
 * aside and the start goes on.
 */
#include "saves/save_commands.h"

#include <exception>
#include <string>

#include "core/app_environment.h"
#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/log/logged_call.h"
#include "engine/scene/world.h"
#include "engine/storage/file_system.h"
#include "saves/conflict_solving.h"
#include "saves/save_holder.h"
#include "saves/save_pipeline.h"
#include "saves/save_writer.h"
#include "saves/saver.h"

namespace corvane {

namespace {

// The development dump of the loaded save, in the data folder of a debug build.
constexpr std::string_view kLoadedDumpName = "savefile.loaded.json";

void KeepEveryCopyAside(ISaveIoReader& first, ISaveIoReader& second) {
  for (ISaveIoReader* store : {&first, &second}) {
    store->KeepAside(StoredCopy::Latest);
    store->KeepAside(StoredCopy::Backup);
  }
}

// Everything LoadSaves needs, held by shared pointers, so the coroutine does not depend on the
// command that started it.
struct Loading {
  std::shared_ptr<ISaveIoWorker> remoteWorker;
  std::shared_ptr<ISaveIoWorker> localWorker;
  std::shared_ptr<IAutoConflictSolver> solver;
  std::shared_ptr<SavePipeline> pipeline;
  std::shared_ptr<SaveHolder> holder;
  // Set in debug builds: where the loaded save is dumped.
  std::shared_ptr<engine::IFileSystem> dumpFiles;
  std::filesystem::path dumpPath;
};

// Decides whether the solver's outcome is replaced by a new player's save. A forced choice counts
// as fresh when it is null or empty. Solved and NotSolved are fresh only when there is no result,
// so an empty but non-null save passes through as it is.
[[nodiscard]] bool StartsAfresh(const ConflictSolveResult& solved) {
  switch (solved.Status) {
    case ConflictSolveStatus::BothCorrupted:
    case ConflictSolveStatus::BothEmpty: return true;
    case ConflictSolveStatus::Forced: return solved.Result == nullptr || solved.Result->IsEmpty();
    case ConflictSolveStatus::Solved:
    case ConflictSolveStatus::NotSolved: break;
  }
  return solved.Result == nullptr;
}

void Dump(const Loading& loading, const SaveData& save) {
  // `dumpFiles` is null unless Execute found a debug build, and a save without a Result has
  // nothing to print.
  if (loading.dumpFiles == nullptr || save.Result() == nullptr) return;
  engine::CallLogged("Dumping the loaded save", [&] {
    engine::WriteFileAtomically(*loading.dumpFiles, loading.dumpPath,
                                loading.pipeline->ToJson(*save.Result()) + "\n");
  });
}

// Parameters by value: the coroutine keeps them while a store answers later.
engine::Task<void> LoadSaves(Loading loading) {
  std::shared_ptr<const SaveData> chosen;
  try {
    // The local read starts only after the remote one has finished. Solve takes them the other way
    // round, local first.
    auto remote = std::make_shared<const RemoteSaveData>(
        co_await loading.pipeline->GetSaveModelAsync(loading.remoteWorker));
    auto local = std::make_shared<const LocalSaveData>(
        co_await loading.pipeline->GetSaveModelAsync(loading.localWorker));
    const ConflictSolveResult solved = loading.solver->Solve(std::move(local), std::move(remote));
    // `chosen` is set on this path and in the handler below, so Dump can dereference it and the
    // holder is given a save after a failed load too.
    chosen = StartsAfresh(solved) ? std::make_shared<const InitialSaveData>() : solved.Result;
  } catch (...) {
    engine::log::Error("Error while loading the save: {}",
                       engine::DescribeException(std::current_exception()));
    // A new player is about to be saved over whatever is stored.
    KeepEveryCopyAside(*loading.remoteWorker, *loading.localWorker);
    chosen = std::make_shared<const InitialSaveData>();
  }
  Dump(loading, *chosen);
  engine::CallLogged("Handing over the loaded save", [&] { loading.holder->SetSave(chosen); });
}

// Waits for the holder, applies the save and then lets the command sequence continue. The nested
// handlers separate two failures: if the saver throws, the save did arrive and its stored copies
// are kept aside; if the wait itself throws, there was nothing to apply and the error is only
// logged.
engine::Task<void> ApplySave(std::shared_ptr<SaveHolder> holder, std::shared_ptr<ISaver> saver,
                             std::shared_ptr<ISaveIoWorker> remoteWorker,
                             std::shared_ptr<ISaveIoWorker> localWorker, ReleaseHandle release) {
  try {
    const std::shared_ptr<const SaveData> save = co_await holder->RetreiveAsync();
    try {
      saver->LoadFromSave(*save);
    } catch (...) {
      engine::log::Error("Critical error occured during save applying");
      engine::log::Error("{}", engine::DescribeException(std::current_exception()));
      // The owners that failed start as they are and will be saved so: keep the save first.
      KeepEveryCopyAside(*remoteWorker, *localWorker);
    }
  } catch (...) {
    engine::log::Error("The loaded save never arrived: {}",
                       engine::DescribeException(std::current_exception()));
  }
  // Placed after both handlers so that a failure caught above does not leave the start-up sequence
  // held.
  release.Release();
}

}  // namespace

void StartProcessingSavesCommand::Inject(Injector& injector) {
  remoteWorker = injector.Get<ISaveIoWorker>(SaveOrigin::Remote);
  localWorker = injector.Get<ISaveIoWorker>(SaveOrigin::Local);
  autoConflictSolver = injector.Get<IAutoConflictSolver>();
  savePipeline = injector.Get<SavePipeline>();
  saveHolder = injector.Get<SaveHolder>();
  world = injector.Get<engine::World>();
  files = injector.Get<engine::IFileSystem>();
}

void StartProcessingSavesCommand::Execute() {
  Loading loading{.remoteWorker = remoteWorker,
                  .localWorker = localWorker,
                  .solver = autoConflictSolver,
                  .pipeline = savePipeline,
                  .holder = saveHolder};
  const AppSetup& setup = AppEnvironment::Of(*world).Setup();
  // In other builds `dumpFiles` stays null, which turns Dump into a no-op.
  if (setup.buildType == BuildType::Debug) {
    loading.dumpFiles = files;
    loading.dumpPath = setup.dataFolder / kLoadedDumpName;
  }
  // Completes here with the file store; a later one resumes on the main thread.
  (void)LoadSaves(std::move(loading));
}

void WaitAndApplySaveCommand::Inject(Injector& injector) {
  saveHolder = injector.Get<SaveHolder>();
  saver = injector.Get<ISaver>();
  remoteWorker = injector.Get<ISaveIoWorker>(SaveOrigin::Remote);
  localWorker = injector.Get<ISaveIoWorker>(SaveOrigin::Local);
}

// Retain holds the sequence past the return of Execute, and the handle travels into the coroutine,
// which releases it at its end. The result is discarded because nothing here waits for the task.
void WaitAndApplySaveCommand::Execute() {
  (void)ApplySave(saveHolder, saver, remoteWorker, localWorker, Retain());
}

void TryUnblockSavesCommand::Inject(Injector& injector) {
  changeSaveBehaviour = injector.Get<ChangeSaveBehaviour>();
}

void TryUnblockSavesCommand::Execute() {
  changeSaveBehaviour->Dispatch(SaveBehaviour::SaveEnabled, SaveBlockingContext::Initial);
}

void WriteSaveCommand::Inject(Injector& injector) {
  // The injected object is itself a shared pointer to the save, hence a pointer to a pointer; the
  // single dereference in Execute yields the inner one, which is what the writer receives.
  saveData = injector.Get<std::shared_ptr<const SaveData>>();
  writer = injector.Get<SaveWriter>();
}

void WriteSaveCommand::Execute() {
  writer->Write(*saveData);
}

}  // namespace corvane
