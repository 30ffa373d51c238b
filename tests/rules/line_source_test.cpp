// SPDX-License-Identifier: Apache-2.0
// The block line source splits a stream exactly as std::getline does, also
// where lines cross or outgrow its blocks, and tells how the stream ended;
// what it settles for a whole block (a rule, a byte held) is what each line
// would answer alone.
#include "rules/line_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rules/utf8.h"
#include "support/temp_tree.h"

namespace {

using ryx::test::TempTree;

struct Lines {
  std::vector<std::string> lines;
  std::vector<std::size_t> textSizes;
  bool endedAtLineStart = false;
  bool failed = false;
};

Lines ReadAll(std::istream& in) {
  ryx::LineSource source(in);
  Lines read;
  while (source.Next()) {
    EXPECT_EQ(source.data()[source.size()], '\0');
    read.lines.emplace_back(source.data(), source.size());
    read.textSizes.push_back(source.textSize());
  }
  EXPECT_FALSE(source.Next());  // and it stays ended
  read.endedAtLineStart = source.endedAtLineStart();
  read.failed = source.failed();
  return read;
}

Lines ReadAll(const std::string& content) {
  std::istringstream in(content);
  return ReadAll(in);
}

// What std::getline makes of the same bytes.
std::vector<std::string> GetlineLines(const std::string& content) {
  std::istringstream in(content);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct SplitCase {
  const char* name;
  std::string content;
  std::vector<std::string> lines;
  std::vector<std::size_t> textSizes;
  bool endedAtLineStart;
};

class LineSplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitTest, SplitsAsGetlineAndTellsHowTheStreamEnded) {
  const SplitCase& c = GetParam();
  const Lines read = ReadAll(c.content);
  EXPECT_EQ(read.lines, c.lines);
  EXPECT_EQ(read.lines, GetlineLines(c.content));
  EXPECT_EQ(read.textSizes, c.textSizes);
  EXPECT_EQ(read.endedAtLineStart, c.endedAtLineStart);
  EXPECT_FALSE(read.failed);
}

const std::string kNul(1, '\0');

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplitTest,
    testing::Values(
        SplitCase{"Empty", "", {}, {}, true},
        SplitCase{"OneLineFeed", "\n", {""}, {0}, true},
        SplitCase{
            "LastLineWithoutLineFeed", "a\nbc", {"a", "bc"}, {1, 2}, false},
        SplitCase{
            "FinalLineFeedStartsNoLine", "a\nbc\n", {"a", "bc"}, {1, 2}, true},
        SplitCase{"EmptyLinesBetween",
                  "a\n\n\nb",
                  {"a", "", "", "b"},
                  {1, 0, 0, 1},
                  false},
        SplitCase{"CarriageReturnsStay",
                  "a\r\n\r\nb\r",
                  {"a\r", "\r", "b\r"},
                  {2, 1, 2},
                  false},
        SplitCase{"NulBytesStayAndEndTheText",
                  "ab" + kNul + "c\n" + kNul + "\nd" + kNul,
                  {"ab" + kNul + "c", kNul, "d" + kNul},
                  {2, 0, 1},
                  false}),
    [](const testing::TestParamInfo<SplitCase>& p) { return p.param.name; });

TEST(LineSourceTest, LinesAcrossAndBeyondItsBlocksAreWhole) {
  // Lines ending just before, at and after each multiple of 64 KiB, one
  // several blocks long, NUL bytes on both sides of a block's end.
  std::string content;
  for (std::size_t length : {65534u, 0u, 1u, 65535u, 65536u, 3u, 200000u, 7u}) {
    std::string line(length, 'x');
    if (length > 10) line[length / 2] = '\0';
    content += line + "\n";
  }
  content += std::string(70000, 'y');  // the last, without "\n"
  const Lines read = ReadAll(content);
  EXPECT_EQ(read.lines, GetlineLines(content));
  ASSERT_EQ(read.textSizes.size(), read.lines.size());
  for (std::size_t i = 0; i < read.lines.size(); ++i) {
    EXPECT_EQ(read.textSizes[i], read.lines[i].find('\0') == std::string::npos
                                     ? read.lines[i].size()
                                     : read.lines[i].find('\0'))
        << i;
  }
  EXPECT_FALSE(read.endedAtLineStart);
}

TEST(LineSourceTest, AReadErrorEndsTheLinesAndSaysSo) {
  TempTree tree;
  // A directory opens as a stream on Linux, but reading it fails.
  std::ifstream directory(tree.MakeDir("adir"));
  ASSERT_TRUE(directory.is_open());
  const Lines read = ReadAll(directory);
  EXPECT_TRUE(read.lines.empty());
  EXPECT_TRUE(read.failed);
  EXPECT_FALSE(read.endedAtLineStart);
  EXPECT_TRUE(directory.bad());
}

TEST(LineSourceTest, AStreamThatIsNotGoodHasNoLines) {
  std::istringstream in("a\nb\n");
  in.setstate(std::ios_base::failbit);
  const Lines read = ReadAll(in);
  EXPECT_TRUE(read.lines.empty());
  EXPECT_FALSE(read.endedAtLineStart);
  EXPECT_FALSE(read.failed);
}

TEST(LineSourceTest, ReadsOnFromTheStreamsPosition) {
  std::istringstream in("skip\nkept\nlast");
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(ReadAll(in).lines, (std::vector<std::string>{"kept", "last"}));
}

// Lines of every kind for the block answers: UTF-8 and not, some holding a
// backslash, lines crossing the ends of 64 KiB blocks, one longer than a
// block, and a last line without "\n".
std::string MixedContent() {
  std::string content;
  const std::string kTexts[] = {
      "key=plain value", "k=caf\xC3\xA9", "bad=\xC3(", "esc=a\\nb", "",
      "\xE2\x82\xAC=\\", "trunc=\xE2\x82"};
  for (int i = 0; content.size() < 300000; ++i) {
    std::string line = kTexts[i % 7];
    // Lengths that drift, so that line ends fall on every offset of a block.
    line += std::string(static_cast<std::size_t>(i * 37 % 301), 'x');
    if (i == 900) line += std::string(70000, 'z') + "\xC3";  // crosses blocks
    if (i == 1400) line += std::string(140000, '\\');
    content += line + "\n";
  }
  // A block of clean lines but for one bad byte in its last line.
  content += std::string(65000, 'a') + "\n" + std::string(600, 'b') + "\xFF\n";
  return content + "last=\\";
}

TEST(LineSourceTest, TellsOfEachLineWhetherItMeetsTheRule) {
  const std::string content = MixedContent();
  std::istringstream in(content);
  ryx::LineSource source(in, ryx::IsUtf8);
  std::vector<std::string> lines;
  while (source.Next()) {
    const std::string line(source.data(), source.size());
    ASSERT_EQ(source.meetsRule(), ryx::IsUtf8(line.data(), line.size()))
        << "line " << lines.size() + 1;
    lines.push_back(line);
  }
  EXPECT_EQ(lines, GetlineLines(content));
}

TEST(LineSourceTest, WithoutARuleNoLineMeetsOne) {
  std::istringstream in("a\nb");
  ryx::LineSource source(in);
  while (source.Next()) EXPECT_FALSE(source.meetsRule());
}

TEST(LineSourceTest, TellsWhetherTheLineHoldsAByte) {
  const std::string content = MixedContent();
  std::istringstream in(content);
  ryx::LineSource source(in);
  std::size_t count = 0;
  while (source.Next()) {
    const std::string line(source.data(), source.size());
    ++count;
    // One byte asked of every line, others of some, so that the kept
    // search sometimes changes bytes and sometimes not; then the line is
    // changed in place, as a reader does.
    ASSERT_EQ(source.LineHolds('\\'), line.find('\\') != std::string::npos)
        << "line " << count;
    if (count % 3 == 0) {
      ASSERT_EQ(source.LineHolds('='), line.find('=') != std::string::npos)
          << "line " << count;
    }
    if (count % 5 == 0) {
      ASSERT_FALSE(source.LineHolds('\n'));
    }
    if (source.size() > 0) source.data()[0] = 0;
  }
  EXPECT_EQ(count, GetlineLines(content).size());
}

TEST(LineSourceTest, LinesStayPutUntilANextThatReadsTheStream) {
  // A reader keeps views of earlier lines, changed in place, for as long as
  // the source says its next line needs no read; then it must copy them.
  const std::string content = MixedContent();
  std::istringstream in(content);
  ryx::LineSource source(in);
  struct Kept {
    const char* at;
    std::string bytes;
  };
  std::vector<Kept> kept;
  std::vector<std::string> lines;
  std::size_t reads = 0;
  for (;;) {
    if (!source.NextStaysInBuffer()) {
      kept.clear();
      ++reads;
    }
    if (!source.Next()) break;
    for (const Kept& k : kept) {
      ASSERT_EQ(std::string(k.at, k.bytes.size()), k.bytes)
          << "line " << lines.size();
    }
    lines.emplace_back(source.data(), source.size());
    if (source.size() > 0) source.data()[0] = '#';  // changed in place
    kept.push_back({source.data(), std::string(source.data(), source.size())});
  }
  EXPECT_EQ(lines, GetlineLines(content));
  // A read for each block (a grown buffer reads more at a time), not for
  // each line.
  EXPECT_GT(reads, 2u);
  EXPECT_LT(reads, lines.size() / 100);
  EXPECT_TRUE(source.NextStaysInBuffer());  // the end reads no more
}

}  // namespace
