// SPDX-License-Identifier: Apache-2.0
// libRyXlate: localised texts for the programs of the product family.
//
// A host asks for a translator with CRyXlate::GetLanguage (application,
// language, country) or CRyXlate::GetBundle (application, locale string),
// reads texts from it and gives its reference back with Release:
//
//   CRyXlate* t = CRyXlate::GetBundle("MyApp", "fr-CA");
//   const char* text = t->Translate("Greeting");   // null when not found
//   t->Release();
//
// Texts come from ".properties" bundles first and from ".lang" dictionary
// files otherwise; a caller never learns which. Every function may be called
// from any thread at any time after the library is loaded.
//
// Errors: nothing is reported. A lookup that finds nothing answers null or
// false, and problems in files are logged and skipped. Only a failure to
// allocate memory leaves a function, as std::bad_alloc, and every lock the
// library took is released by then.
//
// Files: each time a dictionary translator is looked up, its files are
// checked, and the cached translator is rebuilt when one of them changed (a
// translator already handed out keeps answering as before). A bundle file is
// read once per catalogue (at its first use), so a changed bundle is seen
// only by a new catalogue (SetResourceDirectory) or a new process.
//
// Memory kept on purpose, for the life of the process: dictionary texts
// (pooled), for as long as a translator lives each distinct key asked of it
// and not found (remembered so that it is logged once), and each distinct
// locale string asked of the bundle catalogue (up to 256 bytes long). A host
// that asks for ever new keys or locales makes that memory grow.
#ifndef RYXLATE_H_
#define RYXLATE_H_

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "RyXlateVersion.h"

// Marks what the library exports; everything else is hidden.
#define RYXLATE_API __attribute__((visibility("default")))

struct Xlate;

// The translator interface. Translators are reference counted: every lookup
// hands out one reference, AddRef takes another, and each is given back with
// exactly one Release. Callers never delete a translator.
//
// Buffer forms: `size` is the buffer's capacity including the terminating NUL
// and must be at least 1; a longer text is cut to size - 1 bytes and the
// buffer is always NUL-terminated. Pointer forms: the text belongs to the
// library and stays valid at least while the caller holds its reference; null
// when the key is not found.
class RYXLATE_API CRyXlate {
 public:
  // Gives back one reference; the last one destroys the translator.
  virtual void Release() = 0;
  // Takes one more reference.
  virtual void AddRef() = 0;
  // The application the translator serves.
  virtual const char* getApplication() const = 0;
  // The language code; never null.
  virtual const char* getISO() const = 0;
  // The country code; never null, "" when there is none.
  virtual const char* getCountry() const = 0;
  // The display name of the language; null when not set.
  virtual const char* getLongName() const = 0;
  // The character set of the texts: for a dictionary translator the one its
  // files name, "ISO-8859-1" when none does; null for a bundle translator
  // (bundles are UTF-8).
  virtual const char* getCharSet() const = 0;
  // The serial number of the translator; 0 when the kind has none.
  virtual int64_t getInc() const = 0;
  // The directory of language-specific images; null when not set.
  virtual const char* getImageDir() const = 0;
  // "LTR" or "RTL"; "" or null when not set.
  virtual const char* getDirection() const = 0;
  // The text that PromptTranslate appends; null when none.
  virtual const char* getPromptSuffix() = 0;
  // The directory path registered under `name`, into a buffer. True when found.
  virtual bool getDirectory(char* buffer, size_t size, const char* name) = 0;
  // The text of `key` into a buffer. True when found; otherwise the buffer
  // holds `defaultText` (when not null) or "". A null key is never found.
  virtual bool Translate(char* buffer, size_t size, const char* key,
                         const char* defaultText) = 0;
  // The label of `button` into a buffer. True when found, else "".
  virtual bool ButtonTranslate(char* buffer, size_t size,
                               const char* button) = 0;
  // The text of `key` followed by the prompt suffix, into a buffer.
  virtual bool PromptTranslate(char* buffer, size_t size, const char* key,
                               const char* defaultText) = 0;
  // The directory path registered under `name`, or null.
  virtual const char* getDirectory(const char* name) = 0;
  // The text of `key`, or null.
  virtual const char* Translate(const char* key) = 0;
  // The label of `button`, or null.
  virtual const char* ButtonTranslate(const char* button) = 0;
  // Run only by Release.
  virtual ~CRyXlate();

  // A translator for `application` in `language` (null or "" means "en"),
  // with `country` when it is given (null or "": none). Tries the bundles
  // first, then the dictionary files (as CRyXlate_GetLanguage). Null only
  // when application is null or empty. The caller owns one reference.
  static CRyXlate* GetLanguage(const char* application, const char* language,
                               const char* country);
  // The same for a locale string such as "fr-CA" or "fr_CA"; null or ""
  // means "en". Null only when application is null or empty.
  static CRyXlate* GetBundle(const char* application, const char* locale);
  // Rebuilds the bundle catalogue from `directory`. Only one replacement of a
  // catalogue is allowed; later calls, and a null directory, return false
  // and change nothing.
  static bool SetResourceDirectory(const char* directory);
  // Gives back the cached dictionary translators; translators still held by
  // callers stay usable until their last Release.
  static void FreeCache();

  // Fills a template with up to 13 positional inserts ("%0".."%99", "%s",
  // "{0}".."{99}") into a buffer; inserts the template does not reach are
  // listed in parentheses at the end. "%%" writes "%" and "{{" writes "{";
  // the first "%" or "{" fixes the style of the whole template. Null inserts
  // after the last non-null one are not counted; a null insert that falls in
  // the list is shown as an empty text. A null template is empty. These
  // functions, InsertVariable and InsertVariableVA write nothing when `buf`
  // is null or `size` is 0.
  static void Insert(char* buf, size_t size, const char* templ,
                     const char* a0 = nullptr, const char* a1 = nullptr,
                     const char* a2 = nullptr, const char* a3 = nullptr,
                     const char* a4 = nullptr, const char* a5 = nullptr,
                     const char* a6 = nullptr, const char* a7 = nullptr,
                     const char* a8 = nullptr, const char* a9 = nullptr,
                     const char* a10 = nullptr, const char* a11 = nullptr,
                     const char* a12 = nullptr);
  // As Insert, with `count` inserts from an array.
  static void FormatMessage(char* buf, size_t size, const char* templ,
                            size_t count, const char** args);
  // As Insert, with the first min(count, 13) strings of an array.
  static void FormatMessage(char* buf, size_t size, const char* templ,
                            size_t count, const std::string* args);
  // Fills a template with typed references such as "%s:2" or "%d:1" from
  // the arguments. The conversion letters, read from left to right, give the
  // types of the arguments in argument order (int for d, i, o, x; double for
  // f; text for s); the digit after ":" names the argument shown there:
  // "%s:2 files on %d:1" with ("disk", 7) gives "7 files on disk". Only nine
  // values are kept: later conversions still take their argument. A number
  // is cut to 255 bytes; a null text shows as nothing. "%%" and any other
  // "%" sequence write nothing.
  static void InsertVariable(char* buf, size_t size, const char* templ, ...);
  // Fills a template with printf-style specifications, each optionally
  // followed by ":N" to name its argument (":1" the first, ":0" the tenth).
  // A specification is formatted only when it reads one argument of the
  // type its letter gives (flags, width and precision up to 16383, a length
  // modifier that fits the letter); any other one, such as "%n", "%*d",
  // "%2$d" or "%Lf", is written out as text and still takes its position.
  // There is no escape for a literal "%".
  static void InsertVariableVA(char* buf, size_t size, const char* templ,
                               va_list args);
  // Translates `key` with the translator of `record` (looked up once per
  // record, with GetBundle) and fills in the record's inserts with the rules
  // of Insert; returns record->m_Result. A key without a text is its own
  // template. At most the first 16 inserts are read when m_ArgCount is
  // larger. A null key is an empty template, and an empty key in the prefix
  // ("[] "). `record` must not be null, and is used by one thread at a time.
  static const char* Format(Xlate* record, const char* key);
};

// The caller-owned formatting record of CRyXlate::Format. One record is used
// by one thread at a time; different records may be used on different
// threads at once.
struct Xlate {
  // The translator the record is resolved to, or null. The record owns one
  // reference, which the caller gives back with Release when it discards
  // the record (the library never does; a new lookup releases the old one).
  CRyXlate* m_Translator = nullptr;
  // Number of inserts for the next message, at most 16 (more are ignored).
  size_t m_ArgCount = 0;
  // m_ArgCount NUL-terminated strings stored one after another.
  char* m_Args = nullptr;
  // The last message formatted with this record.
  std::string m_Result;
  // The application name given to the lookup.
  std::string m_AppName;
  // The locale given to the lookup, such as "fr-CA" or "fr_CA".
  std::string m_LocaleName;
  // Put "[key] " in front of every message.
  bool m_PrefixKey = false;
  // m_Translator has been looked up; clear it to look up again.
  bool m_Resolved = false;
  // Before the next lookup, replace m_LocaleName by the administrator's locale.
  bool m_UseAdminLocale = false;
};

// The dictionary lookup alone: a cached translator built from ".lang" files,
// falling back to English; bundles are never consulted. Never null;
// application must not be null, country may be. A null language is read as
// "en"; an empty language has no files, so it falls back to English. The
// caller owns one reference.
RYXLATE_API CRyXlate* CRyXlate_GetLanguage(const char* application,
                                           const char* language,
                                           const char* country);

// When false, the dictionary side writes nothing to "translate.log".
extern RYXLATE_API bool g_LogFile;

extern "C" {
// The version banner, a constant text of the library, such as "Ryvola
// version 1.0.0.0 [RyXlate.so in common]"; the same pointer every time. A
// free function with a C name, not a member of CRyXlate.
RYXLATE_API const char* getProductVersion();
}

#endif  // RYXLATE_H_
