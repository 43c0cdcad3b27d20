#pragma once
// The sheets of a page as the browser pane shows them: a long page is
// written as sheets of a bounded number of rows (EscritorPagina), and the
// pane shows one at a time under a strip that names it ("Hoja 1 de 21")
// and goes to the first, previous, next and last. While the page is still
// being written the count grows. Plain code: the pane's strip only wires
// its label and buttons to it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class HojasPagina {
public:
    // The sheets of `pagina` written so far. A new page starts at its first
    // sheet (true: it is to be shown); the same page keeps the sheet shown.
    bool Pon(const QString &pagina, const QStringList &hojas, bool completa);
    // Back to no sheets (a page shown whole).
    void Quita();

    bool activa() const { return !hojas_.isEmpty(); }
    const QString &pagina() const { return pagina_; }
    int actual() const { return actual_; }        // from 0
    int cantidad() const { return int(hojas_.size()); }
    bool completa() const { return completa_; }
    QString archivoActual() const { return activa() ? hojas_.at(actual_) : QString(); }
    // "Hoja 2 de 21"; while the page is written, "Hoja 2 de 5 (escribiendo...)".
    QString texto() const;

    enum class Ir { Primera, Anterior, Siguiente, Ultima };
    bool puede(Ir a) const;
    // The sheet to show, made the current one; nullopt when there is none that way.
    std::optional<QString> Mueve(Ir a);
    std::optional<QString> MueveA(int indice);
    // The index of the sheet a URL names; -1 when it is none of them.
    int indiceDe(const QUrl &url) const;

    // The sheets, after the current one and round to it (backwards with
    // `haciaAtras`), whose text holds `texto` (letter case ignored).
    QList<int> hojasConTexto(const QString &texto, bool haciaAtras) const;

private:
    QString pagina_;
    QStringList hojas_;
    int actual_ = 0;
    bool completa_ = false;
};

// The text of a page as it reads (tags left out, character references
// decoded, runs of blanks made one), from its ISO-8859-1 bytes.
QString TextoLeidoHtml(const QByteArray &latin1);
