// The floor for any Qt Widgets program: an empty window of the scoreboard's size.
#include "firstpaint.h"

int main(int argc, char *argv[])
{
    return showUntilFirstPaint(argc, argv, [] {
        auto window = std::make_unique<QWidget>();
        window->setFixedSize(360, 390);
        return window;
    });
}
