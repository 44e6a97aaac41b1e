#pragma once

namespace twindle {

// The input module's scene components, by the names scene files use.
void RegisterInputComponents();

}  // namespace twindle
