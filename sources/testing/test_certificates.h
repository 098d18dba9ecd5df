// A certificate authority made at test time, and a server certificate it
// signs for the host names a loopback fake answers for.
//
// Nothing is read from or trusted on the machine: each run makes fresh
// P-256 keys through OpenSSL, and the client under test trusts only the
// authority's certificate, written to a temporary PEM file.
//
//   TestCertificates pki({"boards-api.greenhouse.io", "*.recruitee.com"});
//   options.ca_bundle = pki.ca_bundle_path();
//   httplib::SSLServer server(pki.server_certificate(), pki.server_key());
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace marrowin::testing {

class TestCertificates {
 public:
  // The server certificate names each of these hosts (wildcards allowed).
  explicit TestCertificates(const std::vector<std::string>& host_names);
  ~TestCertificates();
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  const std::filesystem::path& ca_bundle_path() const { return ca_bundle_path_; }
  X509* server_certificate() const { return server_certificate_.get(); }
  EVP_PKEY* server_key() const { return server_key_.get(); }

 private:
  struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  };
  struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
  };
  std::unique_ptr<EVP_PKEY, KeyDeleter> ca_key_, server_key_;
  std::unique_ptr<X509, CertificateDeleter> ca_certificate_, server_certificate_;
  std::filesystem::path ca_bundle_path_;
};

}  // namespace marrowin::testing
