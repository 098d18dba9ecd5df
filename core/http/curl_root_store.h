// The root certificates that the servers of one transport's TLS connections
// must chain to: the set built into this module (Mozilla's, as Debian's
// ca-certificates package ships it), or a PEM file that a test names in its
// place. The certificates are parsed once, with the first https exchange,
// and the one store is handed to every connection, since parsing the set
// anew costs each connection tens of milliseconds.
//
// curl is given no certificate file or folder of its own, so neither the
// system's store nor OpenSSL's SSL_CERT_FILE and SSL_CERT_DIR are read, and
// a run that sends no https request reads no certificate at all.
//
//   RootStore roots(settings.ca_bundle);
//   TRY(roots.load());      // before an https exchange, for its failure
//   roots.apply_to(easy);   // on every handle
#pragma once

#include <curl/curl.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/base/result.h"

namespace marrowin {

class RootStore {
 public:
  // `file`: a PEM file read in place of the built-in set.
  explicit RootStore(std::optional<std::string> file);

  // Parses the certificates the first time; the failure, if any, every
  // time, such as "cannot read the root certificates in PATH".
  Result<void, std::string> load();

  // Makes the handle's TLS connections trust these certificates and no
  // others.
  void apply_to(CURL* easy);

 private:
  struct StoreDeleter {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
  };

  static CURLcode on_tls_context(CURL* easy, void* tls_context, void* self);

  const std::optional<std::string> file_;
  std::once_flag loaded_;
  std::unique_ptr<X509_STORE, StoreDeleter> store_;
  std::string failure_;
};

}  // namespace marrowin
