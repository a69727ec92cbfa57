// The gift chooser on its own, and the preview bubble on its own.

#include "boardtest.h"
#include "boardtexts.h"
#include "buildconfig.h"
#include "catalogue.h"
#include "picture.h"
#include "qlabelex.h"
#include "testinput.h"
#include "widget.h"
#include "zoom.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QtTest>

namespace {

// The contact label sends this number where a gift sends its path, and the preview recognises the
// contact by it.
const QString contactNumber = QLatin1String(makerContactNumber);

// Sends a bare event of the given type straight to the widget, so enter and leave can be tested
// without the real pointer. The handlers have run by the time it returns.
void sendPlain(QWidget *widget, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(widget, &event);
}

// Writes down every signal of the chooser, in emission order, for as long as it lives.
struct Recorder
{
    // The lambdas capture this, so a recorder has to stay where it was built; its QObject member
    // already rules out copying. Tests create it after opening the chooser, which keeps signals
    // from the opening out of the list.
    explicit Recorder(Picture &chooser)
    {
        QObject::connect(&chooser, &Picture::wifi, &context,
                         [this](const QString &path, int price) {
                             calls << QStringLiteral("wifi(%1,%2)").arg(path).arg(price);
                         });
        QObject::connect(&chooser, &Picture::picName, &context,
                         [this](const QString &name, int price) {
                             calls << QStringLiteral("picName(%1,%2)").arg(name).arg(price);
                         });
        // The list of calls gets only the signal's name; the pointer goes into events, so a test
        // can check which event was passed on.
        QObject::connect(&chooser, &Picture::zShow, &context, [this](QMouseEvent *e) {
            calls << QStringLiteral("zShow");
            events << e;
        });
        QObject::connect(&chooser, &Picture::zClose, &context,
                         [this] { calls << QStringLiteral("zClose()"); });
    }

    // Receiver of all four connections. When the recorder goes out of scope, its destruction cuts
    // them, so a later signal cannot reach a lambda whose recorder is gone.
    QObject context;
    QStringList calls;
    // Kept for comparing addresses only. An event ends with its delivery, so these pointers must
    // not be followed afterwards.
    QList<QMouseEvent *> events;
};

} // namespace

// QTest can hold a type in a data column only if the meta-type system knows it. The macro has to
// stand at global scope, ahead of the code that uses the column.
Q_DECLARE_METATYPE(Qt::MouseButton)

class tst_Chooser : public BoardTest
{
    Q_OBJECT

public:
    // The board must not carry over from one test to the next: picking closes the chooser, and
    // previewStartsEmpty runs after the hovering tests yet expects the preview's initial texts.
    tst_Chooser()
        : BoardTest(Presentation::Hidden)
    {
    }

private slots:
    void pick_data();
    void pick();
    void pickOnReleaseToPressedLabel();
    void otherButtonsDoNotPick_data();
    void otherButtonsDoNotPick();
    void doubleClickPicksOnce();
    void keys_data();
    void keys();
    void hover();
    void contactLabel();
    void leavingEmitsNothing();

    void previewStartsEmpty();
    void previewShowsGift_data();
    void previewShowsGift();
    void previewWindow();
    void previewForm();
    void previewBackdrop();

private:
    // The chooser as the scoreboard opens it, at 40, 30; false if it never showed.
    bool openChooser() const;
    Picture *chooser() const { return board.chooser(); }
};

// Reports the result instead of checking it, because QVERIFY returns without a value and cannot be
// used in a function returning bool. Callers wrap the call in QVERIFY, so a test stops if the
// window did not appear.
bool tst_Chooser::openChooser() const
{
    board.openChooser(LeftSide, QPoint(40, 30));
    return QTest::qWaitForWindowExposed(chooser());
}

void tst_Chooser::pick_data()
{
    QTest::addColumn<int>("index");

    QTest::newRow("first") << 0;
    // Looked up by name, so the row keeps its gift if the catalogue order changes.
    QTest::newRow("dearest") << Catalogue::indexOf("爱心火箭");
    QTest::newRow("before the contact label") << giftCount - 1;
}

void tst_Chooser::pick()
{
    QFETCH(int, index);
    const GiftRecord &gift = Catalogue::gift(index);

    QVERIFY(openChooser());
    Recorder recorder(*chooser());
    board.pickGift(index);
    // The whole list is compared, so the order counts: the gift is announced before the chooser
    // asks the preview to close. An extra signal of any kind would fail too.
    QCOMPARE(recorder.calls,
             QStringList() << QStringLiteral("wifi(%1,%2)").arg(gift.path).arg(gift.price)
                           << "zClose()");
    QVERIFY(!chooser()->isVisible());
}

// The toolkit hands the release to the label that got the press: that label's gift is picked,
// even after the pointer moved on to a neighbour.
void tst_Chooser::pickOnReleaseToPressedLabel()
{
    QVERIFY(openChooser());
    // Events go to the native window, not to a label, so that Qt itself decides which label gets
    // them. Sending them to a label would bypass the grab this test is about.
    QWindow *window = chooser()->windowHandle();
    const int rocket = Catalogue::indexOf("爱心火箭");
    // The two gifts are neighbours in the first row, with centres at 331, 32 and 381, 32. Label
    // geometry is relative to the chooser and therefore fits as a position in its window.
    const QPoint onYacht = board.giftLabel(Catalogue::indexOf("游艇"))->geometry().center();
    const QPoint onRocket = board.giftLabel(rocket)->geometry().center();

    Recorder recorder(*chooser());
    QTest::mousePress(window, Qt::LeftButton, {}, onRocket);
    QTest::mouseMove(window, onYacht);
    // Hover signals may already have been recorded by now, so this looks for the closing signal
    // alone and does not require an empty list.
    QVERIFY(!recorder.calls.contains("zClose()"));
    QVERIFY(chooser()->isVisible());

    QTest::mouseRelease(window, Qt::LeftButton, {}, onYacht);
    // Once the grab ends the pointer enters the yacht, which only previews it.
    const QStringList picks = recorder.calls.filter(QRegularExpression("^(wifi|zClose)"));
    QCOMPARE(picks,
             QStringList() << QStringLiteral("wifi(%1,%2)")
                                  .arg(Catalogue::gift(rocket).path)
                                  .arg(Catalogue::gift(rocket).price)
                           << "zClose()");
    QVERIFY(!chooser()->isVisible());
}

void tst_Chooser::otherButtonsDoNotPick_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("release");

    // Shows that the press by itself picks nothing and that the pick waits for the release.
    QTest::newRow("left press only") << Qt::LeftButton << false;
    QTest::newRow("right click") << Qt::RightButton << true;
    QTest::newRow("middle click") << Qt::MiddleButton << true;
}

void tst_Chooser::otherButtonsDoNotPick()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, release);

    QVERIFY(openChooser());
    Recorder recorder(*chooser());
    QLabelEx *label = board.giftLabel(Catalogue::indexOf("爱心火箭"));
    QTest::mousePress(label, button);
    if (release)
        QTest::mouseRelease(label, button);
    // On failure the message lists the signals that did arrive.
    QVERIFY2(recorder.calls.isEmpty(), qPrintable(recorder.calls.join(' ')));
    QVERIFY(chooser()->isVisible());
}

// The first click of a double click picks and closes the chooser; should the second still reach
// it, it picks nothing more.
void tst_Chooser::doubleClickPicksOnce()
{
    QVERIFY(openChooser());
    const GiftRecord &rocket = Catalogue::gift(Catalogue::indexOf("爱心火箭"));
    Recorder recorder(*chooser());
    QTest::mouseDClick(chooser()->windowHandle(), Qt::LeftButton, {},
                       board.giftLabel(Catalogue::indexOf("爱心火箭"))->geometry().center());
    // Hover signals are filtered out, since the pointer's way to the label may cause some. A
    // second pick would leave four entries here instead of two.
    QCOMPARE(recorder.calls.filter(QRegularExpression("^(wifi|zClose)")),
             QStringList() << QStringLiteral("wifi(%1,%2)").arg(rocket.path).arg(rocket.price)
                           << "zClose()");
    QVERIFY(!chooser()->isVisible());
}

// Needed for the key column below, as with the mouse button above.
Q_DECLARE_METATYPE(Qt::Key)

// Escape leaves the chooser without a pick and asks the preview to close; other keys do nothing.
void tst_Chooser::keys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("dismisses");

    QTest::newRow("Escape") << Qt::Key_Escape << true;
    QTest::newRow("Return") << Qt::Key_Return << false;
    QTest::newRow("Enter") << Qt::Key_Enter << false;
    QTest::newRow("Space") << Qt::Key_Space << false;
    QTest::newRow("Backspace") << Qt::Key_Backspace << false;
    QTest::newRow("Q") << Qt::Key_Q << false;
}

void tst_Chooser::keys()
{
    QFETCH(Qt::Key, key);
    QFETCH(bool, dismisses);

    // Opened by the scoreboard, the chooser is the active window.
    QVERIFY(openChooser());
    // An exposed window need not be the active one, so activation is requested and awaited
    // separately before a key is sent.
    chooser()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(chooser()));
    Recorder recorder(*chooser());
    QTest::keyClick(chooser(), key);
    // For Escape the list holds the closing signal and no wifi, which is what tells leaving from
    // picking.
    QCOMPARE(recorder.calls, dismisses ? QStringList {"zClose()"} : QStringList());
    QCOMPARE(chooser()->isVisible(), !dismisses);
}

void tst_Chooser::hover()
{
    QVERIFY(openChooser());
    const GiftRecord &last = Catalogue::gift(giftCount - 1);
    Recorder recorder(*chooser());
    QLabelEx *label = board.giftLabel(giftCount - 1);
    // Entering announces the gift once; the moves below must not announce it again.
    sendPlain(label, QEvent::Enter);
    QCOMPARE(recorder.calls,
             QStringList() << QStringLiteral("picName(%1,%2)").arg(last.path).arg(last.price));

    // Each move is passed on once, as the very event the label got.
    int moves = 0;
    for (int x : {5, 20, 40}) {
        // The three positions describe one point in label, window and screen coordinates. The last
        // label lies at 307, 208 and the window at 40, 30, so x = 5 gives 5, 25, then 312, 233,
        // then 352, 263.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 25), QPointF(x + 307, 233),
                         QPointF(x + 347, 263), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
        QCOMPARE(recorder.events.size(), ++moves);
        // Compares addresses, which is valid because the event is still alive on the stack at this
        // point.
        QCOMPARE(recorder.events.last(), &move);
    }
    QCOMPARE(recorder.calls.count("zShow"), 3);
    // One picName and three zShow, so hovering neither picks nor closes.
    QCOMPARE(recorder.calls.size(), 4);
    QVERIFY(chooser()->isVisible());
}

// Real pointer events through the window: entering previews the contact, nothing else reacts.
void tst_Chooser::contactLabel()
{
    QVERIFY(openChooser());
    QWindow *window = chooser()->windowHandle();
    const QRect contact = board.contactLabel()->geometry();

    Recorder recorder(*chooser());
    TestInput::pointerEnters(chooser(), contact.center());
    QCOMPARE(recorder.calls, QStringList() << "picName(" + contactNumber + ",0)");

    // The centre is 431, 232, so this point, 451, 237, is still on the label. Unlike a gift label,
    // the contact label passes no move on.
    QTest::mouseMove(window, contact.center() + QPoint(20, 5));
    QTest::mouseClick(window, Qt::LeftButton, {}, contact.center());
    QTest::mouseClick(window, Qt::RightButton, {}, contact.center());
    // The one entry from entering is still alone, so neither the move nor either click added a
    // signal.
    QCOMPARE(recorder.calls.size(), 1);
    QVERIFY(chooser()->isVisible());
}

void tst_Chooser::leavingEmitsNothing()
{
    QVERIFY(openChooser());
    Recorder recorder(*chooser());
    QLabelEx *label = board.giftLabel(0);
    sendPlain(label, QEvent::Enter);
    sendPlain(label, QEvent::Leave);
    sendPlain(chooser(), QEvent::Leave);
    // The one signal comes from the enter event; leaving the label and then the chooser adds none.
    QCOMPARE(recorder.calls.size(), 1);
    QVERIFY(chooser()->isVisible());
}

// The preview as the scoreboard makes it, never shown yet.
void tst_Chooser::previewStartsEmpty()
{
    // Placeholder texts of the form; no gift in the catalogue has this name.
    QCOMPARE(board.previewName()->text(), QStringLiteral("小星星"));
    QCOMPARE(board.previewPrice()->text(), QStringLiteral("9999"));
    QLabel *picture = board.previewPicture();
    // The preview shows a gift through a border-image in the style sheet, not through a pixmap, so
    // an empty picture means an empty sheet as well.
    QCOMPARE(picture->styleSheet(), QString());
    QCOMPARE(picture->text(), QString());
    QVERIFY(picture->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!board.preview()->isVisible());
}

// Each row feeds the preview up to two (path, price) pairs; an empty path skips a step.
void tst_Chooser::previewShowsGift_data()
{
    QTest::addColumn<QString>("firstPath");
    QTest::addColumn<int>("firstPrice");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("price");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("priceText");
    QTest::addColumn<QString>("sheet");

    const QString yacht = giftPathFromName("游艇");
    const QString yachtSheet = "border-image:url(" + yacht + ")";
    const QString freeStyle = giftPathFromName("FreeStyle");
    const QString gunpowder = giftPathFromName("火药");
    const QString caption = BoardTexts::contactCaption;

    QTest::newRow("gift") << QString() << 0 << yacht << 6999 << "游艇"
                          << "6999 陌币" << yachtSheet;
    QTest::newRow("latin name") << QString() << 0 << freeStyle << 199 << "FreeStyle"
                                << "199 陌币"
                                << "border-image:url(" + freeStyle + ")";
    // A price of 0 does not by itself mean the contact: with a gift's path it is shown as an
    // ordinary price.
    QTest::newRow("price 0") << QString() << 0 << gunpowder << 0 << "火药"
                             << "0 陌币"
                             << "border-image:url(" + gunpowder + ")";
    // The contact replaces both texts but leaves the sheet alone, so the yacht's picture stays.
    // The number appears without the currency word that follows a gift's price.
    QTest::newRow("contact keeps the picture")
        << yacht << 6999 << contactNumber << 0 << caption << contactNumber << yachtSheet;
    QTest::newRow("contact first")
        << QString() << 0 << contactNumber << 0 << caption << contactNumber << QString();
    // The contact leaves nothing behind: name, price and picture are all those of the gift.
    QTest::newRow("gift after contact") << contactNumber << 0 << yacht << 6999 << "游艇"
                                        << "6999 陌币" << yachtSheet;
    // The counterpart to the price 0 row: the number alone identifies the contact, and the price
    // of 5 is dropped.
    QTest::newRow("contact number with a price")
        << yacht << 6999 << contactNumber << 5 << caption << contactNumber << yachtSheet;
}

void tst_Chooser::previewShowsGift()
{
    QFETCH(QString, firstPath);
    QFETCH(int, firstPrice);
    QFETCH(QString, path);
    QFETCH(int, price);
    QFETCH(QString, name);
    QFETCH(QString, priceText);
    QFETCH(QString, sheet);

    Zoom &zoom = *board.preview();
    if (!firstPath.isEmpty())
        zoom.showGift(firstPath, firstPrice);
    zoom.showGift(path, price);
    QCOMPARE(board.previewName()->text(), name);
    QCOMPARE(board.previewPrice()->text(), priceText);
    QCOMPARE(board.previewPicture()->styleSheet(), sheet);
    // Filling the preview does not open it; showing the window is a separate step.
    QVERIFY(!zoom.isVisible());
}

void tst_Chooser::previewWindow()
{
    const Zoom &zoom = *board.preview();
    QCOMPARE(zoom.objectName(), QStringLiteral("Zoom"));
    QVERIFY(zoom.isWindow());
    QVERIFY(zoom.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(zoom.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(zoom.testAttribute(Qt::WA_TranslucentBackground));
    // Shown, it leaves the keyboard with the chooser, so that Escape reaches the chooser.
    QVERIFY(zoom.testAttribute(Qt::WA_ShowWithoutActivating));
    // Opacity is a floating-point value that may come back slightly rounded, so it is compared
    // with a tolerance.
    QVERIFY(qFuzzyCompare(zoom.windowOpacity(), 0.8));
    // The same size as the backdrop picture, which previewBackdrop checks. Equal minimum and
    // maximum keep the window from being resized.
    QCOMPARE(zoom.size(), QSize(169, 80));
    QCOMPARE(zoom.minimumSize(), QSize(169, 80));
    QCOMPARE(zoom.maximumSize(), QSize(169, 80));
    QCOMPARE(zoom.styleSheet(), QStringLiteral("border-color: rgb(85, 0, 255);"));
    QCOMPARE(zoom.windowTitle(), QStringLiteral("Form"));
}

void tst_Chooser::previewForm()
{
    const QStringList names {"label_pic", "label_name", "label_price"};
    QStringList children;
    // Children come in creation order, and those that are not labels are skipped, so the list pins
    // both the names and their order.
    for (QObject *child : board.preview()->children()) {
        if (qobject_cast<QLabel *>(child))
            children << child->objectName();
    }
    QCOMPARE(children, names);

    QLabel *picture = board.previewPicture();
    QLabel *name = board.previewName();
    QLabel *price = board.previewPrice();
    QCOMPARE(picture->geometry(), QRect(20, 16, 51, 51));
    QCOMPARE(name->geometry(), QRect(74, 16, 91, 21));
    QCOMPARE(price->geometry(), QRect(74, 40, 91, 21));

    for (QLabel *text : {name, price}) {
        // QFont gives back the family that was asked for, even where it is not installed, so this
        // holds on machines without the font.
        QCOMPARE(text->font().family(), QStringLiteral("微软雅黑"));
        QCOMPARE(text->font().pointSize(), 11);
    }
    // The last value of the background is an alpha of 0, so the backdrop shows through behind the
    // text.
    QCOMPARE(name->styleSheet(),
             QStringLiteral("color: rgb(0, 0, 0);\nbackground-color: rgba(19,21,42,0);"));
    QCOMPARE(price->styleSheet(),
             QStringLiteral("color: rgb(100, 100, 100);\nbackground-color: rgba(19,21,42,0);"));
    QCOMPARE(price->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(price->layoutDirection(), Qt::LeftToRight);
}

// The bubble is the backdrop picture; where it is transparent, so is the window.
void tst_Chooser::previewBackdrop()
{
    Zoom &zoom = *board.preview();
    // Both images go through the same format, because premultiplying rounds the colours of
    // translucent pixels; otherwise equal pixels could differ slightly.
    const QImage backdrop = QImage(":/11.png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(backdrop.size(), QSize(169, 80));
    // grab renders the widget without showing it, so the test needs no visible window.
    const QImage shown = zoom.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The points below reach the last pixel, 168, 79, of a 169 by 80 image, so both images must
    // have that size before their pixels are read.
    QCOMPARE(shown.size(), backdrop.size());

    // Outside the three labels only the backdrop is painted.
    for (const QPoint &at : {QPoint(0, 0), QPoint(168, 0), QPoint(0, 79), QPoint(168, 79),
                             QPoint(10, 40), QPoint(84, 5), QPoint(84, 72), QPoint(166, 40)})
        QCOMPARE(shown.pixel(at), backdrop.pixel(at));
}

QTEST_MAIN(tst_Chooser)
#include "tst_chooser.moc"
