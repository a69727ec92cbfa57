// A change of scale of the screen the windows are on, while they are shown: the scoreboard, the
// chooser and the preview keep their size in logical pixels, the scoreboard and the chooser make
// their gift pictures again for the new scale, and back at 100 % the pictures are those of 100 %,
// pixel for pixel.
//
// Qt 5 on X learns such a change from the Xft/DPI setting of the XSETTINGS manager, which desktops
// change when the user sets another scale (Xft.dpi of the X resources is read once, at start).
// The test is that manager itself: it must own the settings before the application starts. CTest
// runs it in a private X server at 96 DPI.

#include "boardtest.h"
#include "catalogue.h"
#include "giftpictures.h"
#include "highdpi.h"
#include "picture.h"
#include "qlabelex.h"
#include "sidegift.h"
#include "widget.h"
#include "zoom.h"

#include <QLabel>
#include <QtEndian>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The XSETTINGS manager of the display's first screen, with a single setting, Xft/DPI.
class XSettings
{
public:
    bool start(int dpi)
    {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection))
            return false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        settings = atom("_XSETTINGS_SETTINGS");
        setDpi(dpi);
        const xcb_atom_t selection = atom("_XSETTINGS_S0");
        xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr);
        const bool owned = owner && owner->owner == window;
        std::free(owner);
        return owned;
    }

    // The settings in the protocol's form: byte order, serial, count, then the one integer
    // setting, whose serial must grow for clients to take the new value.
    void setDpi(int dpi)
    {
        const QByteArray name("Xft/DPI");
        QByteArray data(12 + 4 + 8 + 8, '\0');
        char *at = data.data();
        at[0] = 0; // LSB first
        qToLittleEndian<quint32>(serial, at + 4);
        qToLittleEndian<quint32>(1, at + 8);
        at[12] = 0; // an integer
        qToLittleEndian<quint16>(name.size(), at + 14);
        std::memcpy(at + 16, name.constData(), name.size());
        qToLittleEndian<quint32>(serial, at + 24);
        qToLittleEndian<qint32>(dpi * 1024, at + 28);
        ++serial;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, settings, settings, 8,
                            data.size(), data.constData());
        xcb_flush(connection);
    }

    // A window's size in the screen's pixels, as the X server has it.
    QSize pixelSize(WId id) const
    {
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, xcb_window_t(id)), nullptr);
        const QSize size = geometry ? QSize(geometry->width, geometry->height) : QSize();
        std::free(geometry);
        return size;
    }

private:
    xcb_atom_t atom(const char *name) const
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    xcb_connection_t *connection = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t settings = 0;
    quint32 serial = 0;
};

XSettings &xsettings()
{
    static XSettings manager;
    return manager;
}

QList<QImage> allPictures(const BoardDriver &board)
{
    QList<QImage> pictures;
    for (int side : {LeftSide, RightSide})
        pictures << board.giftPicture(side)->pixmap(Qt::ReturnByValue).toImage();
    for (int k = 0; k < giftCount; ++k)
        pictures << board.giftLabel(k)->pixmap(Qt::ReturnByValue).toImage();
    return pictures;
}

} // namespace

class tst_Rescale : public BoardTest
{
    Q_OBJECT

public:
    tst_Rescale()
        : BoardTest(Presentation::Shown, Lifetime::PerFunction, QPoint(100, 100))
    {
    }

    // QTEST_MAIN calls this before the application exists: the scales as the program has them,
    // and the settings manager that Qt looks for as it starts.
    static void initMain()
    {
        enableHighDpiScaling();
        if (!xsettings().start(96))
            qFatal("could not become the display's XSETTINGS manager");
    }

private slots:
    void windowsFollowTheScaleOfTheirScreen_data();
    void windowsFollowTheScaleOfTheirScreen();
};

void tst_Rescale::windowsFollowTheScaleOfTheirScreen_data()
{
    QTest::addColumn<int>("dpi");

    for (int dpi : {120, 144, 168, 192})
        QTest::addRow("%d %%", dpi * 100 / 96) << dpi;
}

void tst_Rescale::windowsFollowTheScaleOfTheirScreen()
{
    QFETCH(int, dpi);
    const qreal scale = dpi / 96.0;

    Widget *window = board.window();
    QWidget *chooser = board.chooser();
    QWidget *preview = board.preview();
    board.openChooser(RightSide, QPoint(600, 300));
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    board.hoverGift(0, QPoint(620, 320));
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    // From 100 %, also after a row that failed half-way.
    xsettings().setDpi(96);
    QTRY_COMPARE(window->devicePixelRatioF(), 1.0);
    const QList<QImage> atFirst = allPictures(board);

    xsettings().setDpi(dpi);
    QTRY_COMPARE(window->devicePixelRatioF(), scale);
    QTRY_COMPARE(xsettings().pixelSize(window->winId()), QSize(360, 390) * scale);
    QTRY_COMPARE(xsettings().pixelSize(chooser->winId()), QSize(512, 262) * scale);
    QTRY_COMPARE(xsettings().pixelSize(preview->winId()), QSize(169, 80) * scale);
    QCOMPARE(window->size(), QSize(360, 390));
    GiftPictures::verifySides(board, scale);
    GiftPictures::verifyChooser(board, scale);

    xsettings().setDpi(96);
    QTRY_COMPARE(window->devicePixelRatioF(), 1.0);
    QTRY_COMPARE(xsettings().pixelSize(window->winId()), QSize(360, 390));
    QTRY_COMPARE(xsettings().pixelSize(chooser->winId()), QSize(512, 262));
    QTRY_COMPARE(xsettings().pixelSize(preview->winId()), QSize(169, 80));
    GiftPictures::verifySides(board, 1);
    GiftPictures::verifyChooser(board, 1);
    QCOMPARE(allPictures(board), atFirst);
}

QTEST_MAIN(tst_Rescale)

#include "tst_rescale.moc"
