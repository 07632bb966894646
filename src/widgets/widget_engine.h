#pragma once

class QQmlEngine;

namespace holdara::widgets {

// Readies a QML engine for the widget views: the Holdara.Views and Holdara.Widgets modules, the
// Fusion style, and the software scene graph (the widgets are small still pictures; it needs no GPU
// context and keeps the host's memory low).
void prepareWidgetEngine(QQmlEngine& engine);

}  // namespace holdara::widgets
