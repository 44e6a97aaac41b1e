/*
 * Compares vectors component by component and rotations by their dot product, with non-fatal gtest
 * checks, so one call can report several components.
 */
#pragma once

// Expectations on vectors and rotations, within a tolerance for float rounding.

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

namespace support {

constexpr float kPoseTolerance = 1e-4f;

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected,
                       float tolerance = kPoseTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(const glm::vec4& actual, const glm::vec4& expected,
                       float tolerance = kPoseTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// q and -q are the same rotation.
inline void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected,
                               float tolerance = kPoseTolerance) {
  // For unit quaternions the dot product is the cosine of half the angle between the rotations. A
  // difference of 90 degrees gives about 0.707 and fails; the default tolerance accepts up to
  // about 1.6 degrees.
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, tolerance)
      << "actual (w, x, y, z) = " << actual.w << ", " << actual.x << ", " << actual.y << ", "
      << actual.z;
}

[[nodiscard]] inline glm::quat Degrees(float angle, const glm::vec3& axis) {
  // The axis may have any length except zero, which has no direction to normalize.
  return glm::angleAxis(glm::radians(angle), glm::normalize(axis));
}

}  // namespace support
