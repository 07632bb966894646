#pragma once

#include <QFont>
#include <QQuickItem>
#include <QStringList>
#include <algorithm>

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
};

// The texts a view shows, top to bottom and left to right: every visible
// text item of its tree.
inline QList<ShownText> shownTexts(const QQuickItem* root) {
    QList<ShownText> texts;
    const auto walk = [&](const auto& self, const QQuickItem* item) -> void {
        if (!item->isVisible()) return;
        if (item->inherits("QQuickText")) {
            const QString text = item->property("text").toString();
            if (!text.isEmpty()) {
                texts.append({text, item->mapToScene(QPointF(0, 0)),
                              qreal(item->property("font").value<QFont>().pixelSize())});
            }
        }
        for (const QQuickItem* child : item->childItems()) self(self, child);
    };
    walk(walk, root);
    std::stable_sort(texts.begin(), texts.end(), [](const ShownText& a, const ShownText& b) {
        return qRound(a.position.y()) != qRound(b.position.y()) ? a.position.y() < b.position.y()
                                                                : a.position.x() < b.position.x();
    });
    return texts;
}

inline QStringList shownTextList(const QQuickItem* root) {
    QStringList list;
    for (const ShownText& shown : shownTexts(root)) list.append(shown.text);
    return list;
}

}  // namespace holdara::test
