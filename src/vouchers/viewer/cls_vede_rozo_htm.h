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
#include <QStringList>

class clsVedeRozo_HTM {
public:
    // Writes Style_VedeROZO.css into the folder (a trailing separator added
    // when missing), replacing it. Failures reach the caller.
    void writeStyleCSS(const QString &strDirectorio);
    // The page head, one text: "<HTML><HEAD>" ... "</HEAD>", and "<BODY>"
    // unless blnWithFrames. The title is escaped.
    QString getCabeceraHTML(const QString &Titulo, bool blnWithFrames, const QDate &hoy = QDate::currentDate()) const;

    // The list of the credit-note entries not yet reconciled (pagina_ncpe.h),
    // written into strNombreArchivo from the session's database.
    void writeHTML(const QString &strNombreArchivo, const QString &Titulo, const QString &Subtitulo,
                   const QString &Fecha_Desde, const QString &Fecha_Hasta, const QString &Cuenta_Desde,
                   const QString &Cuenta_Hasta, const QString &NombreLike, const QString &Tc_Origen,
                   const QString &Suc_Origen, const QString &Numero_Origen, const QString &Letra_Origen,
                   const QStringList &Estados);

    // By the length of an account code, with the level sizes of the
    // settings: the level's colour, and the code lengths of the next and the
    // previous level.
    QString ObtenerColorNivel(const QString &Cuenta) const;
    qint16 ObtenerProximaCuenta(const QString &Cuenta) const;
    qint16 ObtenerAnteriorCuenta(const QString &Cuenta) const;
};

// The folder of the detail pages inside the user's work folder, created
// when missing, with its trailing separator.
QString CarpetaPaginasDetalle(const QString &carpetaTrabajo);
