// A fresh variable table, file table and switch state for each options test,
// and helpers to decode an argument list and read a variable's value.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/fresh_run.h"
#include "core/char_class.h"
#include "core/string_cache.h"
#include "driver/options.h"
#include "graph/file_table.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace driver {

class OptionsFixture : public testing::Test {
 protected:
  void SetUp() override { fresh_state(); }
  // Leaves nothing a test made behind for the next suite (or the leak checker).
  void TearDown() override { fresh_state(); }

  static void fresh_state() { test_support::fresh_run(); }

  // decode_switches over `args` with a program-name slot in front.
  static void decode(std::vector<const char*> args, bool from_environment = false) {
    args.insert(args.begin(), from_environment ? nullptr : "qormake");
    decode_switches(static_cast<int>(args.size()), args.data(), from_environment);
  }
  // The value of a global variable, or "<undefined>".
  static std::string value_of(const char* name) {
    const vars::var_record* var = vars::lookup_var(name, std::strlen(name));
    return var != nullptr ? var->value : "<undefined>";
  }
  static void set_var(const char* name, const char* value) {
    vars::define_var(name, std::strlen(name), value, vars::origin_file, false, nullptr, nullptr);
  }
  // The texts of a list, joined by "|".
  static std::string joined(const run::text_list& list) {
    std::string out;
    for (unsigned i = 0; i < list.count; ++i) out += (i ? "|" : "") + std::string(list.items[i]);
    return out;
  }
};

}  // namespace driver
