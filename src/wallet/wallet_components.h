#pragma once

namespace corvane {

// Makes the wallet's views known to scene and template files.
void RegisterWalletComponents();

}  // namespace corvane
