#pragma once

// A save component is one owner's part of the save: a plain data class that implements
// ISaveComponent, lists its members in Visit and names its key in the save file:
//
//   struct LevelSave final : corvane::ISaveComponent {
//     static constexpr corvane::SaveComponentAttribute kSaveComponent{"LevelSave"};
//     std::int32_t Level = 1;
//     void Visit(corvane::SaveFieldVisitor& visitor) { VisitSaveField(visitor, "Level", Level); }
//   };

#include <concepts>
#include <string_view>

namespace corvane {

class SaveFieldVisitor;

class ISaveComponent {
 public:
  virtual ~ISaveComponent() = default;
};

// The component's key in the save file.
struct SaveComponentAttribute {
  std::string_view Name;
};

template <typename T>
concept SaveComponent = std::derived_from<T, ISaveComponent> && std::default_initializable<T> &&
    std::copy_constructible<T> && requires(T& component, SaveFieldVisitor& visitor) {
  { T::kSaveComponent } -> std::convertible_to<SaveComponentAttribute>;
  component.Visit(visitor);
};

}  // namespace corvane
