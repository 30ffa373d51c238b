// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "RyXlate.h"

namespace {

// Pins the version banner's storage and text, and the null result of lookups given a null or empty
// application name.
TEST(ProductVersionTest, BannerIsConstantWithFourPartVersion) {
  const char* banner = getProductVersion();
  ASSERT_NE(banner, nullptr);
  // Compares addresses, not text: both calls must return the same pointer.
  EXPECT_EQ(banner, getProductVersion());
  const std::string text(banner);
  EXPECT_EQ(text, std::string("Ryvola version ") + RYXLATE_PRODUCT_VERSION +
                      " [RyXlate.so in common]");
  int parts[4];
  char end = 0;
  EXPECT_EQ(std::sscanf(RYXLATE_PRODUCT_VERSION, "%d.%d.%d.%d%c", &parts[0],
                        &parts[1], &parts[2], &parts[3], &end),
            4);
}

TEST(EntryPointsTest, MissingApplicationTouchesNothing) {
  // A null result carries no reference, so nothing here needs Release.
  EXPECT_EQ(CRyXlate::GetLanguage(nullptr, "fr", "CA"), nullptr);
  EXPECT_EQ(CRyXlate::GetLanguage("", "fr", nullptr), nullptr);
  EXPECT_EQ(CRyXlate::GetBundle(nullptr, "fr"), nullptr);
  EXPECT_EQ(CRyXlate::GetBundle("", ""), nullptr);
}

}  // namespace
