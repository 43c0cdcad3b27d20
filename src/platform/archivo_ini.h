#pragma once
// Reader of the suite's settings files (hb725lt.ini): sections and keys are
// found without regard to letter case, and section names may hold "|".

#include <QHash>
#include <QString>

class DLL_ArchivoIni {
public:
    // The key's value, or `defecto` when the file, the section or the key is
    // absent. A bare file name is looked up in the user's configuration
    // folder (DLL_Sistema::CarpetaConfiguracion) and then in the program folder.
    QString LeeIni(const QString &archivo, const QString &seccion, const QString &clave,
                   const QString &defecto = {});
    // Where a bare file name resolves (the first folder holding it; the
    // settings folder when none does).
    static QString RutaArchivo(const QString &archivo);
    // Forget what was read, so the next read sees the file again.
    void Olvida() { cache_.clear(); }

    // Parses INI text: section → key → value (names lower-cased).
    static QHash<QString, QHash<QString, QString>> Interpreta(const QByteArray &contenido);

private:
    struct Leido {
        qint64 modificado = -1;
        QHash<QString, QHash<QString, QString>> secciones;
    };
    QHash<QString, Leido> cache_;
};
