#pragma once

#include <array>
#include <string>

#include "engine/scene/field_visitor.h"

namespace corvane {

enum class TransactionType { Received = 0, Spend = 1 };

// What caused a change of an account: the caller's reason text and its direction.
struct TransactionInfo {
  std::string Info;
  TransactionType Type = TransactionType::Received;
};

}  // namespace corvane

namespace engine {

template <>
struct EnumNameTable<corvane::TransactionType> {
  static constexpr std::array<EnumName, 2> kNames{{{"Received", 0}, {"Spend", 1}}};
};

}  // namespace engine
