// JSON for the compilation database.  Reading accepts any JSON array of
// objects, so that entries another tool wrote (with "command" instead of
// "arguments", or extra fields) survive a merge unchanged; only the three
// fields that identify a compilation are decoded.
#include "exec/compile_db_json.h"

#include <cstdio>
#include <map>

namespace exec {

namespace {

// Objects and arrays nested deeper than this are refused rather than
// followed down the stack.
constexpr int max_depth = 256;

struct json_reader {
  std::string_view text;
  size_t at = 0;

  bool at_end() const { return at >= text.size(); }
  char peek() const { return at < text.size() ? text[at] : '\0'; }
  void skip_space() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  }
  bool take(char c) {
    skip_space();
    if (peek() != c) return false;
    ++at;
    return true;
  }
};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool read_hex4(json_reader* in, unsigned* value) {
  if (in->at + 4 > in->text.size()) return false;
  *value = 0;
  for (int i = 0; i < 4; ++i) {
    int digit = hex_value(in->text[in->at++]);
    if (digit < 0) return false;
    *value = *value * 16 + static_cast<unsigned>(digit);
  }
  return true;
}

void append_utf8(std::string* out, unsigned code) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// A string literal at the cursor, decoded into *out (null: only checked).
bool read_string(json_reader* in, std::string* out) {
  if (!in->take('"')) return false;
  for (;;) {
    if (in->at_end()) return false;
    char c = in->text[in->at++];
    if (c == '"') return true;
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (c != '\\') {
      if (out != nullptr) out->push_back(c);
      continue;
    }
    if (in->at_end()) return false;
    char escape = in->text[in->at++];
    const char* simple = "\"\\/bfnrt";
    const char* meaning = "\"\\/\b\f\n\r\t";
    unsigned code = 0;
    if (escape == 'u') {
      if (!read_hex4(in, &code)) return false;
      // A pair of surrogates is one character beyond the first plane.
      unsigned low = 0;
      if (code >= 0xD800 && code < 0xDC00 && in->text.substr(in->at, 2) == "\\u") {
        json_reader ahead = *in;
        ahead.at += 2;
        if (read_hex4(&ahead, &low) && low >= 0xDC00 && low < 0xE000) {
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          *in = ahead;
        }
      }
      if (out != nullptr) append_utf8(out, code);
      continue;
    }
    size_t index = 0;
    while (simple[index] != '\0' && simple[index] != escape) ++index;
    if (simple[index] == '\0') return false;
    if (out != nullptr) out->push_back(meaning[index]);
  }
}

bool skip_value(json_reader* in, int depth);

bool skip_number(json_reader* in) {
  size_t start = in->at;
  if (in->peek() == '-') ++in->at;
  size_t digits = in->at;
  while (!in->at_end() && (std::string_view("0123456789.eE+-").find(in->peek()) != std::string_view::npos)) ++in->at;
  return in->at > digits && in->at > start;
}

bool skip_container(json_reader* in, int depth, char close, bool members) {
  if (depth > max_depth) return false;
  ++in->at;
  if (in->take(close)) return true;
  for (;;) {
    if (members) {
      if (!read_string(in, nullptr) || !in->take(':')) return false;
    }
    if (!skip_value(in, depth + 1)) return false;
    if (in->take(close)) return true;
    if (!in->take(',')) return false;
  }
}

bool skip_value(json_reader* in, int depth) {
  in->skip_space();
  char c = in->peek();
  if (c == '"') return read_string(in, nullptr);
  if (c == '{') return skip_container(in, depth, '}', true);
  if (c == '[') return skip_container(in, depth, ']', false);
  for (std::string_view word : {"true", "false", "null"}) {
    if (in->text.substr(in->at, word.size()) == word) {
      in->at += word.size();
      return true;
    }
  }
  return skip_number(in);
}

// One entry of an existing database: its text and what identifies it.
struct stored_entry {
  std::string_view text;
  compile_entry key;
  bool identified = false;  // it had a string directory and file
};

bool read_entry(json_reader* in, stored_entry* entry) {
  in->skip_space();
  size_t start = in->at;
  if (!in->take('{')) return false;
  bool has_directory = false;
  bool has_file = false;
  if (!in->take('}')) {
    for (;;) {
      std::string name;
      if (!read_string(in, &name) || !in->take(':')) return false;
      in->skip_space();
      std::string* target = name == "directory" ? &entry->key.directory
                            : name == "file"    ? &entry->key.file
                            : name == "output"  ? &entry->key.output
                                                : nullptr;
      if (target != nullptr && in->peek() == '"') {
        target->clear();
        if (!read_string(in, target)) return false;
        if (name == "directory") has_directory = true;
        if (name == "file") has_file = true;
        if (name == "output") entry->key.has_output = true;
      } else if (!skip_value(in, 1)) {
        return false;
      }
      if (in->take('}')) break;
      if (!in->take(',')) return false;
    }
  }
  entry->text = in->text.substr(start, in->at - start);
  entry->identified = has_directory && has_file;
  return true;
}

bool read_database(std::string_view text, std::vector<stored_entry>* entries) {
  json_reader in{text};
  in.skip_space();
  if (in.at_end()) return true;
  if (!in.take('[')) return false;
  if (!in.take(']')) {
    for (;;) {
      stored_entry entry;
      if (!read_entry(&in, &entry)) return false;
      entries->push_back(std::move(entry));
      if (in.take(']')) break;
      if (!in.take(',')) return false;
    }
  }
  in.skip_space();
  return in.at_end();
}

std::string key_of(const compile_entry& entry) {
  std::string key = entry.directory;
  key.push_back('\0');
  key += entry.file;
  key.push_back('\0');
  if (entry.has_output) key += "=" + entry.output;
  return key;
}

}  // namespace

void append_json_string(std::string* out, std::string_view text) {
  out->push_back('"');
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': *out += "\\\""; break;
      case '\\': *out += "\\\\"; break;
      case '\b': *out += "\\b"; break;
      case '\f': *out += "\\f"; break;
      case '\n': *out += "\\n"; break;
      case '\r': *out += "\\r"; break;
      case '\t': *out += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          *out += escaped;
        } else {
          out->push_back(c);
        }
    }
  }
  out->push_back('"');
}

void append_entry_json(std::string* out, const compile_entry& entry) {
  *out += "{\n    \"directory\": ";
  append_json_string(out, entry.directory);
  *out += ",\n    \"arguments\": [";
  for (size_t i = 0; i < entry.arguments.size(); ++i) {
    if (i > 0) *out += ", ";
    append_json_string(out, entry.arguments[i]);
  }
  *out += "],\n    \"file\": ";
  append_json_string(out, entry.file);
  if (entry.has_output) {
    *out += ",\n    \"output\": ";
    append_json_string(out, entry.output);
  }
  *out += "\n  }";
}

bool merge_database(std::string_view existing, const std::vector<compile_entry>& fresh, std::string* out) {
  std::vector<stored_entry> stored;
  if (!read_database(existing, &stored)) return false;
  // Each slot is an existing entry's text or a new entry (when `entry` is
  // set); `index` maps a compilation to its slot.
  struct slot {
    std::string_view text;
    const compile_entry* entry = nullptr;
  };
  std::vector<slot> slots;
  std::map<std::string, size_t> index;
  auto place = [&](const std::string& key, slot value) {
    auto found = index.find(key);
    if (found != index.end()) {
      slots[found->second] = value;
    } else {
      index.emplace(key, slots.size());
      slots.push_back(value);
    }
  };
  for (const stored_entry& entry : stored) {
    if (entry.identified) {
      place(key_of(entry.key), {entry.text, nullptr});
    } else {
      slots.push_back({entry.text, nullptr});
    }
  }
  for (const compile_entry& entry : fresh) place(key_of(entry), {std::string_view(), &entry});

  std::string text = "[";
  for (size_t i = 0; i < slots.size(); ++i) {
    text += i == 0 ? "\n  " : ",\n  ";
    if (slots[i].entry != nullptr) {
      append_entry_json(&text, *slots[i].entry);
    } else {
      text += slots[i].text;
    }
  }
  text += "\n]\n";
  *out = std::move(text);
  return true;
}

}  // namespace exec
