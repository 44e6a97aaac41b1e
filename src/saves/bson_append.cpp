/*
 * Appends values and nested containers to libbson documents and turns a refused append into a
 * SaveFormatError. Keyed functions first pass the key through Key, then give libbson explicit
 * lengths, so the views need no terminating NUL. A container is opened on its parent with a child
 * supplied by the caller; the child is filled and closed with the matching End function before the
 * parent is written to again.
 */
#include "saves/bson_append.h"

#include <limits>
#include <string>

#include <fmt/core.h>

#include "saves/save_bson.h"
#include "saves/save_format_error.h"
#include "saves/save_text.h"

namespace corvane::bson_append {

namespace {

[[noreturn]] void TooLarge() {
  throw SaveFormatError("Save is too large for one BSON document");
}

void Check(bool appended) {
  if (!appended) TooLarge();
}

// libbson takes lengths as int and reads a negative one as a request to measure the string itself,
// so a size past the int range must be stopped before the cast.
[[nodiscard]] int Length(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) TooLarge();
  return static_cast<int>(text.size());
}

// Keys are checked and, where they are not UTF-8, repaired into `repaired`.
[[nodiscard]] std::string_view Key(std::string_view key, std::string& repaired) {
  // BSON stores keys as NUL-terminated strings, so an embedded NUL would cut the key short.
  if (key.find('\0') != std::string_view::npos) {
    throw SaveFormatError("A save key holds a NUL character");
  }
  if (IsValidUtf8(key)) return key;
  // The returned view now points into the caller's string, which is why callers declare `repaired`
  // beside the view and keep it until the append is done.
  repaired = RepairUtf8(key);
  return repaired;
}

void Deeper(int depth) {
  // The depth counts containers already open, so a limit of 3 would allow depths 0, 1 and 2 to
  // open another and refuse 3.
  if (depth >= kMaxSaveDepth) {
    throw SaveFormatError(fmt::format("Save nests deeper than {} levels", kMaxSaveDepth));
  }
}

}  // namespace

std::vector<std::byte> Document::Bytes() const {
  const auto* data = reinterpret_cast<const std::byte*>(bson_get_data(document));
  // Copies the bytes, so the result outlives the document.
  return {data, data + document->len};
}

void Null(bson_t* document, std::string_view key) {
  std::string repaired;
  const std::string_view name = Key(key, repaired);
  Check(bson_append_null(document, name.data(), Length(name)));
}

void Bool(bson_t* document, std::string_view key, bool value) {
  std::string repaired;
  const std::string_view name = Key(key, repaired);
  Check(bson_append_bool(document, name.data(), Length(name), value));
}

void Integer(bson_t* document, std::string_view key, std::int64_t value) {
  std::string repaired;
  const std::string_view name = Key(key, repaired);
  // 2147483647 still goes out as int32, 2147483648 as int64; a reader has to accept both widths
  // for the same field.
  if (value >= std::numeric_limits<std::int32_t>::min() &&
      value <= std::numeric_limits<std::int32_t>::max()) {
    Check(bson_append_int32(document, name.data(), Length(name), static_cast<std::int32_t>(value)));
  } else {
    Check(bson_append_int64(document, name.data(), Length(name), value));
  }
}

void Double(bson_t* document, std::string_view key, double value) {
  std::string repaired;
  const std::string_view name = Key(key, repaired);
  Check(bson_append_double(document, name.data(), Length(name), value));
}

void Text(bson_t* document, std::string_view key, std::string_view value) {
  std::string repaired;
  const std::string_view name = Key(key, repaired);
  const std::string repairedValue = IsValidUtf8(value) ? std::string() : RepairUtf8(value);
  // `text` may view the repaired copy, so that copy has to live until the append below.
  const std::string_view text = repairedValue.empty() ? value : std::string_view(repairedValue);
  Check(bson_append_utf8(document, name.data(), Length(name), text.data(), Length(text)));
}

void DateTime(bson_t* document, std::string_view key, std::int64_t milliseconds) {
  std::string repaired;
  const std::string_view name = Key(key, repaired);
  Check(bson_append_date_time(document, name.data(), Length(name), milliseconds));
}

void BeginDocument(bson_t* parent, std::string_view key, bson_t* child, int depth) {
  // Checked before libbson touches the parent, so a refused container adds nothing to it.
  Deeper(depth);
  std::string repaired;
  const std::string_view name = Key(key, repaired);
  Check(bson_append_document_begin(parent, name.data(), Length(name), child));
}

void BeginArray(bson_t* parent, std::string_view key, bson_t* child, int depth) {
  Deeper(depth);
  std::string repaired;
  const std::string_view name = Key(key, repaired);
  Check(bson_append_array_begin(parent, name.data(), Length(name), child));
}

void EndDocument(bson_t* parent, bson_t* child) {
  Check(bson_append_document_end(parent, child));
}

void EndArray(bson_t* parent, bson_t* child) {
  Check(bson_append_array_end(parent, child));
}

}  // namespace corvane::bson_append
