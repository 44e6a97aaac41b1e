#include "core/universal_user_id_storage.h"

#include <memory>

#include <gtest/gtest.h>

#include "di/injection_binder.h"
#include "engine/storage/disk_file_system.h"
#include "engine/storage/key_value_store.h"
#include "support/temp_data_folder.h"

namespace {

std::string IdOfAStart(const std::filesystem::path& folder) {
  engine::DiskFileSystem files;
  engine::KeyValueStore store(files, folder);
  corvane::InjectionBinder binder;
  binder.Bind<engine::KeyValueStore>().ToValue(store);
  binder.Bind<corvane::IUniversalUserIdStorage>()
      .To<corvane::KeyValueUniversalUserIdStorage>()
      .ToSingleton();
  return binder.GetInstance<corvane::IUniversalUserIdStorage>()->Uuid();
}

TEST(UniversalUserIdStorageTest, FreshIdIsStoredAtOnceAndReusedByTheNextStart) {
  support::TempDataFolder data;
  const std::string first = IdOfAStart(data.Path());
  EXPECT_EQ(first.size(), 21u);
  EXPECT_EQ(first.front(), 'u');
  engine::DiskFileSystem files;
  EXPECT_EQ(engine::KeyValueStore(files, data.Path()).GetString("corvane.core.uuid"), first);
  EXPECT_EQ(IdOfAStart(data.Path()), first);
}

TEST(UniversalUserIdStorageTest, StoredIdIsTakenAsItIs) {
  support::TempDataFolder data;
  {
    engine::DiskFileSystem files;
    engine::KeyValueStore store(files, data.Path());
    store.SetString("corvane.core.uuid", "uFromAnEarlierInstall");
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(IdOfAStart(data.Path()), "uFromAnEarlierInstall");
}

}  // namespace
