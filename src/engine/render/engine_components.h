#pragma once

namespace engine {

// Registers the engine's own component types (Camera, Light, MeshRenderer, ScreenText,
// TrailRenderer) under their names, so templates and scenes can name them. Safe to call more
// than once.
void RegisterEngineComponents();

}  // namespace engine
