/*
 * Reads the stored user id or makes one; Inject must run before PostConstruct, which uses the
 * store.
 */
#include "core/universal_user_id_storage.h"

#include "core/universal_user_id.h"
#include "engine/storage/key_value_store.h"

namespace corvane {

void KeyValueUniversalUserIdStorage::Inject(Injector& injector) {
  store = injector.Get<engine::KeyValueStore>();
}

void KeyValueUniversalUserIdStorage::PostConstruct() {
  if (store->Has(kKey)) {
    uuid = store->GetString(kKey);
    return;
  }
  uuid = NewUniversalUserId();
  store->SetString(kKey, uuid);
  // Saved so that the next start takes the branch above.
  store->Save();
}

}  // namespace corvane
