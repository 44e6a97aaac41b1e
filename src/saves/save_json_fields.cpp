/*
 * Turns a component's visited fields into a JSON object and back. One Visit serves both
 * directions: FieldsWriter takes the values it is shown, FieldsReader assigns to them. Each keeps
 * a stack of frames whose last entry is the innermost open container, so every Begin call that
 * opens one needs its End call before the visit moves on to a sibling. An empty name means the
 * current list element or map entry rather than a member.
 */
#include "saves/save_json_fields.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "saves/date_time_json.h"
#include "saves/save_format_error.h"

namespace corvane {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kTypeMember = "$type";

// Builds the tree in place under root. Open pushes a frame and the matching End call pops it, so
// the last frame is where Slot puts the next value.
class FieldsWriter final : public SaveFieldVisitor {
 public:
  // The bottom frame points at this object's own root, so a writer must stay where it was built.
  FieldsWriter() { frames.push_back({&root, {}}); }

  [[nodiscard]] Json Take() { return std::move(root); }

  void Field(std::string_view name, bool& value) override { Put(name, value); }
  void Field(std::string_view name, std::int32_t& value) override { Put(name, value); }
  void Field(std::string_view name, std::int64_t& value) override { Put(name, value); }
  void Field(std::string_view name, double& value) override { Put(name, value); }
  void Field(std::string_view name, std::string& value) override { Put(name, value); }
  void Field(std::string_view name, DateTime& value) override {
    // Refused on writing because FieldsReader applies the same range test and could not load such
    // a date again.
    if (!IsSaveDateTime(value)) {
      throw SaveFormatError(
          fmt::format("A save component holds a date-time outside the years 0001 to 9999 ({} ms)",
                      Milliseconds(value)));
    }
    Put(name, TaggedDateTime(value));
  }
  void Field(std::string_view name, const engine::EnumField& field) override {
    for (const engine::EnumName& entry : field.names) {
      // When two names share a value the first is written; reading maps either one back to that
      // value.
      if (entry.value == field.value) {
        Put(name, entry.name);
        return;
      }
    }
    // A value without a name is written as its number, which reading takes back.
    Put(name, field.value);
  }

  // False tells the visit that there is no value to go on with. An absent member leaves no trace
  // in the object, but a list must keep its length: {1, none, 3} becomes [1, null, 3].
  bool BeginOptional(std::string_view name, bool hasValue) override {
    // Inside a list an empty element stays in place as null; members are left out.
    if (!hasValue && name.empty()) Put(name, nullptr);
    return hasValue;
  }
  bool BeginStruct(std::string_view name) override {
    Open(name, Json::object());
    return true;
  }
  void EndStruct() override { frames.pop_back(); }
  // The container's own size is handed back as the number of elements to visit; only the reader
  // answers with another.
  std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) override {
    Open(name, Json::array());
    return size;
  }
  // Nothing to prepare, since Slot appends for each unnamed value and so the order of visiting is
  // the order in the array.
  void BeginElement(std::size_t /*index*/) override {}
  void EndElement() override {}
  void EndArray() override { frames.pop_back(); }
  std::optional<std::vector<std::string>> BeginMap(std::string_view name,
                                                   std::vector<std::string> keys) override {
    Open(name, Json::object());
    return keys;
  }
  // Remembered in the map's frame for the unnamed value that follows: BeginEntry("gold") and then
  // Field("", 5) gives {"gold": 5}.
  void BeginEntry(const std::string& key) override { frames.back().entryKey = key; }
  void EndEntry() override { frames.back().entryKey.clear(); }
  void EndMap() override { frames.pop_back(); }
  // There is no fallback on writing: an exception from the visit passes through to the caller.
  bool TryVisit(const std::function<void(SaveFieldVisitor&)>& visit) override {
    visit(*this);
    return true;
  }

 private:
  struct Frame {
    Json* node;
    std::string entryKey;
  };

  // Where a value named `name` goes in the innermost container.
  Json& Slot(std::string_view name) {
    // A named value becomes a member, an unnamed one is appended to an array, and an unnamed one
    // in an object goes under the key set by BeginEntry. Asking twice in an array would append
    // twice, so callers take the slot once per value.
    Frame& frame = frames.back();
    if (!name.empty()) return (*frame.node)[std::string(name)];
    if (frame.node->is_array()) return frame.node->emplace_back();
    return (*frame.node)[frame.entryKey];
  }

  template <typename Value>
  void Put(std::string_view name, Value&& value) {
    Slot(name) = std::forward<Value>(value);
  }

  // Containers are filled while they are innermost, so their parents do not move them.
  void Open(std::string_view name, Json container) {
    // The slot's address goes into the new frame. Adding a sibling to the parent may move its
    // earlier children, so this frame has to be popped before that happens.
    Json& slot = Slot(name);
    slot = std::move(container);
    frames.push_back({&slot, {}});
  }

  Json root = Json::object();
  std::vector<Frame> frames;
};

// "/accounts/0/amount", with "~" and "/" escaped as JSON pointers do.
[[nodiscard]] std::string Escape(std::string_view token) {
  std::string escaped;
  for (const char character : token) {
    // One pass over the input, so the "~" of an added "~1" is not escaped again: "a/b~c" becomes
    // "a~1b~0c".
    if (character == '~') {
      escaped += "~0";
    } else if (character == '/') {
      escaped += "~1";
    } else {
      escaped += character;
    }
  }
  return escaped;
}

// Walks an existing tree without changing it. Each frame pairs a node with its JSON pointer, which
// is there for error messages. The tree and the context text are only referred to, so both must
// outlive the reader.
class FieldsReader final : public SaveFieldVisitor {
 public:
  FieldsReader(const Json& object, std::string_view context) : context(context) {
    // No frame exists yet at this point; Pointer allows for that, and the message then speaks of
    // "the value".
    if (!object.is_object()) Fail("", object, "an object");
    frames.push_back({&object, {}});
  }

  void Field(std::string_view name, bool& value) override {
    const Json* member = Member(name);
    if (member == nullptr) return;
    if (!member->is_boolean()) Fail(name, *member, "a boolean");
    value = member->get<bool>();
  }
  void Field(std::string_view name, std::int32_t& value) override {
    const Json* member = Member(name);
    if (member == nullptr) return;
    value = static_cast<std::int32_t>(
        Integer(name, *member, std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max(), "a 32-bit integer"));
  }
  void Field(std::string_view name, std::int64_t& value) override {
    const Json* member = Member(name);
    if (member == nullptr) return;
    value = Integer(name, *member, std::numeric_limits<std::int64_t>::min(),
                    std::numeric_limits<std::int64_t>::max(), "a 64-bit integer");
  }
  void Field(std::string_view name, double& value) override {
    const Json* member = Member(name);
    if (member == nullptr) return;
    // Integers pass as well, so a double stored as 5 is read as 5.0.
    if (!member->is_number()) Fail(name, *member, "a number");
    value = member->get<double>();
  }
  void Field(std::string_view name, std::string& value) override {
    const Json* member = Member(name);
    if (member == nullptr) return;
    if (!member->is_string()) Fail(name, *member, "a string");
    value = member->get<std::string>();
  }
  void Field(std::string_view name, DateTime& value) override {
    const Json* member = Member(name);
    if (member == nullptr) return;
    const std::optional<DateTime> read = ReadDateTime(*member);
    // Text that does not parse, a wrong kind and a date out of range all arrive here as none, and
    // so give the same message.
    if (!read) Fail(name, *member, "a date-time of the years 0001 to 9999");
    value = *read;
  }
  void Field(std::string_view name, const engine::EnumField& field) override {
    const Json* member = Member(name);
    if (member == nullptr) return;
    // A value without a name is written as its number, and read back as it was.
    if (member->is_number_integer()) {
      // The number is taken whether or not a name has that value. Only an unsigned number above
      // the 64-bit signed maximum is refused.
      field.value =
          Integer(name, *member, std::numeric_limits<std::int64_t>::min(),
                  std::numeric_limits<std::int64_t>::max(), "one of the enumeration's names");
      return;
    }
    if (member->is_string()) {
      for (const engine::EnumName& entry : field.names) {
        if (member->get_ref<const std::string&>() == entry.name) {
          field.value = entry.value;
          return;
        }
      }
    }
    Fail(name, *member, "one of the enumeration's names");
  }

  // Missing and null both count as empty. In a list the name is empty and Member looks at the
  // element itself, so the null left by the writer reads back as an empty element.
  bool BeginOptional(std::string_view name, bool /*hasValue*/) override {
    return Member(name) != nullptr;
  }
  bool BeginStruct(std::string_view name) override {
    const Json* member = Member(name);
    if (member == nullptr) return false;
    if (!member->is_object()) Fail(name, *member, "an object");
    // Checked before the frame is pushed, so the pointer in the message is built from the parent's
    // frame and this name.
    if (member->contains(kTypeMember)) {
      throw SaveFormatError(
          fmt::format("{}: {} has a \"$type\" member, which only a component "
                      "itself may have",
                      context, Pointer(name)));
    }
    frames.push_back({member, Pointer(name)});
    return true;
  }
  void EndStruct() override { frames.pop_back(); }
  std::optional<std::size_t> BeginArray(std::string_view name, std::size_t /*size*/) override {
    const Json* member = Member(name);
    if (member == nullptr) return std::nullopt;
    if (!member->is_array()) Fail(name, *member, "an array");
    frames.push_back({member, Pointer(name)});
    // The stored length decides how many elements are visited, not the size the caller passed in.
    return member->size();
  }
  void BeginElement(std::size_t index) override {
    const Frame& array = frames.back();
    // The new frame is complete before the vector grows, so the reference to the array's frame is
    // not used after a possible move.
    frames.push_back({&(*array.node)[index], array.pointer + "/" + std::to_string(index)});
  }
  void EndElement() override { frames.pop_back(); }
  void EndArray() override { frames.pop_back(); }
  std::optional<std::vector<std::string>> BeginMap(std::string_view name,
                                                   std::vector<std::string> /*keys*/) override {
    const Json* member = Member(name);
    if (member == nullptr) return std::nullopt;
    if (!member->is_object()) Fail(name, *member, "an object");
    frames.push_back({member, Pointer(name)});
    std::vector<std::string> keys;
    keys.reserve(member->size());
    // The keys come from the save in its own order and unescaped, as BeginEntry needs them to find
    // the entries.
    for (const auto& entry : member->items())
      keys.push_back(entry.key());
    return keys;
  }
  void BeginEntry(const std::string& key) override {
    const Frame& map = frames.back();
    // The key must be one that BeginMap returned; for an unknown one at() throws the JSON
    // library's exception, not SaveFormatError.
    frames.push_back({&map.node->at(key), map.pointer + "/" + Escape(key)});
  }
  void EndEntry() override { frames.pop_back(); }
  void EndMap() override { frames.pop_back(); }
  bool TryVisit(const std::function<void(SaveFieldVisitor&)>& visit) override {
    // Lets a visit fail without ending the whole read. Only SaveFormatError is caught, and values
    // assigned before the failure stay as they were read.
    const std::size_t open = frames.size();
    try {
      visit(*this);
    } catch (const SaveFormatError&) {
      // The throw skipped the End calls of the containers still open. If the visit began with two
      // frames and failed with four, the upper two are dropped, so the next field is looked up in
      // the right object.
      frames.resize(open);
      return false;
    }
    return true;
  }

 private:
  struct Frame {
    const Json* node;
    std::string pointer;
  };

  // The value named `name` in the innermost object, or the innermost value itself when the name
  // is empty; null when missing or null.
  [[nodiscard]] const Json* Member(std::string_view name) const {
    // With an empty name the node stays the frame's own, which is how list elements and map
    // entries are read.
    const Json* node = frames.back().node;
    if (!name.empty()) {
      const auto found = node->find(name);
      if (found == node->end()) return nullptr;
      node = &*found;
    }
    return node->is_null() ? nullptr : node;
  }

  [[nodiscard]] std::string Pointer(std::string_view name) const {
    // Extends the frame's pointer: "/accounts/0" with the name "amount" gives
    // "/accounts/0/amount".
    std::string pointer = frames.empty() ? std::string() : frames.back().pointer;
    if (!name.empty()) pointer += "/" + Escape(name);
    return pointer;
  }

  [[noreturn]] void Fail(std::string_view name, const Json& member,
                         std::string_view expected) const {
    FailAs(name, DescribeKind(member), expected);
  }

  [[noreturn]] void FailAs(std::string_view name, std::string_view kind,
                           std::string_view expected) const {
    const std::string pointer = Pointer(name);
    throw SaveFormatError(fmt::format("{}: {} is {}, not {}", context,
                                      pointer.empty() ? "the value" : pointer, kind, expected));
  }

  [[nodiscard]] static std::string DescribeKind(const Json& value) {
    // The order matters: is_number also holds for floating-point values, and a tagged date-time
    // would otherwise be described by its plain JSON type.
    if (value.is_number_float()) return "a floating-point number";
    if (value.is_number()) return "an integer";
    if (IsTaggedDateTime(value)) return "a date-time";
    const std::string kind = value.type_name();
    return (kind == "object" || kind == "array" ? "an " : "a ") + kind;
  }

  // Returns only a value within the limits; both failing paths throw. The minimum must not be
  // above zero, because unsigned values are compared with the maximum alone.
  [[nodiscard]] std::int64_t Integer(std::string_view name, const Json& member,
                                     std::int64_t minimum, std::int64_t maximum,
                                     std::string_view expected) const {
    // The library counts unsigned numbers as integers too.
    if (member.is_number_unsigned()) {
      const auto value = member.get<std::uint64_t>();
      // Compared as unsigned, so a value beyond int64 cannot wrap into range. For a 32-bit member
      // 2147483647 passes and 2147483648 falls through to the range error.
      if (value <= static_cast<std::uint64_t>(maximum)) return static_cast<std::int64_t>(value);
    } else if (member.is_number_integer()) {
      const auto value = member.get<std::int64_t>();
      if (value >= minimum && value <= maximum) return value;
    } else {
      Fail(name, member, expected);
    }
    // Only integers get here, so the message names the range as the reason instead of the kind.
    FailAs(name, "an integer out of range", expected);
  }

  // The tagged form, or ISO 8601 text as the text form of a save holds it.
  [[nodiscard]] static std::optional<DateTime> ReadDateTime(const Json& member) {
    if (member.is_string()) return ParseIso8601(member.get_ref<const std::string&>());
    if (!IsTaggedDateTime(member)) return std::nullopt;
    const Json& tag = member.begin().value();
    if (tag.is_string()) return ParseIso8601(tag.get_ref<const std::string&>());
    std::int64_t milliseconds = 0;
    try {
      milliseconds = TaggedMilliseconds(member);
    } catch (const SaveFormatError&) {
      // Turned into none so that the caller reports it with the context and the member's pointer.
      return std::nullopt;
    }
    const DateTime value = DateTimeFromMilliseconds(milliseconds);
    if (!IsSaveDateTime(value)) return std::nullopt;
    return value;
  }

  std::string_view context;
  std::vector<Frame> frames;
};

}  // namespace

nlohmann::ordered_json WriteSaveFields(const SaveVisit& visit) {
  // The visit must have closed all it opened by the time it returns, since Take moves the finished
  // tree out.
  FieldsWriter writer;
  visit(writer);
  return writer.Take();
}

void ReadSaveFields(const nlohmann::ordered_json& object, std::string_view context,
                    const SaveVisit& visit) {
  // Fields are assigned as they are visited, so when this throws, those before the bad one already
  // hold new values.
  FieldsReader reader(object, context);
  visit(reader);
}

}  // namespace corvane
