// SPDX-License-Identifier: Apache-2.0
// The one out-of-line member of the translator interface. Defining the
// destructor here makes this library the one home of the interface's vtable
// and type information, whatever the compiler inlines.
#include "RyXlate.h"

CRyXlate::~CRyXlate() = default;
