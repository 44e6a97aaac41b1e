#pragma once

namespace corvane {

// Registers the interface module's components for templates.
void RegisterUiModuleComponents();

}  // namespace corvane
