// SPDX-License-Identifier: Apache-2.0
#include "exchange/po_exchange.h"

#include <gettext-po.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

#include "exchange/atomic_file.h"
#include "exchange/text_charset.h"
#include "exchange/text_encoding.h"

namespace ryxtool {

std::string PoLanguage(const std::string& locale) {
  std::string out = locale;
  for (char& c : out) {
    if (c == '-') c = '_';
  }
  return out;
}

namespace {

#ifndef RYXTOOL_VERSION
#error "the build sets RYXTOOL_VERSION"
#endif

// libgettextpo reports problems through a handler that must not return from
// a fatal one; the handler collects the messages and jumps back to the call
// that installed it. Only one call is active at a time (the tool is single
// threaded), so the state is file-wide.
struct PoErrors {
  std::string text;
  std::jmp_buf fatal;
};
PoErrors* s_errors = nullptr;

void Append(const char* file, std::size_t line, const char* message) {
  if (s_errors == nullptr) return;
  if (!s_errors->text.empty()) s_errors->text += '\n';
  if (file != nullptr) {
    s_errors->text += file;
    if (line != static_cast<std::size_t>(-1)) {
      s_errors->text += ':' + std::to_string(line);
    }
    s_errors->text += ": ";
  }
  std::string m = message != nullptr ? message : "";
  while (!m.empty() && m.back() == '\n') m.pop_back();
  s_errors->text += m;
}

// Warnings go to standard error as they come; errors make the call fail.
void XError(int severity, po_message_t, const char* file, std::size_t line,
            std::size_t, int, const char* message) {
  if (severity == PO_SEVERITY_WARNING) {
    // gettext breaks its messages into lines; a warning here is one line.
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && text.back() == '\n') text.pop_back();
    for (char& c : text) {
      if (c == '\n') c = ' ';
    }
    std::fprintf(stderr, "ryxlate: warning: %s%s%s\n",
                 file != nullptr ? file : "", file != nullptr ? ": " : "",
                 text.c_str());
    return;
  }
  Append(file, line, message);
  if (severity == PO_SEVERITY_FATAL_ERROR && s_errors != nullptr) {
    std::longjmp(s_errors->fatal, 1);
  }
}

void XError2(int severity, po_message_t, const char* file1, std::size_t line1,
             std::size_t, int, const char* message1, po_message_t,
             const char* file2, std::size_t line2, std::size_t, int,
             const char* message2) {
  Append(file1, line1, message1);
  Append(file2, line2, message2);
  if (severity == PO_SEVERITY_FATAL_ERROR && s_errors != nullptr) {
    std::longjmp(s_errors->fatal, 1);
  }
}

const po_xerror_handler kHandler = {XError, XError2};

struct PoFileFree {
  void operator()(po_file_t file) const { po_file_free(file); }
};
using PoFile = std::unique_ptr<po_file, PoFileFree>;

std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
  return text;
}

std::string Header(const ExchangeCatalogue& catalogue, bool asTemplate) {
  const std::string now = Now();
  std::string h;
  h += "Project-Id-Version: " + catalogue.application + "\n";
  h += "Report-Msgid-Bugs-To: " + catalogue.bugsTo + "\n";
  h += "POT-Creation-Date: " + now + "\n";
  h += "PO-Revision-Date: " + now + "\n";
  h += "Last-Translator: " + catalogue.lastTranslator + "\n";
  h += "Language-Team: \n";
  h += "Language: " +
       (asTemplate ? std::string() : PoLanguage(catalogue.targetLocale)) + "\n";
  h += "MIME-Version: 1.0\n";
  h += "Content-Type: text/plain; charset=UTF-8\n";
  h += "Content-Transfer-Encoding: 8bit\n";
  h += "X-Generator: ryxlate " RYXTOOL_VERSION "\n";
  if (!catalogue.sourceLocale.empty()) {
    h += "X-Source-Language: " + PoLanguage(catalogue.sourceLocale) + "\n";
  }
  return h;
}

std::string PlaceholderComment(const std::vector<std::string>& placeholders) {
  if (placeholders.empty()) return "";
  std::string text = "placeholders:";
  for (const std::string& p : placeholders) text += " " + p;
  return text;
}

std::string HeaderField(const char* header, const char* field) {
  if (header == nullptr) return "";
  char* value = po_header_field(header, field);
  if (value == nullptr) return "";
  std::string out = value;
  std::free(value);
  return out;
}

// The character set the header's Content-Type names; "UTF-8" when it names
// none or gettext's placeholder "CHARSET" (then only ASCII is valid, which
// UTF-8 reads alike).
std::string HeaderCharset(const char* header) {
  const std::string type = HeaderField(header, "Content-Type");
  const std::size_t at = type.find("charset=");
  if (at == std::string::npos) return "UTF-8";
  std::string charset = type.substr(at + 8);
  const std::size_t end = charset.find_first_of(" \t;");
  if (end != std::string::npos) charset.erase(end);
  if (charset.empty() || charset == "CHARSET") return "UTF-8";
  return charset;
}

// The lines of the messages' "msgid" keywords, in file order (the order in
// which libgettextpo gives the messages of a file with one domain), obsolete
// ones left out.
std::vector<unsigned long> MsgidLines(const std::string& path) {
  std::vector<unsigned long> lines;
  std::FILE* f = std::fopen(path.c_str(), "rbe");
  if (f == nullptr) return lines;
  std::string line;
  unsigned long number = 0;
  int c;
  do {
    c = std::fgetc(f);
    if (c != EOF && c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    ++number;
    // gettext lets white space come before a keyword and between it and
    // its string.
    const std::size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line.compare(start, 5, "msgid") == 0 &&
        line.size() > start + 5 &&
        (line[start + 5] == ' ' || line[start + 5] == '\t' ||
         line[start + 5] == '"'))
      lines.push_back(number);
    line.clear();
  } while (c != EOF);
  std::fclose(f);
  return lines;
}

// `in`, in the character set `charset`, as UTF-8 into `out`. ASCII reads
// alike in every character set a PO file can be in (its keywords are
// ASCII), even one iconv does not know, as gettext's own tools take it; a
// UTF-8 file's texts are taken as they are, and checked. False with a
// message starting with `where` in `error` otherwise.
bool TextToUtf8(const char* in, const std::string& charset,
                const std::string& where, std::string& out,
                std::string& error) {
  const std::string_view bytes = in;
  if (std::all_of(bytes.begin(), bytes.end(),
                  [](unsigned char c) { return c < 0x80; })) {
    out.assign(bytes.data(), bytes.size());
    return true;
  }
  std::string why;
  if (!ConvertText(bytes, charset, "UTF-8", out, why)) {
    error = where + ": " + why;
    return false;
  }
  if (IsUnicodeUtf8(out)) return true;
  error = where + ": the text \"" + std::string(bytes) +
          "\" is not valid in the file's character set " + charset;
  return false;
}

}  // namespace

bool WritePoFile(const std::string& path, const ExchangeCatalogue& catalogue,
                 bool asTemplate, std::string& error) {
  if (!CatalogueIsUnicode(catalogue, error)) return false;
  PoErrors errors;
  s_errors = &errors;
  PoFile file(po_file_create());
  {
    po_message_iterator_t it = po_message_iterator(file.get(), nullptr);
    po_message_t header = po_message_create();
    po_message_set_msgid(header, "");
    po_message_set_msgstr(header, Header(catalogue, asTemplate).c_str());
    po_message_insert(it, header);
    for (const ExchangeUnit& unit : catalogue.units) {
      po_message_t m = po_message_create();
      const std::string context =
          unit.button ? std::string(kButtonContextPrefix) + unit.key : unit.key;
      po_message_set_msgctxt(m, context.c_str());
      po_message_set_msgid(m, unit.source.c_str());
      po_message_set_msgstr(
          m, asTemplate || !unit.translated ? "" : unit.target.c_str());
      if (!asTemplate && unit.translated && unit.fuzzy) {
        po_message_set_fuzzy(m, 1);
        po_message_set_prev_msgid(m, unit.previousSource.c_str());
      }
      const std::string comment = PlaceholderComment(unit.placeholders);
      if (!comment.empty())
        po_message_set_extracted_comments(m, comment.c_str());
      for (const TextPlace& place : unit.places) {
        po_message_add_filepos(m, place.file.c_str(), place.line);
      }
      po_message_insert(it, m);
    }
    po_message_iterator_free(it);
  }
  // libgettextpo writes to a file name and does not report every failed
  // write, so the file is made in memory and written from there, checked.
  const int memory = ::memfd_create("po", MFD_CLOEXEC);
  if (memory < 0) {
    s_errors = nullptr;
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const std::string memoryPath = "/proc/self/fd/" + std::to_string(memory);
  volatile bool ok = false;
  if (setjmp(errors.fatal) == 0) {
    ok = po_file_write(file.get(), memoryPath.c_str(), &kHandler) != nullptr &&
         errors.text.empty();
  }
  s_errors = nullptr;
  std::string content;
  if (ok) {
    char buffer[65536];
    ssize_t n;
    off_t at = 0;
    while ((n = ::pread(memory, buffer, sizeof buffer, at)) > 0) {
      content.append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
    ok = n == 0;
  }
  ::close(memory);
  if (!ok) {
    error = errors.text.empty() ? "cannot write " + path : errors.text;
    return false;
  }
  return WriteOutput(path, content, error);
}

bool ReadPoFile(const std::string& path, ExchangeCatalogue& catalogue,
                std::string& error) {
  PoErrors errors;
  s_errors = &errors;
  // A fatal error jumps back here; what gettext had allocated for the
  // broken file is not given back, which the tool's exit makes good.
  if (setjmp(errors.fatal) != 0) {
    s_errors = nullptr;
    error = errors.text.empty() ? path + ": not a valid PO file" : errors.text;
    return false;
  }
  PoFile file(po_file_read(path.c_str(), &kHandler));
  s_errors = nullptr;
  if (!file || !errors.text.empty()) {
    error = errors.text.empty() ? path + ": cannot read the file" : errors.text;
    return false;
  }
  // The header comes back as a copy of its own, which the caller frees.
  std::unique_ptr<char, void (*)(void*)> header(
      const_cast<char*>(po_file_domain_header(file.get(), nullptr)), std::free);
  // gettext gives the texts, the header's too, in the file's character set.
  const std::string charset = HeaderCharset(header.get());
  const auto field = [&](const char* name, std::string& out) {
    return TextToUtf8(HeaderField(header.get(), name).c_str(), charset, path,
                      out, error);
  };
  if (!field("Project-Id-Version", catalogue.application) ||
      !field("Language", catalogue.targetLocale) ||
      !field("X-Source-Language", catalogue.sourceLocale))
    return false;
  if (catalogue.application == "PACKAGE VERSION") catalogue.application.clear();
  catalogue.units.clear();
  const std::vector<unsigned long> msgidLines = MsgidLines(path);
  std::size_t messageIndex = 0;
  const char* const* domains = po_file_domains(file.get());
  const bool oneDomain =
      domains != nullptr && domains[0] != nullptr && domains[1] == nullptr;
  // A file for one application holds one domain: messages of two would meet
  // under one key (and written back, in one domain, gettext refuses them).
  const char* messageDomain = nullptr;
  for (; domains != nullptr && *domains != nullptr; ++domains) {
    po_message_iterator_t it = po_message_iterator(file.get(), *domains);
    std::unique_ptr<struct po_message_iterator, void (*)(po_message_iterator_t)>
        guard(it, po_message_iterator_free);
    while (po_message_t m = po_next_message(it)) {
      const bool obsolete = po_message_is_obsolete(m) != 0;
      const unsigned long line =
          !obsolete && oneDomain && messageIndex < msgidLines.size()
              ? msgidLines[messageIndex]
              : 0;
      if (!obsolete) ++messageIndex;
      const char* msgid = po_message_msgid(m);
      const char* context = po_message_msgctxt(m);
      if (context == nullptr && msgid != nullptr && *msgid == 0)
        continue;  // header
      if (obsolete) continue;
      const std::string where =
          path + (line != 0 ? ":" + std::to_string(line) : std::string());
      if (messageDomain != nullptr &&
          std::strcmp(messageDomain, *domains) != 0) {
        error = path + ": holds messages of the domains \"" + messageDomain +
                "\" and \"" + *domains +
                "\"; a file for one application holds one";
        return false;
      }
      messageDomain = *domains;
      ExchangeUnit unit;
      unit.line = line;
      const auto utf8 = [&](const char* in, std::string& out) {
        return TextToUtf8(in, charset, where, out, error);
      };
      if (context != nullptr) {
        if (!utf8(context, unit.key)) return false;
      } else {
        // No key: import finds it from the places or the reference text.
        unit.keyKnown = false;
      }
      if (po_message_msgid_plural(m) != nullptr) {
        error = where + ": the message of key \"" +
                std::string(context != nullptr ? context : msgid) +
                "\" has plural forms, which these files cannot hold";
        return false;
      }
      const std::string prefix = kButtonContextPrefix;
      if (unit.key.compare(0, prefix.size(), prefix) == 0) {
        unit.button = true;
        unit.key.erase(0, prefix.size());
      }
      if (!utf8(msgid, unit.source) || !utf8(po_message_msgstr(m), unit.target))
        return false;
      for (int i = 0; po_filepos_t pos = po_message_filepos(m, i); ++i) {
        const std::size_t at = po_filepos_start_line(pos);
        TextPlace place;
        if (!utf8(po_filepos_file(pos), place.file)) return false;
        place.line = at == static_cast<std::size_t>(-1)
                         ? 0ul
                         : static_cast<unsigned long>(at);
        unit.places.push_back(std::move(place));
      }
      unit.translated = !unit.target.empty() && !po_message_is_fuzzy(m);
      catalogue.units.push_back(std::move(unit));
    }
  }
  return true;
}

}  // namespace ryxtool
