#pragma once

namespace engine::ui {

// Makes the interface's components known to templates by name.
void RegisterUiComponents();

}  // namespace engine::ui
