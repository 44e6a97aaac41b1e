/*
 * Enters the module's component classes in the shared registry, each under the name that templates
 * use for it. Faders, the pop-up, the background and the root all go through the same call.
 */
#include "ui/ui_module_components.h"

#include "engine/scene/component_registry.h"
#include "ui/animated_value.h"
#include "ui/bottom_up_fader.h"
#include "ui/bump_cross_fader.h"
#include "ui/clouds_fader.h"
#include "ui/clouds_transition.h"
#include "ui/default_fader.h"
#include "ui/info_pop_up.h"
#include "ui/notification_icon.h"
#include "ui/one_click_button.h"
#include "ui/right_left_fader.h"
#include "ui/safe_area_scaler.h"
#include "ui/ui_background.h"
#include "ui/ui_root.h"

namespace corvane {

void RegisterUiModuleComponents() {
  // The names are plain strings, so renaming a class leaves its templates working, while changing
  // a string here breaks those that still use the old one.
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
  registry.Register<AnimatedValue>("AnimatedValue");
  registry.Register<BottomUpFader>("BottomUpFader");
  registry.Register<BumpCrossFader>("BumpCrossFader");
  registry.Register<CloudsFader>("CloudsFader");
  registry.Register<CloudsTransition>("CloudsTransition");
  registry.Register<DefaultFader>("DefaultFader");
  registry.Register<InfoPopUp>("InfoPopUp");
  registry.Register<NotificationIcon>("NotificationIcon");
  registry.Register<OneClickButton>("OneClickButton");
  registry.Register<RightLeftFader>("RightLeftFader");
  registry.Register<SafeAreaScaler>("SafeAreaScaler");
  registry.Register<UiBackground>("UiBackground");
  // Templates give this name as the component's "type", which is why the root's own kind is read
  // from "rootType".
  registry.Register<UiRoot>("UiRoot");
}

}  // namespace corvane
