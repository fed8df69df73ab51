// skyblaze: aim with the mouse, fire with the left button; Escape quits.
#include "programs/game/skyblaze.h"

int main() { return skyblaze::runSkyblaze(); }
