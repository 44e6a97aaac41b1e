/*
 * Answers a request by finding its binding and returning the value, the cached singleton or a
 * newly created object. Creation can come back into Request through the injector, so a stack of
 * frames records what is under way, for cycle detection and for the "needed by" text. A singleton
 * is recorded once its creation succeeds, after those created for it, so teardown in reverse order
 * releases it before them.
 */
#include "di/injection_binder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "di/binding_error.h"
#include "di/dependency_cycle_error.h"
#include "di/missing_binding_error.h"

namespace corvane {

namespace {

// Frames store this key's address, so it has to outlive them.
const BindingKey kDefaultKey;

}  // namespace

InjectionBinder::InjectionBinder()
    : injector(*this), lifetime(std::make_shared<const bool>(true)) {}

InjectionBinder::~InjectionBinder() {
  destroying = true;
  // Expires before the singletons go, so a command released from one of their destructors finds
  // the binder gone and its run continues nothing.
  lifetime.reset();
  while (!singletonsInCreationOrder.empty()) {
    Binding* binding = singletonsInCreationOrder.back();
    singletonsInCreationOrder.pop_back();
    // The binding's pointer is empty before the object goes, so a request for it from its own
    // destructor throws in Resolve.
    const std::shared_ptr<void> instance = std::move(binding->instance);
  }
  table.Clear();
}

InjectionBinder::FrameScope::FrameScope(InjectionBinder& binder, const Binding& binding)
    : binder(binder) {
  // The chain starts at the repeated binding, not the outermost frame: with A, B and C under way,
  // a request for B reports "B -> C -> B".
  const auto repeated =
      std::find_if(binder.frames.begin(), binder.frames.end(),
                   [&binding](const Frame& frame) { return frame.binding == &binding; });
  if (repeated != binder.frames.end()) {
    std::string chain = "Dependency cycle: ";
    for (auto frame = repeated; frame != binder.frames.end(); ++frame)
      chain += DescribeBinding(frame->typeName, *frame->key) + " -> ";
    chain += DescribeBinding(binding.typeName, binding.key);
    throw DependencyCycleError(chain);
  }
  binder.frames.push_back({&binding, binding.typeName, &binding.key});
}

InjectionBinder::FrameScope::~FrameScope() {
  binder.PopFrame();
}

std::shared_ptr<void> InjectionBinder::Request(const std::type_info& type,
                                               std::string_view typeName, const BindingKey& key) {
  Binding* binding = table.Find(type, key);
  if (binding != nullptr) return Resolve(*binding);
  std::string message = "No binding for " + DescribeBinding(typeName, key);
  if (!frames.empty()) {
    message += " (needed by " + DescribeBinding(frames.back().typeName, *frames.back().key) + ")";
  }
  throw MissingBindingError(message);
}

std::shared_ptr<void> InjectionBinder::Resolve(Binding& binding) {
  if (binding.isValue) {
    if (!binding.valueInjected && binding.injectValue != nullptr) {
      // A value is filled at its first request. The flag is set only afterwards, so a throw leaves
      // the filling to the next request, and a value that needs itself meanwhile is reported as a
      // cycle.
      const FrameScope scope(*this, binding);
      binding.injectValue(injector, binding.valueObject);
      binding.valueInjected = true;
    }
    return binding.instance;
  }
  // Checked ahead of the destroying flag, so singletons not yet released can still be handed out
  // during teardown.
  if (binding.singleton && binding.instance != nullptr) return binding.instance;
  const std::string described = DescribeBinding(binding.typeName, binding.key);
  if (destroying)
    throw std::logic_error(described + " was requested while its binder is destroyed");
  if (binding.create == nullptr) throw BindingError(described + " is bound to no target");
  const FrameScope scope(*this, binding);
  std::shared_ptr<void> made = binding.create(injector);
  if (!binding.singleton) return made;
  // Cached only after create returns: if it throws, nothing is stored and the next request starts
  // over.
  binding.instance = made;
  singletonsInCreationOrder.push_back(&binding);
  return made;
}

void InjectionBinder::PushObject(std::string_view typeName) {
  // The null binding matches no real one, so the object appears in messages but cannot itself be
  // reported as a cycle.
  frames.push_back({nullptr, typeName, &kDefaultKey});
}

void InjectionBinder::PopFrame() {
  frames.pop_back();
}

void InjectionBinder::Remove(const Binding& binding) {
  // The list holds plain pointers, so the entry goes before the binding does; otherwise teardown
  // would follow a dangling one.
  std::erase(singletonsInCreationOrder, &binding);
  table.Remove(binding);
}

}  // namespace corvane
