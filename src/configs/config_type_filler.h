#pragma once

#include <memory>
#include <vector>

#include "configs/config_post_processor.h"
#include "configs/config_property_filler.h"

namespace corvane {

class IConfigProperty;
struct Configurable;

// Fills every property of one configuration object, then runs the post-processors and the
// object's own PostProcess. A property that fails is logged and keeps its value; the others are
// still filled.
class ConfigTypeFiller {
 public:
  ConfigTypeFiller(std::shared_ptr<ConfigPropertyFillerFactory> fillerFactory,
                   std::shared_ptr<PostProcessorsFactory> postProcessorsFactory)
      : fillerFactory(std::move(fillerFactory)),
        postProcessorsFactory(std::move(postProcessorsFactory)) {}

  // Throws std::invalid_argument for an empty object; a failing PostProcess leaves through here.
  void Fill(const Configurable& classToBeFilled);

 private:
  void FillProperty(const Configurable& object, IConfigProperty& property) const;

  std::shared_ptr<ConfigPropertyFillerFactory> fillerFactory;
  std::shared_ptr<PostProcessorsFactory> postProcessorsFactory;
  std::vector<IConfigProperty*> propertiesList;
};

}  // namespace corvane
