#pragma once

#include <string>

#include "engine/scene/field_visitor.h"

namespace services {

// The settings resource "Settings/RemoteConfigSettings". The game ships it with no URL: offline.
struct RemoteConfigSettings {
  static constexpr const char* kResourcePath = "Settings/RemoteConfigSettings";

  // http or https; empty for none.
  std::string remoteConfigUrl;

  void Visit(engine::FieldVisitor& visitor) { visitor.Field("remote_config_url", remoteConfigUrl); }
};

}  // namespace services
