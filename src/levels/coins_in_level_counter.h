#pragma once

namespace twindle {

// The coins earned in the level being played or just completed.
class ICoinsInLevelCounter {
 public:
  virtual ~ICoinsInLevelCounter() = default;

  [[nodiscard]] virtual int CoinsCount() const = 0;
};

// Stands in until the gameplay counts the coins of a level.
class NoCoinsInLevelCounter final : public ICoinsInLevelCounter {
 public:
  [[nodiscard]] int CoinsCount() const override { return 0; }
};

}  // namespace twindle
