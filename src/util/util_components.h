#pragma once

namespace corvane {

// Makes the utility scene components known to scene and template files.
void RegisterUtilComponents();

}  // namespace corvane
