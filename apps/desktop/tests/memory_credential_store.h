// An in-memory credential store for tests; it can be told to fail.
#pragma once

#include <map>
#include <mutex>

#include "apps/desktop/src/platform/credential_store.h"

namespace marrowin {

class MemoryCredentialStore final : public CredentialStore {
 public:
  Result<std::optional<std::string>, std::string> get(std::string_view service,
                                                      std::string_view account) override {
    std::lock_guard lock(mutex_);
    if (failure_)
      return Err{*failure_};
    const auto it = entries_.find({std::string(service), std::string(account)});
    if (it == entries_.end())
      return std::optional<std::string>{};
    return std::optional<std::string>{it->second};
  }
  Result<void, std::string> set(std::string_view service, std::string_view account,
                                std::string_view secret) override {
    std::lock_guard lock(mutex_);
    if (failure_)
      return Err{*failure_};
    entries_[{std::string(service), std::string(account)}] = std::string(secret);
    return {};
  }
  Result<void, std::string> remove(std::string_view service, std::string_view account) override {
    std::lock_guard lock(mutex_);
    if (failure_)
      return Err{*failure_};
    entries_.erase({std::string(service), std::string(account)});
    return {};
  }

  // Every later operation fails with this text; nullopt heals the store.
  void fail_with(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(text);
  }
  std::map<std::pair<std::string, std::string>, std::string> entries() {
    std::lock_guard lock(mutex_);
    return entries_;
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::string> entries_;
  std::optional<std::string> failure_;
};

}  // namespace marrowin
