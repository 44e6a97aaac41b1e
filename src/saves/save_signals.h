#pragma once

// The save module's signals: an owner asks for a save, the scheduler hands a built save to the
// writer, and saving is blocked and unblocked by context.

#include <array>
#include <memory>

#include "di/signal.h"
#include "engine/scene/field_visitor.h"

namespace corvane {

class SaveData;

enum class SaveBehaviour { SaveDisabled = 0, SaveEnabled = 1 };
enum class SaveBlockingContext { Initial = 0, Tutorial = 1, Reloading = 2 };

class SaveRequested final : public Signal<> {};
class SaveReady final : public Signal<std::shared_ptr<const SaveData>> {};
class ChangeSaveBehaviour final : public Signal<SaveBehaviour, SaveBlockingContext> {};

}  // namespace corvane

namespace engine {

template <>
struct EnumNameTable<corvane::SaveBehaviour> {
  static constexpr std::array<EnumName, 2> kNames{{{"SaveDisabled", 0}, {"SaveEnabled", 1}}};
};

template <>
struct EnumNameTable<corvane::SaveBlockingContext> {
  static constexpr std::array<EnumName, 3> kNames{
      {{"Initial", 0}, {"Tutorial", 1}, {"Reloading", 2}}};
};

}  // namespace engine
