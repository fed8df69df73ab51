// The glass pictures: drawn only in the four tint entries (and 0), so that what
// shows is the scene behind them tinted towards those entries' colours.
#include <cmath>
#include <cstring>

#include "tools/artgen/game_art.h"
#include "tools/artgen/shapes.h"

namespace artgen {
namespace {

template <typename Inside>
void fillWhere(IndexedPicture& pic, int value, Inside inside) {
    for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x) {
            if (inside(x + 0.5f, y + 0.5f)) pic.at(x, y) = static_cast<uint8_t>(value);
        }
    }
}

// A rounded slab of dark glass with a bright rim and a lighter top bevel.
void glassSlab(IndexedPicture& pic, float radius) {
    const float w = static_cast<float>(pic.width), h = static_cast<float>(pic.height);
    fillWhere(pic, glassEdge, [&](float x, float y) { return insideRoundRect(x, y, 0, 0, w, h, radius); });
    fillWhere(pic, glassMid, [&](float x, float y) { return insideRoundRect(x, y, 1, 1, w - 1, h - 1, radius - 1); });
    fillWhere(pic, glassDark, [&](float x, float y) { return insideRoundRect(x, y, 2, 3, w - 2, h - 2, radius - 2); });
}

// Capital letters of 5 by 7 dots for the panel's own lettering, row by row from
// the top, the leftmost dot in the high bit.
struct Letter {
    char c;
    uint8_t rows[7];
};
constexpr Letter letters[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}}, {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
};

const uint8_t* dotsOf(char c) {
    for (const Letter& l : letters) {
        if (l.c == c) return l.rows;
    }
    return nullptr;
}

int textWidth(const char* text, int scale) { return (static_cast<int>(std::strlen(text)) * 6 - 1) * scale; }

// Centred on the picture's width, its top at row top; a shadow in the dark glass
// one dot down and right keeps the letters crisp.
void letterLine(IndexedPicture& pic, const char* text, int top, int scale, int value) {
    const int left = (pic.width - textWidth(text, scale)) / 2;
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = pass == 0 ? 1 : 0;
        for (int i = 0; text[i] != 0; ++i) {
            const uint8_t* rows = dotsOf(text[i]);
            if (rows == nullptr) continue;
            for (int r = 0; r < 7; ++r) {
                for (int c = 0; c < 5; ++c) {
                    if ((rows[r] & (0x10 >> c)) == 0) continue;
                    for (int sy = 0; sy < scale; ++sy) {
                        for (int sx = 0; sx < scale; ++sx) {
                            const int x = left + (i * 6 + c) * scale + sx + shift, y = top + r * scale + sy + shift;
                            if (x >= 0 && y >= 0 && x < pic.width && y < pic.height) {
                                pic.at(x, y) = static_cast<uint8_t>(pass == 0 ? glassDark : value);
                            }
                        }
                    }
                }
            }
        }
    }
}

}  // namespace

IndexedPicture drawCrosshair() {
    IndexedPicture pic(33, 33);
    pic.hotX = pic.hotY = 16;
    const float c = 16.5f;
    auto ring = [&](float inner, float outer) {
        return [=](float x, float y) {
            const float d = std::hypot(x - c, y - c);
            return d >= inner && d <= outer;
        };
    };
    auto tick = [&](float halfWidth) {
        return [=](float x, float y) {
            const float dx = std::fabs(x - c), dy = std::fabs(y - c);
            return (dx <= halfWidth && dy >= 5 && dy <= 16) || (dy <= halfWidth && dx >= 5 && dx <= 16);
        };
    };
    fillWhere(pic, glassDark, ring(8.5f, 12.5f));
    fillWhere(pic, glassDark, tick(1.6f));
    fillWhere(pic, glassLight, ring(9.8f, 11.2f));
    fillWhere(pic, glassLight, tick(0.5f));
    fillWhere(pic, glassEdge, [&](float x, float y) { return std::hypot(x - c, y - c) <= 1.6f; });
    return pic;
}

IndexedPicture drawScorePanel() {
    IndexedPicture pic(100, 30);
    glassSlab(pic, 7);
    return pic;
}

IndexedPicture drawGameOverPanel() {
    IndexedPicture pic(80, 80);
    glassSlab(pic, 9);
    letterLine(pic, "GAME", 8, 2, glassLight);
    letterLine(pic, "OVER", 26, 2, glassLight);
    letterLine(pic, "CLICK OR", 50, 1, glassEdge);
    letterLine(pic, "R TO PLAY", 61, 1, glassEdge);
    return pic;
}

}  // namespace artgen
