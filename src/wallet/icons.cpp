/*
 * Holds the icon tables in one process-wide list, each entry pairing a type with a pointer whose
 * own type is erased. The header's templates supply the type used as the key and cast the found
 * pointer back to it.
 */
#include "wallet/icons.h"

#include <algorithm>
#include <utility>

#include "wallet/default_icons.h"

namespace corvane {

namespace {

struct RegisteredTable {
  std::type_index type;
  std::shared_ptr<const void> table;
};

// A function-local static is built on the first call, so the list exists whenever it is first
// needed.
std::vector<RegisteredTable>& IconsObjects() {
  static std::vector<RegisteredTable> tables;
  return tables;
}

}  // namespace

std::optional<std::string> Icons::NullImage() {
  const std::shared_ptr<const DefaultIcons> defaults = Get<DefaultIcons>();
  if (defaults == nullptr) return std::nullopt;
  return defaults->nullIcon;
}

void Icons::Clear() {
  IconsObjects().clear();
}

void Icons::Keep(const std::type_info& type, std::shared_ptr<const void> table) {
  std::vector<RegisteredTable>& tables = IconsObjects();
  const auto found =
      std::find_if(tables.begin(), tables.end(),
                   [&type](const RegisteredTable& each) { return each.type == type; });
  if (found != tables.end()) {
    // Only the list's pointer changes: whoever got the old table earlier still shares ownership of
    // it.
    found->table = std::move(table);
    return;
  }
  tables.push_back({type, std::move(table)});
}

std::shared_ptr<const void> Icons::Find(const std::type_info& type) {
  const std::vector<RegisteredTable>& tables = IconsObjects();
  const auto found =
      std::find_if(tables.begin(), tables.end(),
                   [&type](const RegisteredTable& each) { return each.type == type; });
  return found != tables.end() ? found->table : nullptr;
}

}  // namespace corvane
