#pragma once

namespace corvane {

// Makes the save module's scene components known to scene and template files.
void RegisterSavesComponents();

}  // namespace corvane
