#include "saves/save_model.h"

#include <typeindex>
#include <unordered_set>
#include <utility>

#include "di/type_name.h"

namespace corvane {

SaveModel::SaveModel(SerializationHeader header, SaveComponents components,
                     std::shared_ptr<const SaveMeta<>> meta)
    : header(header), components(std::move(components)), meta(std::move(meta)) {
  std::unordered_set<std::type_index> seen;
  for (const auto& component : this->components) {
    if (component == nullptr) throw std::invalid_argument("Save has a null component");
    if (!seen.insert(typeid(*component)).second) {
      throw std::logic_error("Save has two components of type " +
                             DemangledTypeName(typeid(*component)));
    }
  }
}

}  // namespace corvane
