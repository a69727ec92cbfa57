#ifndef TESTINPUTCONTEXT_H
#define TESTINPUTCONTEXT_H

#include <QPointer>
#include <QString>
#include <qpa/qplatforminputcontext.h>

// An input method for tests, loaded by Qt as a platform input context plug-in (QT_IM_MODULE) on a
// platform that loads them (xcb). It commits a composition the way a real platform's does, as the
// test chooses: on commit() as ibus does; on reset() as Windows does, whose commit() does nothing
// and which resets on every change of focus object; or never. Tests drive it by name through
// QMetaObject::invokeMethod, as they do not link it.
class TestInputContext : public QPlatformInputContext
{
    Q_OBJECT

public:
    bool isValid() const override { return true; }
    void setFocusObject(QObject *object) override;
    void commit() override;
    void reset() override;

    // Shows a composition in the focus object, as typing into the input method does.
    Q_INVOKABLE void compose(const QString &text);
    // "commit", "reset" or "never".
    Q_INVOKABLE void commitOn(const QString &call);
    Q_INVOKABLE bool isComposing() const { return !preedit.isEmpty(); }

private:
    enum class CommitsOn { Commit, Reset, Never };

    void send(const QString &commitString);

    CommitsOn commitsOn = CommitsOn::Commit;
    QString preedit;
    // What the composition is for: the focus object when it began.
    QPointer<QObject> target;
};

#endif // TESTINPUTCONTEXT_H
