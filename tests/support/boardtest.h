#ifndef BOARDTEST_H
#define BOARDTEST_H

#include "boarddriver.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <memory>

class Widget;

// The fixture of every test class of the scoreboard: a scoreboard of its own for each test
// function (or one for the whole class, for tests that only look at it), presented as the class
// asks, and nothing left over after each test function: the chooser and the preview closed, no
// window of the test's still open. A test class derives from it, uses `board`, and adds no init()
// or cleanup() of its own. QTEST_MAIN makes the application.
class BoardTest : public QObject
{
    Q_OBJECT

protected:
    enum class Lifetime { PerFunction, PerTestCase };

    explicit BoardTest(Presentation presentation = Presentation::Shown,
                       Lifetime lifetime = Lifetime::PerFunction,
                       const QPoint &topLeft = QPoint(0, 0));
    ~BoardTest() override;

    // Ends the board in the middle of a test function, chooser and preview with it; the driver
    // is then attached to nothing.
    void deleteBoard();
    // A new scoreboard in place of the one there is, presented as the class asks.
    void renewBoard();

    BoardDriver board;

private slots:
    void init();
    void cleanup();

private:
    const Presentation presentation;
    const Lifetime lifetime;
    const QPoint topLeft;
    std::unique_ptr<Widget> window;
    QStringList missing;
};

#endif // BOARDTEST_H
