/*
 * Ties a component's life to its memory pool, the shared handle table and the world of its object.
 * The object pointer may be null, and so may the object's world, so the calls into the world test
 * both first.
 */
#include "engine/scene/component.h"

#include <stdexcept>

#include <fmt/core.h>

#include "engine/scene/component_type.h"
#include "engine/scene/object.h"
#include "engine/scene/slot_pool.h"
#include "engine/scene/world.h"

namespace engine {

void* Component::operator new(std::size_t size) {
  return SlotPool::AllocateShared(size);
}

void* Component::operator new(std::size_t size, std::align_val_t alignment) {
  return ::operator new(size, alignment);
}

// The size must match the one allocated with; the virtual destructor makes it that of the most
// derived type, even when deleting through a base pointer.
void Component::operator delete(void* memory, std::size_t size) noexcept {
  SlotPool::FreeShared(memory, size);
}

// The unsized form: clang builds without sized deallocation do not declare the sized one.
void Component::operator delete(void* memory, std::size_t /*size*/,
                                std::align_val_t alignment) noexcept {
  ::operator delete(memory, alignment);
}

Component::Component() : handle(HandleTable::Shared().Acquire(this, HandleKind::Component)) {}

Component::~Component() {
  // The world drops its record while the handle is still valid; releasing the handle then makes
  // remaining copies of it stale.
  if (object != nullptr && object->GetWorld() != nullptr)
    object->GetWorld()->ForgetComponent(*this);
  HandleTable::Shared().Release(handle);
}

void Component::Visit(FieldVisitor& /*visitor*/) {}

std::size_t Component::SiblingCount() const {
  return object->Components().size();
}

Component* Component::SiblingAt(std::size_t index) const {
  return object->Components()[index].get();
}

World& Component::GetWorld() const {
  World* world = object == nullptr ? nullptr : object->GetWorld();
  if (world == nullptr) {
    throw std::logic_error(
        fmt::format("Component {} is not in a world (it belongs to a template)", TypeName()));
  }
  return *world;
}

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // Outside a world only the flag changes, with no refresh.
  if (object != nullptr && object->GetWorld() != nullptr)
    object->GetWorld()->RefreshComponent(*this);
}

std::string_view Component::TypeName() const {
  return type == nullptr ? std::string_view("Component") : std::string_view(type->name);
}

void Component::Update() {
  // An override should not call this base version, since that would set the flag for it too.
  noUpdate = true;
}

void Component::LateUpdate() {
  noLateUpdate = true;
}

}  // namespace engine
