// The compilation database as JSON, read and written through the JSON
// library.  Reading accepts any JSON array of objects so that entries another
// tool wrote (with "command" instead of "arguments", or extra fields) survive
// a merge byte for byte; only the fields that identify a compilation are
// looked at.
#include "exec/compile_db_json_internal.h"

#include <map>

#include "exec/json_library_internal.h"

namespace exec {

namespace {

// One entry of an existing database: its text and what identifies it.
struct stored_entry {
  std::string_view text;
  compile_entry key;
  bool identified = false;  // it had a string directory and file
};

// Copies the string member `name` of `object` into *out; false when absent
// or not a string.
bool string_member(const json& object, const char* name, std::string* out) {
  auto found = object.find(name);
  if (found == object.end() || !found->is_string()) return false;
  *out = found->get_ref<const std::string&>();
  return true;
}

// The texts of the elements of `text`, which the library has already read as
// a JSON array: past that check, only strings and nesting need following to
// find the commas between the elements.
std::vector<std::string_view> element_texts(std::string_view text) {
  std::vector<std::string_view> elements;
  size_t depth = 0;
  size_t start = 0;
  bool in_string = false;
  for (size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (in_string) {
      if (c == '\\') {
        ++at;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth == 1) start = at + 1;
    } else if (c == ']' || c == '}' || (c == ',' && depth == 1)) {
      if (depth == 1) {
        std::string_view element = text.substr(start, at - start);
        size_t first = element.find_first_not_of(" \t\r\n");
        if (first != std::string_view::npos) {
          size_t last = element.find_last_not_of(" \t\r\n");
          elements.push_back(element.substr(first, last - first + 1));
        }
        start = at + 1;
      }
      if (c != ',') --depth;
    }
  }
  return elements;
}

bool read_database(std::string_view text, std::vector<stored_entry>* entries) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_array()) return false;
  for (const json& element : document) {
    if (!element.is_object()) return false;
  }
  std::vector<std::string_view> texts = element_texts(text);
  if (texts.size() != document.size()) return false;
  for (size_t i = 0; i < texts.size(); ++i) {
    stored_entry entry;
    entry.text = texts[i];
    const json& object = document[i];
    bool has_directory = string_member(object, "directory", &entry.key.directory);
    bool has_file = string_member(object, "file", &entry.key.file);
    entry.key.has_output = string_member(object, "output", &entry.key.output);
    entry.identified = has_directory && has_file;
    entries->push_back(std::move(entry));
  }
  return true;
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

void append_json(std::string* out, const json& value) {
  size_t start = out->size();
  *out += value.dump(-1, ' ', false, json::error_handler_t::replace);
  // DEL is written escaped as well, so that no control character reaches a
  // terminal that shows the file; the byte never occurs inside a longer
  // UTF-8 sequence, nor outside strings.
  for (size_t at = out->find('\x7f', start); at != std::string::npos; at = out->find('\x7f', at)) {
    out->replace(at, 1, "\\u007f");
  }
}

void append_json_string(std::string* out, std::string_view text) { append_json(out, json(text)); }

void append_entry_json(std::string* out, const compile_entry& entry) {
  // The layout (one field a line, the arguments on one) is ours; the
  // library writes the strings.
  *out += "{\n    \"directory\": ";
  append_json_string(out, entry.directory);
  *out += ",\n    \"arguments\": [";
  for (size_t i = 0; i < entry.arguments.size(); ++i) {
    if (i > 0) *out += ", ";
    append_json_string(out, entry.arguments[i]);
  }
  *out += "]";
  *out += ",\n    \"file\": ";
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
