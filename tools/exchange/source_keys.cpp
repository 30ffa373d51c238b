// SPDX-License-Identifier: Apache-2.0
#include "exchange/source_keys.h"

#include <gettext-po.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "exchange/atomic_file.h"
#include "system/process.h"

namespace ryxtool {

namespace {

// The scratch directory of the read in progress, removed by a fatal error,
// after which libgettextpo does not let its caller go on.
std::string* g_ScratchForFatalError = nullptr;

void OnPoError(int severity, po_message_t, const char* filename, size_t lineno,
               size_t, int, const char* text) {
  if (severity != PO_SEVERITY_FATAL_ERROR) return;
  std::fprintf(stderr,
               "ryxlate extract: cannot read xgettext's output: %s%s%s\n",
               filename != nullptr ? filename : "",
               filename != nullptr && lineno != static_cast<size_t>(-1)
                   ? (":" + std::to_string(lineno) + ": ").c_str()
                   : ": ",
               text != nullptr ? text : "");
  if (g_ScratchForFatalError != nullptr) {
    std::error_code ignored;
    std::filesystem::remove_all(*g_ScratchForFatalError, ignored);
  }
  std::exit(2);
}

void OnPoError2(int severity, po_message_t m1, const char* f1, size_t l1,
                size_t c1, int ml1, const char* t1, po_message_t, const char*,
                size_t, size_t, int, const char*) {
  OnPoError(severity, m1, f1, l1, c1, ml1, t1);
}

// One PO file read into memory, freed when it goes.
class PoFile {
 public:
  explicit PoFile(const std::string& path) {
    static const po_xerror_handler handler = {OnPoError, OnPoError2};
    m_File = po_file_read(path.c_str(), &handler);
  }
  ~PoFile() {
    if (m_File != nullptr) po_file_free(m_File);
  }
  PoFile(const PoFile&) = delete;
  PoFile& operator=(const PoFile&) = delete;

  po_file_t Get() const { return m_File; }

 private:
  po_file_t m_File = nullptr;
};

class MessageIterator {
 public:
  explicit MessageIterator(po_file_t file)
      : m_Iterator(po_message_iterator(file, nullptr)) {}
  ~MessageIterator() { po_message_iterator_free(m_Iterator); }
  MessageIterator(const MessageIterator&) = delete;
  MessageIterator& operator=(const MessageIterator&) = delete;

  po_message_t Next() { return po_next_message(m_Iterator); }

 private:
  po_message_iterator_t m_Iterator;
};

// xgettext's messages one by one, each with its continuation lines and line
// ends.
std::vector<std::string> MessageBlocks(const std::string& messages) {
  std::vector<std::string> blocks;
  std::size_t start = 0;
  while (start < messages.size()) {
    std::size_t end = messages.find('\n', start);
    end = end == std::string::npos ? messages.size() : end + 1;
    const std::string line = messages.substr(start, end - start);
    if (!blocks.empty() && (line[0] == ' ' || line[0] == '\t')) {
      blocks.back() += line;
    } else {
      blocks.push_back(line);
    }
    start = end;
  }
  return blocks;
}

// Whether a message of xgettext is no warning: a source it could not read.
bool IsError(const std::string& block) {
  return block.substr(0, block.find('\n')).find("warning:") ==
         std::string::npos;
}

constexpr char kUseTag[] = "ryxlate-use:";

const char* UseTag(KeyUse use) {
  switch (use) {
    case KeyUse::kText:
      return "text";
    case KeyUse::kPlural:
      return "plural";
    case KeyUse::kButton:
      return "button";
    case KeyUse::kDirectory:
      return "directory";
  }
  return "text";
}

// The extracted comments of a message. libgettextpo 0.21 and before join
// them into a new allocation that they leave to the caller (and answer a
// static "" when there are none); later versions are not relied on to.
std::string ExtractedComments(po_message_t message) {
  const char* comments = po_message_extracted_comments(message);
  if (comments == nullptr) return "";
  std::string text = comments;
#if LIBGETTEXTPO_VERSION <= 0x001500
  if (*comments != '\0') std::free(const_cast<char*>(comments));
#endif
  return text;
}

// The uses a message was extracted for, from the comments its keywords gave
// it ("#. ryxlate-use:button").
std::vector<KeyUse> UsesOf(po_message_t message) {
  const std::string text = ExtractedComments(message);
  std::vector<KeyUse> uses;
  for (KeyUse use :
       {KeyUse::kText, KeyUse::kPlural, KeyUse::kButton, KeyUse::kDirectory}) {
    if (text.find(std::string(kUseTag) + UseTag(use) + "\n") !=
        std::string::npos) {
      uses.push_back(use);
    }
  }
  return uses;
}

// xgettext sees each source under a name of its own, a link
// "SCRATCH/ryx-source-N" in the scratch directory: names with spaces or line
// ends would be split where xgettext lists the places of a key ("#: a
// b.cpp:1" reads as "a" and "b.cpp:1"), and a name like an option taken for
// one. `prefix` is "SCRATCH/ryx-source-".
std::string LinkPrefix(const std::string& scratch) {
  return scratch + "/ryx-source-";
}

// `text` with every link name given back its source's name: one pass, so
// that a source whose own name looks like a link is left alone.
std::string WithSourceNames(const std::string& text, const std::string& prefix,
                            const std::vector<std::string>& sources) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t found = text.find(prefix, at);
    if (found == std::string::npos) break;
    std::size_t end = found + prefix.size();
    std::size_t n = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' &&
           n < sources.size()) {
      n = n * 10 + static_cast<std::size_t>(text[end] - '0');
      ++end;
    }
    out.append(text, at, found - at);
    if (end > found + prefix.size() && n < sources.size()) {
      out += sources[n];
    } else {
      out.append(text, found, end - found);
    }
    at = end;
  }
  out.append(text, at, std::string::npos);
  return out;
}

// The source of a place xgettext gives: link N is source N.
std::string SourceOf(const char* place, const std::string& prefix,
                     const std::vector<std::string>& sources) {
  const std::string name = place != nullptr ? place : "";
  if (name.compare(0, prefix.size(), prefix) == 0 &&
      name.size() > prefix.size() &&
      name.find_first_not_of("0123456789", prefix.size()) ==
          std::string::npos) {
    const std::size_t n = std::stoul(name.substr(prefix.size()));
    if (n < sources.size()) return sources[n];
  }
  return name;
}

// Reads xgettext's output. One read per process: libgettextpo keeps the
// name of the file it read last and forgets the one before.
bool ReadKeys(const std::string& path, const std::string& prefix,
              const std::vector<std::string>& sources,
              std::vector<SourceKey>& keys) {
  PoFile file(path);
  if (file.Get() == nullptr) return false;
  MessageIterator messages(file.Get());
  while (po_message_t message = messages.Next()) {
    const char* id = po_message_msgid(message);
    if (id == nullptr || *id == '\0' || po_message_is_obsolete(message))
      continue;  // the header
    const std::vector<KeyUse> uses = UsesOf(message);
    for (int i = 0; po_filepos_t place = po_message_filepos(message, i); ++i) {
      const size_t line = po_filepos_start_line(place);
      for (KeyUse use : uses) {
        keys.push_back(
            {id, use, SourceOf(po_filepos_file(place), prefix, sources),
             line == static_cast<size_t>(-1) ? 0ul
                                             : static_cast<unsigned long>(line),
             uses.size() > 1});
      }
    }
  }
  return true;
}

}  // namespace

std::vector<std::string> XgettextKeywordOptions(KeyUse use) {
  switch (use) {
    case KeyUse::kText:
      // FallbackTranslator's Translate(key) is the first form; its
      // Format(key, {inserts...}) takes the key first, however many
      // inserts the braces hold.
      return {"--keyword=Translate:1,1t",
              "--keyword=Translate:3,4t",
              "--keyword=PromptTranslate:3,4t",
              "--keyword=Format:2,2t",
              "--keyword=Format:1",
              "--keyword=Explain:1,1t"};
    case KeyUse::kPlural:
      return {"--keyword=TranslatePlural:2,3t",
              "--keyword=TranslatePlural:1,2t", "--keyword=FormatPlural:1",
              "--keyword=ExplainPlural:1,2t"};
    case KeyUse::kButton:
      return {"--keyword=ButtonTranslate:1,1t",
              "--keyword=ButtonTranslate:3,3t"};
    case KeyUse::kDirectory:
      return {"--keyword=getDirectory:1,1t", "--keyword=getDirectory:3,3t"};
  }
  return {};
}

bool IsKeywordSpec(const std::string& spec) {
  const std::size_t colon = spec.rfind(':');
  const bool hasArgument = colon != std::string::npos &&
                           colon + 1 < spec.size() && spec[colon + 1] >= '0' &&
                           spec[colon + 1] <= '9';
  const std::string name = hasArgument ? spec.substr(0, colon) : spec;
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool word = c == '_' || (c >= 'a' && c <= 'z') ||
                      (c >= 'A' && c <= 'Z') || (i > 0 && c >= '0' && c <= '9');
    const bool scope = c == ':' && i + 1 < name.size() && name[i + 1] == ':';
    if (scope) {
      ++i;
      continue;
    }
    if (!word) return false;
  }
  if (name.back() == ':') return false;
  if (!hasArgument) return true;
  // N, or N,Mt.
  const std::string argument = spec.substr(colon + 1);
  std::size_t i = 0;
  const auto number = [&] {
    const std::size_t start = i;
    while (i < argument.size() && argument[i] >= '0' && argument[i] <= '9') ++i;
    return i > start && argument[start] != '0';
  };
  if (!number()) return false;
  if (i == argument.size()) return true;
  if (argument[i++] != ',' || !number()) return false;
  return i + 1 == argument.size() && argument[i] == 't';
}

bool ExtractSourceKeys(const std::vector<std::string>& sources,
                       std::vector<SourceKey>& keys, std::string& error,
                       const std::vector<std::string>& textKeywords,
                       std::string* pot) {
  const std::string xgettext = FindProgram("xgettext");
  if (xgettext.empty()) {
    error = "xgettext is not installed (it comes with gettext)";
    return false;
  }
  TempDir scratch;
  if (!scratch.Ok()) {
    error = "cannot make a temporary directory";
    return false;
  }
  std::string scratchPath = scratch.Path();
  g_ScratchForFatalError = &scratchPath;
  struct Reset {
    ~Reset() { g_ScratchForFatalError = nullptr; }
  } reset;

  // Each source as a link in the scratch directory, named to xgettext in a
  // list of files.
  const std::string prefix = LinkPrefix(scratch.Path());
  if (prefix.find_first_of(" \t\n\r") != std::string::npos) {
    error = "the temporary directory " + scratch.Path() +
            " has white space in its name, which xgettext's list of places "
            "cannot carry; set TMPDIR to another";
    return false;
  }
  std::string list;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    std::error_code ec;
    const std::filesystem::path target =
        std::filesystem::absolute(sources[i], ec);
    if (!ec) {
      std::filesystem::create_symlink(target, prefix + std::to_string(i), ec);
    }
    if (ec) {
      error = "cannot pass " + sources[i] + " to xgettext: " + ec.message();
      return false;
    }
    list += prefix + std::to_string(i) + "\n";
  }
  const std::string listPath = scratch.Path() + "/sources";
  if (!WriteFileAtomically(listPath, list, error)) return false;

  const std::string output = scratch.Path() + "/keys.pot";
  std::vector<std::string> argv = {xgettext, "--language=C++",
                                   "--from-code=UTF-8", "--no-wrap", "-k"};
  // Every keyword tags its keys with their use, so that one run (and one
  // read of its output) tells texts, buttons and directories apart.
  for (KeyUse use :
       {KeyUse::kText, KeyUse::kPlural, KeyUse::kButton, KeyUse::kDirectory}) {
    for (const std::string& option : XgettextKeywordOptions(use)) {
      argv.push_back(option + ",\"" + kUseTag + UseTag(use) + "\"");
    }
  }
  for (const std::string& spec : textKeywords) {
    const bool hasArgument =
        spec.find(':') != std::string::npos && spec.back() != ':' &&
        spec[spec.rfind(':') + 1] >= '0' && spec[spec.rfind(':') + 1] <= '9';
    argv.push_back("--keyword=" + spec + (hasArgument ? "," : ":1,") + "\"" +
                   kUseTag + UseTag(KeyUse::kText) + "\"");
  }
  argv.insert(argv.end(), {"-o", output, "--files-from=" + listPath});
  std::string messages;
  // English messages, so that warnings can be told from errors.
  const ExitStatus status =
      RunCollectingErrors(argv, {{"LC_ALL", "C"}}, scratch.Path(), messages);
  if (!status) {
    error = "cannot run " + xgettext;
    return false;
  }
  messages = WithSourceNames(messages, prefix, sources);
  const std::vector<std::string> blocks = MessageBlocks(messages);
  if (*status != 0 || std::any_of(blocks.begin(), blocks.end(), IsError)) {
    error = messages + "xgettext could not read the sources";
    return false;
  }
  std::fputs(messages.c_str(),
             stderr);  // its warnings, such as an unterminated literal
  std::error_code ec;
  if (!std::filesystem::exists(output, ec)) {  // no key at all
    if (pot != nullptr) {
      *pot =
          "msgid \"\"\nmsgstr \"\"\n"
          "\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    }
    return true;
  }
  if (pot != nullptr) {
    std::ifstream in(output, std::ios::binary);
    pot->assign(std::istreambuf_iterator<char>(in),
                std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      error = "cannot read xgettext's output";
      return false;
    }
    // Its places under the sources' own names.
    *pot = WithSourceNames(*pot, prefix, sources);
  }
  const std::size_t first = keys.size();
  if (!ReadKeys(output, prefix, sources, keys)) {
    error = "cannot read xgettext's output";
    return false;
  }
  // A template lists places on "#:" comment lines, which a line end in a
  // source's name would cut: no template rather than one no tool reads.
  for (std::size_t i = first; pot != nullptr && i < keys.size(); ++i) {
    const std::string& file = keys[i].file;
    if (file.find_first_of("\n\r") == std::string::npos) continue;
    std::string shown;
    for (const char c : file)
      shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    error = "the source \"" + shown +
            "\" has a line end in its name, which the places of a template "
            "cannot carry; no template is written";
    return false;
  }
  return true;
}

}  // namespace ryxtool
