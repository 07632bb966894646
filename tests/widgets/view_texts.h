#pragma once

#include <QFont>
#include <QQuickItem>
#include <QStringList>
#include <algorithm>
#include <numeric>

namespace holdara::test {

// Every item of a view's tree, parents before children.
inline QList<QQuickItem*> allItems(QQuickItem* root) {
    QList<QQuickItem*> items{root};
    for (qsizetype i = 0; i < items.size(); ++i) items.append(items[i]->childItems());
    return items;
}

struct ShownText {
    QString text;
    QPointF position;  // in the scene
    qreal pixelSize;
    QRectF cell;           // the item's place in the scene
    qreal paintedWidth{};  // what the text itself takes
};

// The texts a view shows, top to bottom and left to right: every visible
// text item of its tree that is not fully transparent.
inline QList<ShownText> shownTexts(const QQuickItem* root) {
    QList<ShownText> texts;
    const auto walk = [&](const auto& self, const QQuickItem* item) -> void {
        if (!item->isVisible() || item->opacity() <= 0) return;
        if (item->inherits("QQuickText")) {
            const QString text = item->property("text").toString();
            if (!text.isEmpty()) {
                const QRectF cell =
                    item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
                texts.append({text, cell.topLeft(),
                              qreal(item->property("font").value<QFont>().pixelSize()), cell,
                              item->property("contentWidth").toReal()});
            }
        }
        for (const QQuickItem* child : item->childItems()) self(self, child);
    };
    walk(walk, root);
    // Texts whose middles lie within a few pixels share a line, whatever their sizes.
    std::stable_sort(texts.begin(), texts.end(), [](const ShownText& a, const ShownText& b) {
        return a.cell.center().y() < b.cell.center().y();
    });
    QList<int> lines;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const bool sameLine =
            i > 0 && texts[i].cell.center().y() - texts[i - 1].cell.center().y() <= 3;
        lines.append(i == 0 ? 0 : lines.last() + (sameLine ? 0 : 1));
    }
    QList<qsizetype> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return lines[a] != lines[b] ? lines[a] < lines[b]
                                    : texts[a].position.x() < texts[b].position.x();
    });
    QList<ShownText> ordered;
    for (const qsizetype i : order) ordered.append(texts[i]);
    return ordered;
}

inline QStringList shownTextList(const QQuickItem* root) {
    QStringList list;
    for (const ShownText& shown : shownTexts(root)) list.append(shown.text);
    return list;
}

}  // namespace holdara::test
