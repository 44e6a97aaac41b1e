#pragma once

// The save module's commands: the three steps of the start-up sequence, and the writer of
// built saves bound to SaveReady.

#include <memory>

#include "di/command.h"
#include "saves/save_data.h"
#include "saves/save_io.h"
#include "saves/save_signals.h"

namespace engine {
class IFileSystem;
class World;
}  // namespace engine

namespace corvane {

class IAutoConflictSolver;
class ISaver;
class SaveHolder;
class SavePipeline;
class SaveWriter;

// Reads both stores, remote first, chooses one copy and hands it to the SaveHolder (a new
// player's save when neither is readable). Does not hold the sequence; with the file store the
// save is in the holder when it returns.
class StartProcessingSavesCommand final : public Command {
 public:
  void Inject(Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<ISaveIoWorker> remoteWorker;
  std::shared_ptr<ISaveIoWorker> localWorker;
  std::shared_ptr<IAutoConflictSolver> autoConflictSolver;
  std::shared_ptr<SavePipeline> savePipeline;
  std::shared_ptr<SaveHolder> saveHolder;
  std::shared_ptr<engine::World> world;
  std::shared_ptr<engine::IFileSystem> files;
};

// Holds the sequence until the loaded save has been given to every owner. When that fails the
// failure is logged and the start goes on with the owners as they are; both copies of the save
// are kept aside first, so that no later save replaces them unseen.
class WaitAndApplySaveCommand final : public Command {
 public:
  void Inject(Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<SaveHolder> saveHolder;
  std::shared_ptr<ISaver> saver;
  std::shared_ptr<ISaveIoWorker> remoteWorker;
  std::shared_ptr<ISaveIoWorker> localWorker;
};

// Lets saves be written from now on (unblocks the Initial context).
class TryUnblockSavesCommand final : public Command {
 public:
  void Inject(Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<ChangeSaveBehaviour> changeSaveBehaviour;
};

// Hands the save SaveReady carries to the writer; does not hold anything.
class WriteSaveCommand final : public Command {
 public:
  void Inject(Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<std::shared_ptr<const SaveData>> saveData;
  std::shared_ptr<SaveWriter> writer;
};

}  // namespace corvane
