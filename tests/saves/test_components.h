/*
 * The save structs describe themselves: Visit passes each member with its key to a visitor, and a
 * static attribute names the component. TestComponentTypes registers them in one shared
 * SaveComponentTypes, and the EnumNameTable specialization supplies the names for Mood. A new
 * member has to be added to Visit, and in ProbeSave also to operator==, or visitors and
 * comparisons pass over it.
 */
#pragma once

// Save components made for the tests: one with a member of every kind a Visit can list, and a
// plain counter.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "saves/date_time.h"
#include "saves/save_component.h"
#include "saves/save_component_types.h"
#include "saves/save_fields.h"

namespace saves_test {

enum class Mood { Calm = 0, Restless = 1 };

struct Account {
  std::string currency;
  double amount = 0.0;
  double spent = 0.0;

  void Visit(corvane::SaveFieldVisitor& visitor) {
    VisitSaveField(visitor, "currency", currency);
    VisitSaveField(visitor, "amount", amount);
    VisitSaveField(visitor, "spent", spent);
  }
  bool operator==(const Account&) const = default;
};

struct ProbeSave final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"Probe"};

  bool flag = false;
  // Not zero, like the default of name, so an untouched ProbeSave differs from one whose members
  // were merely zeroed.
  std::int32_t level = 1;
  std::int64_t big = 0;
  double ratio = 0.0;
  std::string name = "YOU";
  corvane::DateTime seen = corvane::kMinDateTime;
  Mood mood = Mood::Calm;
  std::optional<std::string> nickname;
  std::vector<Account> accounts;
  // The transparent std::less<> lets a lookup use a string_view without building a std::string.
  std::map<std::string, std::vector<corvane::DateTime>, std::less<>> shows;

  void Visit(corvane::SaveFieldVisitor& visitor) {
    VisitSaveField(visitor, "flag", flag);
    VisitSaveField(visitor, "level", level);
    VisitSaveField(visitor, "big", big);
    VisitSaveField(visitor, "ratio", ratio);
    VisitSaveField(visitor, "name", name);
    VisitSaveField(visitor, "seen", seen);
    VisitSaveField(visitor, "mood", mood);
    VisitSaveField(visitor, "nickname", nickname);
    VisitSaveField(visitor, "accounts", accounts);
    VisitSaveField(visitor, "shows", shows);
  }

  // Spelled out because a defaulted operator== would compare the ISaveComponent base as well. The
  // ratio is compared exactly, so 0.1 has to come back as the same double.
  bool operator==(const ProbeSave& other) const {
    return flag == other.flag && level == other.level && big == other.big && ratio == other.ratio &&
           name == other.name && seen == other.seen && mood == other.mood &&
           nickname == other.nickname && accounts == other.accounts && shows == other.shows;
  }
};

struct CounterSave final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"Counter"};

  std::int64_t count = 0;

  void Visit(corvane::SaveFieldVisitor& visitor) { VisitSaveField(visitor, "count", count); }
};

struct NoteSave final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"Note"};

  std::string text;

  void Visit(corvane::SaveFieldVisitor& visitor) { VisitSaveField(visitor, "text", text); }
};

// Every member set away from its default.
[[nodiscard]] ProbeSave FullProbe();

// The three test components, in this order.
[[nodiscard]] inline std::shared_ptr<corvane::SaveComponentTypes> TestComponentTypes() {
  auto types = std::make_shared<corvane::SaveComponentTypes>();
  types->Add<ProbeSave>().Add<CounterSave>().Add<NoteSave>();
  return types;
}

}  // namespace saves_test

namespace engine {

template <>
struct EnumNameTable<saves_test::Mood> {
  // These numbers repeat the enumerators' values, so a change to Mood has to be made here too,
  // along with the array size.
  static constexpr std::array<EnumName, 2> kNames{{{"Calm", 0}, {"Restless", 1}}};
};

}  // namespace engine
