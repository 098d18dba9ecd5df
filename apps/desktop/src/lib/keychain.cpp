#include "apps/desktop/src/lib/keychain.h"

#include "core/base/utf8.h"
#include "sources/provider_ids.h"

namespace marrowin {
namespace {

std::string api_key_account(Provider provider) {
  return "api-key:" + std::string(enum_name(provider));
}

std::string source_key_account(std::string_view source) {
  return "source-key:" + std::string(source);
}

}  // namespace

Result<std::optional<std::string>, std::string> keychain_get_api_key(CredentialStore& store,
                                                                     Provider provider) {
  return store.get(kCredentialService, api_key_account(provider));
}

Result<void, std::string> keychain_set_api_key(CredentialStore& store, Provider provider,
                                               std::string_view key) {
  return store.set(kCredentialService, api_key_account(provider), trim_white_space(key));
}

Result<void, std::string> keychain_delete_api_key(CredentialStore& store, Provider provider) {
  return store.remove(kCredentialService, api_key_account(provider));
}

Result<std::optional<std::string>, std::string> keychain_get_source_key(CredentialStore& store,
                                                                        std::string_view source) {
  return store.get(kCredentialService, source_key_account(source));
}

Result<void, std::string> keychain_set_source_key(CredentialStore& store, std::string_view source,
                                                  std::string_view secret) {
  return store.set(kCredentialService, source_key_account(source), secret);
}

Result<void, std::string> keychain_delete_source_key(CredentialStore& store,
                                                     std::string_view source) {
  return store.remove(kCredentialService, source_key_account(source));
}

std::optional<AdzunaSecret> load_adzuna_secret(CredentialStore& store) {
  auto text = keychain_get_source_key(store, provider_id(SourceProvider::Adzuna));
  if (!text || !*text)
    return std::nullopt;
  return read_adzuna_secret(**text);
}

std::vector<KeyFlag> stored_key_flags(CredentialStore& store, std::span<const Provider> providers) {
  std::vector<KeyFlag> flags;
  for (Provider provider : providers) {
    auto key = keychain_get_api_key(store, provider);
    flags.emplace_back(provider, key && key->has_value());
  }
  return flags;
}

}  // namespace marrowin
