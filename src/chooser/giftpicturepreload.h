#ifndef GIFTPICTUREPRELOAD_H
#define GIFTPICTUREPRELOAD_H

#include "giftcatalogue.h"

#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWaitCondition>

#include <array>
#include <memory>

class QThread;

// The catalogue's gift pictures at one size and pixel ratio, decoded on a second thread from the
// moment it is made, so that the rest of a window's construction runs meanwhile: decoding them
// takes longer than anything else the windows do before they first show. Handed to the code that
// sets the pictures, which takes them from it and decodes on its own thread those the second
// thread has not begun, so that the two share what is left. The thread is done when the preload
// goes, at the latest: a preload lives within one constructor. Made and used on the GUI thread.
class GiftPicturePreload
{
public:
    GiftPicturePreload(const QSize &size, qreal ratio);
    ~GiftPicturePreload();
    GiftPicturePreload(const GiftPicturePreload &) = delete;
    GiftPicturePreload &operator=(const GiftPicturePreload &) = delete;

    // The picture, if it is one of the preload's pictures, decoded by whichever thread came
    // first; null otherwise, or once taken.
    QImage take(const QString &path, const QSize &size, qreal ratio);

    // The gift's picture as giftPicture() makes it, taken from the preload where it holds it.
    QPixmap picture(const QString &path, const QSize &size, qreal ratio);

private:
    enum class State { Waiting, Decoding, Done, Taken };
    struct Entry
    {
        QString path;
        State state = State::Waiting;
        QImage image;
    };

    void decodeWaiting();
    bool claim(Entry &entry);
    void decode(Entry &entry);

    const QSize size;
    const qreal ratio;
    std::array<Entry, giftCount> entries;
    QMutex mutex;
    QWaitCondition decoded;
    std::unique_ptr<QThread> thread;
};

#endif // GIFTPICTUREPRELOAD_H
