#pragma once

// Assets by resource path ("Settings/AreaSettingsData", "UI/GameWindow") under the asset root's
// Resources folder, loaded once and cached for the run. Kinds and their files:
//   Template              <path>.json   an object tree to instantiate
//   TextAsset             <path>.json or <path>.txt, the text as it is (configuration entries)
//   nlohmann::ordered_json <path>.json
//   a struct with Visit   <path>.json   a settings object
//   Texture               <path>.png    a picture
//   Font                  <path>.ttf
//   AudioClip             <path>.wav or <path>.ogg
// A missing resource is a null result (the caller decides whether to log it) and is looked for
// again next time; a malformed one throws AssetError naming the file and field.

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/file_asset.h"
#include "engine/assets/settings_reader.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/json_field_reader.h"
#include "engine/scene/template.h"
#include "engine/storage/file_system.h"

namespace engine {

struct TextAsset {
  std::string text;
};

class Resources {
 public:
  // Files are read through `files`; a file that exists but cannot be read is an AssetError.
  Resources(IFileSystem& files, std::filesystem::path resourcesFolder);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  template <typename T>
  [[nodiscard]] std::shared_ptr<const T> Load(std::string_view path) {
    const CacheKey key{typeid(T), std::string(path)};
    if (const auto cached = cache.find(key); cached != cache.end())
      return std::static_pointer_cast<const T>(cached->second);
    std::shared_ptr<const T> loaded = LoadUncached<T>(path);
    if (loaded != nullptr) cache.emplace(key, loaded);
    return loaded;
  }

  // Every resource of the kind directly in `folder`, in byte-wise file-name order.
  template <typename T>
  [[nodiscard]] std::vector<std::shared_ptr<const T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<const T>> loaded;
    for (const std::string& path : List<T>(folder)) {
      if (auto resource = Load<T>(path)) loaded.push_back(std::move(resource));
    }
    return loaded;
  }

  // The paths ("Configs/names") of the resources of the kind directly in `folder`, in byte-wise
  // order. A name that two files share (names.json and names.txt) is there twice, so that
  // callers which need one file per name can tell; Load takes the first extension's.
  template <typename T>
  [[nodiscard]] std::vector<std::string> ListWithDuplicates(std::string_view folder) const {
    return ListFolder(folder, Extensions<T>());
  }

  [[nodiscard]] const std::filesystem::path& Folder() const { return resourcesFolder; }
  // Templates by path through this cache, for readers of scenes and templates.
  [[nodiscard]] const TemplateLookup& Templates() const { return templateLookup; }

 private:
  using CacheKey = std::pair<std::type_index, std::string>;
  struct Found {
    std::string text;
    // The file as errors name it: "Settings/AreaSettingsData.json".
    std::string file;
  };

  static constexpr std::array<std::string_view, 1> kJson = {".json"};
  static constexpr std::array<std::string_view, 2> kJsonOrText = {".json", ".txt"};

  template <typename T>
  static std::span<const std::string_view> Extensions() {
    if constexpr (FileAsset<T>) {
      return T::Extensions();
    } else if constexpr (std::is_same_v<T, TextAsset>) {
      return kJsonOrText;
    } else {
      return kJson;
    }
  }

  template <typename T>
  std::shared_ptr<const T> LoadUncached(std::string_view path) {
    if constexpr (std::is_same_v<T, Template>) {
      return LoadTemplate(path);
    } else if constexpr (FileAsset<T>) {
      auto found = Read(path, Extensions<T>());
      return found ? T::FromFile(std::move(found->text), found->file) : nullptr;
    } else if constexpr (std::is_same_v<T, TextAsset>) {
      auto found = Read(path, Extensions<T>());
      return found ? std::make_shared<const TextAsset>(TextAsset{std::move(found->text)}) : nullptr;
    } else if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
      return LoadJson(path);
    } else {
      static_assert(VisitableStruct<T>,
                    "Resources load templates, text, JSON, settings structs or file assets");
      const auto found = Read(path, Extensions<T>());
      if (!found) return nullptr;
      auto settings = std::make_shared<T>();
      ReadSettings(found->text, found->file, templateLookup,
                   [&settings](FieldVisitor& visitor) { settings->Visit(visitor); });
      return settings;
    }
  }

  std::shared_ptr<const Template> LoadTemplate(std::string_view path);
  std::shared_ptr<const nlohmann::ordered_json> LoadJson(std::string_view path);
  std::optional<Found> Read(std::string_view path, std::span<const std::string_view> extensions);
  std::vector<std::string> ListFolder(std::string_view folder,
                                      std::span<const std::string_view> extensions) const;
  template <typename T>
  [[nodiscard]] std::vector<std::string> List(std::string_view folder) const {
    std::vector<std::string> paths = ListFolder(folder, Extensions<T>());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
  }

  IFileSystem& files;
  std::filesystem::path resourcesFolder;
  std::map<CacheKey, std::shared_ptr<const void>> cache;
  // Templates being read, outermost first, so that one referring back to itself fails instead
  // of recursing.
  std::vector<std::string> loadingTemplates;
  TemplateLookup templateLookup;
};

// Whether a resource path stays inside the resources folder: relative, no "..", no NUL.
[[nodiscard]] bool IsSafeResourcePath(std::string_view path);

}  // namespace engine
