// SPDX-License-Identifier: Apache-2.0
// The owning handle: every reference it takes is given back exactly once.
#include <gtest/gtest.h>

#include "RyXlateRef.h"

namespace {

// A translator stand-in that only counts; the handle needs AddRef and Release.
struct Counted {
  int refs = 1;
  void AddRef() { ++refs; }
  void Release() { --refs; }
};
struct CountedChild : Counted {};

TEST(XlateRefTest, EveryReferenceIsGivenBackOnce) {
  Counted c;
  {
    auto a = ryx::Ref<Counted>::Adopt(&c);
    EXPECT_EQ(c.refs, 1);
    ryx::Ref<Counted> b = a;  // copy takes one
    EXPECT_EQ(c.refs, 2);
    ryx::Ref<Counted> moved = std::move(b);  // move takes none
    EXPECT_EQ(c.refs, 2);
    EXPECT_FALSE(b);
    a = moved;  // takes one, gives a's old one back
    EXPECT_EQ(c.refs, 2);
    a = std::move(moved);  // gives a's old one back
    EXPECT_EQ(c.refs, 1);
    auto shared = ryx::Ref<Counted>::Share(&c);
    EXPECT_EQ(c.refs, 2);
    shared.reset();
    EXPECT_EQ(c.refs, 1);
  }
  EXPECT_EQ(c.refs, 0);
}

TEST(XlateRefTest, DetachHandsTheReferenceOverAndNullIsEmpty) {
  Counted c;
  auto a = ryx::Ref<Counted>::Adopt(&c);
  Counted* raw = a.Detach();
  EXPECT_EQ(raw, &c);
  EXPECT_FALSE(a);
  a.reset();
  EXPECT_EQ(c.refs, 1);

  auto none = ryx::Ref<Counted>::Adopt(nullptr);
  auto none_shared = ryx::Ref<Counted>::Share(nullptr);
  EXPECT_FALSE(none);
  EXPECT_FALSE(none_shared);
}

TEST(XlateRefTest, DerivedHandleConvertsToBase) {
  CountedChild c;
  {
    ryx::Ref<Counted> base = ryx::Ref<CountedChild>::Adopt(&c);
    EXPECT_EQ(base.get(), &c);
    EXPECT_EQ(c.refs, 1);
  }
  EXPECT_EQ(c.refs, 0);
}

TEST(XlateRefTest, HandlesCompareByTheTranslatorTheyHold) {
  Counted c;
  Counted d;
  const auto a = ryx::Ref<Counted>::Share(&c);
  const auto b = ryx::Ref<Counted>::Share(&c);
  const auto other = ryx::Ref<Counted>::Share(&d);
  const ryx::Ref<Counted> empty;
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  EXPECT_TRUE(a != other);
  EXPECT_FALSE(a == other);
  EXPECT_TRUE(empty == nullptr);
  EXPECT_TRUE(a != nullptr);
  EXPECT_FALSE(a == nullptr);
}

}  // namespace
