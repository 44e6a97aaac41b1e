#pragma once

namespace corvane {

class Injector;

// For objects injected through a base: scene components found by the engine's hook, module
// initializers, commands. Injector::InjectObject fills such an object once; later calls, through
// any path, leave it alone.
class IInjectable {
 public:
  IInjectable() = default;
  // A copy is another object: it gets its own injection.
  IInjectable(const IInjectable&) noexcept {}
  IInjectable& operator=(const IInjectable&) noexcept { return *this; }
  virtual ~IInjectable();

  virtual void Inject(Injector&) {}
  // Runs after Inject, with every injection point filled.
  virtual void PostConstruct() {}

 private:
  friend class Injector;

  bool injected = false;
};

}  // namespace corvane
