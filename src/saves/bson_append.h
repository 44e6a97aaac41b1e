#pragma once

// Internal to the save format's BSON writers: appending to libbson documents with the save's
// rules (integers as int32 when they fit, text repaired to UTF-8, bounded nesting).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <bson/bson.h>

namespace corvane::bson_append {

// A bson_t that is destroyed with its scope.
class Document {
 public:
  // Room for a whole save of this game at once, instead of growing by steps.
  static constexpr std::size_t kInitialBytes = 1024;

  Document() : document(bson_sized_new(kInitialBytes)) {}
  ~Document() { bson_destroy(document); }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  [[nodiscard]] bson_t* Get() { return document; }
  [[nodiscard]] std::vector<std::byte> Bytes() const;

 private:
  bson_t* document;
};

void Null(bson_t* document, std::string_view key);
void Bool(bson_t* document, std::string_view key, bool value);
void Integer(bson_t* document, std::string_view key, std::int64_t value);
void Double(bson_t* document, std::string_view key, double value);
void Text(bson_t* document, std::string_view key, std::string_view value);
void DateTime(bson_t* document, std::string_view key, std::int64_t milliseconds);
// `depth`: containers already open below the root. Throws SaveFormatError past kMaxSaveDepth.
void BeginDocument(bson_t* parent, std::string_view key, bson_t* child, int depth);
void BeginArray(bson_t* parent, std::string_view key, bson_t* child, int depth);
void EndDocument(bson_t* parent, bson_t* child);
void EndArray(bson_t* parent, bson_t* child);

}  // namespace corvane::bson_append
