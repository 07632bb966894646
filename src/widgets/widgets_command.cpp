/*
 * Turns the program's arguments into a WidgetsCommand, or into the text of the first problem
 * found. Without --render the only choice is between the host and the gallery, and every render
 * option is refused. With --render the kind, family, output file and scale are checked in that
 * order, so a caller sees one reason at a time. The error texts are translated, and the caller
 * prints them above the usage.
 */
#include "widgets/widgets_command.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "widgets/widget_catalog.h"

namespace holdara::widgets {

namespace {

// The bounds for --scale, both inclusive: 0.5 and 4 pass, while 0.49 and 4.01 are refused.
constexpr double minimumScale = 0.5;
constexpr double maximumScale = 4;

}  // namespace

std::variant<WidgetsCommand, QString> parseWidgetsCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption gallery(QStringLiteral("gallery"));
    const QCommandLineOption render(QStringLiteral("render"), {}, QStringLiteral("KIND"));
    const QCommandLineOption family(QStringLiteral("family"), {}, QStringLiteral("FAMILY"));
    const QCommandLineOption out(QStringLiteral("out"), {}, QStringLiteral("FILE"));
    // Without --scale, value() gives this default of "1".
    const QCommandLineOption scale(QStringLiteral("scale"), {}, QStringLiteral("N"),
                                   QStringLiteral("1"));
    const QCommandLineOption placeholder(QStringLiteral("placeholder"));
    parser.addOptions({gallery, render, family, out, scale, placeholder});
    // parse() hands errors back as text rather than ending the program, so unknown options and
    // options missing their values come back to the caller.
    if (!parser.parse(arguments)) return parser.errorText();
    // parse() leaves out the program name, so any positional argument is one too many.
    if (!parser.positionalArguments().isEmpty()) {
        return QCoreApplication::translate("WidgetsCommand", "Unexpected argument: %1")
            .arg(parser.positionalArguments().first());
    }

    WidgetsCommand command;
    // Host or gallery mode: any option that only makes sense for a rendering is an error here, not
    // something silently ignored.
    if (!parser.isSet(render)) {
        if (parser.isSet(family) || parser.isSet(out) || parser.isSet(scale) ||
            parser.isSet(placeholder)) {
            return QCoreApplication::translate(
                "WidgetsCommand", "--family, --out, --scale and --placeholder go with --render");
        }
        command.mode =
            parser.isSet(gallery) ? WidgetsCommand::Mode::gallery : WidgetsCommand::Mode::host;
        return command;
    }
    // Rendering and the gallery are separate modes, so asking for both is refused.
    if (parser.isSet(gallery))
        return QCoreApplication::translate("WidgetsCommand",
                                           "--gallery and --render exclude each other");
    command.mode = WidgetsCommand::Mode::render;
    RenderRequest& request = command.render;
    request.kind = parser.value(render);
    // The kind must name a catalogued widget. The render step relies on this, because it
    // dereferences the catalog's answer without checking it.
    if (!WidgetCatalog::widget(request.kind)) {
        return QCoreApplication::translate("WidgetsCommand", "Unknown widget kind: %1")
            .arg(request.kind);
    }
    // The family name is required and must be one that familyFromName accepts.
    const auto chosen = familyFromName(parser.value(family));
    if (!chosen)
        return QCoreApplication::translate("WidgetsCommand", "--family must be medium or large");
    request.family = *chosen;
    request.out = parser.value(out);
    // An empty value counts as a missing option.
    if (request.out.isEmpty())
        return QCoreApplication::translate("WidgetsCommand", "--out FILE.png is required");
    bool number = false;
    // "abc" leaves number false, and "5" is a number but above the maximum; either gives the range
    // message with 0.5 and 4 filled in.
    request.scale = parser.value(scale).toDouble(&number);
    if (!number || request.scale < minimumScale || request.scale > maximumScale) {
        return QCoreApplication::translate("WidgetsCommand",
                                           "--scale must be a number from %1 to %2")
            .arg(minimumScale)
            .arg(maximumScale);
    }
    request.placeholder = parser.isSet(placeholder);
    return command;
}

}  // namespace holdara::widgets
