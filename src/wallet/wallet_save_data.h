/*
 * Describes the saved wallet as a list of account records, whose Visit methods pair each field
 * with its key in the save.
 */
#pragma once

// The wallet's part of the save, under "Wallet".

#include <string>
#include <vector>

#include "saves/save_component.h"
#include "saves/save_fields.h"

namespace corvane {

struct AccountSaveModel {
  // The currency's name.
  std::string Type;
  double Amount = 0.0;
  double Spent = 0.0;

  void Visit(SaveFieldVisitor& visitor) {
    // The key differs from the member's name; with another key, existing saves would no longer
    // match this field.
    VisitSaveField(visitor, "currency", Type);
    VisitSaveField(visitor, "amount", Amount);
    VisitSaveField(visitor, "spent", Spent);
  }
};

struct WalletSaveData final : ISaveComponent {
  static constexpr SaveComponentAttribute kSaveComponent{"Wallet"};

  std::vector<AccountSaveModel> Accounts;

  void Visit(SaveFieldVisitor& visitor) { VisitSaveField(visitor, "accounts", Accounts); }
};

}  // namespace corvane
