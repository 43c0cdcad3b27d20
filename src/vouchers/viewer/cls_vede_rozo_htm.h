#pragma once
// The dress of the detail viewers' pages (the older voucher page, and the
// entry, receipt and stock-movement pages): their style sheet
// Style_VedeROZO.css and their page head, which names that sheet without a
// folder. Each viewer window keeps one, created on first use.
//
// The main window writes a sheet of the same name with other classes; the
// detail pages therefore live, with their own sheet, in a folder of their
// own (CarpetaPaginasDetalle).

#include <QDate>
#include <QString>

class clsVedeRozo_HTM {
public:
    // Writes Style_VedeROZO.css into the folder (a trailing separator added
    // when missing), replacing it. Failures reach the caller.
    void writeStyleCSS(const QString &strDirectorio);
    // The page head, one text: "<HTML><HEAD>" ... "</HEAD>", and "<BODY>"
    // unless blnWithFrames. The title is escaped.
    QString getCabeceraHTML(const QString &Titulo, bool blnWithFrames, const QDate &hoy = QDate::currentDate()) const;
};

// The folder of the detail pages inside the user's work folder, created
// when missing, with its trailing separator.
QString CarpetaPaginasDetalle(const QString &carpetaTrabajo);
