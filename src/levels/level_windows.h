#pragma once

namespace twindle {

// Registers the four level windows for templates.
void RegisterLevelWindows();

}  // namespace twindle
