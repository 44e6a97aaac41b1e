/*
 * Parses a JSON template or scene into detached object trees in two passes. The first walks the
 * nodes depth first, making each object with its fields, components and children, while reference
 * paths met in component fields are queued in one list shared by the whole read. The second looks
 * those paths up among the finished roots and writes the handles into the fields. A failed check
 * throws an AssetError, and the unique_ptrs then free whatever was built.
 */
#include "engine/scene/object_tree_reader.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/scene/asset_error.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/json_asset.h"
#include "engine/scene/object.h"

namespace engine {

namespace {

using Json = nlohmann::json;

class TreeReader {
 public:
  TreeReader(std::string_view file, const TemplateLookup& templates)
      : file(file), templates(templates) {}

  // Builds one node's subtree. `pointer` grows with the recursion, so the root's first child is
  // read at /children/0. Reference fields in the result stay unresolved until ResolveReferences
  // has run.
  std::unique_ptr<Object> ReadNode(const Json& node, const std::string& pointer) {
    auto object = std::make_unique<Object>();
    ReadNodeFields(*object, node, pointer);
    ReadComponents(*object, node, pointer);
    const auto children = node.find("children");
    if (children != node.end()) {
      const std::string childrenPointer = pointer + "/children";
      RequireArray(*children, childrenPointer);
      for (std::size_t index = 0; index < children->size(); ++index) {
        object->AddDetachedChild(
            ReadNode((*children)[index], childrenPointer + PointerStep(std::to_string(index))));
      }
    }
    return object;
  }

  // Runs once every root is read, since a path may name an object that comes later in the file.
  // `roots` must hold the trees the queue was filled from: the entries point at objects inside
  // them.
  void ResolveReferences(const std::vector<std::unique_ptr<Object>>& roots) {
    for (const PendingReference& reference : references) {
      const Object* target = Resolve(reference, roots);
      if (target == nullptr) {
        Fail(reference.pointer, fmt::format("reference '{}' resolves to nothing", reference.path));
      }
      if (reference.field.kind == HandleKind::Object) {
        reference.field.handle = target->GetHandle();
        continue;
      }
      // A path names only an object, so a component field takes the first component it accepts
      // there; with two that fit, the later one cannot be named.
      const Component* component = FindAccepted(*target, reference.field);
      if (component == nullptr) {
        Fail(reference.pointer, fmt::format("reference '{}' has no {} component", reference.path,
                                            reference.field.typeName()));
      }
      reference.field.handle = component->GetHandle();
    }
  }

  [[noreturn]] void Fail(const std::string& pointer, std::string_view what) const {
    throw AssetError(AssetMessage(file, pointer, what));
  }

  void RequireArray(const Json& node, const std::string& pointer) const {
    if (!node.is_array()) Fail(pointer, "expected an array");
  }

 private:
  void ReadNodeFields(Object& object, const Json& node, const std::string& pointer) {
    std::string name = object.Name();
    bool active = true;
    std::int32_t layer = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    // None of these fields is a reference, so no queue is passed. The two listed keys are read by
    // ReadComponents and ReadNode.
    JsonFieldReader reader(node, pointer, {file, &templates, nullptr, &object},
                           {"components", "children"});
    reader.Field("name", name);
    reader.Field("active", active);
    reader.Field("layer", layer);
    reader.Field("position", position);
    reader.Field("rotation", rotation);
    reader.Field("scale", scale);
    reader.Finish();
    if (layer < 0 || layer >= Object::kLayerCount)
      Fail(pointer + "/layer",
           fmt::format("layer {} is outside 0..{}", layer, Object::kLayerCount - 1));
    object.SetName(std::move(name));
    object.SetActive(active);
    object.SetLayer(layer);
    object.GetTransform().SetLocalPose(position, rotation, scale);
  }

  void ReadComponents(Object& object, const Json& node, const std::string& pointer) {
    const auto components = node.find("components");
    if (components == node.end()) return;
    const std::string componentsPointer = pointer + "/components";
    RequireArray(*components, componentsPointer);
    for (std::size_t index = 0; index < components->size(); ++index) {
      ReadComponent(object, (*components)[index],
                    componentsPointer + PointerStep(std::to_string(index)));
    }
  }

  void ReadComponent(Object& object, const Json& node, const std::string& pointer) {
    // find() on a non-object gives end(), so without this check a wrong kind of node would be
    // reported as a missing type name.
    if (!node.is_object()) Fail(pointer, "expected an object");
    const auto type = node.find("type");
    if (type == node.end() || !type->is_string()) Fail(pointer + "/type", "expected a type name");
    const auto& typeName = type->get_ref<const std::string&>();
    const ComponentType* componentType = ComponentRegistry::Shared().Find(typeName);
    if (componentType == nullptr)
      Fail(pointer + "/type", fmt::format("unknown component type '{}'", typeName));
    Component& component = object.AddComponent(*componentType);
    // The same reader serves `enabled` and then the component's Visit, so Finish has to wait until
    // both have taken their keys.
    JsonFieldReader reader(node, pointer, {file, &templates, &references, &object},
                           {"type", "enabled"});
    bool enabled = true;
    reader.Field("enabled", enabled);
    component.SetEnabled(enabled);
    component.Visit(reader);
    reader.Finish();
  }

  // A path without a leading slash starts at the object holding the component. For
  // "/GameWindow/Header" the slash is dropped, rootName is "GameWindow" and Find gets "Header";
  // "/GameWindow" has no second slash and gives the root itself. The first root with the name
  // decides: when Find fails there, later roots of that name are not tried.
  static const Object* Resolve(const PendingReference& reference,
                               const std::vector<std::unique_ptr<Object>>& roots) {
    std::string_view path = reference.path;
    if (!path.starts_with('/')) return reference.from->Find(path);
    path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots) {
      if (root->Name() != rootName) continue;
      if (slash == std::string_view::npos) return root.get();
      return root->Find(path.substr(slash + 1));
    }
    return nullptr;
  }

  static const Component* FindAccepted(const Object& target, const ReferenceField& field) {
    for (const auto& component : target.Components()) {
      if (field.accepts(*component)) return component.get();
    }
    return nullptr;
  }

  std::string_view file;
  const TemplateLookup& templates;
  std::vector<PendingReference> references;
};

}  // namespace

std::unique_ptr<Object> ReadTemplateTree(std::string_view text, std::string_view file,
                                         const TemplateLookup& templates) {
  const Json json = ParseJsonAsset(text, file);
  TreeReader reader(file, templates);
  std::vector<std::unique_ptr<Object>> roots;
  // The empty pointer stands for the whole document. An absolute path in a template has to start
  // with the name of this single root.
  roots.push_back(reader.ReadNode(json, ""));
  reader.ResolveReferences(roots);
  return std::move(roots.front());
}

std::vector<std::unique_ptr<Object>> ReadSceneTrees(std::string_view text, std::string_view file,
                                                    const TemplateLookup& templates) {
  const Json json = ParseJsonAsset(text, file);
  TreeReader reader(file, templates);
  // items() also walks arrays, with indexes as keys, so without this check [{}] would fail as an
  // unknown field 0.
  if (!json.is_object()) reader.Fail("", "expected an object with \"objects\"");
  std::vector<std::unique_ptr<Object>> roots;
  // Checked before the lookup below, so a misspelt "objects" is an error and not an empty scene;
  // {} is accepted and gives no objects.
  for (const auto& [key, value] : json.items()) {
    if (key != "objects") reader.Fail(PointerStep(key), "unknown field");
  }
  const auto objects = json.find("objects");
  if (objects == json.end()) return roots;
  reader.RequireArray(*objects, "/objects");
  for (std::size_t index = 0; index < objects->size(); ++index)
    roots.push_back(
        reader.ReadNode((*objects)[index], "/objects" + PointerStep(std::to_string(index))));
  reader.ResolveReferences(roots);
  return roots;
}

}  // namespace engine
