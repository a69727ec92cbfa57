#ifndef BOARDTEXTS_H
#define BOARDTEXTS_H

#include "buildconfig.h"

#include <QString>

// Texts that the scoreboard's code puts up, beside those of its forms. Tests and benchmarks read
// them from here too.
namespace BoardTexts {

// The scoreboard's title, which the chooser carries as well.
inline QString windowTitle()
{
    return QStringLiteral("青禾陌陌主播计数器 BY 青禾流光 QQ") + QLatin1String(makerContactNumber);
}

// The countdown's button says what a click on it does; its text is also the countdown's state.
inline const QString startCountdown = QStringLiteral("启动\n倒计时");
inline const QString stopCountdown = QStringLiteral("停止\n倒计时");

// The centre between contests, where the running countdown shows the seconds left.
inline const QString idleCentre = QStringLiteral("VS");

// What the preview says over the chooser's contact label, above the contact number.
inline const QString contactCaption = QStringLiteral("联系作者_QQ");

} // namespace BoardTexts

#endif // BOARDTEXTS_H
