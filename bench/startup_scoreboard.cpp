// The scoreboard as the program starts it, chooser, preview and timer included.
#include "firstpaint.h"
#include "widget.h"

int main(int argc, char *argv[])
{
    return showUntilFirstPaint(argc, argv,
                               [] { return std::unique_ptr<QWidget>(std::make_unique<Widget>()); });
}
