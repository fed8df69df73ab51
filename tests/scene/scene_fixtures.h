// Small stages and nodes for the scene tests: a stage over plain memory that
// records what it presents, and nodes with a fixed rectangle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/canvas/canvas.h"
#include "graphics/core/input_queue.h"
#include "graphics/core/raster_info.h"
#include "graphics/scene/node.h"
#include "graphics/scene/stage.h"

namespace scenetest {

using namespace graphics;

// An Indexed8 raster with pixel memory of its own.
struct OwnedRaster {
    RasterImage image;

    OwnedRaster(int16_t width, int16_t height, uint8_t fill = 0)
        : image(nullptr, PixelFormat::Indexed8, 0, width, height) {
        for (int32_t i = 0; i < image.size; ++i) image.pixels[i] = fill;
    }
    ~OwnedRaster() { RasterInfo::freePixels(image.pixels); }
    OwnedRaster(const OwnedRaster&) = delete;
    OwnedRaster& operator=(const OwnedRaster&) = delete;

    uint8_t at(int x, int y) const { return image.pixels[y * image.pitch + x]; }
    void set(int x, int y, uint8_t value) { image.pixels[y * image.pitch + x] = value; }
};

// Draws like a window stage but into memory, and keeps the list of presented areas.
class MemoryStage : public Stage {
public:
    MemoryStage(int16_t width, int16_t height, DirtyMode startMode, int32_t backgroundColour = 0, Fixed startX = 0,
                Fixed startY = 0)
        : Stage(startX, startY, backgroundColour), surface(width, height) {
        ownedCanvas.reset(createCanvas(surface.image));
        canvas = ownedCanvas.get();
        setViewport(Rect{0, 0, width, height}, startMode, true);
    }
    ~MemoryStage() override {
        // Nodes still reach the canvas while the base destructor removes them.
        for (Node* node = firstNode; node;) {
            Node* successor = node->next;
            delete node;
            node = successor;
        }
    }

    void redraw() override {
        const Rect full{0, 0, canvas->raster.width, canvas->raster.height};
        if (mode == DirtyMode::FullRedraw) {
            drawArea(full);
            present(full);
        } else {
            for (DirtyRect* e = dirty.first; e; e = e->next) drawArea(e->area);
            for (DirtyRect* e = dirty.first; e; e = e->next) present(e->area);
        }
        dirty.clear();
    }
    void present(const Rect& area) override { presented.push_back(area); }

    std::vector<Rect> dirtyAreas() const {
        std::vector<Rect> areas;
        for (DirtyRect* e = dirty.first; e; e = e->next) areas.push_back(e->area);
        return areas;
    }

    OwnedRaster surface;
    std::unique_ptr<Canvas> ownedCanvas;
    std::vector<Rect> presented;
};

// A node covering width by height pixels from its position, filled with one colour;
// it takes events when asked to and remembers what it was given.
class BoxNode : public Node {
public:
    BoxNode(Stage* stage, NodePosition position, int16_t width, int16_t height, uint8_t colour,
            bool takesEvents = false)
        : Node(stage, position), width(width), height(height), colour(colour), takesEvents(takesEvents) {
        updateBounds();
        this->stage->invalidate(bounds);
    }

    void updateBounds() override {
        const auto left = static_cast<int16_t>(x >> 8);
        const auto top = static_cast<int16_t>(y >> 8);
        bounds = Rect{left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height)};
    }
    void draw(Canvas* target) override {
        target->setColorIndex(colour);
        target->fillRectClipped(bounds);
        ++drawCount;
    }
    bool handleEvent(const MouseEvent& event) override {
        events.push_back(event);
        return takesEvents;
    }
    void tick(int32_t elapsed) override {
        ++tickCount;
        Node::tick(elapsed);
    }

    int16_t width;
    int16_t height;
    uint8_t colour;
    bool takesEvents;
    int drawCount = 0;
    int tickCount = 0;
    std::vector<MouseEvent> events;
};

inline std::vector<Node*> nodeOrder(const Stage& stage) {
    std::vector<Node*> order;
    for (Node* node = stage.firstNode; node; node = node->next) order.push_back(node);
    return order;
}

inline NodePosition at(int x, int y, int depth) { return NodePosition{toFixed(x), toFixed(y), toFixed(depth)}; }

}  // namespace scenetest
