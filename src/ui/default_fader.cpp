/*
 * Calls the completion callback inside the fade call itself; an empty callback is skipped.
 */
#include "ui/default_fader.h"

#include <utility>

namespace corvane {

void DefaultFader::FadeIn(std::function<void()> onFinished) {
  if (onFinished) std::move(onFinished)();
}

void DefaultFader::FadeOut(std::function<void()> onFinished) {
  if (onFinished) std::move(onFinished)();
}

}  // namespace corvane
