#pragma once

namespace twindle {

// The pairing game's components, by the names templates use. Safe to call more than once.
void RegisterGameComponents();

}  // namespace twindle
