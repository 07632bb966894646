#include "views/paced_incubator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

namespace holdara::views {
namespace {

// Many lines, each built by its own asynchronous Loader, as a long list's are.
constexpr const char* manyLines = R"(
import QtQuick
Column {
    readonly property int built: {
        let count = 0
        for (let i = 0; i < lines.count; ++i) {
            const line = lines.itemAt(i)
            if (line && line.item) ++count
        }
        return count
    }
    Repeater {
        id: lines
        model: 400
        delegate: Loader {
            asynchronous: true
            sourceComponent: Component {
                Row { Text { text: "AAPL" } Text { text: "25" } Text { text: "$4,737.50" } }
            }
        }
    }
}
)";

// Lines are built with the event loop's other work in between: none on the
// spot, some after one turn, all of them once the loop has run on.
TEST(PacedIncubatorTest, BuildsAsynchronousObjectsAFewAtATime) {
    QQmlEngine engine;
    PacedIncubator incubator(engine);
    EXPECT_EQ(engine.incubationController(), &incubator);
    QQmlComponent component(&engine);
    component.setData(manyLines, QUrl(QStringLiteral("file:///lines.qml")));
    const std::unique_ptr<QObject> column(component.create());
    ASSERT_NE(column, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(column->property("built").toInt(), 0);

    int turns = 0;
    const QDeadlineTimer deadline(10000);
    while (column->property("built").toInt() < 400 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        ++turns;
    }
    EXPECT_EQ(column->property("built").toInt(), 400);
    // One step builds what fits in a few milliseconds, never the whole list.
    EXPECT_GT(turns, 1);
}

}  // namespace
}  // namespace holdara::views
