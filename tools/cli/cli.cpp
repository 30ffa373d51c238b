// SPDX-License-Identifier: Apache-2.0
#include "cli/cli.h"

#include <cstdio>

#include "cli/private_root.h"
#include "cli/process.h"
#include "view/lookup.h"

namespace ryxtool {

ParsedArgs ParseArgs(const std::vector<std::string>& args,
                     const std::set<std::string>& allowed) {
  ParsedArgs parsed;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a.size() < 2 || a[0] != '-') break;
    if (a == "--help" || a == "-h") {
      parsed.help = true;
      continue;
    }
    if (allowed.count(a) == 0) {
      parsed.error = "unknown option '" + a + "'";
      return parsed;
    }
    if (a == "--json") {
      parsed.json = true;
      continue;
    }
    if (a == "--strict") {
      parsed.strict = true;
      continue;
    }
    if (a == "--force") {
      parsed.force = true;
      continue;
    }
    if (a == "--fallback") {
      parsed.fallback = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      parsed.error = a + " needs a value";
      return parsed;
    }
    if (a == "--resources") {
      parsed.hasResources = true;
      parsed.resources = args[++i];
    } else if (a == "--as") {
      parsed.as = args[++i];
    } else if (a == "--count") {
      parsed.hasCount = true;
      parsed.count = args[++i];
    } else {
      parsed.values[a] = args[++i];
    }
  }
  parsed.positional.assign(args.begin() + static_cast<long>(i), args.end());
  return parsed;
}

const char* HelpText(const std::string& command) {
  if (command.empty()) {
    return "usage: ryxlate COMMAND [ARG...]\n"
           "\n"
           "Commands for developers and translators of the programs that use\n"
           "libRyXlate:\n"
           "  get      the texts of keys as a host gets them\n"
           "  check    lint \".lang\" and \".properties\" files, or a whole "
           "tree\n"
           "  explain  why a lookup answers what it answers\n"
           "  dump     every key of the file(s) that serve a request\n"
           "  format   fill a message template with positional inserts\n"
           "  stats    how complete each locale of an application is\n"
           "  export   texts of locales as PO or XLIFF files for translators\n"
           "  import   translations from a PO or XLIFF file into the tree\n"
           "  convert  carry a Java-style \".properties\" file over\n"
           "  pseudo   write a pseudo-translated bundle from the reference\n"
           "  extract  the keys a host's sources use, against the reference\n"
           "\n"
           "ryxlate COMMAND --help tells more; ryxlate --version prints the\n"
           "tool's version and the library's banner.\n"
           "Exit codes: 0 fine, 1 problems found, 2 usage or I/O error.\n";
  }
  if (command == "get") {
    return "usage: ryxlate get [--resources DIR] [--fallback] [--count N] APP "
           "LOCALE KEY...\n"
           "\n"
           "Prints KEY=TEXT for each KEY as a host program APP gets it for\n"
           "LOCALE (such as fr, fr-CA or fr_CA; \"\" means en): from the\n"
           "\".properties\" bundle that serves the locale, else from the\n"
           "\".lang\" dictionary files (falling back to English).\n"
           "\n"
           "  --resources DIR  use DIR as the resource directory, for bundles\n"
           "                   and dictionary files alike; without it, the\n"
           "                   library's own search decides (see explain)\n"
           "  --fallback       key by key, as libRyXlatePlus's "
           "FallbackTranslator\n"
           "                   gets it: from the locale's bundle, its parent\n"
           "                   locales' bundles, the default bundle, the\n"
           "                   language's dictionary files or English, the\n"
           "                   first that has the key\n"
           "  --count N        the plural form of each KEY for the count N, "
           "as\n"
           "                   ryx::TranslatePlural picks it: KEY[N] (0 to "
           "99),\n"
           "                   KEY[category] by the language's CLDR rules,\n"
           "                   KEY[other], then KEY\n"
           "\n"
           "Exit 1 when a key has no text (reported on standard error).\n";
  }
  if (command == "check") {
    return "usage: ryxlate check [--json] [--strict] [--as lang|properties] "
           "FILE...\n"
           "       ryxlate check --resources DIR [--reference LOCALE]\n"
           "                     [--typed-form "
           "insert-variable|insert-variable-va]\n"
           "                     [--json] [--strict] [APP...]\n"
           "\n"
           "Reads each FILE with the library's own reader. Its problems are\n"
           "errors, with the library's texts; what the reader takes silently\n"
           "(a \\u escape, a duplicate key, a \"!\" or \":\" line, an empty\n"
           "value, a cut line, ...) is a warning with a code in brackets:\n"
           "  FILE:LINE: error: MESSAGE\n"
           "  FILE:LINE: warning: MESSAGE [CODE]\n"
           "  FILE:LINE: note: MESSAGE\n"
           "The kind of file comes from its suffix (\".lang\" or\n"
           "\".properties\") unless --as names it.\n"
           "\n"
           "With --resources, checks every file of the tree DIR, then every\n"
           "locale of each APP (default: all) as a host sees it against the\n"
           "reference locale: missing and extra keys, placeholders, typed\n"
           "inserts, unsafe conversions, and plural forms key[category] that\n"
           "the locale's CLDR rules need.\n"
           "\n"
           "  --json        one JSON array of {\"file\", \"line\", "
           "\"severity\",\n"
           "                \"code\", \"message\"} (and \"key\"); \"line\" 0 "
           "when a\n"
           "                finding concerns no single line\n"
           "  --strict      warnings fail the check too\n"
           "  --reference LOCALE\n"
           "                compare with LOCALE (\"\" is APP.properties); by\n"
           "                default APP.properties, else APP_en.properties, "
           "else\n"
           "                the English dictionary\n"
           "  --typed-form insert-variable|insert-variable-va\n"
           "                the function the host gives typed templates to; "
           "by\n"
           "                default a \"# ryxlate: typed-form=...\" comment\n"
           "                before the entries says, else both are checked\n"
           "\n"
           "Exit 0 when nothing is wrong, 1 on an error (with --strict, on "
           "any\n"
           "warning too), 2 when an argument or a file cannot be used.\n";
  }
  if (command == "stats") {
    return "usage: ryxlate stats [--resources DIR] [--reference LOCALE] "
           "[--json]\n"
           "                     [--min-percent N] [APP...]\n"
           "\n"
           "For each locale of APP (default: every application of the tree)\n"
           "other than the reference, one row, sorted by locale: the percent\n"
           "translated with a bar, the reference's keys translated, missing\n"
           "and empty, those with the reference's very text (probably not\n"
           "translated), the extra keys, and the files that serve the locale.\n"
           "DIR is by default the resource directory the library finds.\n"
           "\n"
           "  --reference LOCALE  as for check\n"
           "  --json              {\"application\", \"reference\", "
           "\"locales\": [...]}\n"
           "                      (an array of them for several applications)\n"
           "  --min-percent N     exit 1 when a locale has less than N "
           "percent\n";
  }
  if (command == "explain") {
    return "usage: ryxlate explain [--resources DIR] APP LOCALE [KEY]\n"
           "\n"
           "Tells why a lookup of APP and LOCALE answers what it answers:\n"
           "where the resource directory was found and how, the bundle files\n"
           "of APP and the locale fallback chain to the file chosen, or, when\n"
           "no bundle serves, the four dictionary files tried and which\n"
           "exist; with KEY, its text and the file that supplied it.\n"
           "\n"
           "Exit 1 when KEY has no text.\n";
  }
  if (command == "dump") {
    return "usage: ryxlate dump [--resources DIR] APP LOCALE\n"
           "\n"
           "Prints KEY=TEXT for every key of the bundle file that serves APP\n"
           "in LOCALE, or of the dictionary files read for it, with the texts\n"
           "the library answers; control characters are shown as escapes\n"
           "(\\n, \\t, ...). Dictionary buttons follow as [button] "
           "NAME=LABEL.\n"
           "\n"
           "Exit 1 when the request is served by no file at all.\n";
  }
  if (command == "format") {
    return "usage: ryxlate format TEMPLATE [ARG...]\n"
           "\n"
           "Fills TEMPLATE with the ARGs as positional inserts, the way\n"
           "CRyXlate::FormatMessage does: \"%0\"..\"%99\" and "
           "\"{0}\"..\"{99}\"\n"
           "by number, \"%s\" in turn; inserts the template does not use are\n"
           "listed in parentheses at the end.\n";
  }
  if (command == "export") {
    return "usage: ryxlate export --resources DIR --format po|pot|xliff\n"
           "                      [--reference LOCALE] [-o OUT] APP LOCALE...\n"
           "\n"
           "Writes one file per LOCALE for translators' tools: a PO file\n"
           "(APP_LOCALE.po: msgctxt the key, msgid the reference text, msgstr\n"
           "the translation or \"\" when the key has none, #: where each is\n"
           "written, #. the placeholders) or an XLIFF 1.2 file "
           "(APP_LOCALE.xlf).\n"
           "pot writes the template APP.pot and takes no LOCALE. A dictionary\n"
           "locale is shown as a host sees it, over its layered \".lang\" "
           "files;\n"
           "a bundle locale from the file that serves it.\n"
           "\n"
           "  --reference LOCALE  the locale whose texts are the msgids "
           "(default:\n"
           "                      APP.properties, APP_en.properties, else EN)\n"
           "  -o OUT              the file to write (\"-\": standard output), "
           "or\n"
           "                      the directory for several (default: here)\n"
           "\n"
           "Exit 2 when there is no reference or a file cannot be written.\n";
  }
  if (command == "import") {
    return "usage: ryxlate import --resources DIR --format po|xliff [--force]\n"
           "                      [--typed-form FORM] [--reference LOCALE]\n"
           "                      APP LOCALE FILE\n"
           "\n"
           "Writes the translations of FILE into the locale's own file:\n"
           "APP_LOCALE.properties for a bundle application; for a dictionary\n"
           "the most specific \".lang\" file of the locale's directory, or a "
           "new\n"
           "LANG[-CC]/APP.lang. Only texts that changed are rewritten, new "
           "keys\n"
           "are added at the end, every other line stays as it is; "
           "untranslated\n"
           "entries are skipped. The file is replaced atomically.\n"
           "\n"
           "  --force  write texts that fail the template checks "
           "(typed-mismatch,\n"
           "           unsafe-conversion) too; missing placeholders only warn\n"
           "  --typed-form insert-variable|insert-variable-va\n"
           "           the insert function the host feeds typed templates to; "
           "by\n"
           "           default a \"# ryxlate: typed-form=...\" comment before "
           "the entry\n"
           "           (in the locale's file, else the reference's) says, else "
           "a typed\n"
           "           text must be right under both\n"
           "  --reference LOCALE\n"
           "           check the texts against LOCALE's, as export --reference "
           "showed\n"
           "           them (default: the default reference, else FILE's "
           "source texts)\n"
           "\n"
           "Exit 1 when a text is refused (nothing is written), 2 when FILE "
           "is\n"
           "no valid PO or XLIFF file, or is for another application or "
           "locale,\n"
           "or the tree has no file of the --reference locale.\n";
  }
  if (command == "convert") {
    return "usage: ryxlate convert --from java-properties\n"
           "                       [--encoding ISO-8859-1|UTF-8] IN [OUT]\n"
           "\n"
           "Reads IN, a Java-style \".properties\" file (\"=\", \":\" or "
           "white\n"
           "space between key and value, \"#\" and \"!\" comments, \\uXXXX "
           "and\n"
           "other escapes in keys and values, continued lines), and writes "
           "the\n"
           "same keys and texts as a \".properties\" file of this library in\n"
           "UTF-8 to OUT (replaced whole, in one step), or to standard "
           "output.\n"
           "Comments and blank lines are carried over.\n"
           "\n"
           "  --encoding ISO-8859-1|UTF-8  the character set of IN\n"
           "                               (default ISO-8859-1)\n"
           "\n"
           "What this library's format cannot hold is a warning on standard\n"
           "error: a key with \"=\" or white space at an end, keys that "
           "differ\n"
           "only in letter case, a lone surrogate, U+0000. Exit 0 when all "
           "was\n"
           "carried over, 1 with warnings, 2 when IN cannot be read or is not\n"
           "a valid file (nothing is written then).\n";
  }
  if (command == "pseudo") {
    return "usage: ryxlate pseudo --resources DIR [--locale LOCALE]\n"
           "                      [--expand PERCENT] APP\n"
           "\n"
           "Writes DIR/APP_LOCALE.properties (LOCALE \"qps\" unless given), a\n"
           "bundle whose texts are APP's reference texts (APP.properties, "
           "else\n"
           "APP_en.properties, else the English dictionary) with accented\n"
           "look-alike letters, in brackets, padded with \"~\" to PERCENT "
           "more\n"
           "characters (default 30). Placeholders (%0, {1}, %s, %5.2f, %d:2)\n"
           "and the escapes %% and {{ are kept as they are. Run a host in\n"
           "LOCALE to see hard-coded texts (plain), cut texts (no closing\n"
           "bracket) and room for longer translations.\n"
           "\n"
           "The file is replaced in one step; a file of that name that this\n"
           "command did not write is never replaced. Prints the path written.\n"
           "Exit 0 when every text was written, 1 when the reference has\n"
           "problems or keys a bundle cannot hold (reported on standard\n"
           "error), 2 on bad arguments or when nothing can be written.\n";
  }
  if (command == "extract") {
    return "usage: ryxlate extract --resources DIR [--json] APP SOURCE...\n"
           "\n"
           "Finds the keys the C and C++ SOURCEs pass to the library as "
           "string\n"
           "literals (Translate, PromptTranslate and CRyXlate::Format for\n"
           "texts, ButtonTranslate for buttons, getDirectory for directories,\n"
           "pointer and buffer forms alike), with gettext's xgettext, and\n"
           "compares them with APP's reference texts (APP.properties, else\n"
           "APP_en.properties, else the English dictionary):\n"
           "  undefined-key  at the source's file and line: the reference\n"
           "                 lacks the key\n"
           "  unused-key     at the reference's file and line: no source uses\n"
           "                 the key (keys of (Common).lang are not counted)\n"
           "\n"
           "  --json  one JSON array of {\"file\", \"line\", \"severity\",\n"
           "          \"code\", \"message\", \"key\"}\n"
           "\n"
           "Exit 0 when sources and reference agree, 1 with findings, 2 when "
           "a\n"
           "source cannot be read by xgettext (its messages are shown) or the\n"
           "reference cannot be found.\n";
  }
  return nullptr;
}

int UsageError(const std::string& command, const std::string& message) {
  std::fprintf(stderr, "ryxlate %s: %s\n", command.c_str(), message.c_str());
  std::fprintf(stderr, "Try 'ryxlate %s --help'.\n", command.c_str());
  return kExitUsage;
}

namespace {

// Runs the tool again in a private root with `prefix` ("__resources DIR" or
// "__found DIR HOW") before the command and its arguments.
int RerunInPrivateRoot(const std::string& command,
                       std::vector<std::string> args,
                       const std::vector<std::string>& positional,
                       const std::vector<std::string>& options) {
  PrivateRoot root;
  if (!root.Ok()) {
    std::fprintf(stderr, "ryxlate %s: %s\n", command.c_str(),
                 root.Error().c_str());
    return kExitUsage;
  }
  args.push_back(command);
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("--");
  args.insert(args.end(), positional.begin(), positional.end());
  const ExitStatus status = root.RunTool(args);
  if (!status) {
    std::fprintf(stderr, "ryxlate %s: cannot start the tool again\n",
                 command.c_str());
    return kExitUsage;
  }
  if (*status > 2) {
    std::fprintf(stderr,
                 "ryxlate %s: the lookup ended abnormally (status %d)\n",
                 command.c_str(), *status);
    return kExitUsage;
  }
  return *status;
}

}  // namespace

int RerunWithResources(const std::string& command, const std::string& directory,
                       const std::vector<std::string>& positional,
                       const std::vector<std::string>& options) {
  if (directory.empty() || !IsDirectory(directory)) {
    std::fprintf(stderr, "ryxlate %s: no such directory: %s\n", command.c_str(),
                 directory.c_str());
    return kExitUsage;
  }
  return RerunInPrivateRoot(command, {"__resources", directory}, positional,
                            options);
}

int RerunWithFoundResources(const std::string& command,
                            const std::vector<std::string>& positional,
                            const std::vector<std::string>& options) {
  const RootSearch search = SearchRoot(SelfPath(), "resources");
  if (!search.found) return -1;
  return RerunInPrivateRoot(command,
                            {"__found", search.root, "found by " + search.how},
                            positional, options);
}

std::string NoResourcesHint(const ToolContext& context) {
  if (context.resourcesGiven) return "";
  const std::string self = SelfPath();
  const RootSearch search = SearchRoot(self, "resources");
  if (search.found) return "";
  std::string how;
  if (DictionaryBase(self, search, &how) != "/") return "";
  return "no resource directory found (" + search.how +
         "); give one with --resources DIR";
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

}  // namespace ryxtool
