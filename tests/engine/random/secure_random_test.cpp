#include "engine/random/secure_random.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// The failure path needs a generator that refuses; OpenSSL 3 still honours a legacy method.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rand.h>

namespace {

using engine::SecureRandomBytes;
using testing::StrEq;
using testing::ThrowsMessage;

constexpr std::byte kGuard{0xAB};

TEST(SecureRandomTest, FillsExactlyTheGivenBytes) {
  std::array<std::byte, 4 + 64 + 4> buffer{};
  std::fill(buffer.begin(), buffer.end(), kGuard);
  const std::span<std::byte> inner = std::span(buffer).subspan(4, 64);
  std::fill(inner.begin(), inner.end(), std::byte{0});

  SecureRandomBytes(inner);

  for (std::size_t index = 0; index < 4; ++index) {
    EXPECT_EQ(buffer[index], kGuard) << index;
    EXPECT_EQ(buffer[buffer.size() - 1 - index], kGuard) << index;
  }
  // Eight zero bytes at either end of the drawn range: about one chance in 2^64.
  const auto isZero = [](std::byte value) { return value == std::byte{0}; };
  EXPECT_FALSE(std::all_of(inner.begin(), inner.begin() + 8, isZero));
  EXPECT_FALSE(std::all_of(inner.end() - 8, inner.end(), isZero));
}

TEST(SecureRandomTest, TwoDrawsDiffer) {
  std::array<std::byte, 16> first{};
  std::array<std::byte, 16> second{};
  SecureRandomBytes(first);
  SecureRandomBytes(second);
  EXPECT_NE(first, second);
}

TEST(SecureRandomTest, EmptySpanDrawsNothing) {
  EXPECT_NO_THROW(SecureRandomBytes({}));
}

// A generator that always fails, installed for the life of the fixture.
class FailingGeneratorTest : public testing::Test {
 protected:
  FailingGeneratorTest() : previous(RAND_get_rand_method()) { RAND_set_rand_method(&failing); }
  ~FailingGeneratorTest() override { RAND_set_rand_method(previous); }

 private:
  static int Refuse(unsigned char*, int) { return 0; }

  RAND_METHOD failing{nullptr, &Refuse, nullptr, nullptr, &Refuse, nullptr};
  const RAND_METHOD* previous;
};

TEST_F(FailingGeneratorTest, ThrowsWhenTheGeneratorFails) {
  std::array<std::byte, 16> bytes{};
  EXPECT_THAT([&] { SecureRandomBytes(bytes); },
              ThrowsMessage<std::runtime_error>(StrEq("Cannot draw secure random bytes")));
}

}  // namespace
