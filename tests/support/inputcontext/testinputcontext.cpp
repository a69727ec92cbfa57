/*
 * Imitates an input method: compose() shows uncommitted text in the focus object and remembers
 * both, and send() later delivers the text as a commit. commitOn() selects which of Qt's calls,
 * commit() or reset(), leads to send().
 */
#include "testinputcontext.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <qpa/qplatforminputcontextplugin_p.h>

void TestInputContext::setFocusObject(QObject *object)
{
    // The new object is not needed, as the text goes to the target stored by compose().
    Q_UNUSED(object)
    if (commitsOn == CommitsOn::Reset && isComposing())
        reset();
}

void TestInputContext::commit()
{
    if (commitsOn != CommitsOn::Commit)
        return;
    if (isComposing())
        send(preedit);
}

void TestInputContext::reset()
{
    if (commitsOn == CommitsOn::Reset && isComposing())
        send(preedit);
    // Outside the reset mode the composition is dropped here without being sent.
    preedit.clear();
}

void TestInputContext::commitOn(const QString &call)
{
    // Any other string, not just "never", selects Never.
    commitsOn = call == QLatin1String("commit") ? CommitsOn::Commit
        : call == QLatin1String("reset")        ? CommitsOn::Reset
                                                : CommitsOn::Never;
}

void TestInputContext::compose(const QString &text)
{
    preedit = text;
    target = QGuiApplication::focusObject();
    if (!target)
        return;
    QInputMethodEvent event(text, {});
    QCoreApplication::sendEvent(target, &event);
}

void TestInputContext::send(const QString &commitString)
{
    // The QPointer turns null if the target is destroyed during the composition.
    if (!target)
        return;
    QInputMethodEvent event;
    // Must precede the clear below, since commitString may refer to preedit itself.
    event.setCommitString(commitString);
    // Cleared before the event: the receiver may call back into the input method.
    preedit.clear();
    QCoreApplication::sendEvent(target, &event);
}

class TestInputContextPlugin : public QPlatformInputContextPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "testinputcontext.json")

public:
    QPlatformInputContext *create(const QString &key, const QStringList &) override
    {
        return key == QLatin1String("giftboardtest") ? new TestInputContext : nullptr;
    }
};

#include "testinputcontext.moc"
