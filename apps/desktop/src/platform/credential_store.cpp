#include "apps/desktop/src/platform/credential_store.h"

namespace marrowin {
namespace {

// libsecret is loaded when a key is first read, written or removed.
class SecretServiceOnFirstUse final : public CredentialStore {
 public:
  Result<std::optional<std::string>, std::string> get(std::string_view service,
                                                      std::string_view account) override {
    CredentialStore* store = TRY(loaded());
    return store->get(service, account);
  }

  Result<void, std::string> set(std::string_view service, std::string_view account,
                                std::string_view secret) override {
    CredentialStore* store = TRY(loaded());
    return store->set(service, account, secret);
  }

  Result<void, std::string> remove(std::string_view service, std::string_view account) override {
    CredentialStore* store = TRY(loaded());
    return store->remove(service, account);
  }

 private:
  Result<CredentialStore*, std::string> loaded() {
    auto store = module_.get();
    if (!store)
      return Err{"Couldn't access platform secure storage: " + store.error()};
    return *store;
  }

  ServiceOnFirstUse<CredentialStore> module_{kKeyringModule};
};

}  // namespace

std::unique_ptr<CredentialStore> make_secret_service_store() {
  return std::make_unique<SecretServiceOnFirstUse>();
}

}  // namespace marrowin
