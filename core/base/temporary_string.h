// A class that keeps a view of a text it is given must not be given a
// temporary std::string: the string is destroyed at the end of the statement
// and the view left pointing at freed memory. Such a class declares the
// constructor for one as deleted, so that the compiler refuses the call:
//
//   explicit JsonReader(std::string_view text);
//   template <TemporaryString Text>
//   explicit JsonReader(Text&& text) = delete;
//
// As a forwarding reference, `Text` is std::string only for an rvalue
// string; a named string or a literal still reaches the view's constructor.
#pragma once

#include <concepts>
#include <string>

namespace marrowin {

template <class Text>
concept TemporaryString = std::same_as<Text, std::string>;

}  // namespace marrowin
