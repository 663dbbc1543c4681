#include "game/app/Product.h"

// The build passes the project's version to this file alone, so that a new version rebuilds
// only it.
#ifndef TWINSTALKS_VERSION
#error "TWINSTALKS_VERSION is given by the build, from the project's version in CMakeLists.txt"
#endif

const char* Product::version() { return TWINSTALKS_VERSION; }
