// SPDX-License-Identifier: Apache-2.0
// The mark of a symbol that libRyXlate.so may export. Everything is built
// with hidden visibility; the version script RyXlate.map then picks, among
// the marked symbols, exactly the ones hosts link against. The public header
// has its own mark for hosts; the floors below it use this one.
#ifndef RYXLATE_COMMON_EXPORT_H_
#define RYXLATE_COMMON_EXPORT_H_

#define RYXLATE_EXPORT __attribute__((visibility("default")))

#endif  // RYXLATE_COMMON_EXPORT_H_
