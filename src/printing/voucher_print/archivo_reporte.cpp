#include "printing/voucher_print/archivo_reporte.h"

#include "core/archivos.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/salida_reporte_definicion.h"
#include "platform/sistema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kRpt = QStringLiteral(".rpt");

bool terminaEnRpt(const QString &archivo) { return archivo.trimmed().endsWith(kRpt, Qt::CaseInsensitive); }

// The voucher system of a type code, read without raising anything.
bool esDeCompras(const QString &tipo)
{
    QString sistema;
    EjecutaIgnorandoErrores({[&] {
        sistema = Contexto()
                      .gBase()
                      .ObtieneValorCampo(QStringLiteral("V_TA_CPTE"), tipo, QStringLiteral("SISTEMA"),
                                         QStringLiteral("Codigo"))
                      .toString();
    }});
    return sistema.trimmed().compare(QStringLiteral("Compras"), Qt::CaseInsensitive) == 0;
}

// "FC-A" -> "FC", "FCC-A" -> "FCC", "TKFC-B" -> "TKFC"; any other shape: empty.
QString tipoDeNombre(const QString &tipo)
{
    const qsizetype n = tipo.size();
    if ((n == 4 || n == 5 || n == 6) && tipo.at(n - 2) == u'-') return tipo.left(n - 2);
    return {};
}

// The form of an empty file: the name's own, else the type's, else the purchases'.
QString archivoPorDefecto(const QString &tipo)
{
    const QString app = CarpetaFormularios();
    const QString propio = app + tipo + kRpt;
    if (ExisteFormulario(propio)) return propio;
    QString candidato;
    const QString tipoCodigo = tipoDeNombre(tipo);
    if (!tipoCodigo.isEmpty()) {
        candidato = app + tipoCodigo + QStringLiteral(".RPT");
        if (!ExisteFormulario(candidato)) candidato.clear();
    } else if (esDeCompras(tipo)) {
        candidato = app + QStringLiteral("CpteCompras.RPT");
    }
    if (candidato.isEmpty()) {
        const QString antesDelGuion = tipo.section(u'-', 0, 0);
        if (esDeCompras(antesDelGuion)) candidato = app + QStringLiteral("CpteCompras.RPT");
    }
    return candidato;
}

// The local copy of a definition: a folder per source folder, so that two
// folders holding one file name never share a copy.
QString copiaLocal(const QString &archivo)
{
    const QFileInfo fuente(RutaDefinicionFormulario(archivo));
    const QString carpetaFuente = fuente.absolutePath();
    const QByteArray clave =
        QCryptographicHash::hash(carpetaFuente.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString carpeta = CarpetaCacheReportes() + u'/' + QString::fromLatin1(clave);
    if (!fuente.isFile() || !QDir().mkpath(carpeta)) return archivo;
    const QString copia = carpeta + u'/' + fuente.fileName();
    const QFileInfo hecha(copia);
    const bool copiar = !hecha.isFile() || hecha.size() != fuente.size() ||
                        hecha.lastModified() != fuente.lastModified();
    if (copiar) {
        QFile origen(fuente.absoluteFilePath());
        QSaveFile destino(copia);
        if (!origen.open(QIODevice::ReadOnly) || !destino.open(QIODevice::WriteOnly)) return archivo;
        destino.write(origen.readAll());
        if (!destino.commit()) return archivo;
        QFile f(copia);
        if (f.open(QIODevice::ReadWrite)) f.setFileTime(fuente.lastModified(), QFileDevice::FileModificationTime);
    }
    // The engine opens the report file: the copy keeps the configured file's name.
    return carpeta + u'/' + QFileInfo(QString(archivo).replace(u'\\', u'/')).fileName();
}

} // namespace

QString CarpetaFormularios() { return QDir(CarpetaReportes()).absolutePath() + u'/'; }

QString DefinicionDeArchivoReporte(const QString &archivo)
{
    QString r = archivo.trimmed();
    r.replace(u'\\', u'/');
    if (r.endsWith(kRpt, Qt::CaseInsensitive)) r.chop(kRpt.size());
    return r + QStringLiteral(".json");
}

QString RutaDefinicionFormulario(const QString &archivo)
{
    if (archivo.trimmed().isEmpty()) return {};
    QString definicion = DefinicionDeArchivoReporte(archivo);
    // A relative folder lies in the report folder, as the suite's lie in its program folder.
    if (QDir::isRelativePath(definicion)) definicion = CarpetaFormularios() + definicion;
    const QFileInfo info(definicion);
    if (info.isFile()) return info.absoluteFilePath();
    // The suite writes its forms in any letter case.
    const QStringList todos = info.dir().entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString &f : todos)
        if (f.compare(info.fileName(), Qt::CaseInsensitive) == 0) return info.dir().absoluteFilePath(f);
    return {};
}

bool ExisteFormulario(const QString &archivo) { return !RutaDefinicionFormulario(archivo).isEmpty(); }

QString CarpetaCacheReportes() { return DLL_Sistema::CarpetaTemporal() + QStringLiteral("/TVM_RPT_CACHE"); }

QString ResuelveArchivoReporte(const QString &ArchivoIndicado, const QString &Tipo)
{
    const QString app = CarpetaFormularios();
    QString archivo = ArchivoIndicado;
    if (archivo.isEmpty()) archivo = archivoPorDefecto(Tipo);
    if (!terminaEnRpt(archivo)) archivo = app + archivo.trimmed() + kRpt;
    // A relative path lies in the report folder, as the suite's lie in its program folder.
    else if (QDir::isRelativePath(QString(archivo.trimmed()).replace(u'\\', u'/'))) archivo = app + archivo.trimmed();
    if (!ExisteFormulario(archivo)) {
        Cajas().Muestra(QStringLiteral("No se encuentra el Archivo ") + archivo + QStringLiteral(" (") + Tipo +
                            QStringLiteral(")") + QStringLiteral(" por favor verifique la configuracion de Reportes") +
                            QStringLiteral("\r\n") + QStringLiteral(" Se tomara en su lugar el formulario ") + app +
                            Tipo + kRpt,
                        EstiloCaja::Critico + EstiloCaja::Aceptar, QStringLiteral("Aviso al Operador"));
        archivo = app + Tipo + kRpt;
    }
    // A missing form goes on as it is, never served from the copies: the print names it.
    if (!ExisteFormulario(archivo)) return archivo;
    return copiaLocal(archivo);
}
