/*
 * Walks a JSON value in step with a visitor's calls and copies what it finds into the caller's
 * variables. A stack of frames holds the current position: structs, arrays and elements push a
 * frame, their End calls pop it, and reads go through one lookup in the top frame. That lookup
 * also notes the key as claimed, so that closing a struct, or Finish for the top object, can
 * report a leftover key. The frames point into the caller's JSON, which has to outlive the reader
 * and stay unchanged.
 */
#include "engine/scene/json_field_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/core.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/asset_error.h"

namespace engine {

namespace {

using Json = nlohmann::json;

std::string_view KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::discarded: return "nothing";
    case Json::value_t::binary: return "binary data";
    // Signed, unsigned and floating-point values are separate types to nlohmann but one kind to
    // whoever reads the message.
    default: return "a number";
  }
}

// What a value is, for messages; a number is shown itself ("found 3.5").
std::string Found(const Json& value) {
  if (value.is_number()) return value.dump();
  return std::string(KindOf(value));
}

std::optional<double> FiniteNumber(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<std::int64_t> Integer(const Json& value) {
  // Unsigned goes first because is_number_integer is true for it as well, and reading a value
  // above the int64 maximum as signed would wrap to a negative number.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  const std::optional<double> number = FiniteNumber(value);
  // 3.0 is an integer; 2^63 and beyond are not an int64.
  if (!number || std::trunc(*number) != *number || std::fabs(*number) >= 9.2e18)
    return std::nullopt;
  // The bound of 9.2e18 lies a little under 2^63 (about 9.223e18), so this cast cannot overflow.
  // 3.5 never gets here, since its truncation, 3, differs from it.
  return static_cast<std::int64_t>(*number);
}

}  // namespace

// Escapes in a single pass, so the '~' an escape brings in is not escaped again: "a~/b" becomes
// "/a~0~1b".
std::string PointerStep(std::string_view key) {
  std::string step = "/";
  for (const char character : key) {
    if (character == '~') {
      step += "~0";
    } else if (character == '/') {
      step += "~1";
    } else {
      step += character;
    }
  }
  return step;
}

std::string AssetMessage(std::string_view file, std::string_view pointer, std::string_view what) {
  if (pointer.empty()) return fmt::format("{}: {}", file, what);
  return fmt::format("{}: {}: {}", file, pointer, what);
}

JsonFieldReader::JsonFieldReader(const Json& node, std::string pointer, Context context,
                                 std::vector<std::string_view> reservedKeys)
    : context(context), reservedKeys(std::move(reservedKeys)) {
  if (!node.is_object()) Fail(pointer, fmt::format("expected an object, found {}", KindOf(node)));
  // Only the address of the node is kept. The file name in the context and the reserved keys are
  // views, so their text must outlive the reader too.
  frames.push_back({&node, std::move(pointer), {}});
}

JsonFieldReader::~JsonFieldReader() = default;

// Call it after the last field, with all structs and arrays closed. The destructor checks nothing,
// so without this call leftover keys of the top object go unreported.
void JsonFieldReader::Finish() {
  CheckClaimed(frames.front(), reservedKeys);
}

std::optional<JsonFieldReader::Located> JsonFieldReader::Locate(std::string_view name) {
  Frame& frame = frames.back();
  // An empty name means the frame's own value. This is how a plain array element is read:
  // BeginElement makes it the top frame, then Field("") takes it. BeginStruct("") likewise opens
  // an object element, and its keys are then checked by EndStruct.
  if (name.empty()) return Located{frame.node, frame.pointer};
  if (!frame.node->is_object()) return std::nullopt;
  const auto found = frame.node->find(name);
  if (found == frame.node->end()) return std::nullopt;
  // Claimed before the caller looks at the value. Claiming a key twice does no harm, as the list
  // is only searched.
  frame.claimed.emplace_back(name);
  return Located{&*found, frame.pointer + PointerStep(name)};
}

void JsonFieldReader::CheckClaimed(const Frame& frame,
                                   const std::vector<std::string_view>& reserved) const {
  if (!frame.node->is_object()) return;
  // Stops at the first leftover key. This JSON type sorts its keys, so with both "b" and "a"
  // unknown it is "a" that gets reported.
  for (const auto& item : frame.node->items()) {
    const std::string& key = item.key();
    const auto isKey = [&key](std::string_view name) { return name == key; };
    if (std::any_of(frame.claimed.begin(), frame.claimed.end(), isKey) ||
        std::any_of(reserved.begin(), reserved.end(), isKey))
      continue;
    Fail(frame.pointer + PointerStep(key), "unknown field");
  }
}

// Does not return, which is why callers use a value right after its check without an else branch.
void JsonFieldReader::Fail(const std::string& pointer, std::string_view what) const {
  throw AssetError(AssetMessage(context.file, pointer, what));
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
  const auto located = Locate(name);
  if (!located) return;
  if (!located->node->is_boolean())
    Fail(located->pointer, fmt::format("expected a boolean, found {}", KindOf(*located->node)));
  // Assigned only after the check, as in the other overloads: a field that fails keeps the value
  // it had.
  value = located->node->get<bool>();
}

void JsonFieldReader::Field(std::string_view name, std::int32_t& value) {
  const auto located = Locate(name);
  if (!located) return;
  const std::optional<std::int64_t> number = Integer(*located->node);
  // The range is tested in 64 bits, before narrowing: 3000000000 is a fine int64 but above
  // 2147483647, so it is refused rather than wrapped.
  if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
      *number > std::numeric_limits<std::int32_t>::max())
    Fail(located->pointer,
         fmt::format("expected a 32-bit integer, found {}", Found(*located->node)));
  value = static_cast<std::int32_t>(*number);
}

void JsonFieldReader::Field(std::string_view name, std::int64_t& value) {
  const auto located = Locate(name);
  if (!located) return;
  const std::optional<std::int64_t> number = Integer(*located->node);
  if (!number)
    Fail(located->pointer,
         fmt::format("expected a 64-bit integer, found {}", Found(*located->node)));
  value = *number;
}

double JsonFieldReader::Number(const Located& located) const {
  const std::optional<double> number = FiniteNumber(*located.node);
  if (!number)
    Fail(located.pointer, fmt::format("expected a number, found {}", KindOf(*located.node)));
  return *number;
}

void JsonFieldReader::Field(std::string_view name, float& value) {
  const auto located = Locate(name);
  if (!located) return;
  const double number = Number(*located);
  // Compared as doubles, because 1e39 is finite as a double but has no finite float to be cast to.
  if (std::fabs(number) > std::numeric_limits<float>::max())
    Fail(located->pointer, fmt::format("expected a 32-bit float, found {}", Found(*located->node)));
  value = static_cast<float>(number);
}

void JsonFieldReader::Field(std::string_view name, double& value) {
  const auto located = Locate(name);
  if (located) value = Number(*located);
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
  const auto located = Locate(name);
  if (!located) return;
  if (!located->node->is_string())
    Fail(located->pointer, fmt::format("expected a string, found {}", KindOf(*located->node)));
  value = located->node->get<std::string>();
}

// Reads an array of exactly as many numbers as the vector has components. A wrong kind or length
// is reported at the array itself, a bad component at its own index, such as "/size/1".
template <typename Vector>
void JsonFieldReader::ReadVector(std::string_view name, Vector& value) {
  constexpr auto kLength = static_cast<std::size_t>(Vector::length());
  const auto located = Locate(name);
  if (!located) return;
  const Json& node = *located->node;
  const auto fail = [this](const std::string& pointer) {
    Fail(pointer, fmt::format("expected an array of {} numbers", Vector::length()));
  };
  if (!node.is_array() || node.size() != kLength) fail(located->pointer);
  // Filled on the side, so that a bad third component does not leave the caller's vector half
  // overwritten.
  Vector read{};
  for (std::size_t index = 0; index < kLength; ++index) {
    const std::optional<double> number = FiniteNumber(node[index]);
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max())
      fail(located->pointer + PointerStep(std::to_string(index)));
    read[static_cast<typename Vector::length_type>(index)] = static_cast<float>(*number);
  }
  value = read;
}

void JsonFieldReader::Field(std::string_view name, glm::vec2& value) {
  ReadVector(name, value);
}
void JsonFieldReader::Field(std::string_view name, glm::vec3& value) {
  ReadVector(name, value);
}
void JsonFieldReader::Field(std::string_view name, glm::vec4& value) {
  ReadVector(name, value);
}

void JsonFieldReader::Field(std::string_view name, glm::quat& value) {
  const auto located = Locate(name);
  if (!located) return;
  const Json& node = *located->node;
  // Three numbers are Euler angles in degrees; four are a quaternion as x, y, z, w.
  if (node.is_array() && node.size() == 3) {
    glm::vec3 degrees{};
    // Looks the name up again and claims it a second time. The size is known to be 3 by now, so
    // only a component can still fail.
    ReadVector(name, degrees);
    value = glm::quat(glm::radians(degrees));
    return;
  }
  glm::vec4 raw{};
  // Checked here although ReadVector checks the length too, so that the message names both
  // accepted forms.
  if (!node.is_array() || node.size() != 4)
    Fail(located->pointer, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  ReadVector(name, raw);
  // The file has w last, glm's constructor takes it first.
  const glm::quat rotation{raw.w, raw.x, raw.y, raw.z};
  const float length = glm::length(rotation);
  // Written as "not greater" so that a NaN length fails as well. Other lengths are divided out:
  // [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1], the identity.
  if (!(length > 1e-6f)) Fail(located->pointer, "a quaternion of length zero is no rotation");
  value = rotation / length;
}

void JsonFieldReader::Field(std::string_view name, const EnumField& field) {
  const auto located = Locate(name);
  if (!located) return;
  if (!located->node->is_string())
    Fail(located->pointer, fmt::format("expected a name, found {}", KindOf(*located->node)));
  const auto& text = located->node->get_ref<const std::string&>();
  // Names must match exactly, case included; if a name is listed twice, the first entry wins.
  for (const EnumName& entry : field.names) {
    if (entry.name != text) continue;
    field.value = entry.value;
    return;
  }
  Fail(located->pointer, fmt::format("unknown value '{}'", text));
}

void JsonFieldReader::Field(std::string_view name, const ReferenceField& field) {
  const auto located = Locate(name);
  if (!located) return;
  // Null clears the handle at once and comes before the check for a reference list, so it is
  // accepted even where paths are not.
  if (located->node->is_null()) {
    field.handle = {};
    return;
  }
  if (!located->node->is_string())
    Fail(located->pointer, fmt::format("expected a path, found {}", KindOf(*located->node)));
  if (context.references == nullptr)
    Fail(located->pointer, "references to objects are only allowed in templates and scenes");
  // The handle is not touched here; it keeps its value until the collected list is resolved. The
  // entry has its own copies of the field and both strings, so it may outlive this reader, but the
  // owner is a plain pointer and must still exist when it is used.
  context.references->push_back(
      {field, located->node->get<std::string>(), located->pointer, context.owner});
}

void JsonFieldReader::Field(std::string_view name, TemplateRef& value) {
  const auto located = Locate(name);
  if (!located) return;
  if (located->node->is_null()) {
    value = {};
    return;
  }
  if (!located->node->is_string())
    Fail(located->pointer,
         fmt::format("expected a resource path, found {}", KindOf(*located->node)));
  std::string path = located->node->get<std::string>();
  // No lookup, an empty function and a lookup that finds nothing all give null, and so the same
  // "not found" error below.
  std::shared_ptr<const Template> found =
      context.templates != nullptr && *context.templates ? (*context.templates)(path) : nullptr;
  if (found == nullptr) Fail(located->pointer, fmt::format("template '{}' not found", path));
  // The path is moved only now, because the message above still needs it.
  value = {std::move(path), std::move(found)};
}

// False means no frame was pushed, so EndStruct must not be called then: it would pop the frame of
// the enclosing value.
bool JsonFieldReader::BeginStruct(std::string_view name) {
  const auto located = Locate(name);
  if (!located) return false;
  if (!located->node->is_object())
    Fail(located->pointer, fmt::format("expected an object, found {}", KindOf(*located->node)));
  frames.push_back({located->node, located->pointer, {}});
  return true;
}

void JsonFieldReader::EndStruct() {
  // The reserved keys belong to the top object alone, so a nested struct passes none.
  CheckClaimed(frames.back(), {});
  frames.pop_back();
}

// Returns the count found in the JSON; the size the caller passes in is ignored. Without a value
// no frame is pushed, and EndArray must not follow.
std::optional<std::size_t> JsonFieldReader::BeginArray(std::string_view name, std::size_t) {
  const auto located = Locate(name);
  if (!located) return std::nullopt;
  if (!located->node->is_array())
    Fail(located->pointer, fmt::format("expected an array, found {}", KindOf(*located->node)));
  frames.push_back({located->node, located->pointer, {}});
  return located->node->size();
}

void JsonFieldReader::BeginElement(std::size_t index) {
  const Frame& array = frames.back();
  // The index must be below the count BeginArray returned, as nlohmann does not check it on a
  // const array. The new frame is complete before the push can move the stack, so reading through
  // `array` is still valid here.
  frames.push_back({&(*array.node)[index], array.pointer + PointerStep(std::to_string(index)), {}});
}

void JsonFieldReader::EndElement() {
  // Checks no keys: an element that is an object has them checked when it is read as a struct with
  // an empty name.
  frames.pop_back();
}

void JsonFieldReader::EndArray() {
  frames.pop_back();
}

}  // namespace engine
