// The sheets of a page as the pane's strip goes through them, and the find
// that looks for a text in the other sheets.

#include "ui/framework/hojas_pagina.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(HojasPagina, CuentaYRecorreLasHojas)
{
    HojasPagina h;
    EXPECT_FALSE(h.activa());
    EXPECT_TRUE(h.texto().isEmpty());
    EXPECT_FALSE(h.Mueve(HojasPagina::Ir::Siguiente).has_value());

    // The first sheet while the page is written: shown at once.
    EXPECT_TRUE(h.Pon(QStringLiteral("/t/p.htm"), {QStringLiteral("/t/p_hoja1.htm")}, false));
    EXPECT_EQ(h.texto(), QStringLiteral("Hoja 1 de 1 (escribiendo...)"));
    // More of the same page: the sheet shown stays.
    const QStringList todas{QStringLiteral("/t/p_hoja1.htm"), QStringLiteral("/t/p_hoja2.htm"),
                            QStringLiteral("/t/p_hoja3.htm")};
    EXPECT_FALSE(h.Pon(QStringLiteral("/t/p.htm"), todas.mid(0, 2), false));
    EXPECT_EQ(h.Mueve(HojasPagina::Ir::Siguiente), todas.at(1));
    EXPECT_FALSE(h.Pon(QStringLiteral("/t/p.htm"), todas, true));
    EXPECT_EQ(h.actual(), 1);
    EXPECT_EQ(h.texto(), QStringLiteral("Hoja 2 de 3"));

    struct Paso {
        HojasPagina::Ir a;
        std::optional<QString> hoja;
        int actual;
    };
    const Paso pasos[] = {{HojasPagina::Ir::Ultima, todas.at(2), 2},   {HojasPagina::Ir::Siguiente, {}, 2},
                          {HojasPagina::Ir::Anterior, todas.at(1), 1}, {HojasPagina::Ir::Primera, todas.at(0), 0},
                          {HojasPagina::Ir::Anterior, {}, 0},          {HojasPagina::Ir::Primera, {}, 0}};
    for (const Paso &p : pasos) {
        EXPECT_EQ(h.puede(p.a), p.hoja.has_value());
        EXPECT_EQ(h.Mueve(p.a), p.hoja);
        EXPECT_EQ(h.actual(), p.actual);
    }
    EXPECT_EQ(h.indiceDe(QUrl::fromLocalFile(todas.at(2))), 2);
    EXPECT_EQ(h.indiceDe(QUrl::fromLocalFile(QStringLiteral("/t/p.htm"))), -1);
    EXPECT_EQ(h.indiceDe(QUrl(QStringLiteral("about:blank"))), -1);

    // Another page starts again at its first sheet.
    EXPECT_TRUE(h.Pon(QStringLiteral("/t/q.htm"), {QStringLiteral("/t/q_hoja1.htm"), QStringLiteral("/t/q_hoja2.htm")}, true));
    EXPECT_EQ(h.texto(), QStringLiteral("Hoja 1 de 2"));
}

TEST(HojasPagina, TextoComoSeLee)
{
    EXPECT_EQ(TextoLeidoHtml("<TR><TD CLASS=x>G&#252;emes &amp; C&#237;a.</TD>\r\n<TD>  1&nbsp;234,50 </TD></TR>"),
              QStringLiteral("Güemes & Cía. 1 234,50"));
    EXPECT_EQ(TextoLeidoHtml("a &lt;b&gt; &quot;c&quot; &noexiste; \xF1"), QStringLiteral("a <b> \"c\" &noexiste; ñ"));
}

// The sheets after the shown one (before it, backwards), round to it, that
// hold the text as it reads, letter case aside.
TEST(HojasPagina, HojasQueTienenElTexto)
{
    QTemporaryDir dir;
    const QByteArray contenidos[] = {"<TD>Alfa</TD>", "<TD>Beta &amp; Gama</TD>", "<TD>alfa</TD>", "<TD>Delta</TD>"};
    QStringList hojas;
    for (const QByteArray &c : contenidos) {
        hojas << dir.filePath(QStringLiteral("p_hoja%1.htm").arg(hojas.size() + 1));
        QFile f(hojas.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c);
    }
    HojasPagina h;
    h.Pon(dir.filePath(QStringLiteral("p.htm")), hojas, true);
    h.MueveA(1);
    EXPECT_EQ(h.hojasConTexto(QStringLiteral("ALFA"), false), (QList<int>{2, 0}));
    EXPECT_EQ(h.hojasConTexto(QStringLiteral("alfa"), true), (QList<int>{0, 2}));
    EXPECT_EQ(h.hojasConTexto(QStringLiteral("beta & gama"), false), (QList<int>{1}));
    EXPECT_TRUE(h.hojasConTexto(QStringLiteral("Epsilon"), false).isEmpty());
    EXPECT_TRUE(h.hojasConTexto(QStringLiteral("  "), false).isEmpty());
}

}  // namespace
