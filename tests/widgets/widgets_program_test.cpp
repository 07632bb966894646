/*
 * Runs the built widgets program as a child process with every display variable removed. It checks
 * that rendering to a PNG works without a display and that bad arguments are refused with status 2
 * and usage text on standard error. The helper waits up to a minute and returns the exit code and
 * standard error.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "store/snapshot_store.h"
#include "support/qt_printers.h"
#include "support/sample_snapshots.h"
#include "support/sim_process.h"
#include "support/temp_env.h"

namespace holdara::widgets {
namespace {

// holdara-widgets --render, run as its users run it: without any display.
struct ProgramRun {
    int exitCode;
    QByteArray errors;
};

ProgramRun runWidgets(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing all three leaves the program no display and no forced platform.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(test::builtProgram(QStringLiteral("src/widgets/holdara-widgets")), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardError()};
}

TEST(WidgetsProgramTest, RendersAWidgetToPngWithoutADisplay) {
    test::TempGroup group;
    // A full snapshot saved in a temporary group gives the render real holdings to draw.
    SnapshotStore::save(test::fullSnapshot(BrokerKind::publicBroker));
    QTemporaryDir dir;
    const struct {
        QStringList options;
        QSize pixels;
    } cases[] = {
        {{"--family", "large"}, {329, 345}},
        {{"--family", "medium", "--scale", "2"}, {658, 310}},
        {{"--family", "large", "--placeholder", "--scale", "1.5"}, {494, 518}},
    };
    // Pixel size is the family size times the scale: 329 by 155 at 2 gives 658 by 310, and 329 by
    // 345 at 1.5 gives 493.5 by 517.5, expected as 494 by 518.
    for (const auto& c : cases) {
        // Options joined with underscores name each output file, so no case overwrites another.
        const QString out = dir.filePath(c.options.join(u'_') + QStringLiteral(".png"));
        const ProgramRun run =
            runWidgets(QStringList{"--render", "PublicPositionsWidget", "--out", out} << c.options);
        EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
        const QImage image(out);
        EXPECT_EQ(image.size(), c.pixels) << qPrintable(c.options.join(u' '));
        // The card's rounded corners are see-through, its middle is not.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
    }
}

TEST(WidgetsProgramTest, RefusesBadArgumentsWithUsage) {
    const ProgramRun run = runWidgets({"--render", "PublicPositionsWidget", "--family", "small"});
    // A refused argument list exits with 2 and prints both the reason and the usage line.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains("--family must be medium or large"));
    EXPECT_TRUE(run.errors.contains("Usage: holdara-widgets"));
}

}  // namespace
}  // namespace holdara::widgets
