/*
 * Decodes the gift pictures on a second thread while the GUI thread asks for them one by one. Each
 * entry goes from Waiting through Decoding and Done to Taken under the mutex, and whichever thread
 * claims it decodes it. What cannot be served from here is decoded afresh for the caller.
 */
#include "giftpicturepreload.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <utility>

GiftPicturePreload::GiftPicturePreload(const QSize &size, qreal ratio)
    : size(size)
    , ratio(ratio)
{
    GiftCatalogue gifts;
    fillGiftCatalogue(gifts);
    for (int k = 0; k < giftCount; ++k)
        entries[k].path = gifts[k].path;
    thread.reset(QThread::create([this] { decodeWaiting(); }));
    thread->start();
}

GiftPicturePreload::~GiftPicturePreload()
{
    // The thread works on this object's entries, so they must outlive it.
    thread->wait();
}

QImage GiftPicturePreload::take(const QString &path, const QSize &size, qreal ratio)
{
    if (size != this->size || !qFuzzyCompare(ratio, this->ratio))
        return {};
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&path](const Entry &e) { return e.path == path; });
    if (entry == entries.end())
        return {};
    // Still waiting: decoded here rather than left until the thread reaches it.
    if (claim(*entry))
        decode(*entry);
    QMutexLocker lock(&mutex);
    while (entry->state == State::Decoding)
        decoded.wait(&mutex);
    // Taken before: its image was moved out, so picture() gets a null one and decodes again.
    if (entry->state != State::Done)
        return {};
    entry->state = State::Taken;
    return std::move(entry->image);
}

QPixmap GiftPicturePreload::picture(const QString &path, const QSize &size, qreal ratio)
{
    QImage image = take(path, size, ratio);
    if (image.isNull())
        return giftPicture(path, size, ratio);
    return giftPicture(std::move(image), ratio);
}

// The second thread: every picture but those the GUI thread took on itself, from the last: the
// chooser sets them from the first, so that the two threads meet rather than queue for the same
// picture.
void GiftPicturePreload::decodeWaiting()
{
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (claim(*entry))
            decode(*entry);
    }
}

bool GiftPicturePreload::claim(Entry &entry)
{
    const QMutexLocker lock(&mutex);
    if (entry.state != State::Waiting)
        return false;
    entry.state = State::Decoding;
    return true;
}

void GiftPicturePreload::decode(Entry &entry)
{
    // Decoded without the lock, so claims of other entries go on; the claim keeps this image to
    // one thread.
    QImage image = giftImage(entry.path, size, ratio);
    const QMutexLocker lock(&mutex);
    entry.image = std::move(image);
    entry.state = State::Done;
    decoded.wakeAll();
}
