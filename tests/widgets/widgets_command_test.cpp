/*
 * Checks the widgets program's command-line parser. It returns either a command or an error
 * message, held in one variant. A command holds a mode and, for rendering, the widget kind,
 * family, output file, scale and placeholder flag. The words helper puts a fixed program name
 * before a space-split line, so each case reads like a shell command without quoting.
 */
#include "widgets/widgets_command.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara::widgets {
namespace {

// The program name comes first, as in a real argument list; SkipEmptyParts makes the empty line
// yield just that name.
QStringList words(const char* line) {
    return QStringLiteral("holdara-widgets %1")
        .arg(QString::fromUtf8(line))
        .split(u' ', Qt::SkipEmptyParts);
}

// The empty line selects host mode. When not given, scale defaults to 1 and the placeholder flag
// to false.
TEST(WidgetsCommandTest, ReadsModesAndRenderRequests) {
    using Mode = WidgetsCommand::Mode;
    const struct {
        const char* line;
        Mode mode;
        RenderRequest render;
    } cases[] = {
        {"", Mode::host, {}},
        {"--gallery", Mode::gallery, {}},
        {"--render FidelityPositionsWidget --family large --out /tmp/f.png",
         Mode::render,
         {"FidelityPositionsWidget", WidgetFamily::Large, "/tmp/f.png", 1, false}},
        {"--render PublicPositionsWidget --family medium --out p.png --scale 2 --placeholder",
         Mode::render,
         {"PublicPositionsWidget", WidgetFamily::Medium, "p.png", 2, true}},
    };
    for (const auto& c : cases) {
        const auto parsed = parseWidgetsCommand(words(c.line));
        const auto* command = std::get_if<WidgetsCommand>(&parsed);
        // On failure the variant holds the message, printed to show why the line was refused.
        ASSERT_TRUE(command) << c.line << ": " << qPrintable(std::get<QString>(parsed));
        EXPECT_EQ(command->mode, c.mode) << c.line;
        // Render fields are only compared in render mode.
        if (c.mode != Mode::render) continue;
        EXPECT_EQ(command->render.kind, c.render.kind);
        EXPECT_EQ(command->render.family, c.render.family);
        EXPECT_EQ(command->render.out, c.render.out);
        EXPECT_EQ(command->render.scale, c.render.scale);
        EXPECT_EQ(command->render.placeholder, c.render.placeholder);
    }
}

// Each refusal has an exact message. A missing family gets the same message as a wrong one, and a
// non-number scale the same as one out of range.
TEST(WidgetsCommandTest, RefusesWhatMakesNoSense) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"--render ClockWidget --family large --out x.png", "Unknown widget kind: ClockWidget"},
        {"--render PublicPositionsWidget --family small --out x.png",
         "--family must be medium or large"},
        {"--render PublicPositionsWidget --out x.png", "--family must be medium or large"},
        {"--render PublicPositionsWidget --family large", "--out FILE.png is required"},
        {"--render PublicPositionsWidget --family large --out x.png --scale 9",
         "--scale must be a number from 0.5 to 4"},
        {"--render PublicPositionsWidget --family large --out x.png --scale two",
         "--scale must be a number from 0.5 to 4"},
        {"--gallery --render PublicPositionsWidget --family large --out x.png",
         "--gallery and --render exclude each other"},
        {"--family large", "--family, --out, --scale and --placeholder go with --render"},
        {"stray", "Unexpected argument: stray"},
        {"--bogus", "Unknown option 'bogus'."},
    };
    for (const auto& c : cases) {
        const auto parsed = parseWidgetsCommand(words(c.line));
        const auto* error = std::get_if<QString>(&parsed);
        ASSERT_TRUE(error) << c.line;
        EXPECT_EQ(*error, QString::fromUtf8(c.error)) << c.line;
    }
}

}  // namespace
}  // namespace holdara::widgets
