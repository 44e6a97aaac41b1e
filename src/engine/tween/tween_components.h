#pragma once

namespace engine {

// Registers TweenAnimation under its name. Safe to call more than once.
void RegisterTweenComponents();

}  // namespace engine
