/*
 * Gives the program's windows the mark from the Qt resources and ties them to the launcher entry
 * named by appId.
 */
#include "views/app_icon.h"

#include <QGuiApplication>

#include "base/app_id.h"

namespace holdara::views {

QIcon appIcon() {
    return QIcon(QStringLiteral(":/Holdara/Views/icons/AppMark.svg"));
}

void markWindowsAsHoldara() {
    QGuiApplication::setWindowIcon(appIcon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(appId));
}

}  // namespace holdara::views
