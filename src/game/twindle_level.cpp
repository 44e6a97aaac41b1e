/*
 * Deals a level's figures into two columns of halves and shrinks them away when the level fails.
 * Awake publishes the level and connects to the flow signals; LevelStarted then leads to
 * InstantiateFigures, which creates the figures, splits them, shuffles the right column and places
 * both columns. Positions come from casting viewport points through the main camera onto the
 * layers of layerMask. TwindleCustomLevel replaces only the InstantiateFigures step, using
 * authored points and leaving out the shuffle.
 */
#include "game/twindle_level.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>

#include <glm/gtc/quaternion.hpp>

#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/random/random.h"
#include "engine/render/ray.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/tween/transform_tweens.h"
#include "game/animations_settings.h"
#include "game/area_settings.h"
#include "game/gathered_figure.h"
#include "game/level_content_check.h"
#include "game/level_view_provider.h"
#include "game/world_random_streams.h"
#include "levels/level_flow_signals.h"

namespace twindle {

namespace {

// Surfaces farther along the ray than this are not found, and the placement falls back to the zero
// point.
constexpr float kPlacementRayLength = 100.0f;

void PlaceAt(Figure& half, const glm::vec3& point) {
  half.GetObject().GetTransform().SetPosition(point);
}

}  // namespace

void TwindleLevel::Inject(corvane::Injector& injector) {
  levelViewProvider = injector.Get<ILevelViewProvider>();
  levelCompleting = injector.Get<LevelCompleting>();
  levelStarted = injector.Get<LevelStarted>();
  levelFailing = injector.Get<LevelFailing>();
  areaSettings = injector.Get<AreaSettings>();
  animationsSettings = injector.Get<AnimationsSettings>();
  randomStreams = injector.Get<engine::RandomStreams>();
}

void TwindleLevel::Awake() {
  // A level shown outside the game's context (the contact sheets) only stands there.
  if (levelViewProvider == nullptr) return;
  levelViewProvider->SetLevel(this);
  cam = engine::Camera::Main(GetWorld());
  // Taken once on waking; GetFigureZ uses it to recognise a level with a single figure.
  figuresCount = static_cast<int>(gatheredFigures.size());
  startedConnection = levelStarted->Connect([this] { OnLevelStarted(); });
  failingConnection = levelFailing->Connect([this] { OnLevelFailed(); });
}

// The connected lambdas capture this, so they have to be cut before the level goes.
void TwindleLevel::OnDestroy() {
  startedConnection.Disconnect();
  failingConnection.Disconnect();
  // Another level may have published itself before this one is destroyed; clearing without the
  // comparison would drop that newer level.
  if (levelViewProvider != nullptr && levelViewProvider->Level() == this)
    levelViewProvider->SetLevel(nullptr);
}

void TwindleLevel::OnLevelStarted() {
  // Each start places a fresh copy of the area; a view already dealt keeps its halves.
  if (!leftColumn.empty() || !rightColumn.empty()) return;
  try {
    InstantiateFigures();
  } catch (const std::exception& error) {
    // The level stays empty rather than half laid out.
    engine::log::Error("<color=red>Cannot lay out {}: {}</color>", GetObject().Name(),
                       error.what());
  }
}

void TwindleLevel::InstantiateFigures() {
  CreateFigures();
  // Has to come before placing, because a half's index in its column decides its row.
  Shuffle();
  SetColumn(leftColumn, LeftColumnX());
  SetColumn(rightColumn, RightColumnX());
}

void TwindleLevel::CreateFigures() {
  // Runs before anything is instantiated, so bad content throws while the columns are still empty.
  // The loop below relies on it for set templates with a GatheredFigure at their root.
  CheckLevelFigures(*this, GetObject().Name());
  for (const FigureInLevel& entry : gatheredFigures) {
    // Angle is in degrees and turns the whole figure about the vertical axis.
    const glm::quat turn(glm::radians(glm::vec3(0.0f, static_cast<float>(entry.Angle), 0.0f)));
    engine::Object& copy =
        GetWorld().Instantiate(*entry.GatheredFigure.value, &GetObject(), glm::vec3(0.0f), turn);
    SplitFigure(*copy.GetComponent<GatheredFigure>());
  }
}

// Each figure adds one half to either column, so until the shuffle equal indices in the two
// columns belong to the same figure.
void TwindleLevel::SplitFigure(const GatheredFigure& figure) {
  for (std::size_t index = 0; index < figure.figures.size(); ++index)
    (index % 2 == 0 ? leftColumn : rightColumn).push_back(figure.figures[index]);
}

// Gives each right slot a half other than its own while the pool allows it. For A, B, C: slot 0
// may draw B, leaving C and A; if slot 1 draws A, only C is left for slot 2, which may not draw it
// and so keeps it, giving B, A, C. Had slot 1 drawn C, the result would be B, C, A. Either way
// each half appears exactly once.
void TwindleLevel::Shuffle() {
  std::vector<engine::Ref<Figure>> pool = rightColumn;
  for (std::size_t index = 0; index < rightColumn.size(); ++index) {
    const std::optional<engine::Ref<Figure>> candidate =
        GetRandomElementExcept(rightColumn[index], pool);
    // Happens when the pool holds nothing but the slot's own half, as with a single figure; the
    // slot is left as it is.
    if (!candidate) continue;
    rightColumn[index] = *candidate;
    pool.erase(std::find(pool.begin(), pool.end(), *candidate));
  }
}

std::optional<engine::Ref<Figure>> TwindleLevel::RandomElement(
    const std::vector<engine::Ref<Figure>>& list) {
  if (list.empty()) return std::nullopt;
  // Each draw advances the world's "layout" stream, so adding or removing one changes the layouts
  // that follow for the same seed.
  const auto index = WorldRandomStreams::Get(GetWorld(), *randomStreams, "layout")
                         .Range(0, static_cast<std::int64_t>(list.size()));
  return list[static_cast<std::size_t>(index)];
}

// Takes the excepted half out, draws, and puts it back at the end. That reorders the pool, which
// affects what later draws pick. The except argument must not refer to an element of the list
// itself, since erasing would shift it; Shuffle passes one from the right column and a separate
// pool.
std::optional<engine::Ref<Figure>> TwindleLevel::GetRandomElementExcept(
    const engine::Ref<Figure>& except, std::vector<engine::Ref<Figure>>& list) {
  const auto found = std::find(list.begin(), list.end(), except);
  if (found == list.end()) return RandomElement(list);
  list.erase(found);
  const std::optional<engine::Ref<Figure>> drawn = RandomElement(list);
  list.push_back(except);
  return drawn;
}

void TwindleLevel::SetColumn(const std::vector<engine::Ref<Figure>>& column, float x) {
  const float height = RowHeight();
  for (std::size_t index = 0; index < column.size(); ++index) {
    Figure* half = column[index].Get();
    // The index still advances, so a missing half leaves its row empty and the others keep theirs.
    if (half == nullptr) continue;
    const glm::vec3 point{x, height, GetFigureZ(static_cast<int>(index))};
    // The visible cubes, not the half's origin, land on the point.
    PlaceAt(*half, point - half->GetOffset());
  }
}

// The halves stay listed in their columns, so a later LevelStarted on this same view deals nothing
// new.
void TwindleLevel::OnLevelFailed() {
  const float seconds = animationsSettings->Get().disapearTime;
  for (const auto* column : {&leftColumn, &rightColumn}) {
    for (const engine::Ref<Figure>& half : *column) {
      Figure* figure = half.Get();
      // Free cubes under a parent shrunk to nothing would have no finite pose.
      if (figure == nullptr || figure->HasFallenToPieces()) continue;
      engine::TweenLocalScale(figure->GetObject(), 0.0f, seconds);
    }
  }
}

// The main camera of the moment: the level wakes under the splash, whose camera leads until the
// splash goes.
engine::Camera* TwindleLevel::Camera() {
  cam = engine::Camera::Main(GetWorld());
  return cam.Get();
}

glm::vec3 TwindleLevel::GetWorldPosition(float viewportX, float viewportY) {
  glm::vec3 point(0.0f);
  if (engine::Camera* camera = Camera()) {
    const engine::Ray ray = camera->ViewportPointToRay({viewportX, viewportY, 0.0f});
    const auto hit =
        engine::PhysicsWorld::Of(GetWorld()).Raycast(ray, kPlacementRayLength, layerMask);
    if (hit) point = hit->point;
  }
  // The lift is added even without a camera or a hit, in which case the result is (0, 0.5, 0).
  return point + glm::vec3(0.0f, 0.5f, 0.0f);
}

float TwindleLevel::LeftColumnX() {
  const AreaSettingsData& area = areaSettings->Get();
  return GetWorldPosition(area.xOffset, area.yOffset).x;
}

// Mirrors the left column: an xOffset of 0.2 samples the viewport at 0.2 and 0.8. Each of these
// helpers casts its own ray with the current camera.
float TwindleLevel::RightColumnX() {
  const AreaSettingsData& area = areaSettings->Get();
  return GetWorldPosition(1.0f - area.xOffset, area.yOffset).x;
}

float TwindleLevel::RowHeight() {
  const AreaSettingsData& area = areaSettings->Get();
  return GetWorldPosition(area.xOffset, area.yOffset).y;
}

float TwindleLevel::MinZ() {
  const AreaSettingsData& area = areaSettings->Get();
  return GetWorldPosition(area.xOffset, area.yOffset).z;
}

// Sampled at the opposite vertical fraction from MinZ, so the two bound the span the rows share.
float TwindleLevel::MaxZ() {
  const AreaSettingsData& area = areaSettings->Get();
  return GetWorldPosition(area.xOffset, 1.0f - area.yOffset).z;
}

// The first two halves take the ends and later ones fill the space between. With 4 figures from z
// 0 to 6 the step is 2, so indices 0 to 3 land at 0, 6, 2 and 4. A single figure sits in the
// middle, at 3. Indices 0 and 1 return early, so the division is reached only from the third half
// on and its divisor is at least 2.
float TwindleLevel::GetFigureZ(int index) {
  const float minZ = MinZ();
  const float maxZ = MaxZ();
  if (index == 1) return maxZ;
  if (index == 0) return figuresCount == 1 ? (minZ + maxZ) * 0.5f : minZ;
  const float step = (maxZ - minZ) / static_cast<float>(gatheredFigures.size() - 1);
  return minZ + static_cast<float>(index - 1) * step;
}

// Without a shuffle the halves keep the order of gatheredFigures, so point n of each column
// belongs to figure n. The points place the half's origin directly, with no GetOffset correction
// as in SetColumn.
void TwindleCustomLevel::InstantiateFigures() {
  CreateFigures();
  // Points beyond a column's halves have nothing to place.
  const auto place = [](const std::vector<engine::Ref<Figure>>& column,
                        const std::vector<glm::vec3>& points) {
    const std::size_t count = std::min(column.size(), points.size());
    for (std::size_t index = 0; index < count; ++index) {
      if (Figure* half = column[index].Get()) PlaceAt(*half, points[index]);
    }
  };
  place(leftColumn, leftColumnSpawnPoints);
  place(rightColumn, rightColumnSpawnPoints);
}

}  // namespace twindle
