// Teaches: the first program of the guide, a ball crossing a window through App.
#include "graphics/graphics.h"
int main() {
    graphics::App app(320, 200, "My first palette8 program");  // Escape or closing quits
    if (app.result() != graphics::ErrorCode::Ok) return 1;
    graphics::Canvas& canvas = app.canvas();
    for (int x = 0; app.frame(); x = (x + 2) % 320) {
        canvas.setColorIndex(app.colour(0, 0, 80));  // dark blue, drawn over the last frame
        canvas.fillRect(graphics::Rect{0, 0, 320, 200});
        canvas.setColorIndex(app.colour(255, 220, 0));  // the yellow ball
        graphics::fillCircleClipped(canvas, x, 100, 12);
    }
    return app.exitCode();
}
