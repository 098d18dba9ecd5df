// The in-memory JSON value.
//
// nlohmann::json with its default std::map objects: each key once, keys in
// ascending byte order, and unsigned, negative and floating-point numbers
// kept apart. Never use its dump() or its parser for anything the program
// writes or reads: text goes through json/writer.h and json/reader.h, which
// keep the program's own number forms, escapes and error texts.
#pragma once

#include <nlohmann/json.hpp>

#include "core/json/value_fwd.h"
