#include "di/injectable.h"

namespace corvane {

IInjectable::~IInjectable() = default;

}  // namespace corvane
