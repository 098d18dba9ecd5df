// The operating system's credential store: one secret text per (service,
// account) pair, kept outside every file of the program.
//
// Absent and failing are told apart: get answers no value for an absent
// entry and an error text only when the store itself fails; remove succeeds
// when there is nothing to remove. Error texts are the user's sentences:
// "Couldn't access platform secure storage: {detail}" when the store cannot
// be reached, "Platform secure storage failure: {detail}" for other faults.
//
//   auto store = make_secret_service_store();
//   TRY(store->set("app.marrowin.desktop", "api-key:openai", key));
#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/base/program_module.h"
#include "core/base/result.h"

namespace marrowin {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual Result<std::optional<std::string>, std::string> get(std::string_view service,
                                                              std::string_view account) = 0;
  virtual Result<void, std::string> set(std::string_view service, std::string_view account,
                                        std::string_view secret) = 0;
  virtual Result<void, std::string> remove(std::string_view service, std::string_view account) = 0;
};

// The freedesktop Secret Service (GNOME Keyring, KWallet) through libsecret,
// loaded with the first use. There is deliberately no file fallback: without
// a running service (or without the module) every operation fails with the
// access error. A service that takes the request and never answers would
// hold the caller for minutes: once `stop` is requested, an operation under
// way ends at once with the access error, and so does every later one.
std::unique_ptr<CredentialStore> make_secret_service_store(std::stop_token stop);

// The module that holds the Secret Service store, made with the stop it
// watches.
inline constexpr ServiceModule<CredentialStore, std::stop_token> kKeyringModule{
    "marrowin_keyring.so"};

}  // namespace marrowin
