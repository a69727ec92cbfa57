// Qt's own texts, such as the menu of a scroll bar or of an edit field, in Chinese like the rest
// of the program, whatever the system's language: the project's translation of them
// (translations/qt_zh_CN.ts), compiled in, so that the program still reads no files.

#include <QCoreApplication>
#include <QTranslator>

namespace {

void installQtTranslation()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Stored uncompressed, so the translator reads it where it lies in the program.
    if (translator->load(QStringLiteral(":/translations/qt_zh_CN.qm")))
        QCoreApplication::installTranslator(translator);
    else
        qWarning("Qt's Chinese translation is missing from the program");
}

} // namespace

// Whenever an application object is made, before any window: the program's and every test's.
Q_COREAPP_STARTUP_FUNCTION(installQtTranslation)
