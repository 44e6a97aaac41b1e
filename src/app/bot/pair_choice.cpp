/*
 * Picks taps by scanning the columns of the level in their order, so only the wrong half depends
 * on a random draw. A half that is already lifted comes before a fresh pair. Apart from that
 * lifted half, whatever is returned has passed FreeTap and so has a point where it can be tapped
 * now.
 */
#include "app/bot/pair_choice.h"

#include <cstdint>
#include <vector>

#include "app/bot/half_aim.h"
#include "app/bot/partner_query.h"

namespace twindle {

bool IsFree(const Figure& half) {
  return !half.isInMergeProcess && !half.isUp;
}

namespace {

// Takes null, so that the result of FindPartner can be passed straight in. A free half that is off
// the screen or covered is refused as well.
std::optional<HalfTap> FreeTap(Figure* half, const engine::Camera& camera,
                               const engine::Screen& screen) {
  if (half == nullptr || !IsFree(*half)) return std::nullopt;
  const std::optional<glm::vec2> point = HalfTapPoint(*half, camera, screen);
  if (!point) return std::nullopt;
  return HalfTap{.half = half, .point = *point};
}

}  // namespace

namespace {

// A half lifted and waiting for its partner, as a player sees it standing up.
std::optional<PairChoice> LiftedPair(const TwindleLevel& level, const engine::Camera& camera,
                                     const engine::Screen& screen) {
  // Either column may hold the lifted half; its partner is looked for in the opposite one.
  for (const auto* column : {&level.leftColumn, &level.rightColumn}) {
    const auto& other = column == &level.leftColumn ? level.rightColumn : level.leftColumn;
    for (const engine::Ref<Figure>& reference : *column) {
      Figure* half = reference.Get();
      if (half == nullptr || half->isInMergeProcess || !half->isUp) continue;
      const std::optional<HalfTap> partner = FreeTap(FindPartner(*half, other), camera, screen);
      if (!partner) continue;
      // The first half's point stays at its default of zero, since firstIsUp tells the caller not
      // to tap it.
      return PairChoice{.first = HalfTap{.half = half}, .partner = *partner, .firstIsUp = true};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<PairChoice> ChoosePair(const TwindleLevel& level, const engine::Camera& camera,
                                     const engine::Screen& screen) {
  // A lifted half whose partner cannot be tapped now does not block the choice: the search goes on
  // to fresh pairs.
  if (std::optional<PairChoice> lifted = LiftedPair(level, camera, screen)) return lifted;
  for (const engine::Ref<Figure>& left : level.leftColumn) {
    const std::optional<HalfTap> first = FreeTap(left.Get(), camera, screen);
    if (!first) continue;
    Figure* partnerHalf = FindPartner(*first->half.Get(), level.rightColumn);
    const std::optional<HalfTap> partner = FreeTap(partnerHalf, camera, screen);
    // A left half is passed over when its partner cannot be tapped, so the first half is not
    // offered without the second.
    if (partner) return PairChoice{.first = *first, .partner = *partner};
  }
  return std::nullopt;
}

std::optional<HalfTap> ChooseWrongHalf(const TwindleLevel& level, const Figure& partner,
                                       const engine::Camera& camera, const engine::Screen& screen,
                                       engine::RandomStream& random) {
  std::vector<HalfTap> wrong;
  for (const engine::Ref<Figure>& right : level.rightColumn) {
    // Compared by address: a half of another copy of the same figure still counts as wrong.
    if (right.Get() == &partner) continue;
    if (std::optional<HalfTap> tap = FreeTap(right.Get(), camera, screen)) wrong.push_back(*tap);
  }
  // Left before the draw, so a level without a wrong half takes nothing from the random stream.
  if (wrong.empty()) return std::nullopt;
  // The draw serves directly as an index, which relies on an exclusive upper bound: three halves
  // need 0 to 2.
  const auto index = random.Range(0, static_cast<std::int64_t>(wrong.size()));
  return wrong[static_cast<std::size_t>(index)];
}

std::optional<glm::vec2> TapPointOfUntaken(const engine::Ref<Figure>& half,
                                           const engine::Camera& camera,
                                           const engine::Screen& screen) {
  const Figure* figure = half.Get();
  // Unlike IsFree, this accepts a lifted half; only a match in progress rules it out.
  if (figure == nullptr || figure->isInMergeProcess) return std::nullopt;
  return HalfTapPoint(*figure, camera, screen);
}

}  // namespace twindle
