// Why a text is not a URL, or not one of the schemes asked for.
#pragma once

namespace marrowin {

enum class UrlError {
  MissingScheme,      // the text does not start with "scheme:"
  UnsupportedScheme,  // a scheme other than those asked for
  MissingHost,        // no host where one is needed, or an empty one after the user information
  InvalidHost,        // a refused character, a failed IDNA mapping, a bad IP address
  InvalidPort,        // not only digits, or above 65535
};

}  // namespace marrowin
