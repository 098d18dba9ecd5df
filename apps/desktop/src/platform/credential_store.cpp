#include "apps/desktop/src/platform/credential_store.h"

#include <utility>

namespace marrowin {
namespace {

// libsecret is loaded when a key is first read, written or removed.
class SecretServiceOnFirstUse final : public CredentialStore {
 public:
  explicit SecretServiceOnFirstUse(std::stop_token stop)
      : module_(kKeyringModule, std::move(stop)) {}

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

  ServiceOnFirstUse<CredentialStore, std::stop_token> module_;
};

}  // namespace

std::unique_ptr<CredentialStore> make_secret_service_store(std::stop_token stop) {
  return std::make_unique<SecretServiceOnFirstUse>(std::move(stop));
}

}  // namespace marrowin
