#pragma once

// The kinds of value a tween can animate and how each one moves: floats, 2-D, 3-D and 4-D
// vectors (colours are RGBA vec4s) along a straight line, rotations along the shorter arc.

#include <cmath>
#include <concepts>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

namespace detail {

template <typename T>
struct TweenValueTraits {
  // Eased progress may leave [0, 1] (Back, Elastic): the line goes on past its ends.
  static T Lerp(const T& from, const T& to, float progress) {
    return from + (to - from) * progress;
  }
  // What takes `from` to `to`, and that step applied `times` times onto `value`.
  static T Change(const T& from, const T& to) { return to - from; }
  static T Apply(const T& value, const T& change, std::int64_t times) {
    return value + change * static_cast<float>(times);
  }
  static bool IsFinite(const T& value) {
    if constexpr (std::same_as<T, float>) {
      return std::isfinite(value);
    } else {
      for (int index = 0; index < T::length(); ++index) {
        if (!std::isfinite(value[index])) return false;
      }
      return true;
    }
  }
};

template <>
struct TweenValueTraits<glm::quat> {
  static glm::quat Lerp(const glm::quat& from, const glm::quat& to, float progress) {
    return glm::normalize(glm::slerp(from, to, progress));
  }
  // The rotation that, applied after `from` in its own frame, gives `to`.
  static glm::quat Change(const glm::quat& from, const glm::quat& to) {
    return glm::inverse(from) * to;
  }
  static glm::quat Apply(const glm::quat& value, const glm::quat& change, std::int64_t times) {
    // Squaring keeps an endless incremental spin cheap in its thousandth loop.
    glm::quat result(1.0f, 0.0f, 0.0f, 0.0f);
    glm::quat power = change;
    for (std::int64_t left = times; left > 0; left /= 2) {
      if (left % 2 != 0) result = result * power;
      power = glm::normalize(power * power);
    }
    return glm::normalize(value * result);
  }
  static bool IsFinite(const glm::quat& value) {
    return std::isfinite(value.w) && std::isfinite(value.x) && std::isfinite(value.y) &&
           std::isfinite(value.z);
  }
};

}  // namespace detail

}  // namespace engine
