#include "views/refused_network.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

#include "support/hostile_peer.h"

namespace holdara::views {
namespace {

// An image, a rich text's image and a request from script, all at the peer;
// `done` turns true once all three have ended one way or the other.
constexpr const char* fetchingItem = R"(
import QtQuick
Item {
    property url target
    property int ended: 0
    readonly property bool done: ended === 1 && image.status !== Image.Loading && image.status !== Image.Null
    Image { id: image; source: parent.target }
    Text { textFormat: Text.RichText; text: '<img src="' + parent.target + '">' }
    Component.onCompleted: {
        const request = new XMLHttpRequest();
        request.onreadystatechange = () => { if (request.readyState === XMLHttpRequest.DONE) ended = 1; };
        request.open("GET", target);
        request.send();
    }
}
)";

// The number of requests reaching the peer while the item loads.
int requestsWhileLoading(bool refused) {
    test::HostilePeer peer;
    peer.on("/track.png", test::HostilePeer::Answer::fixed("not an image"));
    QQmlEngine engine;
    if (refused) refuseNetwork(engine);
    QQmlComponent component(&engine);
    component.setData(fetchingItem, QUrl(QStringLiteral("file:///fetching.qml")));
    const std::unique_ptr<QObject> item(
        component.createWithInitialProperties({{"target", peer.url("/track.png")}}));
    EXPECT_NE(item, nullptr) << component.errorString().toStdString();
    if (!item) return -1;
    const QDeadlineTimer deadline(10000);
    while (!item->property("done").toBool() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(item->property("done").toBool());
    return peer.totalRequests();
}

TEST(RefusedNetworkTest, NoRequestLeavesAnEngineThatRefusesTheNetwork) {
    // Without the wall the same item does reach the peer.
    EXPECT_GE(requestsWhileLoading(false), 2);
    EXPECT_EQ(requestsWhileLoading(true), 0);
}

}  // namespace
}  // namespace holdara::views
