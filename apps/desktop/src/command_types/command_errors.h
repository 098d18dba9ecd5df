// Lifts a layer's error into the command's sentence. The data store's text
// is answered unchanged, as every command does with it.
#pragma once

#include <string>

#include "core/base/result.h"
#include "core/db/db_error.h"

namespace marrowin {

template <class T>
Result<T, std::string> answer_db(DbResult<T> result) {
  if (!result)
    return Err{std::move(result).error().message};
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(result).release_value();
  }
}

}  // namespace marrowin
