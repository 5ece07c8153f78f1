// The JSON library as this program uses it: built without exceptions (a
// failed parse gives a discarded value instead) and without stream I/O.
// Every user includes it through this header so that all agree on the setup.
#pragma once

#define JSON_NOEXCEPTION 1
#define JSON_NO_IO 1
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace exec {

using json = nlohmann::json;

// The value as compact JSON text appended to *out.  Bytes that are not UTF-8
// become U+FFFD: a dump must never fail, and a database or trace with broken
// UTF-8 would be refused by every reader, this program included.
void append_json(std::string* out, const json& value);

}  // namespace exec
