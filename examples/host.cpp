// SPDX-License-Identifier: Apache-2.0
// A small host program of libRyXlate: several threads, one per user, each
// greeting its user in the user's locale.
//
// It finds its texts the way every host does: the library looks for a
// directory "resources" next to the executable (and up to three levels
// above), then below the directories named by QALO_XLATE_ROOT and the other
// root variables, then in the current directory. To run it on the shipped
// examples:
//
//   QALO_XLATE_ROOT=path/to/examples ./host
//
// Exit 0 when every user got a translated greeting, 1 otherwise.
#include <RyXlate.h>
#include <RyXlateRef.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct User {
  const char* name;
  const char* locale;
  const char* newMessages;
  std::string line;  // what the thread made for this user
  bool translated = false;
};

// Greets one user: a plain lookup for the greeting, and a formatting record
// for the message with inserts.
void Greet(User& user) {
  const auto translator =
      ryx::XlateRef::Adopt(CRyXlate::GetBundle("MyApp", user.locale));
  if (!translator) return;
  const char* greeting = translator->Translate("Greeting");
  user.translated = greeting != nullptr;

  // The record holds its inserts one after another, each ended by a NUL.
  std::string inserts = std::string(user.name) + '\0' + user.newMessages + '\0';
  Xlate record;
  record.m_AppName = "MyApp";
  record.m_LocaleName = user.locale;
  record.m_ArgCount = 2;
  record.m_Args = inserts.data();
  const char* welcome = CRyXlate::Format(&record, "Welcome");

  user.line = std::string(user.locale) + ": " + (greeting ? greeting : "?") +
              " / " + welcome;
  // The record holds a reference of its own; give it back (the handle gives
  // back the lookup's).
  if (record.m_Translator != nullptr) record.m_Translator->Release();
}

}  // namespace

int main() {
  const char* const people[][3] = {
      {"Ann", "en", "3"},      {"Marie", "fr", "1"}, {"Luc", "fr-CA", "4"},
      {"Anouk", "fr_BE", "2"}, {"Pablo", "es", "5"}, {"Jonas", "de", "0"},
      {"Sepp", "de-AT", "7"},  {"Gina", "it", "6"},
  };
  std::vector<User> users;
  for (const auto& p : people)
    users.push_back(User{p[0], p[1], p[2], "", false});
  std::vector<std::thread> threads;
  for (User& user : users) threads.emplace_back(Greet, std::ref(user));
  for (std::thread& t : threads) t.join();

  int status = 0;
  for (const User& user : users) {
    std::printf("%s\n", user.line.c_str());
    if (!user.translated) status = 1;
  }
  std::printf("%s\n", getProductVersion());
  // At exit, give back the translators the library keeps in its cache.
  CRyXlate::FreeCache();
  return status;
}
