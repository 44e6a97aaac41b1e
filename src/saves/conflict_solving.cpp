/*
 * Picks the winning copy of a save by ordered checks: errors, emptiness, then metas, with the
 * timestamp deciding only between equal metas. The order matters, since both models are
 * dereferenced once the emptiness checks have passed.
 */
#include "saves/conflict_solving.h"

namespace corvane {

ConflictSolveResult AutoConflictSolver::Solve(std::shared_ptr<const SaveData> local,
                                              std::shared_ptr<const SaveData> remote) const {
  if (local->HasErrors() && remote->HasErrors()) return {ConflictSolveStatus::BothCorrupted, {}};
  if (local->IsEmpty() && remote->IsEmpty()) return {ConflictSolveStatus::BothEmpty, {}};
  // A copy with errors has no model, so it counts as empty: a readable copy wins over it.
  if (local->IsEmpty()) return {ConflictSolveStatus::Solved, std::move(remote)};
  if (remote->IsEmpty()) return {ConflictSolveStatus::Solved, std::move(local)};
  const SaveModel& localModel = *local->Result();
  const SaveModel& remoteModel = *remote->Result();
  // Equal timestamps favour the local copy.
  const bool localIsNewest = localModel.TimeStamp() >= remoteModel.TimeStamp();
  const auto& localMeta = localModel.Meta();
  // Without a local meta the remote copy wins, even when it is older.
  if (localMeta == nullptr) return {ConflictSolveStatus::Solved, std::move(remote)};
  const auto& remoteMeta = remoteModel.Meta();
  if (remoteMeta != nullptr && localMeta->IsEqualTo(*remoteMeta)) {
    return {ConflictSolveStatus::Solved, localIsNewest ? std::move(local) : std::move(remote)};
  }
  const std::optional<CompareResult> compared =
      remoteMeta != nullptr ? localMeta->CompareTo(*remoteMeta) : std::nullopt;
  // Reached with no answer when the remote copy has no meta or the two can't be compared; the
  // local copy is kept then, as on a draw.
  if (!compared || compared->AreEqual) return {ConflictSolveStatus::Solved, std::move(local)};
  // Anything but the local meta in BestOne selects the remote copy.
  const bool localIsBest = compared->BestOne == localMeta;
  return {ConflictSolveStatus::Solved, localIsBest ? std::move(local) : std::move(remote)};
}

}  // namespace corvane
