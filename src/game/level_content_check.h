#pragma once

// Checks of authored level content that play would otherwise trip over: an area with no figures,
// a figure without exactly two halves, a half without its cubes or cubes root, spawn points that
// do not match their column. Run by the levels tool over the shipped content and by whatever
// loads an area before it is played.

#include <stdexcept>
#include <string_view>

namespace twindle {

class GatheredFigure;
class TwindleLevel;

class LevelContentError final : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// `templatePath` names the template in the message; the figure's halves are counted from 0.
void CheckGatheredFigure(const GatheredFigure& figure, std::string_view templatePath);
// The level's whole figures, each cut into one half a column; its entries are counted from 0.
// What play needs before the halves are made.
void CheckLevelFigures(const TwindleLevel& level, std::string_view templatePath);
// CheckLevelFigures, and a custom level's spawn points match its columns.
void CheckLevelView(const TwindleLevel& level, std::string_view templatePath);

}  // namespace twindle
