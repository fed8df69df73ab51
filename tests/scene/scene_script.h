// A seeded random script of scene changes (moves, depth changes, hides,
// deletions, new nodes, scrolls) for the tests that compare a dirty-area redraw
// with a full redraw of the same scene.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "graphics/colour/colour_remap.h"
#include "graphics/scene/image_node.h"
#include "scene_fixtures.h"

namespace scenetest {

// A picture whose pixels follow a pattern; transparent ones get holes of 0.
struct PatternPicture : OwnedRaster {
    // Non-hole pixels run from base to base + 8, so with bases 20 apart a pixel value tells which
    // picture it came from. Every base used here is above 0, which keeps 0 for the holes alone.
    PatternPicture(int16_t width, int16_t height, int16_t hotX, int16_t hotY, bool transparent, uint8_t base)
        : OwnedRaster(width, height) {
        image.hotX = hotX;
        image.hotY = hotY;
        image.transparent = transparent ? 1 : 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Holes fall where x and y leave the same remainder by 5: (1, 1) gives 10 and is a
                // hole, (2, 0) gives 14 and is not. They form diagonals, one pixel in five.
                const bool hole = transparent && (x * 7 + y * 3) % 5 == 0;
                set(x, y, hole ? 0 : static_cast<uint8_t>(base + (x / 2 + y) % 9));
            }
        }
    }
};

class SceneScript {
public:
    // With withEffects the nodes also use remap tables, blend sets and perspective.
    // The scene starts with startNodes nodes; a step makes up to mostChanges changes.
    SceneScript(Stage& stage, uint32_t seed, bool withEffects, int startNodes = 12, int mostChanges = 4)
        : stage(stage), random(seed), withEffects(withEffects), mostChanges(mostChanges) {
        // Pictures and tables come before the first node, because addNode picks among the pictures
        // and an empty list would give pick an invalid range. Each picture has its own allocation,
        // so the image addresses held by nodes stay valid.
        pictures.push_back(std::make_unique<PatternPicture>(20, 14, 3, 4, false, 20));
        pictures.push_back(std::make_unique<PatternPicture>(9, 9, 4, 4, true, 40));
        pictures.push_back(std::make_unique<PatternPicture>(1, 1, 0, 0, false, 60));
        pictures.push_back(std::make_unique<PatternPicture>(40, 30, 20, 15, true, 80));
        pictures.push_back(std::make_unique<PatternPicture>(33, 5, 0, 0, false, 100));
        for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
        // Blending averages the two indices: source 40 over target 99 gives 69. The sum is taken
        // as int, so even 255 + 255 does not overflow. Source 0 is left out, and a source without
        // a table of its own is passed over.
        for (int source = 1; source < 256; ++source) {
            if (!blendSet.ensureOwnTable(source)) continue;
            uint8_t* own = blendSet.ownTable(source);
            for (int target = 0; target < 256; ++target) own[target] = static_cast<uint8_t>((source + target) / 2);
        }
        for (int i = 0; i < startNodes; ++i) addNode();
    }

    // Changes a few things, as a game does between two frames.
    void step() {
        // Zero is a possible count, so some frames follow without any change from the script.
        const int changes = pick(0, mostChanges);
        for (int i = 0; i < changes; ++i) change();
    }

    // Both ends are included, and low must not exceed high. The library chooses how the
    // distribution uses the generator, so a seed may give another script with another standard
    // library.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    Stage& stage;
    std::vector<std::unique_ptr<PatternPicture>> pictures;
    // Nodes the script may still change. A node leaves this list before it is deleted or marked
    // for deletion, so change() cannot pick a dead one.
    std::vector<ImageNode*> nodes;
    uint8_t table[256];
    ColorRemapSet blendSet;

private:
    void addNode() {
        const int w = stage.canvas->raster.width;
        const int h = stage.canvas->raster.height;
        // Positions are in 1/256 pixel and reach 20 pixels past the canvas edges, so nodes also
        // lie partly or wholly outside. Depths are multiples of a half, sometimes plus 1/256: from
        // -256 to 1537 in raw units. This gives many equal or nearly equal depths, and some at or
        // below 0, which are not drawn.
        const NodePosition position{pick(-20 * 256, (w + 20) * 256), pick(-20 * 256, (h + 20) * 256),
                                    pick(-2, 12) * 128 + pick(0, 1)};
        const RasterImage* image = &pictures[pick(0, static_cast<int>(pictures.size()) - 1)]->image;
        auto* node = new ImageNode(&stage, position, image);
        if (withEffects) {
            // Values 4 and 5 leave the node plain. Without effects this pick is not made at all,
            // so the same seed then leads to a different scene.
            switch (pick(0, 5)) {
                case 0: node->remapTable = table; break;
                case 1: node->blendSet = &blendSet; break;
                case 2: node->setFocal(pick(256, 1024)); break;
                case 3:
                    node->blendSet = &blendSet;
                    node->setFocal(512);
                    break;
                default: break;
            }
        }
        // One node in four moves, at up to 40 pixels per second on either axis, while its depth
        // changes by at most a quarter per second.
        if (pick(0, 3) == 0) node->setVelocity(pick(-40, 40) * 256, pick(-40, 40) * 256, pick(-1, 1) * 64);
        if (pick(0, 7) == 0) node->nodeFlags |= Node::ScreenFixed;
        nodes.push_back(node);
    }

    void removeNode(size_t index) {
        ImageNode* node = nodes[index];
        nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(index));
        // Either its creator destroys it between frames or it asks the stage to.
        if (pick(0, 1) == 0)
            delete node;
        else
            node->nodeFlags |= Node::PendingDelete;
    }

    void change() {
        if (nodes.empty()) {
            addNode();
            return;
        }
        const size_t index = static_cast<size_t>(pick(0, static_cast<int>(nodes.size()) - 1));
        ImageNode* node = nodes[index];
        switch (pick(0, 11)) {
            case 0:
            case 1:
            case 2: node->moveBy(pick(-6 * 256, 6 * 256), pick(-6 * 256, 6 * 256), 0); break;
            case 3: node->moveBy(pick(-200, 200), pick(-200, 200), 0); break;  // below a pixel now and then
            case 4: node->setDepth(pick(-2, 12) * 128 + pick(0, 1)); break;
            case 5:
                if (node->nodeFlags & Node::Hidden) {
                    node->nodeFlags &= static_cast<uint16_t>(~Node::Hidden);
                    node->refresh();
                } else {
                    stage.invalidate(node->bounds);
                    node->nodeFlags |= Node::Hidden;
                }
                break;
            case 6: removeNode(index); break;
            case 7: addNode(); break;
            case 8: node->showImage(&pictures[pick(0, static_cast<int>(pictures.size()) - 1)]->image); break;
            case 9: node->moveTo(NodePosition{pick(0, 160) * 256, pick(0, 120) * 256, node->depth}); break;
            case 10:
                if (pick(0, 5) == 0) stage.scroll(pick(-3, 3) * 256, pick(-3, 3) * 256);
                break;
            default:
                if (node->nodeFlags & Node::Moving)
                    node->stop();
                else
                    node->resume();
                break;
        }
    }

    std::mt19937 random;
    bool withEffects;
    int mostChanges;
};

}  // namespace scenetest
