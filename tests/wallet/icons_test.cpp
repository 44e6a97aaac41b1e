/*
 * Checks the process-wide registry that holds one loaded icon table per class, and the look-up of
 * a currency's icon inside a table. Register loads a table through the resources it is given, and
 * Get and NullImage then answer from what was registered. The resources come either from the
 * game's own folder or from a temporary one, where a case plants its JSON before it registers. One
 * case leaves the registering to a started application, and the last fills a table by hand and
 * needs neither registry nor files.
 */
#include "wallet/icons.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/storage/disk_file_system.h"
#include "support/game_assets.h"
#include "support/temp_data_folder.h"
#include "wallet/coin.h"
#include "wallet/default_icons.h"
#include "wallet/wallet_app.h"
#include "wallet/wallet_icons.h"

namespace {

using corvane::DefaultIcons;
using corvane::Icons;
using corvane::WalletIcons;

class IconGem final : public corvane::CurrencyType<IconGem> {
 public:
  [[nodiscard]] std::string_view Name() const override { return "Gem"; }
};

// The registry is the process's: each test starts and ends with it empty.
class IconsTest : public testing::Test {
 protected:
  IconsTest() { Icons::Clear(); }
  ~IconsTest() override { Icons::Clear(); }

  engine::DiskFileSystem files;
  engine::Resources game{files, support::GameAssetsFolder() / "Resources"};
  support::TempDataFolder folder;
  // Finds a table only after a case has planted its file. Members are built in declaration order,
  // so files and folder must stay above the resources made from them.
  engine::Resources own{files, folder.Path()};
};

TEST_F(IconsTest, TablesLoadFromTheIconsFolderUnderTheirClassName) {
  EXPECT_EQ(Icons::PathOf<WalletIcons>(), WalletIcons::kResourcePath);
  EXPECT_EQ(Icons::PathOf<DefaultIcons>(), "Ui/Icons/DefaultIcons");
}

TEST_F(IconsTest, GetGivesTheRegisteredTableOfItsClassOrNone) {
  EXPECT_EQ(Icons::Get<WalletIcons>(), nullptr);
  const auto registered = Icons::Register<WalletIcons>(game);
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(Icons::Get<WalletIcons>(), registered);
  EXPECT_EQ(Icons::Get<DefaultIcons>(), nullptr);
  EXPECT_EQ(registered->IconByType(corvane::Coin::Instance()), "Ui/Icons/Coin");
}

TEST_F(IconsTest, AMissingTableRegistersNothingAndKeepsTheOneBefore) {
  folder.Plant("Ui/Icons/WalletIcons.json", R"({"icons": [{"type": "Gem", "icon": "Ui/Gem"}]})");
  const auto first = Icons::Register<WalletIcons>(own);
  // Only WalletIcons.json was planted, so the load of the other class finds no file and gives
  // null.
  EXPECT_EQ(Icons::Register<DefaultIcons>(own), nullptr);
  EXPECT_EQ(Icons::Get<DefaultIcons>(), nullptr);

  support::TempDataFolder empty;
  engine::Resources none{files, empty.Path()};
  // The reload fails on the empty folder, and the pointer registered before must still be the one
  // Get returns.
  EXPECT_EQ(Icons::Register<WalletIcons>(none), nullptr);
  EXPECT_EQ(Icons::Get<WalletIcons>(), first);

  // A new context's resources replace the table it had.
  const auto again = Icons::Register<WalletIcons>(game);
  EXPECT_EQ(Icons::Get<WalletIcons>(), again);
}

TEST_F(IconsTest, TheNullImageIsTheDefaultTablesNullIconWhenThereIsOne) {
  EXPECT_EQ(Icons::NullImage(), std::nullopt);
  folder.Plant("Ui/Icons/DefaultIcons.json", R"({"nullIcon": "Ui/Cross", "starIcon": "Ui/Star"})");
  ASSERT_NE(Icons::Register<DefaultIcons>(own), nullptr);
  EXPECT_EQ(Icons::NullImage(), "Ui/Cross");
  EXPECT_EQ(Icons::Get<DefaultIcons>()->starIcon, "Ui/Star");
}

TEST_F(IconsTest, TheWalletModuleRegistersTheGamesIconTable) {
  wallet_test::WalletApp app;
  app.Start();
  // Nothing in this case calls Register: the table is there because Start installed the modules.
  const auto icons = Icons::Get<WalletIcons>();
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->IconByType(corvane::Coin::Instance()), "Ui/Icons/Coin");
}

TEST(WalletIconsTest, IconByTypeNamesTheFirstEntryOfTheCurrencyAndFailsWithoutOne) {
  WalletIcons icons;
  icons.icons = {{"Coin", "Ui/Icons/Coin"}, {"Gem", "Ui/Gem"}, {"Coin", "Ui/Other"}};
  EXPECT_EQ(icons.IconByType(corvane::Coin::Instance()), "Ui/Icons/Coin");
  EXPECT_EQ(icons.IconByType(IconGem::Instance()), "Ui/Gem");

  // Names are compared with case, so an entry "coin" does not serve the currency named "Coin".
  icons.icons = {{"coin", "Ui/Icons/Coin"}};
  try {
    (void)icons.IconByType(corvane::Coin::Instance());
    // Without this line a look-up that returned normally would let the test pass.
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "WalletIcons: no icon for currency Coin");
  }
}

}  // namespace
