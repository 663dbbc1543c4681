/* Debian's armhf C headers name the hard-float stubs only; Android's armeabi-v7a passes floats
 * the soft-float way (softfp), which makes glibc's <gnu/stubs.h> look for this file. It lists
 * functions glibc leaves unimplemented; none matters for a compile check. */
