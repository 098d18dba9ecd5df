// The program's entries in the credential store: one key per AI provider
// (account "api-key:{provider}") and one secret per job source that needs
// it (account "source-key:{source}"), all under the service
// "app.marrowin.desktop". No other code reads, writes or deletes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "apps/desktop/src/credential_store.h"

namespace marrowin {

inline constexpr std::string_view kCredentialService = "app.marrowin.desktop";

// `provider` is the provider's value: "anthropic", "openai", "openrouter", "ollama".
Result<std::optional<std::string>, std::string> keychain_get_api_key(CredentialStore& store,
                                                                     std::string_view provider);
// Stores the key trimmed of surrounding white space.
Result<void, std::string> keychain_set_api_key(CredentialStore& store, std::string_view provider,
                                               std::string_view key);
// Succeeds when there is no entry.
Result<void, std::string> keychain_delete_api_key(CredentialStore& store,
                                                  std::string_view provider);

Result<std::optional<std::string>, std::string> keychain_get_source_key(CredentialStore& store,
                                                                        std::string_view source);
// Stores the secret unchanged.
Result<void, std::string> keychain_set_source_key(CredentialStore& store, std::string_view source,
                                                  std::string_view secret);
Result<void, std::string> keychain_delete_source_key(CredentialStore& store,
                                                     std::string_view source);

}  // namespace marrowin
