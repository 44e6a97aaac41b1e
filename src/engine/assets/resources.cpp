/*
 * Finds resource files under one folder, trying a kind's extensions in order, and lists what a
 * folder holds. Both ways in check the path first, and a refused path looks to the caller like a
 * missing resource. Templates that refer to others come back through the lookup made in the
 * constructor, so nested ones share the cache and pass the same check for cycles.
 */
#include "engine/assets/resources.h"

#include <algorithm>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/scene/asset_error.h"
#include "engine/scene/json_asset.h"

namespace engine {

// Splits at each slash and compares whole segments: "a/../b" is refused at its second segment,
// while "a..b" passes.
bool IsSafeResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos ||
      path.find('\\') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (path.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

// The lookup captures `this`, which holds because the class cannot be copied.
Resources::Resources(IFileSystem& files, std::filesystem::path resourcesFolder)
    : files(files),
      resourcesFolder(std::move(resourcesFolder)),
      templateLookup([this](std::string_view path) { return Load<Template>(path); }) {}

Resources::~Resources() = default;

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
  const auto found = Read(path, kJson);
  if (!found) return nullptr;
  // Parsing a template can load others before it returns, so a path still in the list means a
  // cycle. If A refers to B and B to A, the message shows "A -> B -> A".
  if (std::find(loadingTemplates.begin(), loadingTemplates.end(), path) != loadingTemplates.end()) {
    std::string chain;
    for (const std::string& loading : loadingTemplates)
      chain += loading + " -> ";
    throw AssetError(AssetMessage(
        found->file, "", fmt::format("the template refers back to itself ({}{})", chain, path)));
  }
  loadingTemplates.emplace_back(path);
  try {
    auto loaded = Template::Parse(found->text, std::string(path), templateLookup);
    loadingTemplates.pop_back();
    return loaded;
  } catch (...) {
    // Popped on failure too, or a later attempt at the same path would be reported as a cycle.
    loadingTemplates.pop_back();
    throw;
  }
}

std::shared_ptr<const nlohmann::ordered_json> Resources::LoadJson(std::string_view path) {
  const auto found = Read(path, kJson);
  if (!found) return nullptr;
  return std::make_shared<const nlohmann::ordered_json>(
      ParseOrderedJsonAsset(found->text, found->file));
}

std::optional<Resources::Found> Resources::Read(std::string_view path,
                                                std::span<const std::string_view> extensions) {
  if (!IsSafeResourcePath(path)) {
    // Paths can come from remote configuration: nothing outside the resources is read.
    log::Warning("Resource path '{}' is not allowed", path);
    return std::nullopt;
  }
  for (const std::string_view extension : extensions) {
    const std::string file = fmt::format("{}{}", path, extension);
    std::optional<std::string> text;
    try {
      text = files.ReadFile(resourcesFolder / file);
    } catch (const FileSystemError& error) {
      throw AssetError(AssetMessage(file, "", error.what()));
    }
    // The first extension with a file wins; the remaining ones are not tried.
    if (text) return Found{std::move(*text), file};
  }
  return std::nullopt;
}

std::vector<std::string> Resources::ListFolder(std::string_view folder,
                                               std::span<const std::string_view> extensions) const {
  std::vector<std::string> paths;
  if (!IsSafeResourcePath(folder)) {
    log::Warning("Resource path '{}' is not allowed", folder);
    return paths;
  }
  std::error_code error;
  // With the error code passed in, a folder that cannot be opened gives an empty list instead of
  // throwing.
  for (const auto& entry :
       std::filesystem::directory_iterator(resourcesFolder / std::string(folder), error)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension().string();
    if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
    paths.push_back(fmt::format("{}/{}", folder, entry.path().stem().string()));
  }
  // Directory order is unspecified. Sorting also puts equal names side by side, which List needs
  // to remove duplicates.
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace engine
