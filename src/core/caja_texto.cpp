/*
 * Asks the operator for one text through Qt's input dialog, after checking that a widget
 * application with a real display is running.
 */
#include "core/caja_texto.h"

#include <QApplication>
#include <QInputDialog>

bool HayPantalla()
{
    // The cast also fails on a null instance and on an application object without widgets.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return false;
    const QString plataforma = QGuiApplication::platformName();
    return plataforma != u"offscreen" && plataforma != u"minimal";
}

std::optional<QString> PideTextoOperador(const QString &titulo, const QString &pregunta, const QString &defecto)
{
    if (!HayPantalla()) return std::nullopt;
    bool ok = false;
    const QString t = QInputDialog::getText(nullptr, titulo, pregunta, QLineEdit::Normal, defecto, &ok);
    // An empty text can be a real answer, so only ok tells it from a cancel.
    if (!ok) return std::nullopt;
    return t;
}
