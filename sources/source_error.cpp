#include "sources/source_error.h"

#include <utility>

namespace marrowin {

SourceError SourceError::invalid_url(std::string_view url_text) {
  // Even an address that does not parse may carry credentials in its query.
  return {SourceErrorKind::InvalidUrl, std::string(without_query(url_text))};
}

SourceError SourceError::untrusted_host(std::string host) {
  return {SourceErrorKind::UntrustedHost, std::move(host)};
}

SourceError SourceError::invalid_board(std::string board_text) {
  return {SourceErrorKind::InvalidBoard, std::move(board_text)};
}

SourceError SourceError::unknown_provider(std::string provider_id) {
  return {SourceErrorKind::UnknownProvider, std::move(provider_id)};
}

SourceError SourceError::missing_key(std::string source_name) {
  return {SourceErrorKind::MissingKey, std::move(source_name)};
}

SourceError SourceError::http(std::uint16_t status, std::string status_text) {
  return {SourceErrorKind::Http, std::move(status_text), status};
}

SourceError SourceError::request_not_built() {
  return {SourceErrorKind::Request, "builder error"};
}

SourceError SourceError::request_not_sent(std::string_view request_url) {
  std::string text = "error sending request for url (";
  text += without_query(request_url);
  text += ')';
  return {SourceErrorKind::Request, std::move(text)};
}

SourceError SourceError::body_not_decoded() {
  return {SourceErrorKind::Request, "error decoding response body"};
}

SourceError SourceError::stopped() {
  return {SourceErrorKind::Stopped, "stopped before the request ended"};
}

std::string source_error_message(const SourceError& error) {
  switch (error.kind) {
    case SourceErrorKind::InvalidUrl:
      return "invalid URL: " + error.text;
    case SourceErrorKind::UntrustedHost:
      return "refusing to contact untrusted host " + error.text;
    case SourceErrorKind::InvalidBoard:
      return "invalid board slug " + error.text;
    case SourceErrorKind::UnknownProvider:
      return "unknown provider " + error.text;
    case SourceErrorKind::MissingKey:
      return "add your " + error.text + " API key in Settings to use this source";
    case SourceErrorKind::Http:
      return "HTTP " + std::to_string(error.status) + " " + error.text;
    case SourceErrorKind::Request:
    case SourceErrorKind::Stopped:
      return error.text;
  }
  return error.text;
}

std::string source_error_for_log(const SourceError& error) {
  std::string text = source_error_message(error);
  if (!error.cause.empty())
    text += ": " + error.cause;
  return text;
}

std::string_view without_query(std::string_view url) {
  return url.substr(0, url.find_first_of("?#"));
}

}  // namespace marrowin
