#pragma once

namespace corvane {

// A lower value installs and prepares earlier.
enum class Priority { Highest = 5, High = 10, Simple = 100, Low = 1000 };

}  // namespace corvane
