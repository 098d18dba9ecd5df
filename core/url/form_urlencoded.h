// application/x-www-form-urlencoded: the name=value&name=value form of query
// strings and form bodies.
//
// Serialising writes a space as "+", leaves ASCII letters, digits and "*-._"
// as they are and writes every other byte as "%" and two upper-case
// hexadecimal digits. Parsing splits at "&", drops empty pieces, splits each at
// its first "=" (a missing "=" gives an empty value), reads "+" as a space and
// decodes percent escapes; bytes that are not UTF-8 become U+FFFD.
//
//   form_urlencoded_serialize({{"q", "data eng"}, {"at", "a@b~"}});
//       // "q=data+eng&at=a%40b%7E"
//   form_urlencoded_parse("a=1&&b&c=x+y%21");
//       // {{"a", "1"}, {"b", ""}, {"c", "x y!"}}
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marrowin {

struct FormPair {
  std::string name;
  std::string value;

  bool operator==(const FormPair&) const = default;
};

std::string form_urlencoded_serialize(const std::vector<FormPair>& pairs);
std::vector<FormPair> form_urlencoded_parse(std::string_view text);

}  // namespace marrowin
