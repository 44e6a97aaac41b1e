#include "saves/save_bson.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <bson/bson.h>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "saves/date_time_json.h"
#include "saves/save_format_error.h"
#include "saves/save_text.h"

namespace corvane {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kHeaderKey = "header";

// A bson_t that is destroyed with its scope.
class Document {
 public:
  Document() { bson_init(&document); }
  ~Document() { bson_destroy(&document); }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  [[nodiscard]] bson_t* Get() { return &document; }

 private:
  bson_t document;
};

[[noreturn]] void TooLarge() {
  throw SaveFormatError("Save is too large for one BSON document");
}

void Check(bool appended) {
  if (!appended) TooLarge();
}

[[nodiscard]] int KeyLength(std::string_view key) {
  if (key.find('\0') != std::string_view::npos) {
    throw SaveFormatError("A save key holds a NUL character");
  }
  if (key.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) TooLarge();
  return static_cast<int>(key.size());
}

class Writer {
 public:
  void Members(bson_t* document, const Json& object, int depth) {
    for (const auto& member : object.items()) {
      const std::string& key = member.key();
      if (IsValidUtf8(key)) {
        Value(document, key, member.value(), depth);
      } else {
        Value(document, RepairUtf8(key), member.value(), depth);
      }
    }
  }

 private:
  void Value(bson_t* document, std::string_view key, const Json& value, int depth) {
    const int length = KeyLength(key);
    const char* name = key.data();
    switch (value.type()) {
      case Json::value_t::null: Check(bson_append_null(document, name, length)); return;
      case Json::value_t::boolean:
        Check(bson_append_bool(document, name, length, value.get<bool>()));
        return;
      case Json::value_t::number_integer:
        Integer(document, name, length, value.get<std::int64_t>());
        return;
      case Json::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          throw SaveFormatError("A save number is too large for a 64-bit integer");
        }
        Integer(document, name, length, static_cast<std::int64_t>(number));
        return;
      }
      case Json::value_t::number_float:
        Check(bson_append_double(document, name, length, value.get<double>()));
        return;
      case Json::value_t::string: {
        const std::string& text = value.get_ref<const std::string&>();
        if (IsValidUtf8(text)) {
          Text(document, name, length, text);
        } else {
          Text(document, name, length, RepairUtf8(text));
        }
        return;
      }
      case Json::value_t::object: Object(document, name, length, value, depth); return;
      case Json::value_t::array: Array(document, name, length, value, depth); return;
      case Json::value_t::binary:
      case Json::value_t::discarded: break;
    }
    throw SaveFormatError("A save holds binary data, which saves do not use");
  }

  static void Text(bson_t* document, const char* name, int length, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) TooLarge();
    Check(bson_append_utf8(document, name, length, text.data(), static_cast<int>(text.size())));
  }

  static void Integer(bson_t* document, const char* name, int length, std::int64_t number) {
    if (number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max()) {
      Check(bson_append_int32(document, name, length, static_cast<std::int32_t>(number)));
    } else {
      Check(bson_append_int64(document, name, length, number));
    }
  }

  static void Deeper(int depth) {
    if (depth >= kMaxSaveDepth) {
      throw SaveFormatError(fmt::format("Save nests deeper than {} levels", kMaxSaveDepth));
    }
  }

  void Object(bson_t* document, const char* name, int length, const Json& value, int depth) {
    if (IsTaggedDateTime(value)) {
      Check(bson_append_date_time(document, name, length, TaggedMilliseconds(value)));
      return;
    }
    Deeper(depth);
    bson_t child;
    Check(bson_append_document_begin(document, name, length, &child));
    Members(&child, value, depth + 1);
    Check(bson_append_document_end(document, &child));
  }

  void Array(bson_t* document, const char* name, int length, const Json& value, int depth) {
    Deeper(depth);
    bson_t child;
    Check(bson_append_array_begin(document, name, length, &child));
    std::uint32_t index = 0;
    for (const Json& element : value) {
      char buffer[16];
      const char* key = nullptr;
      const std::size_t keyLength = bson_uint32_to_string(index++, &key, buffer, sizeof(buffer));
      Value(&child, std::string_view(key, keyLength), element, depth + 1);
    }
    Check(bson_append_array_end(document, &child));
  }
};

class Reader {
 public:
  Json Document(bson_iter_t& iterator, int depth) {
    Json object = Json::object();
    std::size_t members = 0;
    while (bson_iter_next(&iterator)) {
      const std::string key = Utf8(bson_iter_key(&iterator));
      if (++members > kMaxSaveMembers) {
        throw SaveFormatError(
            fmt::format("Save has a document with more than {} members", kMaxSaveMembers));
      }
      if (object.contains(key)) Duplicate(key, depth);
      object[key] = Value(iterator, depth);
    }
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
    if (depth == 0 && key == kHeaderKey) throw SaveFormatError("Duplicate header in save file");
    throw SaveFormatError(
        fmt::format("Save has the key {} twice in one document", QuoteForLog(key)));
  }

  Json Value(bson_iter_t& iterator, int depth) {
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
  Document document;
  Writer().Members(document.Get(), object, 0);
  const auto* data = reinterpret_cast<const std::byte*>(bson_get_data(document.Get()));
  return {data, data + document.Get()->len};
}

nlohmann::ordered_json ReadBsonDocument(std::span<const std::byte> bytes) {
  // The smallest document is its length and its closing byte; libbson asserts on less.
  constexpr std::size_t kSmallestDocument = 5;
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
