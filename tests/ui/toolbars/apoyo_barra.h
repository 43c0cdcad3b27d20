#pragma once
// What the toolbar tests share: a workstation of their own (settings folder,
// user and database names) and mouse clicks on an item.

#include "ui/toolbars/barra_base.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// Every test runs against its own settings folder and names, so that no
// settings file of the machine takes part.
class PruebaBarra : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        qputenv("V_TESKA_INI_DIR", dir_->path().toLocal8Bit());
        qputenv("V_TESKA_HOME", dir_->path().toLocal8Bit());
        qputenv("USERNAME", "oper1");
        qputenv("COMPUTERNAME", "PC1");
        qputenv("TVM_DBNAME", "ventas");
        qunsetenv("GDBNAME");
        qunsetenv("DBNAME");
    }
    void EscribeIni(const QByteArray &contenido)
    {
        QFile f(dir_->filePath(QStringLiteral("hb725lt.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    QString Carpeta(const QString &nombre = {}) const { return nombre.isEmpty() ? dir_->path() : dir_->filePath(nombre); }

    std::unique_ptr<QTemporaryDir> dir_;
};

// Records the events of a bar, in order: "click:TAG", "check:Caption:1".
struct Registro {
    QStringList eventos;
    explicit Registro(BarraBase &b)
    {
        QObject::connect(&b, &BarraBase::click, [this](const QString &t) { eventos << QStringLiteral("click:") + t; });
        QObject::connect(&b, &BarraBase::CheckClick, [this](const QString &c, bool v) {
            eventos << QStringLiteral("check:%1:%2").arg(c).arg(v ? 1 : 0);
        });
    }
    QStringList Toma()
    {
        QStringList r = eventos;
        eventos.clear();
        return r;
    }
};

inline void Raton(QWidget &w, QEvent::Type tipo, QPoint p, Qt::MouseButton boton = Qt::LeftButton)
{
    const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease || tipo == QEvent::MouseMove ? Qt::NoButton : boton;
    QMouseEvent e(tipo, QPointF(p), QPointF(w.mapToGlobal(p)), tipo == QEvent::MouseMove ? Qt::NoButton : boton, botones,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// A click (press and release) on the middle of an item's box.
inline void ClickItem(BarraBase &b, const QString &tag)
{
    const int i = b.IndiceItem(tag);
    ASSERT_GE(i, 0) << tag.toStdString();
    const QPoint p = b.RectanguloItem(i).center();
    Raton(b, QEvent::MouseButtonPress, p);
    Raton(b, QEvent::MouseButtonRelease, p);
}

inline void MueveA(BarraBase &b, const QString &tag)
{
    const int i = b.IndiceItem(tag);
    Raton(b, QEvent::MouseMove, i >= 0 ? b.RectanguloItem(i).center() : QPoint(1, 1));
}
