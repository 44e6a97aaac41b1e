/*
 * Collects initializers and names from the installers in the order given.
 */
#include "core/context_installers_holder.h"

namespace corvane {

ContextInstallersHolder::ContextInstallersHolder(std::span<IModuleInstaller* const> installers) {
  for (IModuleInstaller* installer : installers) {
    if (auto initializer = installer->LogicInitializer()) {
      logicInitializer.push_back(std::move(initializer));
    }
    // Added even without an initializer, so indexes of the two lists need not match.
    activeAddons.push_back(installer->Name());
  }
}

}  // namespace corvane
