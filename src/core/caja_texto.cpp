#include "core/caja_texto.h"

#include <QApplication>
#include <QInputDialog>

std::optional<QString> PideTextoOperador(const QString &titulo, const QString &pregunta, const QString &defecto)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return std::nullopt;
    const QString plataforma = QGuiApplication::platformName();
    if (plataforma == u"offscreen" || plataforma == u"minimal") return std::nullopt;
    bool ok = false;
    const QString t = QInputDialog::getText(nullptr, titulo, pregunta, QLineEdit::Normal, defecto, &ok);
    if (!ok) return std::nullopt;
    return t;
}
