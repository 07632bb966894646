#pragma once

#include <QString>
#include <QStringList>
#include <variant>

#include "widgets/widget_family.h"

namespace holdara::widgets {

// One widget drawn to a PNG file, for previews, documentation and tests.
struct RenderRequest {
    QString kind;
    WidgetFamily family = WidgetFamily::Medium;
    QString out;
    double scale = 1;
    bool placeholder = false;
};

// What holdara-widgets was asked to do.
struct WidgetsCommand {
    enum class Mode { host, gallery, render };
    Mode mode = Mode::host;
    RenderRequest render;
};

inline constexpr const char* widgetsUsage =
    "Usage: holdara-widgets [--gallery]\n"
    "       holdara-widgets --render KIND --family medium|large --out FILE.png"
    " [--scale N] [--placeholder]\n";

// The program's arguments, its name first; an error text when they make no sense.
std::variant<WidgetsCommand, QString> parseWidgetsCommand(const QStringList& arguments);

}  // namespace holdara::widgets
