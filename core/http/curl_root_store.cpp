#include "core/http/curl_root_store.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <utility>

#include "core/base/embedded_file.h"

MARROWIN_DECLARE_EMBEDDED(marrowin_root_certificates)

namespace marrowin {
namespace {

struct BioDeleter {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Bio = std::unique_ptr<BIO, BioDeleter>;

Bio open_certificates(const std::optional<std::string>& file) {
  if (file)
    return Bio(BIO_new_file(file->c_str(), "r"));
  const std::string_view built_in = MARROWIN_EMBEDDED(marrowin_root_certificates);
  return Bio(BIO_new_mem_buf(built_in.data(), static_cast<int>(built_in.size())));
}

// Every certificate of the PEM text; how many were added.
int add_certificates(BIO* pem, X509_STORE* store) {
  int added = 0;
  while (X509* certificate = PEM_read_bio_X509(pem, nullptr, nullptr, nullptr)) {
    if (X509_STORE_add_cert(store, certificate) == 1)
      ++added;
    X509_free(certificate);
  }
  return added;
}

}  // namespace

RootStore::RootStore(std::optional<std::string> file) : file_(std::move(file)) {}

Result<void, std::string> RootStore::load() {
  std::call_once(loaded_, [this] {
    std::unique_ptr<X509_STORE, StoreDeleter> store(X509_STORE_new());
    Bio pem = open_certificates(file_);
    if (store && pem && add_certificates(pem.get(), store.get()) > 0)
      store_ = std::move(store);
    else if (file_)
      failure_ = "cannot read the root certificates in " + *file_;
    else
      failure_ = "cannot read the built-in root certificates";
    // The end of the text leaves an error on this thread's queue, which curl
    // would otherwise take for the cause of a later failure.
    ERR_clear_error();
  });
  if (!store_)
    return Err{failure_};
  return {};
}

void RootStore::apply_to(CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_CAINFO, static_cast<const char*>(nullptr));
  curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  // curl would otherwise keep a store of its own between connections.
  curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &RootStore::on_tls_context);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
}

// Called for each new TLS connection once curl has set it up: the shared
// store replaces the empty one curl made.
CURLcode RootStore::on_tls_context(CURL*, void* tls_context, void* self) {
  auto& roots = *static_cast<RootStore*>(self);
  if (!roots.load())
    return CURLE_SSL_CACERT_BADFILE;
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(tls_context), roots.store_.get());
  return CURLE_OK;
}

}  // namespace marrowin
