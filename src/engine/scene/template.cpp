/*
 * Parses template text into a detached object tree and wraps it as a shared, read-only original.
 */
#include "engine/scene/template.h"

#include "engine/scene/object_tree_reader.h"

namespace engine {

Template::Template(std::string path, std::unique_ptr<Object> root)
    : path(std::move(path)), root(std::move(root)) {}

Template::~Template() = default;

std::shared_ptr<const Template> Template::Parse(std::string_view text, std::string path,
                                                const TemplateLookup& templates) {
  // The suffix goes to the reader only; Path() stays without it.
  auto root = ReadTemplateTree(text, path + ".json", templates);
  return std::make_shared<const Template>(std::move(path), std::move(root));
}

}  // namespace engine
