#pragma once

// A store's bytes to a SaveModel: unpack, convert to the current version, parse. When the
// latest copy is missing or unreadable, the copy kept before the last write is read instead;
// an unreadable copy is kept aside by its store.

#include <memory>
#include <span>
#include <string>

#include "di/injectable.h"
#include "engine/async/task.h"
#include "saves/save_io.h"
#include "saves/save_model.h"
#include "saves/save_parsing_result.h"

namespace corvane {

class ISaveConverter;
class ISavePacker;
class ISaveParser;

class SavePipeline final : public IInjectable {
 public:
  void Inject(Injector& injector) override;

  // Never fails: every failure is logged ("Error while processing save by <reader>: <reason>")
  // and becomes Corrupted. The reader must live until the task completes.
  [[nodiscard]] engine::Task<SaveParsingResult> GetSaveModelAsync(
      std::shared_ptr<ISaveIoReader> reader);
  // One copy's bytes; failures are logged as above, naming `readerName`.
  [[nodiscard]] SaveParsingResult Parse(std::span<const std::byte> raw,
                                        std::string_view readerName) const;
  // The save as indented JSON text, date-times as {"$date": "<ISO 8601>"}.
  [[nodiscard]] std::string ToJson(const SaveModel& model) const;

 private:
  std::shared_ptr<ISavePacker> savePacker;
  std::shared_ptr<ISaveConverter> saveConverter;
  std::shared_ptr<ISaveParser> saveParser;
};

}  // namespace corvane
