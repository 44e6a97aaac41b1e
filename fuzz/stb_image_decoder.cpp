// The picture decoder itself, compiled into the image target with the fuzzer's coverage and
// sanitizers: the game links Debian's libstb, built from this same header, whose code libFuzzer
// could neither steer by nor check. The executable's definitions take the place of the shared
// library's.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
