/*
 * Loads a save from one store: the latest copy is read and parsed, and the backup is tried only if
 * that gave no model. Parse unpacks, converts and parses in that order, because the converter
 * changes the JSON in place before the parser sees it. Failures are logged and become a Corrupted
 * result, which is also what gets a bad copy set aside. Inject must run before any of this is
 * used.
 */
#include "saves/save_pipeline.h"

#include <exception>
#include <optional>

#include <nlohmann/json.hpp>

#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/log/logged_call.h"
#include "saves/class_name.h"
#include "saves/save_converter.h"
#include "saves/save_extended_json.h"
#include "saves/save_packer.h"
#include "saves/save_parser.h"

namespace corvane {

namespace {

// "LocalSaveWorker", as the error line names readers.
std::string ReaderName(const ISaveIoReader& reader) {
  return ShortClassName(typeid(reader));
}

void LogFailure(std::string_view readerName, const std::exception_ptr& failure) {
  engine::log::Error("Error while processing save by {}: {}", readerName,
                     engine::DescribeException(failure));
}

}  // namespace

void SavePipeline::Inject(Injector& injector) {
  savePacker = injector.Get<ISavePacker>();
  saveConverter = injector.Get<ISaveConverter>();
  saveParser = injector.Get<ISaveParser>();
}

SaveParsingResult SavePipeline::Parse(std::span<const std::byte> raw,
                                      std::string_view readerName) const {
  try {
    nlohmann::ordered_json json = savePacker->Unpack(raw);
    saveConverter->ConvertToLatest(json);
    return {saveParser->FromJson(json), false};
  } catch (...) {
    LogFailure(readerName, std::current_exception());
    return SaveParsingResult::Corrupted();
  }
}

engine::Task<SaveParsingResult> SavePipeline::GetSaveModelAsync(
    std::shared_ptr<ISaveIoReader> reader) {
  const std::string readerName = ReaderName(*reader);
  // Starts as Corrupted so that a Read() that throws, skipping the assignment, counts as an error
  // and not as an empty store.
  SaveParsingResult latest = SaveParsingResult::Corrupted();
  try {
    const std::optional<SaveBytes> raw = co_await reader->Read();
    latest = raw ? Parse(*raw, readerName) : SaveParsingResult::Empty();
  } catch (...) {
    LogFailure(readerName, std::current_exception());
  }
  // An empty store has no errors, so there is nothing to set aside for it.
  if (latest.hasErrors) reader->KeepAside(StoredCopy::Latest);
  if (latest.model != nullptr) co_return latest;

  std::optional<SaveBytes> backup;
  try {
    backup = co_await reader->ReadBackup();
  } catch (...) {
    LogFailure(readerName, std::current_exception());
    reader->KeepAside(StoredCopy::Backup);
  }
  // Without a usable backup the caller gets the latest copy's own result, so a missing save stays
  // Empty and an unreadable one stays Corrupted.
  if (!backup) co_return latest;
  SaveParsingResult previous = Parse(*backup, readerName);
  if (previous.model == nullptr) {
    reader->KeepAside(StoredCopy::Backup);
    co_return latest;
  }
  engine::log::Warning("The latest save of {} {}; loaded the save before it", readerName,
                       latest.hasErrors ? "could not be read" : "is missing");
  co_return previous;
}

std::string SavePipeline::ToJson(const SaveModel& model) const {
  // Invalid UTF-8 in a text comes out as replacement characters; the library's default handler
  // would throw instead.
  return ToExtendedJson(saveParser->ToJson(model))
      .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace corvane
