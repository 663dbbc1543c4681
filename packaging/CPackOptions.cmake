# Read by cpack when it makes the package (CPACK_PROJECT_CONFIG_FILE): the maintainer, from
# TWINSTALKS_MAINTAINER ("Name <address>"), else from Debian's DEBFULLNAME and DEBEMAIL, the
# variables Debian's own packaging tools read. The package is never made with a made-up one.
if(NOT "$ENV{TWINSTALKS_MAINTAINER}" STREQUAL "")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{TWINSTALKS_MAINTAINER}")
elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  message(FATAL_ERROR "twinstalks: who maintains the package? Set TWINSTALKS_MAINTAINER=\"Name <address>\" "
                      "(or DEBFULLNAME and DEBEMAIL) before making it.")
endif()
if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "twinstalks: the maintainer '${CPACK_DEBIAN_PACKAGE_MAINTAINER}' is not \"Name <address>\"")
endif()
set(CPACK_PACKAGE_CONTACT "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
