#pragma once
// Checks of how a panel of controls lies out in this platform's fonts: the
// visible controls that overlap one another and the texts that do not fit
// their control. Each finding is a readable line ("A over B").

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QWidget>

namespace GeometriaControles {

// The controls a user reads or types into, visible in `panel`, but those
// inside a combo box (its own editor).
inline QList<QWidget *> Controles(QWidget *panel)
{
    QList<QWidget *> r;
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(panel) || w->width() <= 0 || w->height() <= 0) continue;
        if (qobject_cast<QComboBox *>(w->parentWidget())) continue;
        if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
            qobject_cast<QComboBox *>(w))
            r << w;
    }
    return r;
}

inline QString Nombre(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

inline QStringList Solapados(QWidget *panel)
{
    const QList<QWidget *> c = Controles(panel);
    QStringList r;
    for (int i = 0; i < c.size(); ++i)
        for (int j = i + 1; j < c.size(); ++j) {
            const QRect a(c[i]->mapTo(panel, QPoint(0, 0)), c[i]->size());
            const QRect b(c[j]->mapTo(panel, QPoint(0, 0)), c[j]->size());
            if (a.intersects(b)) r << Nombre(c[i]) + QStringLiteral(" over ") + Nombre(c[j]);
        }
    return r;
}

// A label's or button's text wider than the room it has; a line edit
// narrower than `muestra` (e.g. a whole date) in its font.
inline QStringList Cortados(QWidget *panel, const QString &muestraCajas = QString())
{
    QStringList r;
    for (QWidget *w : Controles(panel)) {
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->wordWrap() || l->text().isEmpty()) continue;
            if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
                r << Nombre(w) + QStringLiteral(" \"") + l->text() + u'"';
        } else if (qobject_cast<QAbstractButton *>(w)) {
            if (w->sizeHint().width() > w->width()) r << Nombre(w);
        } else if (auto *t = qobject_cast<QLineEdit *>(w); t && !muestraCajas.isEmpty()) {
            const int marco = t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, t);
            if (t->fontMetrics().horizontalAdvance(muestraCajas) + 2 * marco + 4 > t->width()) r << Nombre(w);
        }
    }
    return r;
}

} // namespace GeometriaControles
