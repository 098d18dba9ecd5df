/*
 * Builds a two-level P-256 chain in memory with OpenSSL: an authority that signs itself, then a
 * server certificate signed with the authority's key. The constructor drives the helpers in a
 * fixed order, key, certificate, extensions, signature, because a signature covers the extensions
 * and one added afterwards would not match it. Just the authority's certificate reaches the disk,
 * as a temporary PEM file that the destructor removes, so the bundle path is good only while the
 * object lives.
 */
#include "sources/testing/test_certificates.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace marrowin::testing {
namespace {

// Test set-up failures are programming or machine faults: they throw, and
// GoogleTest reports them on the test that built the fixture.
void require(bool ok, const char* what) {
  if (!ok)
    throw std::runtime_error(std::string("test certificates: ") + what);
}

EVP_PKEY* new_key() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  require(key != nullptr, "key generation failed");
  return key;
}

void add_extension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  // The context lets OpenSSL compute values from the two certificates: "hash" digests the
  // subject's public key, and "keyid:always" copies the issuer's key identifier.
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  require(extension != nullptr, "bad certificate extension");
  // The certificate stores its own copy, appended at the end because of -1, so the extension made
  // here still has to be freed.
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

X509* new_certificate(EVP_PKEY* key, const char* common_name, long serial) {
  X509* certificate = X509_new();
  require(certificate != nullptr, "out of memory");
  // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
  // Valid from an hour ago until 24 hours from now, so a clock slightly behind still accepts it.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 24L * 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  return certificate;
}

void sign(X509* certificate, X509* issuer, EVP_PKEY* issuer_key) {
  X509_set_issuer_name(certificate, X509_get_subject_name(issuer));
  require(X509_sign(certificate, issuer_key, EVP_sha256()) > 0, "signing failed");
}

// Two hosts "a.test" and "b.test" become "DNS:a.test,DNS:b.test".
std::string subject_alt_names(const std::vector<std::string>& host_names) {
  std::string names;
  for (const std::string& host : host_names) {
    if (!names.empty())
      names += ',';
    names += "DNS:" + host;
  }
  return names;
}

std::filesystem::path write_pem(X509* certificate) {
  std::string path = (std::filesystem::temp_directory_path() / "marrowin-test-ca-XXXXXX").string();
  // mkstemp replaces the X's in place, so from here on the string holds the real file name.
  int descriptor = mkstemp(path.data());
  require(descriptor >= 0, "cannot create the CA bundle file");
  FILE* file = fdopen(descriptor, "w");
  require(file != nullptr, "cannot open the CA bundle file");
  bool written = PEM_write_X509(file, certificate) == 1;
  std::fclose(file);
  require(written, "cannot write the CA bundle file");
  return path;
}

}  // namespace

TestCertificates::TestCertificates(const std::vector<std::string>& host_names) {
  ca_key_.reset(new_key());
  ca_certificate_.reset(new_certificate(ca_key_.get(), "Marrowin Test CA", 1));
  X509* ca = ca_certificate_.get();
  add_extension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
  add_extension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
  // Must come before the server's authority key identifier, which is copied from this one.
  add_extension(ca, ca, NID_subject_key_identifier, "hash");
  sign(ca, ca, ca_key_.get());

  server_key_.reset(new_key());
  server_certificate_.reset(new_certificate(server_key_.get(), "Marrowin Test Provider", 2));
  X509* server = server_certificate_.get();
  add_extension(server, ca, NID_basic_constraints, "critical,CA:FALSE");
  add_extension(server, ca, NID_key_usage, "critical,digitalSignature");
  add_extension(server, ca, NID_ext_key_usage, "serverAuth");
  add_extension(server, ca, NID_authority_key_identifier, "keyid:always");
  add_extension(server, ca, NID_subject_alt_name, subject_alt_names(host_names));
  sign(server, ca, ca_key_.get());

  ca_bundle_path_ = write_pem(ca);
}

TestCertificates::~TestCertificates() {
  // The overload with an error code reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove(ca_bundle_path_, ignored);
}

}  // namespace marrowin::testing
