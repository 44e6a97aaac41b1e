/*
 * Fills a configuration object in three passes: its properties, their post-processors by priority,
 * then the object's own PostProcess. A failure in the first two passes is logged and the next
 * property goes on, so a post-processor can be handed a property that was never filled.
 */
#include "configs/config_type_filler.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "configs/config_errors.h"
#include "configs/config_property.h"
#include "configs/configurable_types.h"
#include "engine/log/log.h"

namespace corvane {

void ConfigTypeFiller::Fill(const Configurable& classToBeFilled) {
  if (classToBeFilled.object == nullptr || !classToBeFilled.properties) {
    throw std::invalid_argument("Value cannot be null. (Parameter 'classToBeFilled')");
  }
  // The list is a member that outlives the call; without clearing, a second Fill would process the
  // previous object's properties again.
  propertiesList.clear();
  for (IConfigProperty* property : classToBeFilled.properties()) {
    if (property != nullptr) propertiesList.push_back(property);
  }
  for (IConfigProperty* property : propertiesList) {
    try {
      FillProperty(classToBeFilled, *property);
    } catch (...) {
      engine::log::Error("{}", DescribeConfigFailure(std::current_exception()));
    }
  }
  std::vector<IConfigProperty*> byPriority = propertiesList;
  // Stable, so equal priorities keep their listed order: priorities 1, 5, 1 run as second, first,
  // third.
  std::stable_sort(byPriority.begin(), byPriority.end(),
                   [](const IConfigProperty* left, const IConfigProperty* right) {
                     return left->Attribute().Priority > right->Attribute().Priority;
                   });
  for (IConfigProperty* property : byPriority) {
    try {
      postProcessorsFactory->Create(property->Attribute().PostProcessor)
          ->Process(classToBeFilled, *property);
    } catch (...) {
      engine::log::Error("{}", DescribeConfigFailure(std::current_exception()));
    }
  }
  // Outside any try, so its exception reaches the caller; it runs even when properties failed.
  if (classToBeFilled.postProcessable != nullptr) classToBeFilled.postProcessable->PostProcess();
}

void ConfigTypeFiller::FillProperty(const Configurable& object, IConfigProperty& property) const {
  const std::unique_ptr<ConfigPropertyFiller> filler = fillerFactory->CreateFillerFor(&property);
  const std::string key(property.EffectiveKey());
  filler->Fill(object, &property, key, property.Attribute().IsMultiConfig);
}

}  // namespace corvane
