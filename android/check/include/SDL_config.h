/* A stand-in for the SDL_config.h of SDL's Android build (include/SDL_config_android.h in the
 * release sources), for compiling the game's sources against the system's SDL2 headers with an
 * Android target. Only what SDL's public headers read is here: the C headers bionic has. */
#ifndef SDL_config_h_
#define SDL_config_h_

#include "SDL_platform.h"

#define HAVE_GCC_ATOMICS 1
#define STDC_HEADERS 1
#define HAVE_ALLOCA_H 1
#define HAVE_CTYPE_H 1
#define HAVE_FLOAT_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_LIMITS_H 1
#define HAVE_MATH_H 1
#define HAVE_SIGNAL_H 1
#define HAVE_STDINT_H 1
#define HAVE_STDIO_H 1
#define HAVE_STRING_H 1
#define HAVE_SYS_TYPES_H 1
#define SIZEOF_VOIDP __SIZEOF_POINTER__

#endif
