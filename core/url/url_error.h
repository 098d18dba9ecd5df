// Why a text is not an http or https URL.
#pragma once

namespace marrowin {

enum class UrlError {
  MissingScheme,      // the text does not start with "scheme:"
  UnsupportedScheme,  // a scheme other than http and https
  MissingHost,        // no host, or an empty one after the user information
  InvalidHost,        // a refused character, a failed IDNA mapping, a bad IP address
  InvalidPort,        // not only digits, or above 65535
};

}  // namespace marrowin
