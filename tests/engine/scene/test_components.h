/*
 * Gives the scene tests an enum, two plain structs and three components whose Visit methods pass
 * their fields, by name, to a FieldVisitor. That one listing serves both reading from JSON and
 * copying between objects. Including the header is enough to make the components known to the
 * shared registry, because an initialiser at the end registers them during static initialisation.
 */
#pragma once

// Components that only tests name in templates: one field of every kind the visitors know.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace support {

enum class TestShape { Circle, Square, Triangle };

}  // namespace support

// Has to be declared before TestMover visits its `shape`, as a specialisation must come before the
// first use that would instantiate it.
template <>
struct engine::EnumNameTable<support::TestShape> {
  // The numbers must equal the enumerators' values, so Triangle is 2. A new shape needs an entry
  // here and a larger array size.
  static constexpr std::array<engine::EnumName, 3> kNames{
      {{"Circle", 0}, {"Square", 1}, {"Triangle", 2}}};
};

namespace support {

// Used both as a member and as a vector element, so its reference is reached through two kinds of
// nesting.
struct TestWaypoint {
  std::string label;
  glm::vec3 point{0.0f};
  engine::Ref<engine::Object> marker;

  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "label", label);
    engine::VisitField(visitor, "point", point);
    engine::VisitField(visitor, "marker", marker);
  }
};

// Adds a second level: a marker in `home` lies at limits/home/marker as seen from the mover.
struct TestLimits {
  std::int32_t low = 0;
  std::int32_t high = 0;
  TestWaypoint home;

  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "low", low);
    engine::VisitField(visitor, "high", high);
    engine::VisitField(visitor, "home", home);
  }
};

class TestLabel : public engine::Component {
 public:
  std::string text;

  void Visit(engine::FieldVisitor& visitor) override { engine::VisitField(visitor, "text", text); }
};

class TestMover : public engine::Component {
 public:
  bool flag = false;
  std::int32_t count = 0;
  std::int64_t big = 0;
  float speed = 0.0f;
  double precise = 0.0;
  std::string title;
  glm::vec2 offset{0.0f};
  glm::vec3 direction{0.0f};
  glm::vec4 tint{0.0f};
  // glm takes w first, so this is the identity and not a turn about x.
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  TestShape shape = TestShape::Circle;
  TestLimits limits;
  std::vector<TestWaypoint> path;
  engine::Ref<engine::Object> target;
  // A file gives the path of an object, and the reference resolves to the TestLabel on it.
  engine::Ref<TestLabel> label;
  std::vector<engine::Ref<engine::Object>> targets;
  engine::TemplateRef spawn;

  // The names are the keys a template may use. A field left out here would be rejected as unknown
  // in a file and not carried over to a copy.
  void Visit(engine::FieldVisitor& visitor) override {
    engine::VisitField(visitor, "flag", flag);
    engine::VisitField(visitor, "count", count);
    engine::VisitField(visitor, "big", big);
    engine::VisitField(visitor, "speed", speed);
    engine::VisitField(visitor, "precise", precise);
    engine::VisitField(visitor, "title", title);
    engine::VisitField(visitor, "offset", offset);
    engine::VisitField(visitor, "direction", direction);
    engine::VisitField(visitor, "tint", tint);
    engine::VisitField(visitor, "turn", turn);
    engine::VisitField(visitor, "shape", shape);
    engine::VisitField(visitor, "limits", limits);
    engine::VisitField(visitor, "path", path);
    engine::VisitField(visitor, "target", target);
    engine::VisitField(visitor, "label", label);
    engine::VisitField(visitor, "targets", targets);
    engine::VisitField(visitor, "spawn", spawn);
  }
};

// Its Visit depends on state it does not list, so a copy lists other fields than its original.
class TestFickle : public engine::Component {
 public:
  // Not listed by Visit, so a copy keeps the default false even if the original has true.
  bool listsExtra = false;
  std::int32_t extra = 0;

  void Visit(engine::FieldVisitor& visitor) override {
    if (listsExtra) engine::VisitField(visitor, "extra", extra);
  }
};

// Being inline, the variable is one object for the whole program, so registration runs once
// however many sources include the header. The returned value just gives the initialiser something
// to store.
inline const bool kTestComponentsRegistered = [] {
  auto& registry = engine::ComponentRegistry::Shared();
  registry.Register<TestLabel>("TestLabel");
  registry.Register<TestMover>("TestMover");
  registry.Register<TestFickle>("TestFickle");
  return true;
}();

}  // namespace support
