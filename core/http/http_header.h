// One header of an HTTP request, as both of the program's clients send it.
#pragma once

#include <string>

namespace marrowin {

struct HttpHeader {
  std::string name;
  std::string value;
};

}  // namespace marrowin
