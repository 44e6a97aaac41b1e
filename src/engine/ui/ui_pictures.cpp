/*
 * Walks an object tree and fills in the pictures that images and buttons name by path.
 */
#include "engine/ui/ui_pictures.h"

#include <memory>

#include "engine/assets/resources.h"
#include "engine/assets/texture.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace engine::ui {

namespace {

std::shared_ptr<const Texture> Picture(const std::string& path, Resources& resources) {
  return path.empty() ? nullptr : resources.Load<Texture>(path);
}

}  // namespace

void LoadUiPictures(Object& root, Resources& resources) {
  // A picture already set is kept, so running this again fills only the gaps, and one assigned in
  // code is not replaced.
  if (Image* image = root.GetComponent<Image>(); image != nullptr && image->sprite == nullptr) {
    image->sprite = Picture(image->spritePath, resources);
  }
  if (Button* button = root.GetComponent<Button>();
      button != nullptr && button->pressedSprite == nullptr) {
    button->pressedSprite = Picture(button->pressedSpritePath, resources);
  }
  // Goes down depth first, whether or not this object has an image or button itself.
  for (const std::unique_ptr<Object>& child : root.Children())
    LoadUiPictures(*child, resources);
}

}  // namespace engine::ui
