// Antialiased 2D shapes for the flat artwork (panels, icons, lettering): each
// pixel is sampled 4 by 4 against an inside test and painted with its coverage.
#pragma once

#include <cmath>
#include <vector>

#include "tools/artgen/colour_image.h"

namespace artgen {

struct Point {
    float x = 0, y = 0;
};

// Paints the pixels of the box (x0, y0)-(x1, y1) where inside(x, y) holds, in
// colourAt(x, y), with the share of the 16 samples that fell inside.
template <typename Inside, typename ColourAt>
void paintShape(ColourImage& img, float x0, float y0, float x1, float y1, Inside inside, ColourAt colourAt) {
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(img.width() - 1, static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(img.height() - 1, static_cast<int>(std::ceil(y1)));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            int hits = 0;
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 4; ++i) {
                    if (inside(x + (i + 0.5f) / 4, y + (j + 0.5f) / 4)) ++hits;
                }
            }
            if (hits > 0) img.blend(x, y, colourAt(x + 0.5f, y + 0.5f), hits / 16.0f);
        }
    }
}

template <typename Inside>
void paintShape(ColourImage& img, float x0, float y0, float x1, float y1, Inside inside, Rgb colour) {
    paintShape(img, x0, y0, x1, y1, inside, [colour](float, float) { return colour; });
}

// Distance from p to the segment a-b.
inline float segmentDistance(Point p, Point a, Point b) {
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float len2 = vx * vx + vy * vy;
    float t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = p.x - a.x - vx * t, dy = p.y - a.y - vy * t;
    return std::sqrt(dx * dx + dy * dy);
}

// Even-odd point-in-polygon test.
inline bool insidePolygon(const std::vector<Point>& poly, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

inline void paintDisc(ColourImage& img, float cx, float cy, float r, Rgb colour) {
    paintShape(
        img, cx - r, cy - r, cx + r, cy + r,
        [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, colour);
}

inline void paintLine(ColourImage& img, Point a, Point b, float halfWidth, Rgb colour) {
    paintShape(
        img, std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth, std::max(a.x, b.x) + halfWidth,
        std::max(a.y, b.y) + halfWidth,
        [=](float x, float y) {
            return segmentDistance({x, y}, a, b) <= halfWidth;
        },
        colour);
}

inline void paintPolygon(ColourImage& img, const std::vector<Point>& poly, Rgb colour) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point& p : poly) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    paintShape(
        img, x0, y0, x1, y1, [&](float x, float y) { return insidePolygon(poly, x, y); }, colour);
}

// Inside test of a rectangle with rounded corners of radius r.
inline bool insideRoundRect(float x, float y, float left, float top, float right, float bottom, float r) {
    const float cx = std::clamp(x, left + r, right - r);
    const float cy = std::clamp(y, top + r, bottom - r);
    return x >= left && x <= right && y >= top && y <= bottom && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

}  // namespace artgen
