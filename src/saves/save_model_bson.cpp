/*
 * Writes a save model straight to BSON by acting as a field visitor: a component's registered
 * visit function calls the writer for its members, and the writer appends them to the document on
 * top of a stack of open containers. Struct, array and map calls push a frame that stays open
 * until its matching end call, so begins and ends must pair strictly. The header goes in first,
 * then the components in the model's order, each as a subdocument under its key. Errors leave as
 * exceptions, so a caller gets either the whole document or no bytes.
 */
#include "saves/save_model_bson.h"

#include <array>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "saves/bson_append.h"
#include "saves/save_bson.h"
#include "saves/save_format_error.h"
#include "saves/save_header_json.h"
#include "saves/save_text.h"

namespace corvane {

namespace {

// Writes a visit's members where SaveJsonFields' writer would put them, in BSON.
class BsonFieldWriter final : public SaveFieldVisitor {
 public:
  // The root is borrowed and must outlive the writer. It fills frame 0, so Top() is valid before
  // any container is opened.
  explicit BsonFieldWriter(bson_t* root) { frames[0] = {root, Kind::Document, 0, {}}; }

  void Field(std::string_view name, bool& value) override {
    bson_append::Bool(Top().document, Key(name), value);
  }
  void Field(std::string_view name, std::int32_t& value) override {
    bson_append::Integer(Top().document, Key(name), value);
  }
  void Field(std::string_view name, std::int64_t& value) override {
    bson_append::Integer(Top().document, Key(name), value);
  }
  void Field(std::string_view name, double& value) override {
    bson_append::Double(Top().document, Key(name), value);
  }
  void Field(std::string_view name, std::string& value) override {
    bson_append::Text(Top().document, Key(name), value);
  }
  void Field(std::string_view name, DateTime& value) override {
    // A BSON date is a plain signed 64-bit count of milliseconds and would take any value, so the
    // range has to be enforced before the append.
    if (!IsSaveDateTime(value)) {
      throw SaveFormatError(
          fmt::format("A save component holds a date-time outside the years 0001 to 9999 ({} ms)",
                      Milliseconds(value)));
    }
    bson_append::DateTime(Top().document, Key(name), Milliseconds(value));
  }
  void Field(std::string_view name, const engine::EnumField& field) override {
    // A value listed in the table is written as its name, and the first match wins if two names
    // share a value.
    for (const engine::EnumName& entry : field.names) {
      if (entry.value == field.value) {
        bson_append::Text(Top().document, Key(name), entry.name);
        return;
      }
    }
    // A value without a name is kept as its number rather than lost.
    bson_append::Integer(Top().document, Key(name), field.value);
  }

  bool BeginOptional(std::string_view name, bool hasValue) override {
    // An absent member with a name is simply left out. An array element or map entry comes without
    // a name and needs a null to hold its place: 5, nothing, 7 becomes "0": 5, "1": null, "2": 7.
    if (!hasValue && name.empty()) bson_append::Null(Top().document, Key(name));
    return hasValue;
  }
  bool BeginStruct(std::string_view name) override {
    Open(name, Kind::Document);
    return true;
  }
  void EndStruct() override { Close(); }
  std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) override {
    Open(name, Kind::Array);
    return size;
  }
  // The index can be ignored because Key() counts the elements as they are written, so they must
  // arrive in order with one value each.
  void BeginElement(std::size_t /*index*/) override {}
  void EndElement() override {}
  void EndArray() override { Close(); }
  std::optional<std::vector<std::string>> BeginMap(std::string_view name,
                                                   std::vector<std::string> keys) override {
    // Only a map's keys come from data rather than from a Visit.
    CheckKeysStayDistinct(std::vector<std::string_view>(keys.begin(), keys.end()));
    Open(name, Kind::Document);
    return keys;
  }
  // Kept in the map's own frame, so the entry's value, visited with an empty name, finds its key
  // there even when that value is itself a container.
  void BeginEntry(const std::string& key) override { Top().entryKey = key; }
  void EndEntry() override { Top().entryKey.clear(); }
  void EndMap() override { Close(); }
  bool TryVisit(const std::function<void(SaveFieldVisitor&)>& visit) override {
    visit(*this);
    return true;
  }

 private:
  enum class Kind { Document, Array };

  struct Frame {
    bson_t* document;
    Kind kind;
    std::uint32_t nextIndex;
    std::string entryKey;
  };

  [[nodiscard]] Frame& Top() { return frames[open]; }

  // The member's name, an array element's index, or a map entry's key.
  [[nodiscard]] std::string_view Key(std::string_view name) {
    if (!name.empty()) return name;
    Frame& frame = Top();
    if (frame.kind == Kind::Document) return frame.entryKey;
    const char* key = nullptr;
    // Taking the index also advances it, so Key() must be called exactly once per element. libbson
    // returns either a static string or one formatted into indexBuffer, so the view is good only
    // until the next index is made.
    const std::size_t length =
        bson_uint32_to_string(frame.nextIndex++, &key, indexBuffer, sizeof(indexBuffer));
    return {key, length};
  }

  void Open(std::string_view name, Kind kind) {
    // Checked before the arrays below are indexed; the same limit as the JSON object's writer.
    const int depth = static_cast<int>(open);
    // Must come before the push below, because it reads the entry key or advances the index of the
    // parent's frame.
    const std::string_view key = Key(name);
    bson_t* parent = Top().document;
    // Past the limit there is no slot, and the appending throws before it would use one.
    bson_t* child = open < children.size() ? &children[open].document : nullptr;
    if (kind == Kind::Array) {
      bson_append::BeginArray(parent, key, child, depth);
    } else {
      bson_append::BeginDocument(parent, key, child, depth);
    }
    // Pushed only once the append has succeeded. Frame n uses children[n - 1]: a component opened
    // on the root has depth 0, takes children[0] and becomes frame 1.
    frames[++open] = {child, kind, 0, {}};
  }

  void Close() {
    // After the decrement Top() is the parent, which the end call needs along with the child. The
    // reference stays valid because the frames are a fixed array.
    Frame& closed = frames[open--];
    if (closed.kind == Kind::Array) {
      bson_append::EndArray(Top().document, closed.document);
    } else {
      bson_append::EndDocument(Top().document, closed.document);
    }
    closed.entryKey.clear();
  }

  // Wrapped: libbson's alignment must stay on the type the array holds.
  struct Child {
    bson_t document;
  };

  // The root's frame, then one per open container: nesting is bounded, so nothing is allocated.
  std::array<Frame, kMaxSaveDepth + 1> frames{};
  std::array<Child, kMaxSaveDepth> children{};
  // Index of the top frame and also the number of open containers, so children[open] is the next
  // free slot.
  std::size_t open = 0;
  char indexBuffer[16] = {};
};

void WriteHeader(bson_t* root, const SerializationHeader& header) {
  bson_t child;
  bson_append::BeginDocument(root, kHeaderKey, &child, 0);
  bson_append::DateTime(&child, kSaveDateKey, Milliseconds(header.saveTimestamp));
  bson_append::Integer(&child, kSerializationVersionKey, header.version);
  bson_append::EndDocument(root, &child);
}

}  // namespace

std::vector<std::byte> WriteSaveModelBson(const SaveModel& model, const SaveComponentTypes& types) {
  // The header is appended without passing through the visitor, so its date needs its own range
  // check.
  if (!IsSaveDateTime(model.Header().saveTimestamp)) {
    throw SaveFormatError(
        fmt::format("A save component holds a date-time outside the years 0001 to 9999 ({} ms)",
                    Milliseconds(model.Header().saveTimestamp)));
  }
  bson_append::Document document;
  WriteHeader(document.Get(), model.Header());
  BsonFieldWriter writer(document.Get());
  for (const auto& component : model.Components()) {
    const ISaveComponent& value = *component;
    const SaveComponentType* type = types.FindByType(typeid(value));
    if (type == nullptr) continue;
    // Writing only reads the members, and components are never made const.
    auto& visited = const_cast<ISaveComponent&>(value);
    if (writer.BeginStruct(type->key)) {
      type->visit(visited, writer);
      writer.EndStruct();
    }
  }
  return document.Bytes();
}

}  // namespace corvane
