#pragma once

// An object tree loaded from a template file, kept detached as the original that Instantiate
// copies. Its objects never run.

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/json_field_reader.h"
#include "engine/scene/object.h"

namespace engine {

class Template {
 public:
  Template(std::string path, std::unique_ptr<Object> root);
  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  // Throws AssetError for a malformed file.
  [[nodiscard]] static std::shared_ptr<const Template> Parse(std::string_view text,
                                                             std::string path,
                                                             const TemplateLookup& templates);

  // The resource path it was loaded from ("UI/GameWindow").
  [[nodiscard]] const std::string& Path() const { return path; }
  [[nodiscard]] const Object& Root() const { return *root; }

  template <typename T>
  [[nodiscard]] const T* RootComponent() const {
    return root->GetComponent<T>();
  }

 private:
  std::string path;
  std::unique_ptr<Object> root;
};

}  // namespace engine
