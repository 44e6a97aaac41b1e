#pragma once

// Names parameterised cases by their `name` field in test listings:
// INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, testing::ValuesIn(kCases), support::CaseName());

#include <string>

#include <gtest/gtest.h>

namespace support {

struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& testCase) const {
    return std::string(testCase.param.name);
  }
};

}  // namespace support
