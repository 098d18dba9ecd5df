// Compiling the JSON code of a type once.
//
// The writers and readers of records/json_io.h are templates, so each unit
// that writes or reads a record would compile that record's code anew, and
// with it the code of every field type inside. A type that several units
// write or read declares, in its own header, that its code is compiled
// elsewhere, and one unit compiles it:
//
//   // profile.h, after RecordOf<Profile>
//   MARROWIN_EXTERN_JSON_CODE(Profile);
//
//   // profile.cpp, with records/json_io.h included
//   MARROWIN_INSTANTIATE_JSON_CODE(Profile);
//
// The other units then call that code. What wraps the type in them (an
// optional, a list, an argument taken from a command) is still compiled
// there, around the call. Declaring needs none of json_io.h: this header
// names the templates and nothing else.
#pragma once

#include <string>

#include "core/json/reader.h"
#include "core/json/value_fwd.h"

namespace marrowin {

class ValueInput;
class TextInput;

template <class T, class Input>
JsonResult<T> read_json(Input input);

template <class T>
void append_json(std::string& out, const T& value);

template <class T>
JsonValue to_json_value(const T& value);

}  // namespace marrowin

// The reader from each input, the text writer and the value writer of T,
// declared compiled elsewhere; at namespace marrowin's scope.
#define MARROWIN_EXTERN_JSON_CODE(T)                                  \
  extern template JsonResult<T> read_json<T, ValueInput>(ValueInput); \
  extern template JsonResult<T> read_json<T, TextInput>(TextInput);   \
  extern template void append_json<T>(std::string&, const T&);        \
  extern template JsonValue to_json_value<T>(const T&)

// The same four compiled here, where records/json_io.h is included.
#define MARROWIN_INSTANTIATE_JSON_CODE(T)                      \
  template JsonResult<T> read_json<T, ValueInput>(ValueInput); \
  template JsonResult<T> read_json<T, TextInput>(TextInput);   \
  template void append_json<T>(std::string&, const T&);        \
  template JsonValue to_json_value<T>(const T&)
