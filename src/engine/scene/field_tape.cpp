/*
 * Copies component fields by running the same Visit twice with different visitors. Recorder
 * appends the source's values to a flat list, and Player walks that list with a cursor while the
 * target's Visit asks for its fields. Nothing but order and type links a value to its field, so
 * Visit must list the same fields in the same order on both sides. A tape is recorded once and can
 * be played into several targets, since playing leaves it unchanged.
 */
#include "engine/scene/field_tape.h"

#include <stdexcept>

#include <fmt/core.h>

#include "engine/scene/component.h"

namespace engine {

namespace {

// Structs and element boundaries leave no entry on the tape; only values and array sizes do. A
// vector of three floats therefore takes four entries: the size 3, then the floats.
class Recorder final : public FieldVisitor {
 public:
  explicit Recorder(std::vector<FieldTape::Value>& values) : values(values) {}

  void Field(std::string_view, bool& value) override { values.emplace_back(value); }
  void Field(std::string_view, std::int32_t& value) override { values.emplace_back(value); }
  void Field(std::string_view, std::int64_t& value) override { values.emplace_back(value); }
  void Field(std::string_view, float& value) override { values.emplace_back(value); }
  void Field(std::string_view, double& value) override { values.emplace_back(value); }
  void Field(std::string_view, std::string& value) override { values.emplace_back(value); }
  void Field(std::string_view, glm::vec2& value) override { values.emplace_back(value); }
  void Field(std::string_view, glm::vec3& value) override { values.emplace_back(value); }
  void Field(std::string_view, glm::vec4& value) override { values.emplace_back(value); }
  void Field(std::string_view, glm::quat& value) override { values.emplace_back(value); }
  // Enumerations are stored as their raw 64-bit number, so their names play no part in copying.
  void Field(std::string_view, const EnumField& field) override {
    values.emplace_back(field.value);
  }
  void Field(std::string_view, const ReferenceField& field) override {
    values.emplace_back(field.handle);
  }
  void Field(std::string_view, TemplateRef& value) override { values.emplace_back(value); }

  bool BeginStruct(std::string_view) override { return true; }
  void EndStruct() override {}
  std::optional<std::size_t> BeginArray(std::string_view, std::size_t size) override {
    values.emplace_back(size);
    return size;
  }
  void BeginElement(std::size_t) override {}
  void EndElement() override {}
  void EndArray() override {}

 private:
  std::vector<FieldTape::Value>& values;
};

// Mirrors Recorder: each overload must take out the same variant alternative that Recorder put in
// for that field type.
class Player final : public FieldVisitor {
 public:
  Player(const std::vector<FieldTape::Value>& values,
         const FieldTape::PlaceReference& placeReference, const Component& target)
      : values(values), placeReference(placeReference), target(target) {}

  void Field(std::string_view name, bool& value) override { value = Next<bool>(name); }
  void Field(std::string_view name, std::int32_t& value) override {
    value = Next<std::int32_t>(name);
  }
  void Field(std::string_view name, std::int64_t& value) override {
    value = Next<std::int64_t>(name);
  }
  void Field(std::string_view name, float& value) override { value = Next<float>(name); }
  void Field(std::string_view name, double& value) override { value = Next<double>(name); }
  void Field(std::string_view name, std::string& value) override {
    value = Next<std::string>(name);
  }
  void Field(std::string_view name, glm::vec2& value) override { value = Next<glm::vec2>(name); }
  void Field(std::string_view name, glm::vec3& value) override { value = Next<glm::vec3>(name); }
  void Field(std::string_view name, glm::vec4& value) override { value = Next<glm::vec4>(name); }
  void Field(std::string_view name, glm::quat& value) override { value = Next<glm::quat>(name); }
  void Field(std::string_view name, const EnumField& field) override {
    field.value = Next<std::int64_t>(name);
  }
  // The slot is not assigned here: the callback gets it together with the recorded handle and
  // decides what the copy refers to.
  void Field(std::string_view name, const ReferenceField& field) override {
    placeReference(field.handle, Next<Handle>(name));
  }
  void Field(std::string_view name, TemplateRef& value) override {
    value = Next<TemplateRef>(name);
  }

  bool BeginStruct(std::string_view) override { return true; }
  void EndStruct() override {}
  // The target's own size is ignored; returning the recorded one makes VisitField resize the
  // vector before its elements are read.
  std::optional<std::size_t> BeginArray(std::string_view name, std::size_t) override {
    return Next<std::size_t>(name);
  }
  void BeginElement(std::size_t) override {}
  void EndElement() override {}
  void EndArray() override {}

  // Catches leftovers, which Next cannot see because it is called only for fields the target asks
  // for.
  void CheckAllUsed() const {
    if (next != values.size()) Mismatch("fewer fields");
  }

 private:
  // Returns the value at the cursor and moves on, throwing if the tape has run out or holds
  // another type there. The name serves only the message and is not compared with the source's.
  template <typename T>
  const T& Next(std::string_view name) {
    if (next >= values.size()) Mismatch(fmt::format("more fields ({})", name));
    const T* value = std::get_if<T>(&values[next]);
    if (value == nullptr) Mismatch(fmt::format("another kind of field for '{}'", name));
    ++next;
    return *value;
  }

  [[noreturn]] void Mismatch(std::string_view what) const {
    throw std::logic_error(fmt::format("{}.Visit lists {} when copied to than when copied from",
                                       target.TypeName(), what));
  }

  // The values, callback and target are borrowed, so a Player must not outlive the call that made
  // it.
  const std::vector<FieldTape::Value>& values;
  const FieldTape::PlaceReference& placeReference;
  const Component& target;
  std::size_t next = 0;
};

}  // namespace

void FieldTape::Record(Component& source) {
  // Clearing first lets one tape be reused for another source.
  values.clear();
  Recorder recorder(values);
  source.Visit(recorder);
}

void FieldTape::Play(Component& target, const PlaceReference& placeReference) const {
  Player player(values, placeReference, target);
  // A mismatch throws partway through, and the fields visited before it keep their new values.
  target.Visit(player);
  player.CheckAllUsed();
}

}  // namespace engine
