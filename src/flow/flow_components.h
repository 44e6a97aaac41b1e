#pragma once

namespace twindle {

// The flow's scene components, by the names scene files use.
void RegisterFlowComponents();

}  // namespace twindle
