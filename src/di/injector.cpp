#include "di/injector.h"

#include <string>

#include "di/injection_binder.h"

namespace corvane {

Injector::Injector(InjectionBinder& binder) : binder(&binder) {}

Injector::Injector(InjectionBinder& binder, const InjectedArguments& arguments)
    : binder(&binder), arguments(&arguments) {}

void Injector::InjectObject(IInjectable& object) {
  if (object.injected) return;
  const std::string typeName = DemangledTypeName(typeid(object));
  const ObjectFrame frame(*this, typeName);
  InjectOnce(object);
}

Injector::ObjectFrame::ObjectFrame(Injector& injector, std::string_view typeName)
    : binder(*injector.binder) {
  binder.PushObject(typeName);
}

Injector::ObjectFrame::~ObjectFrame() {
  binder.PopFrame();
}

std::shared_ptr<void> Injector::Resolve(const std::type_info& type, std::string_view typeName,
                                        const BindingKey& key) {
  if (arguments != nullptr && key.IsDefault()) {
    if (auto argument = arguments->Find(type)) return argument;
  }
  return binder->Request(type, typeName, key);
}

void Injector::InjectOnce(IInjectable& object) {
  if (object.injected) return;
  // Marked first, so that a path back to the object during its own injection does not refill it;
  // a failed injection is not done.
  object.injected = true;
  try {
    object.Inject(*this);
    object.PostConstruct();
  } catch (...) {
    object.injected = false;
    throw;
  }
}

}  // namespace corvane
