/*
 * Translates a save between its JSON tree and BSON bytes by walking the tree recursively in both
 * directions. Writer appends members into libbson documents, and Reader rebuilds the tree from
 * libbson iterators while enforcing the depth, member and value limits. Tagged date-times are the
 * one special shape: an object on the JSON side, a single date-time value on the BSON side.
 * Problems found on either side are thrown as SaveFormatError, so a caller gets a whole result or
 * none.
 */
#include "saves/save_bson.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <bson/bson.h>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "saves/bson_append.h"
#include "saves/date_time_json.h"
#include "saves/save_format_error.h"
#include "saves/save_text.h"

namespace corvane {

namespace {

using Json = nlohmann::ordered_json;

// Used only to choose the wording of the duplicate-key error at the root.
constexpr std::string_view kBsonHeaderKey = "header";

// Members, Value, Object and Array call one another. `depth` is the level of the document being
// appended to, 0 for the root, and grows by one for the contents of each child.
class Writer {
 public:
  void Members(bson_t* document, const Json& object, int depth) {
    std::vector<std::string_view> keys;
    keys.reserve(object.size());
    for (const auto& member : object.items())
      keys.push_back(member.key());
    // ReadBsonDocument refuses a repeated key, so the whole key set is checked before the first
    // member is appended.
    CheckKeysStayDistinct(keys);
    for (const auto& member : object.items())
      Value(document, member.key(), member.value(), depth);
  }

 private:
  void Value(bson_t* document, std::string_view key, const Json& value, int depth) {
    switch (value.type()) {
      case Json::value_t::null: bson_append::Null(document, key); return;
      case Json::value_t::boolean: bson_append::Bool(document, key, value.get<bool>()); return;
      case Json::value_t::number_integer:
        bson_append::Integer(document, key, value.get<std::int64_t>());
        return;
      // The JSON parser stores non-negative integers as unsigned, so an ordinary 5 takes this path
      // too. BSON's integers here are signed: 9223372036854775807 still passes, and one more
      // throws instead of wrapping to a negative number.
      case Json::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          throw SaveFormatError("A save number is too large for a 64-bit integer");
        }
        bson_append::Integer(document, key, static_cast<std::int64_t>(number));
        return;
      }
      case Json::value_t::number_float:
        bson_append::Double(document, key, value.get<double>());
        return;
      case Json::value_t::string:
        bson_append::Text(document, key, value.get_ref<const std::string&>());
        return;
      case Json::value_t::object: Object(document, key, value, depth); return;
      case Json::value_t::array: Array(document, key, value, depth); return;
      case Json::value_t::binary:
      case Json::value_t::discarded: break;
    }
    throw SaveFormatError("A save holds binary data, which saves do not use");
  }

  void Object(bson_t* document, std::string_view key, const Json& value, int depth) {
    // Must be tested before the object is opened as a child document, or the date-time would be
    // written as an ordinary embedded document.
    if (IsTaggedDateTime(value)) {
      bson_append::DateTime(document, key, TaggedMilliseconds(value));
      return;
    }
    bson_t child;
    // Between Begin and End the parent must not be appended to; libbson writes the child into the
    // parent's own buffer.
    bson_append::BeginDocument(document, key, &child, depth);
    Members(&child, value, depth + 1);
    bson_append::EndDocument(document, &child);
  }

  void Array(bson_t* document, std::string_view key, const Json& value, int depth) {
    bson_t child;
    bson_append::BeginArray(document, key, &child, depth);
    std::uint32_t index = 0;
    for (const Json& element : value) {
      char buffer[16];
      const char* name = nullptr;
      // BSON arrays are documents keyed "0", "1", "2" and so on. `name` may point at a constant
      // inside the library instead of at `buffer`, so only `name` is used. Sixteen bytes hold the
      // ten digits of the largest 32-bit index.
      const std::size_t length = bson_uint32_to_string(index++, &name, buffer, sizeof(buffer));
      Value(&child, std::string_view(name, length), element, depth + 1);
    }
    bson_append::EndArray(document, &child);
  }
};

// One Reader serves one save, because `values` counts across the whole tree and is not reset.
class Reader {
 public:
  Json Document(bson_iter_t& iterator, int depth) {
    Json object = Json::object();
    std::size_t members = 0;
    // The iterator returns false at the end and at a damaged element alike, so a cut-off walk
    // looks complete here. The validation in ReadBsonDocument tells the two apart.
    while (bson_iter_next(&iterator)) {
      const std::string key = Utf8(bson_iter_key(&iterator));
      // Member 4096 is accepted and 4097 throws. The check precedes `contains`, which scans an
      // ordered object linearly, so the cap also bounds that scan.
      if (++members > kMaxSaveMembers) {
        throw SaveFormatError(
            fmt::format("Save has a document with more than {} members", kMaxSaveMembers));
      }
      if (object.contains(key)) Duplicate(key, depth);
      object[key] = Value(iterator, depth);
    }
    // Date-time elements become tagged objects through Value, not through here. A plain document
    // of the same shape would be written back as a date-time, changing its type.
    if (IsTaggedDateTime(object)) {
      throw SaveFormatError("Save holds a document that would read as a tagged date-time");
    }
    return object;
  }

 private:
  // The library's own check lets some malformed sequences through; the writer repairs them.
  [[nodiscard]] static std::string Utf8(std::string_view text) {
    if (!IsValidUtf8(text)) throw SaveFormatError("Save has text that is not UTF-8");
    return std::string(text);
  }

  [[noreturn]] static void Duplicate(const std::string& key, int depth) {
    if (depth == 0 && key == kBsonHeaderKey) throw SaveFormatError("Duplicate header in save file");
    throw SaveFormatError(
        fmt::format("Save has the key {} twice in one document", QuoteForLog(key)));
  }

  Json Value(bson_iter_t& iterator, int depth) {
    // Containers count as well as their contents: {"a": [1, 2]} uses three values. Arrays have no
    // member cap, so this is what limits their length.
    if (++values > kMaxSaveValues) {
      throw SaveFormatError(fmt::format("Save holds more than {} values", kMaxSaveValues));
    }
    const bson_type_t type = bson_iter_type(&iterator);
    switch (type) {
      case BSON_TYPE_DOUBLE: return bson_iter_double(&iterator);
      case BSON_TYPE_UTF8: {
        std::uint32_t length = 0;
        const char* text = bson_iter_utf8(&iterator, &length);
        return Utf8(std::string_view(text, length));
      }
      case BSON_TYPE_DOCUMENT:
      case BSON_TYPE_ARRAY: return Nested(iterator, depth, type == BSON_TYPE_ARRAY);
      case BSON_TYPE_BOOL: return bson_iter_bool(&iterator);
      // Produces the tagged object that Writer::Object recognises, so the value survives a round
      // trip.
      case BSON_TYPE_DATE_TIME: return TaggedDateTime(bson_iter_date_time(&iterator));
      case BSON_TYPE_NULL: return nullptr;
      case BSON_TYPE_INT32: return bson_iter_int32(&iterator);
      case BSON_TYPE_INT64: return bson_iter_int64(&iterator);
      default: break;
    }
    throw SaveFormatError(
        fmt::format("Save holds a BSON value of type 0x{:02x}, which saves do "
                    "not use",
                    static_cast<unsigned>(type)));
  }

  Json Nested(bson_iter_t& iterator, int depth, bool array) {
    // Checked before recursing. The root is depth 0, so a document at depth 63 may still hold a
    // child at 64, and a child inside that one throws.
    if (depth >= kMaxSaveDepth) {
      throw SaveFormatError(fmt::format("Save nests deeper than {} levels", kMaxSaveDepth));
    }
    bson_iter_t child;
    if (!bson_iter_recurse(&iterator, &child)) {
      throw SaveFormatError("Save holds a damaged BSON document");
    }
    if (!array) return Document(child, depth + 1);
    Json elements = Json::array();
    // Element keys ("0", "1", ...) carry nothing: order is what counts.
    while (bson_iter_next(&child))
      elements.push_back(Value(child, depth + 1));
    return elements;
  }

  std::size_t values = 0;
};

}  // namespace

std::vector<std::byte> WriteBsonDocument(const nlohmann::ordered_json& object) {
  if (!object.is_object()) throw SaveFormatError("A save must be a JSON object");
  bson_append::Document document;
  Writer().Members(document.Get(), object, 0);
  return document.Bytes();
}

nlohmann::ordered_json ReadBsonDocument(std::span<const std::byte> bytes) {
  // The smallest document is its length and its closing byte; libbson asserts on less.
  constexpr std::size_t kSmallestDocument = 5;
  // Borrows `bytes` without copying; the tree returned below owns its strings and does not depend
  // on them.
  bson_t document;
  // Checks the length prefix against the size and the closing byte.
  if (bytes.size() < kSmallestDocument ||
      bytes.size() > std::numeric_limits<std::uint32_t>::max() ||
      !bson_init_static(&document, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                        bytes.size())) {
    throw SaveFormatError("Save is not one BSON document");
  }
  bson_iter_t iterator;
  if (!bson_iter_init(&iterator, &document)) throw SaveFormatError("Save is not one BSON document");
  Json root = Reader().Document(iterator, 0);
  // Run after reading: the reader has proved the nesting shallow enough for the library's own
  // recursion, and stops no later than the library would at a damaged element.
  bson_error_t error;
  if (!bson_validate_with_error(
          &document,
          static_cast<bson_validate_flags_t>(BSON_VALIDATE_UTF8 | BSON_VALIDATE_UTF8_ALLOW_NULL),
          &error)) {
    throw SaveFormatError(fmt::format("Save is damaged BSON ({})", error.message));
  }
  return root;
}

}  // namespace corvane
