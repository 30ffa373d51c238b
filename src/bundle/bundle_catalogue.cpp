// The catalogue classes of the library, instantiated with the translator
// interface and exported.
#include "bundle/bundle_catalogue.h"

template class ObjHashMap<bnd::BundleBase<CRyXlate>*,
                          bnd::BundleLocales<CRyXlate>::GetBundleLocale, false,
                          '\0'>;
template class bnd::BundleBase<CRyXlate>;
template class bnd::BundleFile<CRyXlate>;
template class bnd::BundleRef<CRyXlate>;
template class bnd::BundleLocales<CRyXlate>;
template class bnd::Bundles<CRyXlate>;
