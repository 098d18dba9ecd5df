// One HTTP header as the program's two HTTP clients (the job sources' and
// the AI providers') send it: a name and a value, in the order given.
#pragma once

#include <string>

namespace marrowin {

struct HttpHeader {
  std::string name;
  std::string value;
};

}  // namespace marrowin
