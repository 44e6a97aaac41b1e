#pragma once

// Choosing between the local and the remote copy of a save read at start.

#include <memory>

#include "saves/save_data.h"

namespace corvane {

enum class ConflictSolveStatus {
  Solved = 0,
  Forced = 1,
  NotSolved = 2,
  BothCorrupted = 3,
  BothEmpty = 4
};

struct ConflictSolveResult {
  ConflictSolveStatus Status = ConflictSolveStatus::NotSolved;
  // None for BothCorrupted and BothEmpty.
  std::shared_ptr<const SaveData> Result;
};

class IAutoConflictSolver {
 public:
  virtual ~IAutoConflictSolver() = default;
  [[nodiscard]] virtual ConflictSolveResult Solve(std::shared_ptr<const SaveData> local,
                                                  std::shared_ptr<const SaveData> remote) const = 0;
};

// Both corrupted, both empty, the only readable one, then by their metas; without metas (this
// game) two readable copies give the remote one.
class AutoConflictSolver final : public IAutoConflictSolver {
 public:
  [[nodiscard]] ConflictSolveResult Solve(std::shared_ptr<const SaveData> local,
                                          std::shared_ptr<const SaveData> remote) const override;
};

class RemoteOnlyConflictSolver final : public IAutoConflictSolver {
 public:
  [[nodiscard]] ConflictSolveResult Solve(std::shared_ptr<const SaveData> /*local*/,
                                          std::shared_ptr<const SaveData> remote) const override {
    return {ConflictSolveStatus::Forced, std::move(remote)};
  }
};

class LocalOnlyConflictSolver final : public IAutoConflictSolver {
 public:
  [[nodiscard]] ConflictSolveResult Solve(
      std::shared_ptr<const SaveData> local,
      std::shared_ptr<const SaveData> /*remote*/) const override {
    return {ConflictSolveStatus::Forced, std::move(local)};
  }
};

}  // namespace corvane
