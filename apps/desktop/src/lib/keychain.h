// The program's entries in the credential store: one key per AI provider
// (account "api-key:{provider}") and one secret per job source that needs
// it (account "source-key:{source}"), all under the service
// "app.marrowin.desktop". No other code reads, writes or deletes them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/src/lib/app_configuration.h"
#include "apps/desktop/src/platform/credential_store.h"
#include "core/records/adzuna_secret.h"
#include "core/records/ai_settings.h"

namespace marrowin {

// The credential store service is the application identifier.
inline constexpr std::string_view kCredentialService = kAppIdentity.identifier;

Result<std::optional<std::string>, std::string> keychain_get_api_key(CredentialStore& store,
                                                                     Provider provider);
// Stores the key trimmed of surrounding white space.
Result<void, std::string> keychain_set_api_key(CredentialStore& store, Provider provider,
                                               std::string_view key);
// Succeeds when there is no entry.
Result<void, std::string> keychain_delete_api_key(CredentialStore& store, Provider provider);

Result<std::optional<std::string>, std::string> keychain_get_source_key(CredentialStore& store,
                                                                        std::string_view source);
// Stores the secret unchanged.
Result<void, std::string> keychain_set_source_key(CredentialStore& store, std::string_view source,
                                                  std::string_view secret);
Result<void, std::string> keychain_delete_source_key(CredentialStore& store,
                                                     std::string_view source);

// The Adzuna credentials, or none when absent, unreadable or the store
// fails: reading for a feature never fails.
std::optional<AdzunaSecret> load_adzuna_secret(CredentialStore& store);

// Whether each provider has a stored key (any text, even empty); a failing
// store counts as no key.
std::vector<KeyFlag> stored_key_flags(CredentialStore& store, std::span<const Provider> providers);

}  // namespace marrowin
