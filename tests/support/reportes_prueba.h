#pragma once
// A report folder of a test's own: $V_TESKA_REPORTES points at a temporary
// folder while the object lives, and definitions are written into it.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

class CarpetaReportesPrueba {
public:
    CarpetaReportesPrueba() : anterior_(qgetenv("V_TESKA_REPORTES"))
    {
        qputenv("V_TESKA_REPORTES", dir_.path().toLocal8Bit());
    }
    ~CarpetaReportesPrueba()
    {
        if (anterior_.isEmpty()) qunsetenv("V_TESKA_REPORTES");
        else qputenv("V_TESKA_REPORTES", anterior_);
    }
    CarpetaReportesPrueba(const CarpetaReportesPrueba &) = delete;
    CarpetaReportesPrueba &operator=(const CarpetaReportesPrueba &) = delete;

    // Writes "<nombre>.json".
    void define(const QString &nombre, const QByteArray &json)
    {
        QFile f(dir_.filePath(nombre + QStringLiteral(".json")));
        if (f.open(QIODevice::WriteOnly)) f.write(json);
    }
    QString ruta() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray anterior_;
};
