import QtQuick
import Holdara.Views

// A broker's trend at a glance: its daily closing totals as one line, in the
// colour of the period's sign, told to a screen reader in words.
SparklineItem {
    required property BrokerPresentation presentation

    visible: presentation.showsTrend
    values: presentation.trend
    color: Theme.toneColor(presentation.trendTone)
    implicitHeight: 24
    Accessible.role: Accessible.Graphic
    Accessible.name: presentation.trendDescription
    Accessible.ignored: !visible
}
