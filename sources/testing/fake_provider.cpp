/*
 * Runs a TLS server on its own thread and answers requests from tables that the test fills.
 * Handlers run on the server's pool threads, so the tables, the record of requests and the two
 * flags that end a hold share one mutex. A request is recorded and its answer chosen under that
 * lock; any waiting then goes through the condition variable, which gives the lock up meanwhile.
 * Shutting down raises its flag and wakes the waiters before it stops the server and joins the
 * listener thread.
 */
#include "sources/testing/fake_provider.h"

#include <httplib.h>
#include <strings.h>

#include <array>
#include <stdexcept>

#include "sources/provider_hosts.h"

namespace marrowin::testing {
namespace {

namespace hosts = provider_hosts;
using namespace std::chrono_literals;

std::vector<std::string> certificate_names(std::vector<std::string> extra_hosts) {
  std::vector<std::string> names = {
      std::string(hosts::kGreenhouseApi),      std::string(hosts::kLeverApi),
      std::string(hosts::kLeverEuApi),         std::string(hosts::kAshbyApi),
      std::string(hosts::kSmartRecruitersApi), std::string(hosts::kWorkableApply),
      std::string(hosts::kRemotiveApi),        std::string(hosts::kHimalayasApi),
      std::string(hosts::kRemoteOk),           std::string(hosts::kHackerNewsSearchApi),
      std::string(hosts::kAdzunaApi),          std::string(hosts::kArbeitsagenturApi),
      std::string(hosts::kPlatsbankenApi),     std::string(hosts::kJobnet),
  };
  // Company subdomains: a certificate wildcard covers exactly one label, as
  // the allow-list patterns of these providers do.
  for (std::string_view domain : {hosts::kRecruiteeDomain, hosts::kPersonioDomainDe,
                                  hosts::kPersonioDomainCom, hosts::kTeamtailorDomain}) {
    names.push_back("*." + std::string(domain));
  }
  names.insert(names.end(), extra_hosts.begin(), extra_hosts.end());
  return names;
}

}  // namespace

CannedAnswer CannedAnswer::json(std::string body) {
  CannedAnswer answer;
  answer.body = std::move(body);
  return answer;
}

CannedAnswer CannedAnswer::xml(std::string body) {
  CannedAnswer answer;
  answer.content_type = "application/xml";
  answer.body = std::move(body);
  return answer;
}

CannedAnswer CannedAnswer::status_only(int status) {
  CannedAnswer answer;
  answer.status = status;
  answer.content_type = "text/plain";
  answer.body = "the body of a failed answer";
  return answer;
}

CannedAnswer CannedAnswer::redirect(int status, std::string location) {
  CannedAnswer answer = status_only(status);
  answer.headers.emplace_back("Location", std::move(location));
  return answer;
}

CannedAnswer CannedAnswer::filler(std::size_t bytes) {
  CannedAnswer answer;
  answer.content_type = "text/plain";
  answer.body.assign(bytes, 'x');
  return answer;
}

std::string RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // The lengths are compared first, so "Accept" does not match "Accept-Encoding", and because a
    // string_view need not end in a null the comparison is given its length.
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) {
      return value;
    }
  }
  return "";
}

FakeProvider::FakeProvider(std::vector<std::string> extra_hosts)
    : certificates_(certificate_names(std::move(extra_hosts))),
      server_(std::make_unique<httplib::SSLServer>(certificates_.server_certificate(),
                                                   certificates_.server_key())) {
  if (!server_->is_valid())
    throw std::runtime_error("fake provider: TLS set-up failed");
  auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    serve(request, response);
  };
  // Clients keep idle connections open, and each holds a server thread until
  // its keep-alive ends: enough threads that the fake never makes a client
  // wait, so concurrency measured against it is the client's own.
  server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0)
    throw std::runtime_error("fake provider: cannot bind to 127.0.0.1");
  listener_ = std::thread([this] {
    server_->listen_after_bind();
    // Lets the waiting loop below end when listening fails; is_running() alone would keep it
    // spinning.
    listener_ended_ = true;
  });
  // stop() only reaches a server that is already listening, so the fake is
  // handed out only once it is.
  while (!server_->is_running() && !listener_ended_)
    std::this_thread::sleep_for(1ms);
  if (!server_->is_running()) {
    // The destructor does not run when a constructor throws, and destroying a thread that is still
    // joinable ends the program.
    listener_.join();
    throw std::runtime_error("fake provider: cannot listen on 127.0.0.1");
  }
}

FakeProvider::~FakeProvider() {
  {
    // Set under the lock so that a waiter that has just tested its condition cannot miss the
    // wake-up. Waking comes before stop and join, since the listener ends only after the handlers
    // in the pool have returned.
    std::lock_guard lock(mutex_);
    shutting_down_ = true;
  }
  holds_end_signal_.notify_all();
  server_->stop();
  listener_.join();
}

void FakeProvider::answer(std::string path, CannedAnswer answer) {
  std::lock_guard lock(mutex_);
  answers_.insert_or_assign(std::move(path), std::move(answer));
}

void FakeProvider::answer_in_turn(std::string path, std::vector<CannedAnswer> answers) {
  std::lock_guard lock(mutex_);
  // A second call for the same path drops the answers still waiting there instead of adding to
  // them.
  answers_in_turn_.insert_or_assign(
      std::move(path), std::deque<CannedAnswer>(std::make_move_iterator(answers.begin()),
                                                std::make_move_iterator(answers.end())));
}

std::vector<RecordedRequest> FakeProvider::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

HttpClientOptions FakeProvider::client_options(std::chrono::nanoseconds min_interval) const {
  HttpClientOptions options;
  options.min_interval = min_interval;
  options.ca_bundle = ca_bundle_path().string();
  // An empty host and port route every host and port to the fake.
  options.connect_to = {"::127.0.0.1:" + std::to_string(port_)};
  return options;
}

void FakeProvider::release_held_answers() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  holds_end_signal_.notify_all();
}

bool FakeProvider::hold_until_released() {
  std::unique_lock lock(mutex_);
  holds_end_signal_.wait(lock, [this] { return released_ || shutting_down_; });
  return !shutting_down_;
}

bool FakeProvider::hold(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  // wait_for returns the condition's value: after the full time it is false, so this returns true.
  // A release wakes this wait too, but the condition is still false and the wait goes on for the
  // time left.
  return !holds_end_signal_.wait_for(lock, duration, [this] { return shutting_down_; });
}

void FakeProvider::serve(const httplib::Request& request, httplib::Response& response) {
  CannedAnswer answer = CannedAnswer::status_only(404);
  {
    std::lock_guard lock(mutex_);
    // Recorded before any hold, so a test can see in requests() that a request has arrived while
    // its answer is still held back.
    RecordedRequest& recorded = requests_.emplace_back();
    recorded.method = request.method;
    recorded.host = request.get_header_value("Host");
    recorded.target = request.target;
    recorded.headers.assign(request.headers.begin(), request.headers.end());
    recorded.body = request.body;
    recorded.arrived = std::chrono::steady_clock::now();
    recorded.client_port = request.remote_port;
    // The path comes without the query, so requests that differ only in their query share an
    // entry. The answer is copied because it serves again.
    if (auto found = answers_.find(request.path); found != answers_.end())
      answer = found->second;
    // Turns take precedence over a fixed answer for the same path. Once they are used up, the
    // fixed answer remains if there is one, otherwise the 404.
    if (auto turns = answers_in_turn_.find(request.path); turns != answers_in_turn_.end()) {
      if (!turns->second.empty()) {
        answer = std::move(turns->second.front());
        turns->second.pop_front();
      }
    }
  }
  // The lock must be given up by now: the hold functions take the same mutex, which a thread
  // cannot lock twice.
  if (answer.held_until_released && !hold_until_released())
    return;
  if (answer.head_delay.count() > 0 && !hold(answer.head_delay))
    return;
  response.status = answer.status;
  for (const auto& [name, value] : answer.headers)
    response.set_header(name, value);
  if (answer.body_stall.count() == 0) {
    response.set_content(answer.body, answer.content_type);
    return;
  }
  // The server calls the provider after serve has returned, so the body is held by shared
  // ownership and not by this local answer.
  auto body = std::make_shared<std::string>(std::move(answer.body));
  auto stall = answer.body_stall;
  response.set_content_provider(
      body->size(), answer.content_type,
      [this, body, stall](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        // With 11 bytes, half is 5: the call at offset 0 sends 5 bytes at once, and the call at
        // offset 5 waits out the stall and sends the other 6. A one-byte body has half 0, so it
        // stalls before its only byte.
        std::size_t half = body->size() / 2;
        if (offset < half)
          return sink.write(body->data(), half);
        if (!hold(stall))
          return false;
        return sink.write(body->data() + offset, body->size() - offset);
      });
}

}  // namespace marrowin::testing
