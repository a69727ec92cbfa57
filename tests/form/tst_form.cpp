#include "boardtest.h"
#include "boardtexts.h"
#include "giftcatalogue.h"
#include "picture.h"
#include "qlabelex.h"
#include "sidegift.h"
#include "widget.h"
#include "zoom.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The form's widgets in creation order.
const QStringList formWidgets = {
    "groupBox11",     "label_1",        "groupBox_21",    "label_2",        "groupBox_22",
    "plainTextEdit2", "label_rp",       "groupBox_12",    "plainTextEdit1", "label_lp",
    "groupBox_23",    "pushButton23",   "pushButton24",   "pushButton25",   "pushButton22",
    "pushButton21",   "pushButton26",   "pushButton_rJ",  "pushButton_rA",  "lineEdit002",
    "pushButton29",   "pushButton27",   "pushButton28",   "groupBox_13",    "pushButton11",
    "pushButton12",   "pushButton13",   "pushButton14",   "pushButton16",   "pushButton15",
    "pushButton_lA",  "pushButton_lJ",  "lineEdit001",    "pushButton19",   "pushButton18",
    "pushButton17",   "label_3",        "lineEdit1",      "lineEdit2",      "pushButton19_2",
    "pushButton16_2", "pushButton19_3", "pushButton19_4", "lineEdit_C",     "label_4",
    "label_l",        "label_r",
};

const QString transparentSheet = "background-color: rgba(255, 255, 255, 0);";
const QString buttonSheet = "background-color: rgba(255, 255, 255, 150);";
const QColor textColour(255, 255, 127, 255);
const QColor clearWhite(255, 255, 255, 0);

bool isFormWidget(const QObject *o)
{
    return formWidgets.contains(o->objectName());
}

QStringList namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *w : widgets) {
        if (isFormWidget(w))
            names << w->objectName();
    }
    return names;
}

// Whether a pixel of the window shows the background picture as the window paints it.
bool nearlyEqual(QRgb a, QRgb b, int tolerance = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
        qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString rgbText(QRgb c)
{
    return QString("(%1, %2, %3, %4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// The window's background as it should look: the picture stretched over the whole window, aspect
// ratio not kept.
QImage expectedBackground()
{
    QImage expected(360, 390, QImage::Format_ARGB32);
    expected.fill(Qt::black);
    QPainter painter(&expected);
    painter.drawPixmap(expected.rect(), QPixmap(":/2.png"));
    return expected;
}

// A menu entry as a Chinese Windows writes it: a text with a Han character and no Latin letter,
// then a mnemonic "(&X)" where it has one, then after a tab the shortcut in Windows' own key
// names ("Ctrl+X", "Ctrl+Shift+Z"). Only names stay Latin: "Unicode", and a control character's
// own ("LRM 从左到右标记").
bool readsChinese(const QString &entry)
{
    static const QRegularExpression shape(
        QStringLiteral("^([^\\t&]+)(\\(&[A-Z]\\))?(\\t((Ctrl|Shift|Alt)\\+)+[A-Z])?$"));
    static const QRegularExpression names(QStringLiteral("^[A-Z]{3,4} |Unicode"));
    const QRegularExpressionMatch match = shape.match(entry);
    if (!match.hasMatch())
        return false;
    QString text = match.captured(1);
    bool han = false;
    for (const QChar c : text.remove(names)) {
        if (c.unicode() < 0x80 && c.isLetter())
            return false;
        han = han || c.script() == QChar::Script_Han;
    }
    return han;
}

// A popup that a right click opened: its class and, for a menu, the texts of its entries.
struct Popup
{
    QString className;
    QStringList texts;
};

QStringList classesOf(const QList<Popup> &popups)
{
    QStringList classes;
    for (const Popup &popup : popups)
        classes << popup.className;
    return classes;
}

} // namespace

// One scoreboard for the whole class: most tests only look at it.
class tst_Form : public BoardTest
{
    Q_OBJECT

public:
    tst_Form()
        : BoardTest(Presentation::Hidden, Lifetime::PerTestCase)
    {
    }

private slots:
    void window();
    void slotsConnectedByName();
    void creationOrder();
    void stackingInGroupBoxes_data();
    void stackingInGroupBoxes();
    void widgets_data();
    void widgets();
    void texts_data();
    void texts();
    void palettes_data();
    void palettes();
    void contextMenus();
    void rightClickOpensNoMenu_data();
    void rightClickOpensNoMenu();
    void qtMenusInChinese();
    void notesLieOverGiftPictures_data();
    void notesLieOverGiftPictures();
    void backgroundPicture();

private:
    QList<Popup> popupsAfterRightClick(QWidget *target);

    Widget *w() const { return board.window(); }
};

void tst_Form::window()
{
    QCOMPARE(w()->objectName(), QString("Widget"));
    QCOMPARE(w()->windowTitle(), BoardTexts::windowTitle());
    QCOMPARE(w()->size(), QSize(360, 390));
    QCOMPARE(w()->minimumSize(), QSize(360, 390));
    QCOMPARE(w()->maximumSize(), QSize(360, 390));
    QVERIFY(!w()->acceptDrops());
    QCOMPARE(w()->styleSheet(),
             QString("background-color: rgb(255, 255, 255);\ncolor: rgb(255, 255, 127);"));

    const QIcon icon = w()->windowIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));

    // The constructor shows nothing.
    QVERIFY(!w()->isVisible());
}

void tst_Form::slotsConnectedByName()
{
    // The form connects these by name, so a renamed or retyped slot would silently do nothing.
    QStringList expected {"timer1()", "on_lineEdit1_textChanged(QString)",
                          "on_lineEdit2_textChanged(QString)"};
    for (const char *side : {"1", "2"}) {
        for (int n = 1; n <= 9; ++n)
            expected << QString("on_pushButton%1%2_clicked()").arg(QLatin1String(side)).arg(n);
    }
    expected << "adjustingPosition(QPoint&)"
             << "on_label_l_mouseRightReleased(QMouseEvent*)"
             << "on_label_r_mouseRightReleased(QMouseEvent*)"
             << "on_plainTextEdit1_mouseRightReleased(QMouseEvent*)"
             << "on_plainTextEdit2_mouseRightReleased(QMouseEvent*)"
             << "on_pushButton_lA_clicked()"
             << "on_pushButton_lJ_clicked()"
             << "on_pushButton_rA_clicked()"
             << "on_pushButton_rJ_clicked()"
             << "on_pushButton16_2_clicked()"
             << "on_pushButton19_2_clicked()"
             << "on_pushButton19_3_clicked()"
             << "on_pushButton19_4_clicked()";

    const QMetaObject *meta = w()->metaObject();
    QStringList actual;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Private);
        QCOMPARE(method.returnType(), int(QMetaType::Void));
        actual << QString::fromLatin1(method.methodSignature());
    }
    QCOMPARE(actual, expected);
}

void tst_Form::creationOrder()
{
    // The focus chain follows creation order and is not changed by raising.
    QStringList chain;
    for (QWidget *c = w()->nextInFocusChain(); c != w(); c = c->nextInFocusChain()) {
        if (isFormWidget(c))
            chain << c->objectName();
    }
    QCOMPARE(chain, formWidgets);

    // Every form widget is there once, and nothing else with a name of ours.
    QStringList all = namesOf(w()->findChildren<QWidget *>());
    all.sort();
    QStringList expected = formWidgets;
    expected.sort();
    QCOMPARE(all, expected);
}

void tst_Form::stackingInGroupBoxes_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QStringList>("children");

    QTest::newRow("window") << "Widget"
                            << QStringList {"groupBox11",     "groupBox_21",    "groupBox_22",
                                            "groupBox_12",    "groupBox_23",    "groupBox_13",
                                            "label_3",        "lineEdit1",      "lineEdit2",
                                            "pushButton19_2", "pushButton16_2", "pushButton19_3",
                                            "pushButton19_4", "lineEdit_C",     "label_4",
                                            "label_l",        "label_r"};
    QTest::newRow("groupBox11") << "groupBox11" << QStringList {"label_1"};
    QTest::newRow("groupBox_21") << "groupBox_21" << QStringList {"label_2"};
    // The notes editor is raised above the gift picture created after it.
    QTest::newRow("groupBox_22") << "groupBox_22" << QStringList {"label_rp", "plainTextEdit2"};
    QTest::newRow("groupBox_12") << "groupBox_12" << QStringList {"label_lp", "plainTextEdit1"};
    QTest::newRow("groupBox_23") << "groupBox_23"
                                 << QStringList {"pushButton23",  "pushButton24",  "pushButton25",
                                                 "pushButton22",  "pushButton21",  "pushButton26",
                                                 "pushButton_rJ", "pushButton_rA", "lineEdit002",
                                                 "pushButton29",  "pushButton27",  "pushButton28"};
    QTest::newRow("groupBox_13") << "groupBox_13"
                                 << QStringList {"pushButton11",  "pushButton12",  "pushButton13",
                                                 "pushButton14",  "pushButton16",  "pushButton15",
                                                 "pushButton_lA", "pushButton_lJ", "lineEdit001",
                                                 "pushButton19",  "pushButton18",  "pushButton17"};
}

void tst_Form::stackingInGroupBoxes()
{
    QFETCH(QString, parent);
    QFETCH(QStringList, children);

    QWidget *p = parent == "Widget" ? w() : board.widget(parent);
    QVERIFY(p);
    // Children are listed bottom to top.
    QCOMPARE(namesOf(p->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)), children);
}

void tst_Form::widgets_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family"); // empty: the font is not set
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("weight"); // -1: the weight is not set
    QTest::addColumn<bool>("ownDirection");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<int>("alignment"); // 0: no alignment property

    const QString none;
    const int centred = Qt::AlignCenter;
    const int labelDefault = Qt::AlignLeft | Qt::AlignVCenter;
    auto row = [](const char *name, const char *cls, const char *parent, QRect geometry,
                  const QString &family, int size, int weight, bool ownDirection,
                  const QString &sheet, int alignment) {
        QTest::newRow(name) << QString(cls) << QString(parent) << geometry << family << size
                            << weight << ownDirection << sheet << alignment;
    };
    const QString yahei = "微软雅黑";
    const QString agency = "Agency FB";

    row("groupBox11", "QGroupBox", "Widget", {10, 29, 133, 63}, none, 0, -1, false,
        transparentSheet, 0);
    row("label_1", "QLabel", "groupBox11", {7, 15, 118, 31}, yahei, 22, -1, true, none, centred);
    row("groupBox_21", "QGroupBox", "Widget", {219, 29, 133, 63}, none, 0, -1, false,
        transparentSheet, 0);
    row("label_2", "QLabel", "groupBox_21", {7, 15, 118, 31}, yahei, 22, -1, true, none, centred);
    row("groupBox_22", "QGroupBox", "Widget", {186, 99, 165, 131}, none, 0, -1, false,
        transparentSheet, 0);
    row("plainTextEdit2", "QPlainTextEditEx", "groupBox_22", {7, 18, 151, 105}, yahei, 12, 50, true,
        none, 0);
    row("label_rp", "QLabel", "groupBox_22", {79, 44, 75, 75}, none, 0, -1, false, none,
        labelDefault);
    row("groupBox_12", "QGroupBox", "Widget", {10, 99, 165, 131}, none, 0, -1, false,
        transparentSheet, 0);
    row("plainTextEdit1", "QPlainTextEditEx", "groupBox_12", {8, 18, 151, 105}, yahei, 12, 50, true,
        none, 0);
    row("label_lp", "QLabel", "groupBox_12", {80, 44, 75, 75}, none, 0, -1, false, none,
        labelDefault);
    row("groupBox_23", "QGroupBox", "Widget", {212, 235, 138, 122}, none, 0, -1, false,
        transparentSheet, 0);
    row("groupBox_13", "QGroupBox", "Widget", {10, 235, 138, 122}, none, 0, -1, false,
        transparentSheet, 0);

    // The two button boxes; the right box's lower two rows sit one pixel lower.
    const struct
    {
        const char *left;
        const char *right;
        int x, y, width;
    } boxes[] = {
        {"pushButton11", "pushButton21", 4, 13, 41},
        {"pushButton12", "pushButton22", 48, 13, 41},
        {"pushButton13", "pushButton23", 92, 13, 41},
        {"pushButton14", "pushButton24", 4, 39, 41},
        {"pushButton15", "pushButton25", 48, 39, 41},
        {"pushButton16", "pushButton26", 92, 39, 41},
        {"pushButton17", "pushButton27", 4, 65, 41},
        {"pushButton18", "pushButton28", 48, 65, 41},
        {"pushButton19", "pushButton29", 92, 65, 41},
        {"lineEdit001", "lineEdit002", 4, 93, 61},
        {"pushButton_lA", "pushButton_rA", 68, 93, 31},
        {"pushButton_lJ", "pushButton_rJ", 101, 93, 31},
    };
    for (const auto &b : boxes) {
        const bool field = QByteArray(b.left).startsWith("lineEdit");
        const int height = field ? 22 : 23;
        for (bool right : {false, true}) {
            const QRect geometry(b.x, b.y + (right && b.y > 39 ? 1 : 0), b.width, height);
            const char *name = right ? b.right : b.left;
            const char *parent = right ? "groupBox_23" : "groupBox_13";
            if (field)
                row(name, "QLineEdit", parent, geometry, yahei, 11, 50, false, none, centred);
            else
                row(name, "QPushButton", parent, geometry, agency, 13, 75, false, buttonSheet, 0);
        }
    }

    row("label_3", "QLabel", "Widget", {144, 19, 74, 29}, yahei, 22, -1, true, transparentSheet,
        centred);
    row("lineEdit1", "QLineEdit", "Widget", {10, 0, 133, 31}, yahei, 16, -1, false,
        transparentSheet, centred);
    row("lineEdit2", "QLineEdit", "Widget", {219, 0, 133, 31}, yahei, 16, -1, false,
        transparentSheet, centred);
    row("pushButton19_2", "QPushButton", "Widget", {210, 362, 58, 23}, agency, 10, 50, false,
        buttonSheet, 0);
    row("pushButton16_2", "QPushButton", "Widget", {147, 280, 66, 76}, agency, 9, 50, false,
        buttonSheet, 0);
    row("pushButton19_3", "QPushButton", "Widget", {90, 362, 58, 23}, agency, 10, 50, false,
        buttonSheet, 0);
    row("pushButton19_4", "QPushButton", "Widget", {150, 362, 58, 23}, agency, 10, 50, false,
        buttonSheet, 0);
    row("lineEdit_C", "QLineEdit", "Widget", {150, 242, 59, 27}, yahei, 18, 50, false,
        transparentSheet, centred);
    row("label_4", "QLabel", "Widget", {144, 60, 74, 31}, yahei, 18, -1, false, transparentSheet,
        centred);
    row("label_l", "QLabelEx", "Widget", {8, 361, 80, 24}, "黑体", 14, -1, false, transparentSheet,
        centred);
    row("label_r", "QLabelEx", "Widget", {270, 361, 82, 24}, "黑体", 14, -1, false,
        transparentSheet, centred);
}

void tst_Form::widgets()
{
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(int, weight);
    QFETCH(bool, ownDirection);
    QFETCH(QString, styleSheet);
    QFETCH(int, alignment);

    const QWidget *widget = board.widget(QTest::currentDataTag());
    QVERIFY(widget);
    QCOMPARE(QString(widget->metaObject()->className()), className);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);

    // Fonts are inherited unless set; a font that names no weight takes the inherited one.
    const QFont font = widget->font();
    const uint mask = font.resolve();
    if (family.isEmpty()) {
        QCOMPARE(mask & (QFont::FamilyResolved | QFont::SizeResolved | QFont::WeightResolved), 0u);
    } else {
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pointSize(), pointSize);
        QVERIFY(mask & QFont::FamilyResolved);
        QVERIFY(mask & QFont::SizeResolved);
        if (weight < 0) {
            QVERIFY2(!(mask & QFont::WeightResolved), "weight set where none is listed");
        } else {
            QVERIFY(mask & QFont::WeightResolved);
            QCOMPARE(font.weight(), weight);
        }
    }

    QCOMPARE(widget->testAttribute(Qt::WA_SetLayoutDirection), ownDirection);
    QCOMPARE(widget->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(widget->styleSheet(), styleSheet);
    if (alignment != 0)
        QCOMPARE(widget->property("alignment").toInt(), alignment);

    // Nothing of this is set by the form.
    QVERIFY(widget->isVisibleTo(w()));
    QVERIFY(widget->isEnabled());
    if (auto *field = qobject_cast<const QLineEdit *>(widget)) {
        QVERIFY(!field->isReadOnly());
        QVERIFY(!field->validator());
        QVERIFY(field->inputMask().isEmpty());
    }
    if (auto *button = qobject_cast<const QPushButton *>(widget))
        QVERIFY(!button->isFlat());
}

void tst_Form::texts_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("text");

    for (const char *box : {"groupBox11", "groupBox_21", "groupBox_23", "groupBox_13"})
        QTest::newRow(box) << "title" << QString();
    QTest::newRow("groupBox_22") << "title"
                                 << "队员:";
    QTest::newRow("groupBox_12") << "title"
                                 << "队员:";
    // Counts and difference start empty; the logic reads an empty count as 0.
    for (const char *label : {"label_1", "label_2", "label_4", "label_lp", "label_rp"})
        QTest::newRow(label) << "text" << QString();
    // The program shows the form's "VS" again between contests.
    QTest::newRow("label_3") << "text" << BoardTexts::idleCentre;
    for (const char *notes : {"plainTextEdit1", "plainTextEdit2"}) {
        QTest::addRow("%s", notes) << "plainText" << QString();
        QTest::addRow("%s placeholder", notes) << "placeholderText" << QString();
    }
    for (const char *field : {"lineEdit1", "lineEdit2"})
        QTest::newRow(field) << "text" << QString();
    QTest::newRow("lineEdit_C") << "text"
                                << "30";
    const struct
    {
        const char *left, *right, *text;
    } buttons[] = {
        {"pushButton11", "pushButton21", "+1"},  {"pushButton12", "pushButton22", "+5"},
        {"pushButton13", "pushButton23", "+10"}, {"pushButton14", "pushButton24", "+25"},
        {"pushButton15", "pushButton25", "+50"}, {"pushButton16", "pushButton26", "350"},
        {"pushButton17", "pushButton27", "666"}, {"pushButton18", "pushButton28", "888"},
        {"pushButton19", "pushButton29", "999"}, {"pushButton_lA", "pushButton_rA", "+"},
        {"pushButton_lJ", "pushButton_rJ", "-"},
    };
    for (const auto &b : buttons) {
        QTest::newRow(b.left) << "text" << QString(b.text);
        QTest::newRow(b.right) << "text" << QString(b.text);
    }
    QTest::newRow("pushButton19_2") << "text"
                                    << "全部清空";
    // The program reads the countdown's state from this text.
    QTest::newRow("pushButton16_2") << "text" << BoardTexts::startCountdown;
    QTest::newRow("pushButton19_3") << "text"
                                    << "清空成员";
    QTest::newRow("pushButton19_4") << "text"
                                    << "清空计数";
    // The starting gifts replace the form's empty names and its price "1".
    QTest::newRow("label_l") << "text" << giftNameFromPath(startingGifts[0].path);
    QTest::newRow("label_r") << "text" << giftNameFromPath(startingGifts[1].path);
    QTest::newRow("lineEdit001") << "text" << QString::number(startingGifts[0].price);
    QTest::newRow("lineEdit002") << "text" << QString::number(startingGifts[1].price);
}

void tst_Form::texts()
{
    QFETCH(QString, property);
    QFETCH(QString, text);

    const QString name = QString(QTest::currentDataTag()).section(' ', 0, 0);
    const QWidget *widget = board.widget(name);
    QVERIFY(widget);
    const QVariant value = widget->property(property.toLatin1());
    QVERIFY(value.isValid());
    QCOMPARE(value.toString(), text);
}

void tst_Form::palettes_data()
{
    QTest::addColumn<bool>("notes");

    for (const char *name : {"label_1", "label_2", "label_3", "lineEdit1", "lineEdit2", "label_4"})
        QTest::newRow(name) << false;
    QTest::newRow("plainTextEdit1") << true;
    QTest::newRow("plainTextEdit2") << true;
}

void tst_Form::palettes()
{
    QFETCH(bool, notes);

    const QWidget *widget = board.widget(QTest::currentDataTag());
    QVERIFY(widget);
    const QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            const QBrush &brush = palette.brush(group, role);
            QCOMPARE(brush.style(), Qt::SolidPattern);
            QCOMPARE(brush.color(), textColour);
        }
        for (auto role : {QPalette::Button, QPalette::Window, QPalette::Base}) {
            const QBrush &brush = palette.brush(group, role);
            if (notes && role == QPalette::Base) {
                // The editor leaves its text area unfilled, so the gift picture shows.
                QCOMPARE(brush.style(), Qt::NoBrush);
                QCOMPARE(brush.color(), QColor(0, 0, 0, 255));
            } else {
                QCOMPARE(brush.style(), Qt::SolidPattern);
                QCOMPARE(brush.color(), clearWhite);
            }
        }
    }
}

void tst_Form::contextMenus()
{
    const QStringList quiet = {"plainTextEdit1", "plainTextEdit2", "lineEdit1",
                               "lineEdit2",      "lineEdit001",    "lineEdit002"};
    for (const QString &name : formWidgets) {
        const QWidget *widget = board.widget(name);
        QVERIFY(widget);
        QCOMPARE(widget->contextMenuPolicy(),
                 quiet.contains(name) ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    }
}

// Right-clicks the target through its window, as the window system would, and returns the
// popups that opened. The click opens a context menu before it returns; a guard timer closes a
// menu that runs an event loop of its own, which would hang the test.
QList<Popup> tst_Form::popupsAfterRightClick(QWidget *target)
{
    QList<Popup> popups;
    const auto closePopup = [&popups] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            Popup seen {popup->metaObject()->className(), {}};
            if (const auto *menu = qobject_cast<const QMenu *>(popup)) {
                for (const QAction *action : menu->actions()) {
                    if (!action->isSeparator())
                        seen.texts << action->text();
                    // A submenu's entries follow its title.
                    if (const QMenu *submenu = action->menu()) {
                        for (const QAction *entry : submenu->actions())
                            seen.texts << entry->text();
                    }
                }
            }
            popups << seen;
            popup->close();
        }
    };
    QTimer guard;
    guard.setInterval(20);
    connect(&guard, &QTimer::timeout, closePopup);
    guard.start();
    QWindow *window = target->window()->windowHandle();
    const QPoint pos = target->mapTo(target->window(), target->rect().center());
    QTest::mouseClick(window, Qt::RightButton, {}, pos);
    guard.stop();
    // What the click posted, such as a menu shown a moment later, comes first.
    QCoreApplication::processEvents();
    closePopup();
    return popups;
}

void tst_Form::rightClickOpensNoMenu_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("popups");
    // A line edit of its own shows that a right click does open the edit menu here.
    QTest::newRow("plain line edit") << QString() << QStringList {"QMenu"};
    for (const char *name : {"lineEdit1", "lineEdit2", "lineEdit001", "lineEdit002"})
        QTest::newRow(name) << QString(name) << QStringList();
}

void tst_Form::rightClickOpensNoMenu()
{
    QFETCH(QString, name);
    QFETCH(QStringList, popups);

    QWidget other;
    QLineEdit control("text", &other);
    QWidget *target = &control;
    if (name.isEmpty()) {
        other.setGeometry(400, 0, 200, 50);
        control.setGeometry(0, 0, 200, 50);
        other.show();
    } else {
        target = board.widget(name);
        QVERIFY(target);
        w()->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(target->window()));
    QCOMPARE(classesOf(popupsAfterRightClick(target)), popups);
}

// Qt's own menus, wherever a right click opens one in the scoreboard, the chooser or the preview,
// read Chinese: the notes' scroll bars, which long notes show over the gift pictures, and the
// countdown's seconds field, entry by entry as translations/qt_zh_CN.ts has them. Each visible
// widget is clicked where it is not covered.
void tst_Form::qtMenusInChinese()
{
    const QString longNotes = QStringLiteral("成员\n").repeated(40);
    for (int side : {LeftSide, RightSide})
        board.notes(side)->setPlainText(longNotes);
    w()->show();
    QVERIFY(QTest::qWaitForWindowExposed(w()));
    // Active before the first click: a menu open when the activation comes (late, under Wine)
    // would close at once.
    QApplication::setActiveWindow(w());
    QVERIFY(QTest::qWaitForWindowActive(w()));
    for (int side : {LeftSide, RightSide})
        QTRY_VERIFY(board.notes(side)->verticalScrollBar()->isVisible());

    // Each widget is clicked with the windows as they were: a right click on the notes or on a
    // gift name opens the chooser, which is closed again.
    QMap<QString, QStringList> menus;
    const auto sweep = [&](QWidget *window, const std::function<void()> &bringUp) {
        int clicked = 0;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            bringUp();
            const QPoint centre = widget->mapTo(window, widget->rect().center());
            if (!widget->isVisible() || window->childAt(centre) != widget)
                continue;
            ++clicked;
            // A scroll bar has no name of its own; its editor's goes for it.
            const QString name = widget->objectName().isEmpty()
                ? widget->parentWidget()->parentWidget()->objectName() + QStringLiteral(" ") +
                    widget->metaObject()->className()
                : widget->objectName();
            for (const Popup &popup : popupsAfterRightClick(widget)) {
                QCOMPARE(popup.className, QStringLiteral("QMenu"));
                for (const QString &entry : popup.texts)
                    QVERIFY2(readsChinese(entry), qPrintable(name + ": " + entry));
                menus[name] = popup.texts;
            }
            // Events over a scroll bar are the scroll bar's: no chooser there.
            if (qobject_cast<QScrollBar *>(widget))
                QVERIFY2(!board.chooser()->isVisible(), qPrintable(name));
            // The scoreboard active again before the next click: under Wine a chooser that was
            // shown takes the activation later, and a menu opened meanwhile would close at once.
            if (board.chooser()->isVisible()) {
                board.chooser()->close();
                QApplication::setActiveWindow(w());
                QVERIFY(QTest::qWaitForWindowActive(w()));
            }
        }
        QVERIFY2(clicked > 0, qPrintable(window->objectName()));
    };
    const QPoint overBoard = w()->mapToGlobal(QPoint(40, 30));
    const auto openChooser = [&] { board.openChooser(LeftSide, overBoard); };
    const auto hoverGift = [&] {
        openChooser();
        const QWidget *gift = board.giftLabel(0);
        board.hoverGift(0, gift->mapToGlobal(gift->rect().center()));
    };
    // A failed check ends the sweep it is in, and the test with it.
    for (const auto &[window, bringUp] :
         std::initializer_list<std::pair<QWidget *, std::function<void()>>> {
             {w(), [] {}}, {board.chooser(), openChooser}, {board.preview(), hoverGift}}) {
        sweep(window, bringUp);
        if (QTest::currentTestFailed())
            return;
    }
    board.chooser()->close();
    for (int side : {LeftSide, RightSide}) {
        board.notes(side)->clear();
        QTRY_VERIFY(!board.notes(side)->verticalScrollBar()->isVisible());
    }
    w()->hide();

    const QStringList withMenus = menus.keys();
    QVERIFY2(
        withMenus ==
            QStringList({"lineEdit_C", "plainTextEdit1 QScrollBar", "plainTextEdit2 QScrollBar"}),
        qPrintable(withMenus.join(QStringLiteral(", "))));
    const QStringList scrollMenu = {"滚动至此", "顶部",     "底部",    "向上翻页",
                                    "向下翻页", "向上滚动", "向下滚动"};
    QCOMPARE(menus.value("plainTextEdit1 QScrollBar"), scrollMenu);
    QCOMPARE(menus.value("plainTextEdit2 QScrollBar"), scrollMenu);
    // Redo's key is the platform's: Ctrl+Y on Windows, Ctrl+Shift+Z on X11.
    const QString redo = QKeySequence(QKeySequence::Redo).toString(QKeySequence::PortableText);
    QStringList editMenu = {"撤销(&U)\tCtrl+Z", "重做(&R)\t" + redo, "剪切(&T)\tCtrl+X",
                            "复制(&C)\tCtrl+C", "粘贴(&P)\tCtrl+V",  "删除(&D)",
                            "全选(&A)\tCtrl+A"};
    // Where Windows has a right-to-left keyboard layout, Qt adds a submenu to insert Unicode's
    // control characters; tst_form_rtl_layout runs this in a Wine prefix with one registered.
    const bool rightToLeft = QGuiApplication::styleHints()->useRtlExtensions();
    QCOMPARE(rightToLeft, qEnvironmentVariableIsSet("GIFTBOARD_TEST_RTL_LAYOUT"));
    if (rightToLeft) {
        editMenu << QStringList(
            {"插入 Unicode 控制字符(&I)", "LRM 从左到右标记", "RLM 从右到左标记", "ZWJ 零宽连接符",
             "ZWNJ 零宽不连接符", "ZWSP 零宽空格", "LRE 开始从左到右嵌入", "RLE 开始从右到左嵌入",
             "LRO 开始从左到右覆盖", "RLO 开始从右到左覆盖", "PDF 结束方向格式", "LRI 从左到右隔离",
             "RLI 从右到左隔离", "FSI 首个强字符隔离", "PDI 结束方向隔离"});
    }
    QCOMPARE(menus.value("lineEdit_C"), editMenu);
}

void tst_Form::notesLieOverGiftPictures_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("notes");
    QTest::newRow("left") << "groupBox_12"
                          << "label_lp"
                          << "plainTextEdit1";
    QTest::newRow("right") << "groupBox_22"
                           << "label_rp"
                           << "plainTextEdit2";
}

void tst_Form::notesLieOverGiftPictures()
{
    QFETCH(QString, box);
    QFETCH(QString, picture);
    QFETCH(QString, notes);

    QWidget *group = board.widget(box);
    auto *label = qobject_cast<QLabel *>(board.widget(picture));
    auto *editor = qobject_cast<QPlainTextEdit *>(board.widget(notes));
    QVERIFY(group && label && editor);

    // A click on the picture lands on the editor.
    const QWidget *hit = group->childAt(label->geometry().center());
    QVERIFY(hit);
    QVERIFY2(hit == editor || editor->isAncestorOf(hit), qPrintable(hit->objectName()));

    // Text typed into the notes leaves the picture visible behind it.
    w()->show();
    QVERIFY(QTest::qWaitForWindowExposed(w()));
    editor->setFocus();
    QTest::keyClicks(editor, "Ann");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "Bo");
    QCOMPARE(editor->toPlainText(), QString("Ann\nBo"));
    const QImage gift = label->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(gift.size(), QSize(75, 75));
    // What the screen shows, not grab(): on Windows the style fills the inside of the editor's
    // themed frame white when it paints into a pixmap, but not when it paints the window.
    w()->repaint();
    // The window system may put the contents up a little after the window appears; a spot of
    // bare background shows when they are there.
    const QPoint bare(4, 120);
    QVERIFY(!w()->childAt(bare));
    const QRgb background = expectedBackground().pixel(bare);
    QImage shown;
    QTRY_VERIFY2((shown = w()->screen()->grabWindow(w()->winId()).toImage()).size() ==
                         w()->size() &&
                     nearlyEqual(shown.pixel(bare), background),
                 qPrintable(QString("the screen shows %1 at %2,%3, background %4")
                                .arg(rgbText(shown.valid(bare) ? shown.pixel(bare) : 0))
                                .arg(bare.x())
                                .arg(bare.y())
                                .arg(rgbText(background))));
    const QPoint origin = label->mapTo(w(), QPoint(0, 0));
    // Look in the lower right half of the picture, away from the text and the frame.
    int compared = 0;
    for (int y = 40; y < 70; ++y) {
        for (int x = 40; x < 70; ++x) {
            const QRgb expected = gift.pixel(x, y);
            if (qAlpha(expected) != 255)
                continue;
            const QRgb actual = shown.pixel(origin + QPoint(x, y));
            QVERIFY2(nearlyEqual(actual, expected),
                     qPrintable(QString("at %1,%2 shown %3, picture %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(rgbText(actual), rgbText(expected))));
            ++compared;
        }
    }
    QVERIFY2(compared > 0, "the gift picture has no opaque pixel to compare");
    editor->clear();
}

void tst_Form::backgroundPicture()
{
    const QImage expected = expectedBackground();
    const QImage shown = w()->grab().toImage();
    QCOMPARE(shown.size(), QSize(360, 390));

    // Points that no child widget covers: the margins and the gaps between the boxes.
    const QPoint free[] = {{4, 120},  {4, 380},   {355, 120}, {355, 300},
                           {180, 10}, {180, 150}, {180, 232}, {100, 96}};
    for (const QPoint p : free) {
        QVERIFY2(!w()->childAt(p), qPrintable(QString("%1,%2 is covered").arg(p.x()).arg(p.y())));
        QVERIFY2(nearlyEqual(shown.pixel(p), expected.pixel(p)),
                 qPrintable(QString("at %1,%2 shown %3, background %4")
                                .arg(p.x())
                                .arg(p.y())
                                .arg(rgbText(shown.pixel(p)), rgbText(expected.pixel(p)))));
    }
}

QTEST_MAIN(tst_Form)
#include "tst_form.moc"
