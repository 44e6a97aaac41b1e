#pragma once

namespace corvane {

// The scene components of the core, by the names scene files use.
void RegisterCoreComponents();

}  // namespace corvane
