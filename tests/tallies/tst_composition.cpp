// A composition that something other than its own commit ends lands in the field exactly once,
// whichever way the platform's input context commits: on commit() (ibus), on reset() (Windows) or
// never. Run on the xcb platform with the test input method (tests/support/inputcontext), which
// Qt drives through QInputMethod as it drives a real one.

#include "boardstate.h"
#include "boardtest.h"
#include "testinput.h"
#include "typedfield.h"
#include "widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

namespace {

// What ends the composition.
enum class End { ClickInIt, ClickElsewhere, ClickOtherName, ResetThenUndo, Hide };

} // namespace

// Lets End be stored in a QVariant, which the "end" column and QFETCH rely on. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(End)

class tst_Composition : public BoardTest
{
    Q_OBJECT

public:
    tst_Composition()
        : BoardTest(Presentation::Active)
    {
    }

private slots:
    void initTestCase();
    void landsOnce_data();
    void landsOnce();

private:
    // Belongs to the platform integration and is only borrowed here, so it is not deleted. One
    // object serves every row.
    QPlatformInputContext *inputMethod = nullptr;
};

void tst_Composition::initTestCase()
{
    // The platform's context is reached through Qt's private API, and the class is checked by
    // name, so the test needs no header of the plugin. A failure here keeps QtTest from running
    // the rows at all.
    inputMethod = QGuiApplicationPrivate::platformIntegration()->inputContext();
    QVERIFY2(inputMethod && inputMethod->inherits("TestInputContext"),
             "the test input method is not loaded (QT_IM_MODULE=giftboardtest, QT_PLUGIN_PATH)");
}

void tst_Composition::landsOnce_data()
{
    QTest::addColumn<QString>("commitsOn");
    QTest::addColumn<bool>("notes");
    QTest::addColumn<End>("end");

    const struct
    {
        const char *name;
        bool notes;
        End end;
    } ends[] = {
        {"notes, a click in them", true, End::ClickInIt},
        {"name, a click in it", false, End::ClickInIt},
        {"notes, a click on the seconds", true, End::ClickElsewhere},
        {"name, a click into the other name", false, End::ClickOtherName},
        {"notes, 清空成员 then Ctrl+Z", true, End::ResetThenUndo},
        {"name, the window hidden", false, End::Hide},
    };
    // Crosses 3 ways of committing with 6 ways of ending, which gives 18 rows, such as "on reset:
    // name, the window hidden".
    for (const char *commitsOn : {"commit", "reset", "never"}) {
        for (const auto &end : ends) {
            QTest::addRow("on %s: %s", commitsOn, end.name)
                << QString::fromLatin1(commitsOn) << end.notes << end.end;
        }
    }
}

void tst_Composition::landsOnce()
{
    QFETCH(QString, commitsOn);
    QFETCH(bool, notes);
    QFETCH(End, end);
    QVERIFY(board.startContest());
    QWidget *field = notes ? static_cast<QWidget *>(board.notes(LeftSide))
                           : static_cast<QWidget *>(board.hostName(LeftSide));
    // The contest has already filled the field, so its text is read as the base for the expected
    // result.
    const QString typed = BoardDriver::textOf(field);
    QTest::mouseClick(TestInput::mouseTarget(field), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), field);
    // The click may leave the caret anywhere in the text. In the notes a plain End stops at the
    // end of the line, so Ctrl+End is needed to make typed + "红" the right expectation.
    QTest::keyClick(field, Qt::Key_End, notes ? Qt::ControlModifier : Qt::NoModifier);
    // The input method outlives a row, so each row sets its way of committing before it composes.
    QVERIFY(QMetaObject::invokeMethod(inputMethod, "commitOn", Q_ARG(QString, commitsOn)));
    QVERIFY(QMetaObject::invokeMethod(inputMethod, "compose", Q_ARG(QString, "红")));
    QVERIFY(TypedField::of(field)->isComposing());
    const QString composed = typed + QStringLiteral("红");

    switch (end) {
    case End::ClickInIt:
        QTest::mouseClick(TestInput::mouseTarget(field), Qt::LeftButton);
        break;
    case End::ClickElsewhere:
        QTest::mouseClick(board.seconds(), Qt::LeftButton);
        break;
    case End::ClickOtherName:
        QTest::mouseClick(board.hostName(RightSide), Qt::LeftButton);
        break;
    // The reset must empty the notes, composition included, and one undo must bring back both the
    // old text and the composed character.
    case End::ResetThenUndo:
        board.clickReset(Reset::Notes);
        QCOMPARE(BoardDriver::textOf(field), QString());
        QVERIFY(board.undo());
        break;
    case End::Hide:
        board.window()->hide();
        QVERIFY(board.present(Presentation::Active));
        break;
    }
    // The exact text catches both faults: a lost composition leaves typed alone, a doubled one
    // adds "红红".
    QCOMPARE(BoardDriver::textOf(field), composed);
    QVERIFY(!TypedField::of(field)->isComposing());

    // Nothing of it lands again later, with the next change of focus.
    QTest::mouseClick(board.seconds(), Qt::LeftButton);
    // After ClickElsewhere the focus is already in the seconds field, so only this second click is
    // sure to move it.
    QTest::mouseClick(TestInput::mouseTarget(board.notes(RightSide)), Qt::LeftButton);
    QCOMPARE(BoardDriver::textOf(field), composed);
    // Starts as true so that the check passes only if the call writes false into it.
    bool platformComposing = true;
    QVERIFY(QMetaObject::invokeMethod(inputMethod, "isComposing",
                                      Q_RETURN_ARG(bool, platformComposing)));
    QVERIFY(!platformComposing);
}

QTEST_MAIN(tst_Composition)
#include "tst_composition.moc"
