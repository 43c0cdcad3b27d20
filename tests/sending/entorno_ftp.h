#pragma once
// What the FTP tests share: a context of their own with scripted message
// boxes (no database: the transfer's settings are fixed for the test), a
// local folder, and a record of what the client reports besides its event.

#include "core/errores.h"
#include "core/sesion.h"
#include "sending/cls_ftp.h"
#include "support/servidor_ftp_prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline const QString kUsuarioFtp = QStringLiteral("prueba");
inline const QString kClaveFtp = QStringLiteral("clave de prueba");

class EntornoFtp : public ::testing::Test {
protected:
    EntornoFtp()
    {
        ctx.cajaMensajes = &cajas;
        FijaContexto(&ctx);
    }
    ~EntornoFtp() override { FijaContexto(nullptr); }

    QString local(const QString &nombre = {}) const
    {
        return nombre.isEmpty() ? carpeta_.path() + u'/' : QDir(carpeta_.path()).filePath(nombre);
    }
    static void escribe(const QString &ruta, const QByteArray &datos)
    {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
        f.write(datos);
    }
    static QByteArray lee(const QString &ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Bytes that tell their positions apart.
    static QByteArray bytes(int n)
    {
        QByteArray b;
        for (int i = 0; i < n; ++i) b.append(char('a' + i % 26 + (i / 26) % 3));
        return b;
    }

    ContextoAplicacion ctx;
    CajaMensajesGuionada cajas;

private:
    QTemporaryDir carpeta_;
};

// What the client writes besides its event, in order.
class AvisosGrabados : public AvisosFtp {
public:
    void ProgresoNotificacion(qint64 maximo, qint64 valor) override
    {
        registro << QStringLiteral("barra %1/%2").arg(valor).arg(maximo);
    }
    void TextoNotificacion(const QString &texto) override { registro << QStringLiteral("texto ") + texto; }
    void ErrorExtendido(const QString &texto) override { registro << QStringLiteral("FrmMsg ") + texto; }
    QStringList registro;
};
