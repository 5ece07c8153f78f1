// Copying prerequisite lists: interned names are shared, private ones copied.
#include "core/free_list.h"
#include "graph/prereq_list.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/alloc.h"
#include "core/string_cache.h"

namespace core {
namespace {

// Copies a two-entry list, one name interned and one private, and checks that order and flags
// survive, that the interned pointer is shared and that the private text is duplicated.
TEST(PrereqList, CopyKeepsOrderAndCopiesPrivateNames) {
  init_string_cache();
  graph::prereq* second = new graph::prereq;
  second->name = strdup_or_die("$$(private)");
  second->needs_second_expansion = true;
  graph::prereq* first = new graph::prereq;
  first->name = intern_string("shared.o");
  first->order_only = true;
  first->next = second;

  graph::prereq* copy = graph::copy_prereq_list(first);
  ASSERT_NE(nullptr, copy);
  ASSERT_NE(nullptr, copy->next);
  EXPECT_EQ(nullptr, copy->next->next);
  EXPECT_NE(first, copy);
  EXPECT_EQ(first->name, copy->name);
  EXPECT_TRUE(copy->order_only);
  EXPECT_NE(second->name, copy->next->name);
  EXPECT_STREQ(second->name, copy->next->name);
  EXPECT_TRUE(copy->next->needs_second_expansion);

  // Both lists own a private name, so each is freed once, while its entry can still be reached;
  // the shared name belongs to the string cache.
  std::free(const_cast<char*>(copy->next->name));
  std::free(const_cast<char*>(second->name));
  free_list(copy);
  free_list(first);
  // An empty list copies to an empty list.
  EXPECT_EQ(nullptr, graph::copy_prereq_list(nullptr));
}

}  // namespace
}  // namespace core
