#pragma once
// Reads a stored QR picture back with zbarimg (zbar-tools), as a phone
// would: the text it holds, and the tax authority's JSON inside its address.

#include <QByteArray>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QUrlQuery>

// The text of the QR code in the picture; empty when none is read.
inline QString LeeQR(const QByteArray &png, QString *error = nullptr)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty()) {
        if (error) *error = QStringLiteral("zbarimg is not installed (scripts/deps.sh installs zbar-tools)");
        return {};
    }
    QTemporaryFile archivo(QDir::tempPath() + QStringLiteral("/qrXXXXXX.png"));
    if (!archivo.open() || archivo.write(png) != png.size()) return {};
    archivo.close();
    QProcess p;
    p.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), archivo.fileName()});
    if (!p.waitForFinished(30000)) return {};
    if (error) *error = QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The JSON object that the authority's address carries in its "p".
inline QJsonObject JsonDeDireccionQR(const QString &direccion)
{
    const QUrl url(direccion);
    const QByteArray base64 = QUrlQuery(url).queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded).toLatin1();
    return QJsonDocument::fromJson(QByteArray::fromBase64(base64)).object();
}
