/*
 * Checks type names at compile time through static_assert, then checks that names obtained from
 * typeid at run time read the same. Both spellings have to agree for nested types and for types in
 * an unnamed namespace.
 */
#include "di/type_name.h"

#include <typeinfo>

#include <gtest/gtest.h>

namespace type_name_test {

struct Plain {};
struct Outer {
  struct Inner {};
};
enum class Kind { First };

}  // namespace type_name_test

namespace {

// Compilers spell the unnamed namespace in different ways, so this type pins one fixed spelling.
struct Hidden {};

}  // namespace

static_assert(corvane::TypeName<int>() == "int");
static_assert(corvane::TypeName<type_name_test::Plain>() == "type_name_test::Plain");
static_assert(corvane::TypeName<type_name_test::Outer::Inner>() == "type_name_test::Outer::Inner");
static_assert(corvane::TypeName<type_name_test::Kind>() == "type_name_test::Kind");
static_assert(corvane::TypeName<Hidden>() == "(anonymous namespace)::Hidden");

namespace {

TEST(TypeNameTest, RunTimeNamesMatchCompileTimeNames) {
  EXPECT_EQ(corvane::DemangledTypeName(typeid(type_name_test::Outer::Inner)),
            corvane::TypeName<type_name_test::Outer::Inner>());
  EXPECT_EQ(corvane::DemangledTypeName(typeid(Hidden)), corvane::TypeName<Hidden>());
}

}  // namespace
