/*
 * Puts the player's name behind a small interface, so that its users need not know about saving,
 * while one component both implements that interface and takes part in saves.
 */
#pragma once

#include <string>
#include <string_view>

#include "levels/user_save.h"
#include "saves/saveable_component.h"

namespace twindle {

class IUserDataProvider {
 public:
  virtual ~IUserDataProvider() = default;
  [[nodiscard]] virtual const std::string& Name() const = 0;
  // False, and nothing saved, for an empty name or the current one.
  virtual bool TrySetName(std::string_view newName) = 0;
};

class UserDataProvider final : public corvane::SaveableComponent<UserSave>,
                               public IUserDataProvider {
 public:
  // A new player's name.
  static constexpr std::string_view kDefaultName = "YOU";

  // A reference to the live field: it shows later changes and must not outlive the provider.
  [[nodiscard]] const std::string& Name() const override { return name; }
  bool TrySetName(std::string_view newName) override;

  [[nodiscard]] UserSave Serialize() override;
  void Deserialize(const UserSave& save, corvane::DateTime lastSaveTime) override;

 protected:
  [[nodiscard]] UserSave PrepareInitialSave() override;

 private:
  // Starts at the default, so Name() isn't empty before a save is read.
  std::string name{kDefaultName};
};

}  // namespace twindle
