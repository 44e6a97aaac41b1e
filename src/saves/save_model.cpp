/*
 * Checks a save's components as the model is built, so that Get can look one up by class without
 * meeting a null or an ambiguous duplicate.
 */
#include "saves/save_model.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "saves/class_name.h"

namespace corvane {

SaveModel::SaveModel(SerializationHeader header, SaveComponents components,
                     std::shared_ptr<const SaveMeta<>> meta)
    : header(header), components(std::move(components)), meta(std::move(meta)) {
  // A handful of components: a scan costs less than a set.
  for (auto at = this->components.begin(); at != this->components.end(); ++at) {
    // Tested before the dereference below.
    if (*at == nullptr) throw std::invalid_argument("Save has a null component");
    const ISaveComponent& value = **at;
    // typeid on a reference gives the object's actual class, not ISaveComponent.
    const auto same = [&value](const auto& other) {
      const ISaveComponent& earlier = *other;
      return typeid(earlier) == typeid(value);
    };
    // Only the components before this one are searched, so none is compared with itself and each
    // was already found non-null.
    if (std::any_of(this->components.begin(), at, same)) {
      throw std::logic_error("Save has two components of type " + ClassName(typeid(value)));
    }
  }
}

}  // namespace corvane
