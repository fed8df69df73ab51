// blokspin: texture-mapped cubes tumbling towards the viewer; Escape quits.
#include "programs/cubes/blokspin.h"

int main() { return blokspin::runBlokspin(); }
