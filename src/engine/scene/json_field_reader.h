#pragma once

// Reads fields from a JSON object by the names a Visit gives them. A field the JSON lacks keeps
// its value; a key no field claims, or a value of the wrong kind, is an AssetError naming the
// file and the JSON pointer. Object references are collected, not resolved: the tree they point
// into may not be complete yet.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/field_visitor.h"

namespace engine {

class Object;

using TemplateLookup = std::function<std::shared_ptr<const Template>(std::string_view path)>;

struct PendingReference {
  const ReferenceField field;
  std::string path;
  std::string pointer;
  // The object whose component holds the reference: relative paths start there.
  const Object* from;
};

class JsonFieldReader final : public FieldVisitor {
 public:
  struct Context {
    std::string_view file;
    const TemplateLookup* templates = nullptr;
    // Null where object references cannot be (settings files).
    std::vector<PendingReference>* references = nullptr;
    const Object* owner = nullptr;
  };

  // `reservedKeys` of the top object belong to the caller and are not reported as unknown.
  JsonFieldReader(const nlohmann::json& node, std::string pointer, Context context,
                  std::vector<std::string_view> reservedKeys = {});
  ~JsonFieldReader() override;

  // Reports keys of the top object that no field claimed.
  void Finish();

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
  void Field(std::string_view name, const EnumField& field) override;
  void Field(std::string_view name, const ReferenceField& field) override;
  void Field(std::string_view name, TemplateRef& value) override;

  bool BeginStruct(std::string_view name) override;
  void EndStruct() override;
  std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) override;
  void BeginElement(std::size_t index) override;
  void EndElement() override;
  void EndArray() override;

 private:
  struct Frame {
    const nlohmann::json* node;
    std::string pointer;
    std::vector<std::string> claimed;
  };
  struct Located {
    const nlohmann::json* node;
    std::string pointer;
  };

  // The value for `name` in the current frame, or none when the JSON lacks it.
  [[nodiscard]] std::optional<Located> Locate(std::string_view name);
  // A finite number, or an AssetError at the value's pointer.
  [[nodiscard]] double Number(const Located& located) const;
  void CheckClaimed(const Frame& frame, const std::vector<std::string_view>& reserved) const;
  template <typename Vector>
  void ReadVector(std::string_view name, Vector& value);
  [[noreturn]] void Fail(const std::string& pointer, std::string_view what) const;

  Context context;
  std::vector<std::string_view> reservedKeys;
  std::vector<Frame> frames;
};

// "a/b" -> "/a~1b": one step of a JSON pointer.
[[nodiscard]] std::string PointerStep(std::string_view key);
// "<file>: <pointer>: <what>", or "<file>: <what>" at the top level.
[[nodiscard]] std::string AssetMessage(std::string_view file, std::string_view pointer,
                                       std::string_view what);

}  // namespace engine
