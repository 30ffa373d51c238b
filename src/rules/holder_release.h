// SPDX-License-Identifier: Apache-2.0
// Gives a platform text holder's heap text back when the scope ends.
//
//   CRyGetEnv env;
//   HolderRelease release(env);
//   const char* value = env.set("OMR_HOME");
#ifndef RYXLATE_RULES_HOLDER_RELEASE_H_
#define RYXLATE_RULES_HOLDER_RELEASE_H_

#include "ryi18n.h"

class HolderRelease {
 public:
  explicit HolderRelease(CRyTextHolder& holder) : m_Holder(holder) {}
  ~HolderRelease() {
    if (m_Holder.m_IsDynamic) freeDynamicBuffer(m_Holder.m_Dynamic);
  }
  HolderRelease(const HolderRelease&) = delete;
  HolderRelease& operator=(const HolderRelease&) = delete;

 private:
  CRyTextHolder& m_Holder;
};

#endif  // RYXLATE_RULES_HOLDER_RELEASE_H_
