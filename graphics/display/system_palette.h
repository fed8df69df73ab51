// Emptying the free entries of the system palette before a program makes its window.
#pragma once

namespace graphics {

// Realises an all-black palette on the screen, so that the identity palette
// realised next lands its entries 10-245 on the system entries of the same index.
void clearSystemPalette();

}  // namespace graphics
