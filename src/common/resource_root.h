// SPDX-License-Identifier: Apache-2.0
// Finding the directory that holds the translation files.
#ifndef RYXLATE_COMMON_RESOURCE_ROOT_H_
#define RYXLATE_COMMON_RESOURCE_ROOT_H_

#include <string>

#include "common/export.h"

// The directory in which the load-time search found "resources".
extern RYXLATE_EXPORT std::string g_root;
// The resource directory: the one found at load, or the one given to a
// successful CRyXlate::SetResourceDirectory.
extern RYXLATE_EXPORT std::string g_XlateRoot;

// Builds `base` (less one trailing "/" or "\"), "/" and `sub` into `out` and
// tells whether that names an existing directory. A null or empty base gives
// false and leaves `out` alone; a null sub adds nothing after the base.
bool checkdir(const char* base, const char* sub, std::string& out);

// Searches for a directory called `name`: below the executable's directory
// and its three nearest ancestors, then below the values of the environment
// variables QALO_XLATE_ROOT, QALO_HB_ROOT, OMR_HOME, QALO_LQT_ROOT and
// QALO_DV_ROOT (in that order; unset or empty ones skipped), then below the
// current directory. On success `root` is the directory found, `base` the one
// that holds it, and the result true. Otherwise `root` is "", `base`
// unchanged, the result false. A variable's value is taken as read, except
// that a relative value, like the current directory, is made absolute here
// (the current directory in front), so that a later chdir of the host changes
// nothing; it stays relative only when the current directory cannot be told.
bool GetXlateRoot(const char* name, std::string& root, std::string& base);

#endif  // RYXLATE_COMMON_RESOURCE_ROOT_H_
