#pragma once

// Templates name their pictures by resource path; this gives every image and button under a
// root the loaded pictures, so painting never touches the disk.

namespace engine {
class Object;
class Resources;
}  // namespace engine

namespace engine::ui {

// A path that names no picture leaves the element without one: it paints as a plain rectangle.
void LoadUiPictures(Object& root, Resources& resources);

}  // namespace engine::ui
