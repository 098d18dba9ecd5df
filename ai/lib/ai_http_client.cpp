#include "ai/lib/ai_http_client.h"

#include <curl/curl.h>

#include <array>
#include <mutex>
#include <string_view>

#include "ai/lib/body_decoding.h"

namespace marrowin {

namespace {

constexpr std::string_view kBodyTooLarge = "the response body is larger than 32 MiB";
constexpr std::string_view kHeaderControlCharacter = "a request header holds a control character";
constexpr std::size_t kMaxIdleHandles = 8;

bool has_control_character(std::string_view text) {
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7f)
      return true;
  }
  return false;
}

struct BodySink {
  std::string bytes;
  bool too_large = false;
};

std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const std::size_t length = size * count;
  if (sink->bytes.size() + length > AiHttpClient::kMaxBodyBytes) {
    sink->too_large = true;
    return 0;  // makes the transfer fail with a write error
  }
  sink->bytes.append(data, length);
  return length;
}

struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
  bool add(const std::string& line) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (grown == nullptr)
      return false;
    list = grown;
    return true;
  }
};

}  // namespace

// The state every transfer shares: DNS answers and TLS sessions through a
// curl share object (guarded by one mutex per kind of data), and the idle
// easy handles, each keeping its own open connections.
struct AiHttpClient::Shared {
  std::chrono::milliseconds deadline;
  CURLSH* share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> share_locks;
  std::mutex idle_lock;
  std::vector<CURL*> idle;

  ~Shared() {
    for (CURL* handle : idle)
      curl_easy_cleanup(handle);
    if (share != nullptr)
      curl_share_cleanup(share);
  }

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Shared*>(user)->share_locks[data].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<Shared*>(user)->share_locks[data].unlock();
  }

  CURL* acquire() {
    {
      std::lock_guard guard(idle_lock);
      if (!idle.empty()) {
        CURL* handle = idle.back();
        idle.pop_back();
        curl_easy_reset(handle);
        return handle;
      }
    }
    return curl_easy_init();
  }

  void release(CURL* handle) {
    std::lock_guard guard(idle_lock);
    if (idle.size() < kMaxIdleHandles) {
      idle.push_back(handle);
      return;
    }
    curl_easy_cleanup(handle);
  }
};

Result<std::shared_ptr<AiHttpClient>, std::string> AiHttpClient::create(
    std::chrono::milliseconds deadline) {
  static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (global != CURLE_OK)
    return Err{std::string(curl_easy_strerror(global))};
  auto shared = std::make_unique<Shared>();
  shared->deadline = deadline;
  shared->share = curl_share_init();
  if (shared->share == nullptr)
    return Err{std::string("could not set up the HTTP client")};
  curl_share_setopt(shared->share, CURLSHOPT_LOCKFUNC, &Shared::lock);
  curl_share_setopt(shared->share, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
  curl_share_setopt(shared->share, CURLSHOPT_USERDATA, shared.get());
  curl_share_setopt(shared->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(shared->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  return std::shared_ptr<AiHttpClient>(new AiHttpClient(std::move(shared)));
}

AiHttpClient::AiHttpClient(std::unique_ptr<Shared> shared) : shared_(std::move(shared)) {}

AiHttpClient::~AiHttpClient() = default;

Result<HttpResponse, std::string> AiHttpClient::post(const std::string& url,
                                                     const std::vector<HttpHeader>& headers,
                                                     const std::string& body) const {
  HeaderList header_list;
  for (const HttpHeader& header : headers) {
    if (has_control_character(header.name) || has_control_character(header.value)) {
      return Err{std::string(kHeaderControlCharacter)};
    }
    if (!header_list.add(header.name + ": " + header.value)) {
      return Err{std::string(curl_easy_strerror(CURLE_OUT_OF_MEMORY))};
    }
  }
  // Without this, curl waits for a "100 Continue" before sending a large body.
  if (!header_list.add("Expect:"))
    return Err{std::string(curl_easy_strerror(CURLE_OUT_OF_MEMORY))};

  CURL* handle = shared_->acquire();
  if (handle == nullptr)
    return Err{std::string("could not set up the HTTP client")};
  BodySink sink;
  std::array<char, CURL_ERROR_SIZE> error_text{};
  curl_easy_setopt(handle, CURLOPT_SHARE, shared_->share);
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(shared_->deadline.count()));
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(AiHttpClient::kMaxBodyBytes));
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, header_list.list);
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collect_body);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text.data());

  const CURLcode code = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  const char* content_type = nullptr;
  curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &content_type);
  // The handle owns that text; it must be copied before the handle is reused.
  const std::string media_type = content_type != nullptr ? content_type : "";
  // The handle must not keep pointers into this call's stack.
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
  shared_->release(handle);

  if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED)
    return Err{std::string(kBodyTooLarge)};
  if (code != CURLE_OK) {
    return Err{error_text[0] != '\0' ? std::string(error_text.data())
                                     : std::string(curl_easy_strerror(code))};
  }
  return HttpResponse{.status = static_cast<std::uint16_t>(status),
                      .body = decode_body(sink.bytes, media_type)};
}

Result<std::shared_ptr<AiHttpClient>, std::string> ai_http_client() {
  return AiHttpClient::create();
}

}  // namespace marrowin
