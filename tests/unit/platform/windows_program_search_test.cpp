// The program search of Windows starts: the extension order, the child's
// PATH before the system's, interpreter lines and batch paths with blanks.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/windows/program_search.h"

namespace {

// Checks three helpers behind starting programs on Windows. The fixture gives the search test a
// directory under the temporary path, named with the process id, and found() runs
// search_executable with that directory as the search path and keeps only the last component of
// the result. The test deletes files between searches, so the precedence of the extensions shows
// as the winners disappear. The interpreter and batch path tests touch no files and pass plain
// strings.
class WindowsProgramSearch : public testing::Test {
 protected:
  void SetUp() override {
    char base[MAX_PATH + 1];
    ASSERT_NE(GetTempPathA(sizeof base, base), 0u);
    // GetTempPathA returns a path that ends in a backslash, so the name is appended without a
    // separator.
    dir_ = std::string(base) + "qormake_search_" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(dir_.c_str(), nullptr));
  }
  void TearDown() override {
    // RemoveDirectoryA removes only an empty directory, so a new file name used by a test must be
    // added to this list. Names already deleted by the test are harmless here.
    for (const char* name : {"tool.exe", "tool.bat", "tool.cmd"}) DeleteFileA((dir_ + "\\" + name).c_str());
    RemoveDirectoryA(dir_.c_str());
  }
  void make(const char* name) {
    FILE* file = std::fopen((dir_ + "\\" + name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("@echo off\r\n", file);
    std::fclose(file);
  }
  // The name the search finds for "tool" along our directory, or "".
  std::string found() {
    std::string path;
    void* handle = platform::search_executable("tool", dir_.c_str(), &path);
    if (handle == nullptr) return "";
    CloseHandle(static_cast<HANDLE>(handle));
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // returned.
    return path.substr(path.find_last_of("\\/") + 1);
  }
  std::string dir_;
};

TEST_F(WindowsProgramSearch, TakesExtensionsInOrder) {
  make("tool.bat");
  make("tool.cmd");
  make("tool.exe");
  EXPECT_EQ(found(), "tool.exe");
  DeleteFileA((dir_ + "\\tool.exe").c_str());
  EXPECT_EQ(found(), "tool.cmd");
  DeleteFileA((dir_ + "\\tool.cmd").c_str());
  EXPECT_EQ(found(), "tool.bat");
  DeleteFileA((dir_ + "\\tool.bat").c_str());
  EXPECT_EQ(found(), "");
}

TEST(WindowsScriptInterpreter, NamesTheInterpreterOfTheFirstLine) {
  struct interpreter_case {
    const char* head;
    bool has;
    const char* interpreter;
  };
  const interpreter_case cases[] = {
      {"#!/usr/bin/perl -w\nprint 1;\n", true, "perl -w"},
      {"#!perl\r\n", true, "perl"},
      {"#!/bin/sh", true, "sh"},
      {"@echo off\r\n", false, ""},
      {"#", false, ""},
  };
  for (const interpreter_case& c : cases) {
    std::string interpreter;
    std::string head = c.head;
    EXPECT_EQ(platform::script_interpreter(head.data(), head.size(), &interpreter), c.has) << c.head;
    EXPECT_EQ(interpreter, c.interpreter) << c.head;
  }
}

TEST(WindowsBatchPath, NeedsBlanksAndABatchExtension) {
  EXPECT_TRUE(platform::is_batch_path_with_blanks("C:\\My Dir\\run.BAT"));
  EXPECT_TRUE(platform::is_batch_path_with_blanks("C:\\My\tDir\\run.cmd"));
  EXPECT_FALSE(platform::is_batch_path_with_blanks("C:\\MyDir\\run.bat"));
  EXPECT_FALSE(platform::is_batch_path_with_blanks("C:\\My Dir\\run.exe"));
  // Ends in the letters of a batch extension and holds a blank, but has no dot.
  EXPECT_FALSE(platform::is_batch_path_with_blanks(" bat"));
}

}  // namespace
