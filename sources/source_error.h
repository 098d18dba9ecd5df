// SourceError: the one error of the job sources.
//
// Every failure of checking a board, building a provider request, contacting
// a host, judging the answer's status or reading the answer is one of seven
// kinds; an eighth says that the work was stopped before it ended (the
// application is closing, or the scan it belongs to has failed). Its message, from
// source_error_message, is what the user sees: the scan stores it as the board's last error, so it
// never carries a request address's query (credentials may travel there).
//
//   return Err{SourceError::untrusted_host("example.com")};
//   source_error_message(error)  // "refusing to contact untrusted host example.com"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marrowin {

enum class SourceErrorKind {
  InvalidUrl,
  UntrustedHost,
  InvalidBoard,
  UnknownProvider,
  MissingKey,
  Http,
  Request,
  Stopped,
};

struct SourceError {
  SourceErrorKind kind = SourceErrorKind::Request;
  // The kind's payload: the URL, host, board text, provider id, source name,
  // the status text of an Http error, or the HTTP client's description.
  std::string text;
  // The answer's status; only an Http error has one.
  std::uint16_t status = 0;
  // Why a request failed, as the HTTP layer or the answer's reader tells it
  // (http_client.h), for the log alone: the message stays the one the user
  // has always seen.
  std::string cause;

  // The caller's text as it came, up to its query.
  static SourceError invalid_url(std::string_view url_text);
  static SourceError untrusted_host(std::string host);
  static SourceError invalid_board(std::string board_text);
  static SourceError unknown_provider(std::string provider_id);
  static SourceError missing_key(std::string source_name);
  static SourceError http(std::uint16_t status, std::string status_text);
  // The request could not be put together (a forbidden header character).
  static SourceError request_not_built();
  // No answer head arrived: resolution, connection, TLS or the time-out. The
  // address is shown without its query and fragment.
  static SourceError request_not_sent(std::string_view request_url);
  // The body could not be read to its end, was too large, or did not read as
  // the expected record.
  static SourceError body_not_decoded();
  static SourceError stopped();

  friend bool operator==(const SourceError&, const SourceError&) = default;
};

std::string source_error_message(const SourceError& error);

// The message followed by the cause, if any, as the log tells it:
// "error sending request for url (https://...): the connection was refused
// (Failed to connect to ...)".
std::string source_error_for_log(const SourceError& error);

// The request address as an error text may show it: everything before the
// first "?" or "#".
std::string_view without_query(std::string_view url);

}  // namespace marrowin
