#pragma once

// Reads a configuration value from JSON through the value's fields (engine::FieldVisitor): the
// same Visit that settings objects have. Members that are missing or null keep their value,
// members nobody asks for are ignored, and a value of the wrong kind, or an integer that does not
// fit its field, is a ConfigParseError naming where it is ("[3].TriesAmount: ...").

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/field_visitor.h"

namespace corvane {

class ConfigJsonReader final : public engine::FieldVisitor {
 public:
  // `root` must outlive the reader.
  explicit ConfigJsonReader(const nlohmann::json& root);

  void Field(std::string_view name, bool& value) override;
  void Field(std::string_view name, std::int32_t& value) override;
  void Field(std::string_view name, std::int64_t& value) override;
  void Field(std::string_view name, float& value) override;
  void Field(std::string_view name, double& value) override;
  void Field(std::string_view name, std::string& value) override;
  void Field(std::string_view name, glm::vec2& value) override;
  void Field(std::string_view name, glm::vec3& value) override;
  void Field(std::string_view name, glm::vec4& value) override;
  void Field(std::string_view name, glm::quat& value) override;
  void Field(std::string_view name, const engine::EnumField& value) override;
  void Field(std::string_view name, const engine::ReferenceField& value) override;
  void Field(std::string_view name, engine::TemplateRef& value) override;

  bool BeginStruct(std::string_view name) override;
  void EndStruct() override;
  std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) override;
  void BeginElement(std::size_t index) override;
  void EndElement() override;
  void EndArray() override;

 private:
  struct Level {
    const nlohmann::json* node;
    std::string path;
  };

  // The member `name` of the current object (the current node itself for an empty name), or
  // null when it is missing or null.
  [[nodiscard]] const nlohmann::json* Member(std::string_view name) const;
  [[nodiscard]] std::string PathOf(std::string_view name) const;
  [[noreturn]] void Refuse(std::string_view name, std::string_view expected,
                           const nlohmann::json& got) const;
  [[nodiscard]] double Number(std::string_view name, const nlohmann::json& value) const;

  std::vector<Level> levels;
};

}  // namespace corvane
