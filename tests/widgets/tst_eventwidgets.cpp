/*
 * Checks that QLabelEx and QPlainTextEditEx turn mouse and hover events into signals while keeping
 * the right amount of their base class behaviour. The table-driven tests read the meta-object, or
 * send one synthetic event to a fresh Subject and compare its signal log with the expected list.
 * The remaining tests build small windows and use clicks, keys and real pointer moves, often with
 * a stock QLabel beside the label as a control. Tests that depend on layout, focus or the real
 * pointer wait for the window to be exposed first.
 */
#include "qlabelex.h"
#include "qplaintexteditex.h"

#include <QApplication>
#include <QLabel>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <iterator>
#include <memory>

namespace {

// Travels through the test tables as an int column and is cast back when fetched.
enum Kind { Label, Editor };

// Order matters: entry i is compared with the i-th method a class itself declares. The strings
// must be in Qt's normalized form, without spaces or parameter names, and spelled as the signals
// are.
const char *const signalSignatures[] = {
    "mouseLeftReleased()",
    "mouseRightReleased()",
    "mouseLeftPressd()",
    "mouseRightPressd()",
    "mouseLeftDoubled()",
    "mouseRightDoubled()",
    "mouseLeftReleased(QMouseEvent*)",
    "mouseRightReleased(QMouseEvent*)",
    "mouseLeftPressd(QMouseEvent*)",
    "mouseRightPressd(QMouseEvent*)",
    "mouseLeftDoubled(QMouseEvent*)",
    "mouseRightDoubled(QMouseEvent*)",
    "moved(QMouseEvent*)",
    "entered(QEvent*)",
    "leaved(QEvent*)",
};

// Looks the value up in Qt's own enum, so QEvent::Enter gives "Enter". A value without a key gives
// a null string rather than a crash.
QString eventTypeName(const QEvent *e)
{
    return QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(e->type()));
}

// One widget under test with every signal recorded in a single log, so that the order between
// the two overloads of an action shows. An event-carrying signal logs the type of its event.
struct Subject
{
    // Created without a parent, so this pointer is the sole owner. The connections capture the
    // Subject's address, so a Subject must stay where it was built while the widget lives.
    std::unique_ptr<QWidget> widget;
    QWidget *mouseTarget = nullptr; // where the toolkit delivers mouse events
    QStringList log;
    // Meant for comparing addresses only. The event belongs to whoever sent it, so the pointer
    // must not be dereferenced after delivery.
    const QEvent *lastEvent = nullptr;

    explicit Subject(Kind kind)
    {
        if (kind == Label) {
            auto *label = new QLabelEx(nullptr);
            label->setText("some words to click");
            widget.reset(label);
            mouseTarget = label;
            recordAll(label);
        } else {
            auto *editor = new QPlainTextEditEx(nullptr);
            editor->setPlainText("some words to click");
            widget.reset(editor);
            // A scroll area gets its mouse events through the viewport, so an event sent straight
            // to the editor would not take the usual route.
            mouseTarget = editor->viewport();
            recordAll(editor);
        }
        // Big enough for the point (20, 10) that reportsEachEvent uses to lie inside.
        widget->resize(200, 100);
    }

    // Works for both classes because they declare the same signal names. qOverload is needed where
    // a name has two signals; moved, entered and leaved have one each, so their address is taken
    // directly. The overloads are separate signals, so the log order follows the order of
    // emission, not the order of these connections.
    template<class W> void recordAll(W *w)
    {
        plain(w, qOverload<>(&W::mouseLeftReleased), "mouseLeftReleased");
        plain(w, qOverload<>(&W::mouseRightReleased), "mouseRightReleased");
        plain(w, qOverload<>(&W::mouseLeftPressd), "mouseLeftPressd");
        plain(w, qOverload<>(&W::mouseRightPressd), "mouseRightPressd");
        plain(w, qOverload<>(&W::mouseLeftDoubled), "mouseLeftDoubled");
        plain(w, qOverload<>(&W::mouseRightDoubled), "mouseRightDoubled");
        carrying(w, qOverload<QMouseEvent *>(&W::mouseLeftReleased), "mouseLeftReleased");
        carrying(w, qOverload<QMouseEvent *>(&W::mouseRightReleased), "mouseRightReleased");
        carrying(w, qOverload<QMouseEvent *>(&W::mouseLeftPressd), "mouseLeftPressd");
        carrying(w, qOverload<QMouseEvent *>(&W::mouseRightPressd), "mouseRightPressd");
        carrying(w, qOverload<QMouseEvent *>(&W::mouseLeftDoubled), "mouseLeftDoubled");
        carrying(w, qOverload<QMouseEvent *>(&W::mouseRightDoubled), "mouseRightDoubled");
        carrying(w, &W::moved, "moved");
        carrying(w, &W::entered, "entered");
        carrying(w, &W::leaved, "leaved");
    }

    // Keeps only the pointer to name, so callers must pass something that outlives the connection,
    // such as a string literal.
    template<class W> void plain(W *w, void (W::*signal)(), const char *name)
    {
        QObject::connect(w, signal, [this, name] { log << QLatin1String(name) + "()"; });
    }

    // E is deduced from the signal, QMouseEvent or QEvent. The logged type is read from the event
    // itself, so a signal raised with the wrong event shows, as "moved(MouseMove)" would for a
    // proper move.
    template<class W, class E> void carrying(W *w, void (W::*signal)(E *), const char *name)
    {
        // A connection to a functor without a context object runs directly during the emission, so
        // e is still alive here.
        QObject::connect(w, signal, [this, name](E *e) {
            log << QLatin1String(name) + '(' + eventTypeName(e) + ')';
            lastEvent = e;
        });
    }
};

// Where the window system's pointer moves arrive. Application filters see a move even when it goes
// to a widget without mouse tracking, which itself is not told of it.
class MoveRecorder : public QObject
{
public:
    // Needs the application object to exist already. A filter on it sees events before their
    // receivers do.
    MoveRecorder() { qApp->installEventFilter(this); }
    ~MoveRecorder() override { qApp->removeEventFilter(this); }

    // QTest::mouseMove moves the real pointer. Where the window system reports that later (as
    // Windows does) this waits for the move to arrive, so that every step is seen in turn.
    bool moveTo(QWidget *target, QPoint pos)
    {
        // Forgets earlier moves, since a test may visit the same point twice and an old arrival
        // would end the wait at once.
        arrived.clear();
        QTest::mouseMove(target, pos);
        // Keeps the event loop running until the exact widget and position turn up. Gives false on
        // timeout, so callers wrap it in QVERIFY.
        return QTest::qWaitFor(
            [&] { return arrived.contains(qMakePair(static_cast<QObject *>(target), pos)); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // The native window object also receives mouse moves, in window coordinates; only those
        // delivered to widgets are of interest.
        if (e->type() == QEvent::MouseMove && watched->isWidgetType())
            arrived << qMakePair(watched, static_cast<QMouseEvent *>(e)->pos());
        // Lets the event carry on to its receiver, so that recording does not change what is
        // tested.
        return false;
    }

private:
    // Receiver and position in the receiver's own coordinates, in order of arrival.
    QVector<QPair<QObject *, QPoint>> arrived;
};

// Expected log for one action: pair("mouseLeftPressd", "MouseButtonPress") gives
// "mouseLeftPressd()" and then "mouseLeftPressd(MouseButtonPress)". This fixes the order of
// emission, with the plain overload first.
QStringList pair(const char *name, const char *eventType)
{
    return {QLatin1String(name) + "()", QLatin1String(name) + '(' + eventType + ')'};
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself but fills the table for the test of the same name, which then runs once per row.
class tst_EventWidgets : public QObject
{
    Q_OBJECT

private slots:
    void signalsAreDeclaredInOrder_data();
    void signalsAreDeclaredInOrder();
    void reportsEachEvent_data();
    void reportsEachEvent();
    void labelClickDoesNotReachParent();
    void labelAllowsNoSelectionOrLinks();
    void hoverWithoutTracking();
    void editorReportsBeforeItHandlesTheEvent();
    void editorTypingEmitsNothing();
};

void tst_EventWidgets::signalsAreDeclaredInOrder_data()
{
    QTest::addColumn<int>("kind");
    // The row tag doubles as the expected class name, so it must be spelled exactly like the
    // class.
    QTest::newRow("QLabelEx") << int(Label);
    QTest::newRow("QPlainTextEditEx") << int(Editor);
}

void tst_EventWidgets::signalsAreDeclaredInOrder()
{
    QFETCH(int, kind);
    const QMetaObject &mo =
        kind == Label ? QLabelEx::staticMetaObject : QPlainTextEditEx::staticMetaObject;
    const QMetaObject &base =
        kind == Label ? QLabel::staticMetaObject : QPlainTextEdit::staticMetaObject;

    QCOMPARE(mo.className(), QTest::currentDataTag());
    // Compares addresses, so a class inserted between the widget and its Qt base would fail here.
    QCOMPARE(mo.superClass(), &base);
    // Signals only: no slots, no properties of their own.
    QCOMPARE(mo.propertyCount(), mo.propertyOffset());
    // methodOffset() is the number of inherited methods, so the difference counts the class's own:
    // 15, one for each entry of the table. Without this check the loop would miss methods added
    // after the last entry.
    QCOMPARE(mo.methodCount() - mo.methodOffset(), int(std::size(signalSignatures)));
    for (int i = 0; i < int(std::size(signalSignatures)); ++i) {
        const QMetaMethod m = mo.method(mo.methodOffset() + i);
        QCOMPARE(m.methodSignature(), QByteArray(signalSignatures[i]));
        QCOMPARE(m.methodType(), QMetaMethod::Signal);
        QCOMPARE(m.access(), QMetaMethod::Public);
        QCOMPARE(m.returnType(), int(QMetaType::Void));
        // The parameter name is checked too, so renaming it in a header breaks this test. Signals
        // without a parameter have nothing to compare.
        if (m.parameterCount() == 1)
            QCOMPARE(m.parameterNames(), QList<QByteArray> {"e"});
    }
}

void tst_EventWidgets::reportsEachEvent_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("held");
    QTest::addColumn<QStringList>("expected");

    // The name must be the enum's key, because the expected strings are built from it and the
    // recorded ones come from eventTypeName().
    const struct
    {
        QEvent::Type type;
        const char *name;
        const char *left;
        const char *right;
    } actions[] = {
        {QEvent::MouseButtonPress, "MouseButtonPress", "mouseLeftPressd", "mouseRightPressd"},
        {QEvent::MouseButtonRelease, "MouseButtonRelease", "mouseLeftReleased",
         "mouseRightReleased"},
        {QEvent::MouseButtonDblClick, "MouseButtonDblClick", "mouseLeftDoubled",
         "mouseRightDoubled"},
    };
    // Each widget gets 14 rows: three actions times three buttons, then five special cases.
    for (Kind kind : {Label, Editor}) {
        const char *cls = kind == Label ? "label" : "editor";
        // Prefixing the widget keeps the row tags distinct, as in "label left MouseButtonPress"
        // and "editor left MouseButtonPress".
        auto row = [&](const QByteArray &what, QEvent::Type type, Qt::MouseButton button,
                       Qt::MouseButtons held, const QStringList &expected) {
            QTest::addRow("%s %s", cls, what.constData())
                << int(kind) << int(type) << int(button) << int(held) << expected;
        };
        for (const auto &a : actions) {
            // The held buttons describe the state after the event: a press includes its own
            // button, a release no longer does.
            const bool release = a.type == QEvent::MouseButtonRelease;
            const QByteArray name(a.name);
            row("left " + name, a.type, Qt::LeftButton, release ? Qt::NoButton : Qt::LeftButton,
                pair(a.left, a.name));
            row("right " + name, a.type, Qt::RightButton, release ? Qt::NoButton : Qt::RightButton,
                pair(a.right, a.name));
            // The middle button has no signal, so the log must stay empty.
            row("middle " + name, a.type, Qt::MiddleButton,
                release ? Qt::NoButton : Qt::MiddleButton, {});
        }
        // Only the button that caused the event counts, not the ones held with it.
        row("right pressed while left held", QEvent::MouseButtonPress, Qt::RightButton,
            Qt::LeftButton | Qt::RightButton, pair("mouseRightPressd", "MouseButtonPress"));
        row("left released while right held", QEvent::MouseButtonRelease, Qt::LeftButton,
            Qt::RightButton, pair("mouseLeftReleased", "MouseButtonRelease"));
        // A move with a button held; plain hovering is checked with real pointer moves below.
        row("drag", QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {"moved(MouseMove)"});
        row("enter", QEvent::Enter, Qt::NoButton, Qt::NoButton, {"entered(Enter)"});
        row("leave", QEvent::Leave, Qt::NoButton, Qt::NoButton, {"leaved(Leave)"});
    }
}

void tst_EventWidgets::reportsEachEvent()
{
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(int, button);
    QFETCH(int, held);
    QFETCH(QStringList, expected);

    // A new widget for each row, so the log starts empty and holds only what this one event
    // caused.
    Subject s {Kind(kind)};
    const QPoint pos(20, 10);
    if (type == QEvent::Enter || type == QEvent::Leave) {
        // Hover events belong to the widget itself, not to the editor's viewport.
        QEvent hover {QEvent::Type(type)};
        QApplication::sendEvent(s.widget.get(), &hover);
        QCOMPARE(s.log, expected);
        QCOMPARE(s.lastEvent, &hover);
        return;
    }
    QMouseEvent e(QEvent::Type(type), pos, s.mouseTarget->mapToGlobal(pos), Qt::MouseButton(button),
                  Qt::MouseButtons(held), Qt::NoModifier);
    // sendEvent delivers synchronously, so the event can live on the stack and the log is complete
    // when the call returns.
    QApplication::sendEvent(s.mouseTarget, &e);
    QCOMPARE(s.log, expected);
    // The receivers get the very event being delivered.
    QCOMPARE(s.lastEvent, expected.isEmpty() ? nullptr : &e);
}

void tst_EventWidgets::labelClickDoesNotReachParent()
{
    // Records the clicks that reach it. The overrides do not ignore the event, so it goes no
    // further up.
    struct Parent : QWidget
    {
        QStringList seen;
        void mousePressEvent(QMouseEvent *) override { seen << "press"; }
        void mouseReleaseEvent(QMouseEvent *) override { seen << "release"; }
        void mouseDoubleClickEvent(QMouseEvent *) override { seen << "double"; }
    } parent;
    parent.resize(300, 100);
    auto *plain = new QLabel("plain", &parent);
    plain->setGeometry(0, 0, 100, 30);
    auto *label = new QLabelEx(&parent);
    label->setText("reporting");
    label->setGeometry(0, 50, 100, 30);

    // A plain label passes a click on to its parent: the fixture sees it.
    QTest::mouseClick(plain, Qt::LeftButton);
    QCOMPARE(parent.seen, (QStringList {"press", "release"}));
    // Drops the control's entries, so that anything seen later comes from the reporting label.
    parent.seen.clear();

    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(label, Qt::RightButton);
    QTest::mouseDClick(label, Qt::LeftButton);
    QTest::mouseClick(label, Qt::MiddleButton);
    // The middle click counts as well: the label has no signal for it, yet must not let it
    // through.
    QCOMPARE(parent.seen, QStringList());
    QCOMPARE(label->text(), QString("reporting"));
}

void tst_EventWidgets::labelAllowsNoSelectionOrLinks()
{
    QWidget window;
    window.resize(400, 100);
    // The same text on a plain label shows that the clicks would select or activate there.
    QLabel plainText("selectable words", &window);
    QLabelEx text(&window);
    QLabel plainLink("<a href=\"gift\">link</a>", &window);
    QLabelEx link(&window);
    // Same text, flags and size as the control, so the only difference left is how the label
    // treats the events.
    text.setText(plainText.text());
    link.setText(plainLink.text());
    int y = 0;
    for (QLabel *l : {&plainText, static_cast<QLabel *>(&text)}) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setGeometry(0, y, 200, 20);
        y += 25;
    }
    for (QLabel *l : {&plainLink, static_cast<QLabel *>(&link)}) {
        l->setTextInteractionFlags(Qt::TextBrowserInteraction);
        // Puts the link text at the left edge, so that a click at x = 8 lands on it.
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setGeometry(0, y, 200, 20);
        y += 25;
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Tries both ways of selecting with the mouse. The move is sent by hand with the left button
    // marked as held, because a label extends its selection only then.
    auto dragAndDoubleClick = [](QLabel *l) {
        QTest::mousePress(l, Qt::LeftButton, {}, QPoint(2, 10));
        QMouseEvent drag(QEvent::MouseMove, QPoint(150, 10), l->mapToGlobal(QPoint(150, 10)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(l, &drag);
        QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(150, 10));
        // Read before the double click, whose own press and selection would replace the dragged
        // one.
        const bool draggedSelection = l->hasSelectedText();
        QTest::mouseDClick(l, Qt::LeftButton, {}, QPoint(10, 10));
        return draggedSelection || l->hasSelectedText();
    };
    // The control must be selectable, or the negative check after it would prove nothing.
    QVERIFY(dragAndDoubleClick(&plainText));
    QVERIFY(!dragAndDoubleClick(&text));

    QSignalSpy plainActivated(&plainLink, &QLabel::linkActivated);
    QSignalSpy activated(&link, &QLabel::linkActivated);
    QTest::mouseClick(&plainLink, Qt::LeftButton, {}, QPoint(8, 10));
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(8, 10));
    QCOMPARE(plainActivated.count(), 1);
    QCOMPARE(activated.count(), 0);
}

void tst_EventWidgets::hoverWithoutTracking()
{
    QWidget window;
    window.setGeometry(100, 100, 300, 100);
    QWidget other(&window);
    // Covers x from 0 to 100 while the label starts at 150, so moving between them really leaves
    // one and enters the other.
    other.setGeometry(0, 0, 100, 100);
    QLabelEx label(&window);
    label.setText("hover me");
    label.setGeometry(150, 0, 150, 100);
    // Precondition for the first half: without tracking, a widget gets moves only while a button
    // is held.
    QVERIFY(!label.hasMouseTracking());
    QStringList log;
    connect(&label, &QLabelEx::moved, [&] { log << "moved"; });
    connect(&label, &QLabelEx::entered, [&] { log << "entered"; });
    connect(&label, &QLabelEx::leaved, [&] { log << "leaved"; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Real pointer moves, delivered by the window system: on, over and off the label.
    // Windows turns the first move into a window into an enter only, so that one is waited for.
    QTest::mouseMove(&other, QPoint(50, 50));
    QTRY_VERIFY(other.underMouse());
    MoveRecorder pointer;
    // Discards whatever was reported while the window appeared under the pointer.
    log.clear();
    QVERIFY(pointer.moveTo(&label, QPoint(20, 50)));
    QVERIFY(pointer.moveTo(&label, QPoint(60, 50)));
    QVERIFY(pointer.moveTo(&label, QPoint(90, 40)));
    QVERIFY(pointer.moveTo(&other, QPoint(50, 50)));
    // Three moves over the label arrived, as the recorder confirmed, yet none was reported; only
    // crossing its edge was.
    QCOMPARE(log, (QStringList {"entered", "leaved"}));

    // With tracking on, the same hovering is reported move by move.
    label.setMouseTracking(true);
    log.clear();
    QVERIFY(pointer.moveTo(&label, QPoint(20, 50)));
    QVERIFY(pointer.moveTo(&label, QPoint(60, 50)));
    QVERIFY(pointer.moveTo(&other, QPoint(50, 50)));
    // A lower bound rather than an exact count, as the window system may deliver more moves than
    // the two requested. The log is printed on failure.
    QVERIFY2(log.count("moved") >= 2, qPrintable(log.join(',')));
    QCOMPARE(log.first(), QString("entered"));
    QCOMPARE(log.last(), QString("leaved"));
}

void tst_EventWidgets::editorReportsBeforeItHandlesTheEvent()
{
    QPlainTextEditEx editor(nullptr);
    editor.resize(300, 120);
    editor.setPlainText("alpha bravo charlie");
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(!editor.hasMouseTracking());
    // Puts the cursor at position 19, far from the word to be clicked, so its position before and
    // after the click can be told apart.
    editor.moveCursor(QTextCursor::End);

    // Receivers run first; the editor then places the cursor or selects the word as usual.
    QString seenByReceiver = "not emitted";
    // If the signal never came, the text would keep its starting value, which differs from an
    // empty selection.
    connect(&editor, qOverload<>(&QPlainTextEditEx::mouseLeftDoubled),
            [&] { seenByReceiver = editor.textCursor().selectedText(); });
    // No cursor position is negative, so -1 shows that no press was reported.
    int positionAtPress = -1;
    connect(&editor, qOverload<>(&QPlainTextEditEx::mouseLeftPressd),
            [&] { positionAtPress = editor.textCursor().position(); });

    // The cursor rectangle at the start of the text gives its left edge in viewport coordinates,
    // margins included. Adding the width of "alpha br" to it lands inside "bravo" whatever the
    // font.
    const QRect word = editor.cursorRect(QTextCursor(editor.document()->findBlock(0)));
    const QPoint inBravo(word.left() + editor.fontMetrics().horizontalAdvance("alpha br"),
                         word.center().y());
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, inBravo);
    QCOMPARE(positionAtPress, int(QString("alpha bravo charlie").size()));
    // "bravo" spans positions 6 to 11, and a click goes to the nearest gap between letters, so
    // that whole range is accepted.
    QVERIFY(editor.textCursor().position() > 5 && editor.textCursor().position() < 12);

    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, inBravo);
    // The receiver still saw no selection, while afterwards the word is selected: the signal came
    // before the editor's own handling.
    QCOMPARE(seenByReceiver, QString());
    QCOMPARE(editor.textCursor().selectedText(), QString("bravo"));
}

void tst_EventWidgets::editorTypingEmitsNothing()
{
    Subject s {Editor};
    auto *editor = static_cast<QPlainTextEditEx *>(s.widget.get());
    // Subject fills in some text, which would otherwise end up in the comparison below.
    editor->clear();
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    editor->activateWindow();
    editor->setFocus();
    // Showing the editor may already have caused hover signals; only what follows counts.
    s.log.clear();

    QTest::keyClicks(editor, "typed words");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "more");
    QCOMPARE(editor->toPlainText(), QString("typed words\nmore"));

    // Wheel scrolling and the scroll bar are the editor's own business as well.
    editor->setPlainText(QString("line\n").repeated(50));
    // Makes sure there is a visible bar to click, whatever the platform's default.
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // An angle delta of -120 is one notch of a common wheel, turned to scroll down.
    QWheelEvent wheel(QPointF(20, 20), editor->viewport()->mapToGlobal(QPoint(20, 20)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor->viewport(), &wheel);
    // New text starts at the top with the bar at 0, so a positive value proves that the wheel
    // event was handled.
    QVERIFY(editor->verticalScrollBar()->value() > 0);
    QScrollBar *bar = editor->verticalScrollBar();
    // The bar is a widget of its own, so a click on it must not be reported as a click on the
    // editor.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
    QCOMPARE(s.log, QStringList());
}

// Supplies a main() that creates the application object the widgets and MoveRecorder rely on. The
// generated code is included after it because the test class is defined in a source file, not a
// header.
QTEST_MAIN(tst_EventWidgets)
#include "tst_eventwidgets.moc"
