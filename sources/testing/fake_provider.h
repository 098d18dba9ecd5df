// FakeProvider: a loopback HTTPS server that plays any job provider.
//
// It listens on 127.0.0.1 at a random port with a certificate from a test
// authority made for the run, naming every provider host. A client built
// from client_options() trusts only that authority and routes every host to
// the fake, so requests keep their real addresses, host checks and TLS
// names while never leaving the machine.
//
// Answers are canned per path; a path without one answers 404. Text and
// JSON bodies go out gzip-coded, as the client asks for them. Every request
// that reaches the fake is recorded, with the time it arrived.
//
//   FakeProvider fake;
//   fake.answer("/v1/boards/acme/jobs", CannedAnswer::json(R"({"jobs":[]})"));
//   auto client = HttpClient::create(fake.client_options());
//   client->get_json("https://boards-api.greenhouse.io/v1/boards/acme/jobs", ...);
//   fake.requests()  // what arrived
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sources/http_client.h"
#include "sources/testing/test_certificates.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace marrowin::testing {

struct CannedAnswer {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Held back before the head is sent.
  std::chrono::milliseconds head_delay{0};
  // After the head and the first half of the body, held back before the rest.
  std::chrono::milliseconds body_stall{0};
  // Held back before the head until release_held_answers(), for a test that
  // decides when a request is answered.
  bool held_until_released = false;

  static CannedAnswer json(std::string body);
  static CannedAnswer xml(std::string body);
  static CannedAnswer status_only(int status);
  static CannedAnswer redirect(int status, std::string location);
  // A body of `bytes` repetitions of one letter.
  static CannedAnswer filler(std::size_t bytes);
};

struct RecordedRequest {
  std::string method;
  std::string host;    // the Host header
  std::string target;  // path and query, as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::chrono::steady_clock::time_point arrived;
  int client_port = 0;  // the same port for requests on one reused connection

  // The first header of that name (compared without case), or "".
  std::string header(std::string_view name) const;
};

class FakeProvider {
 public:
  // Names every provider host in its certificate, plus `extra_hosts`
  // (hosts under a tenant domain need their full names).
  explicit FakeProvider(std::vector<std::string> extra_hosts = {});
  ~FakeProvider();
  FakeProvider(const FakeProvider&) = delete;
  FakeProvider& operator=(const FakeProvider&) = delete;

  void answer(std::string path, CannedAnswer answer);
  // Successive requests to `path` take these answers in turn, as the pages
  // of a paged board; once they are used up the path answers 404.
  void answer_in_turn(std::string path, std::vector<CannedAnswer> answers);
  std::vector<RecordedRequest> requests() const;
  // Lets the answers held until released go, now and from then on.
  void release_held_answers();

  int port() const { return port_; }
  const std::filesystem::path& ca_bundle_path() const { return certificates_.ca_bundle_path(); }
  // Options for a client that reaches only this fake.
  HttpClientOptions client_options(
      std::chrono::nanoseconds min_interval = std::chrono::seconds(1)) const;

 private:
  void serve(const httplib::Request& request, httplib::Response& response);
  // Sleeps for `duration` unless the fake shuts down first; false then.
  bool hold(std::chrono::milliseconds duration);
  // Waits for release_held_answers() unless the fake shuts down first; false then.
  bool hold_until_released();

  TestCertificates certificates_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread listener_;
  std::atomic<bool> listener_ended_ = false;

  mutable std::mutex mutex_;
  // Wakes the answers held back: on shutting down, and on a release.
  std::condition_variable holds_end_signal_;
  bool shutting_down_ = false;
  bool released_ = false;
  std::map<std::string, CannedAnswer> answers_;
  std::map<std::string, std::deque<CannedAnswer>> answers_in_turn_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace marrowin::testing
