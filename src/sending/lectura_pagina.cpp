/*
 * Reads a Latin-1 page into one string and turns HTML into readable plain text. LeePaginaUnida
 * works on a file; the other two functions work on text already in memory.
 */
#include "sending/lectura_pagina.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocumentFragment>

QString LeePaginaUnida(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringDecoder latin1(QStringDecoder::Latin1);
    QString r;
    while (!f.atEnd()) {
        QByteArray linea = f.readLine();
        while (linea.endsWith('\n') || linea.endsWith('\r')) linea.chop(1);
        // Nothing replaces the line break, so the last word of a line touches the first of the
        // next unless the page has a blank there.
        r += latin1.decode(linea);
    }
    return r;
}

bool EsPaginaHtml(const QString &texto) { return texto.contains(QStringLiteral("<html"), Qt::CaseInsensitive); }

QString TextoDePagina(const QString &html)
{
    // What the page's head holds (its title, its styles) is not read.
    QString cuerpo = html;
    // The character after "<head" must be a blank or ">", so a "<header>" element is not taken for
    // the head.
    static const QRegularExpression cabeza(QStringLiteral("<head[\\s>].*?</head\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    cuerpo.remove(cabeza);
    QString t = QTextDocumentFragment::fromHtml(cuerpo).toPlainText();
    // Done before the trimming and splitting below, which then meet one kind of blank and one kind
    // of line end.
    t.replace(QChar::Nbsp, u' ');
    t.replace(QChar::LineSeparator, u'\n');
    t.replace(QChar::ParagraphSeparator, u'\n');
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lineas;
    for (const QString &l : t.split(u'\n')) {
        QString linea = l;
        while (!linea.isEmpty() && linea.back().isSpace()) linea.chop(1);
        // Runs of empty lines are one.
        if (linea.isEmpty() && (lineas.isEmpty() || lineas.back().isEmpty())) continue;
        lineas << linea;
    }
    while (!lineas.isEmpty() && lineas.back().isEmpty()) lineas.removeLast();
    return lineas.join(QStringLiteral("\r\n"));
}
