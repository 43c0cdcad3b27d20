// The FTP session's pure parts: the listings it reads (MLSD and both LIST
// forms), paths resolved against the current folder, the addresses handed
// to libcurl, and which failures count as the server's refusal.

#include "platform/cliente_ftp.h"

#include <gtest/gtest.h>

namespace {

// Seconds may be left out because a LIST line gives at most hours and minutes. Stating the time in
// UTC keeps the expected dates the same on a machine in any time zone.
QDateTime utc(int a, int m, int d, int h, int mi, int s = 0) { return QDateTime(QDate(a, m, d), QTime(h, mi, s), Qt::UTC); }

} // namespace

TEST(ListadoFtp, MlsdDejaFueraLaCarpetaYSuPadreYLeeTipoTamanoYFecha)
{
    // Six lines go in and three entries come out. The cdir and pdir lines are dropped by their
    // type, and the last one because it has no facts before a name. Facts come in a different
    // order on each line and once with capitals, so they have to be found by name and not by
    // position.
    const QByteArray datos = "type=cdir;modify=20240101000000; .\r\n"
                             "type=pdir;modify=20240101000000; ..\r\n"
                             "modify=20240531120005.123;perm=el;size=4096;type=dir;unique=1; Clientes\r\n"
                             "modify=20240531090405;perm=radfw;size=510;type=file; a b;c.pdf\r\n"
                             "Type=File;Size=0; vacio.txt\r\n"
                             "sin-hechos\r\n";
    const QList<EntradaFtp> e = LeeListadoMlsd(datos);
    // A fatal check, since the lines below index e[0] to e[2] and would read past the end of a
    // shorter list.
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].nombre, QStringLiteral("Clientes"));
    EXPECT_TRUE(e[0].directorio);
    // The fraction in 20240531120005.123 is dropped: had the .123 been kept as milliseconds, this
    // comparison with 12:00:05 would fail.
    EXPECT_EQ(e[0].modificado, utc(2024, 5, 31, 12, 0, 5));
    EXPECT_EQ(e[1].nombre, QStringLiteral("a b;c.pdf"));   // the name keeps its blanks and ";"
    EXPECT_FALSE(e[1].directorio);
    EXPECT_EQ(e[1].tamano, 510);
    EXPECT_EQ(e[1].modificado, utc(2024, 5, 31, 9, 4, 5));
    EXPECT_EQ(e[2].nombre, QStringLiteral("vacio.txt"));
    EXPECT_EQ(e[2].tamano, 0);
    // An entry without a modify fact is still listed. Its date stays invalid, so a caller must
    // test it before use.
    EXPECT_FALSE(e[2].modificado.isValid());
}

TEST(ListadoFtp, ListUnixYDosConElAnioQueFaltaTomadoDeHoy)
{
    const QByteArray formaUnix = "total 12\r\n"
                            "drwxr-xr-x   2 ftp      ftp          4096 May 31 12:00 Clientes\n"
                            "-rw-r--r--   1 ftp      ftp           510 Dec 30 23:59 viejo.pdf\n"
                            "-rw-r--r--   1 ftp      ftp            17 Jan  2  2019 con anio.txt\n"
                            "lrwxrwxrwx   1 ftp            4 Jun  1 08:00 enlace -> destino\n"
                            "-rw-r--r--   1 ftp      ftp             5 Jun  1 08:00 .\n";
    // Today is passed in as June 1st 2024, so the years worked out here do not change with the day
    // the test runs. Of the six lines, "total 12" and the "." entry are dropped, which leaves
    // four.
    const QList<EntradaFtp> e = LeeListadoList(formaUnix, QDate(2024, 6, 1));
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0].nombre, QStringLiteral("Clientes"));
    EXPECT_TRUE(e[0].directorio);
    EXPECT_EQ(e[0].modificado, utc(2024, 5, 31, 12, 0));
    // December is later than June 1st: last year's.
    EXPECT_EQ(e[1].modificado, utc(2023, 12, 30, 23, 59));
    EXPECT_EQ(e[1].tamano, 510);
    EXPECT_EQ(e[2].nombre, QStringLiteral("con anio.txt"));
    // When the line has a year where the time would be, the date is taken at midnight. The blanks
    // that pad the columns are skipped, but the one inside "con anio.txt" stays.
    EXPECT_EQ(e[2].modificado, utc(2019, 1, 2, 0, 0));
    EXPECT_EQ(e[3].nombre, QStringLiteral("enlace"));   // no group column, the link's target cut off

    // The DOS form writes month, day and a two-digit year with a 12-hour clock: 09:04PM becomes
    // 21:04 and 12:15AM becomes 00:15. The mark <DIR> stands where a file has its size.
    const QByteArray dos = "05-31-24  09:04PM       <DIR>          Clientes\r\n"
                           "05-31-24  12:15AM                  256 a.pdf\r\n";
    const QList<EntradaFtp> d = LeeListadoList(dos, QDate(2024, 6, 1));
    ASSERT_EQ(d.size(), 2);
    EXPECT_TRUE(d[0].directorio);
    EXPECT_EQ(d[0].modificado, utc(2024, 5, 31, 21, 4));
    EXPECT_EQ(d[1].nombre, QStringLiteral("a.pdf"));
    EXPECT_EQ(d[1].tamano, 256);
    EXPECT_EQ(d[1].modificado, utc(2024, 5, 31, 0, 15));
}

TEST(RutaFtp, ResuelveContraLaCarpetaActual)
{
    struct Caso {
        const char *actual, *destino, *esperada;
    };
    // A target that starts with "/" replaces the current folder, and any other is added to it.
    // From /a/b, "./c/../d" drops the ".", adds c, takes it off again at ".." and ends in /a/b/d.
    // Going up from the root stays at the root, and doubled or final slashes leave no empty part.
    const Caso casos[] = {
        {"/", "Clientes", "/Clientes"},
        {"/Clientes", "123/2024", "/Clientes/123/2024"},
        {"/Clientes/123", "..", "/Clientes"},
        {"/", "..", "/"},
        {"/a/b", "/x//y/", "/x/y"},
        {"/a/b", "./c/../d", "/a/b/d"},
        {"/a", "", "/a"},
        {"/a", " b ", "/a/ b "},   // blanks belong to the name
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ResuelveRutaFtp(QString::fromUtf8(c.actual), QString::fromUtf8(c.destino)), QString::fromUtf8(c.esperada))
            << c.actual << " + " << c.destino;
}

TEST(RutaFtp, LaDireccionCodificaCadaParteYRechazaHostsQueNoLoSon)
{
    ServidorFtp s;
    s.host = QStringLiteral("127.0.0.1");
    s.puerto = 2121;
    // libcurl takes the path of an FTP address as relative to the login folder, so the first slash
    // is written as %2F to start from the root.
    EXPECT_EQ(UrlFtp(s, QStringLiteral("/"), true), QByteArray("ftp://127.0.0.1:2121/%2F"));
    // With true as the last argument the address ends in "/", which libcurl reads as a folder to
    // list. Without it the last part would be taken for a file.
    EXPECT_EQ(UrlFtp(s, QStringLiteral("/Clientes/123"), true), QByteArray("ftp://127.0.0.1:2121/%2FClientes/123/"));
    // "ñ" becomes its two UTF-8 bytes, C3 B1. Left as they are, "?", "#" and "%" would be read as
    // a query, a fragment and an escape.
    EXPECT_EQ(UrlFtp(s, QStringLiteral("/a b/ñ?#%.pdf"), false),
              QByteArray("ftp://127.0.0.1:2121/%2Fa%20b/%C3%B1%3F%23%25.pdf"));
    // A line break would end the FTP command and turn the rest of the name into another one, so
    // such a path gets an empty address.
    EXPECT_TRUE(UrlFtp(s, QStringLiteral("/a\r\nDELE b"), false).isEmpty());
    // In an address "/" would begin the path and "@" would end a user name, so these hosts would
    // point somewhere else. Empty means refused, as with the path above.
    for (const char *host : {"", "otro/host", "usuario@host", "host nombre"}) {
        s.host = QString::fromUtf8(host);
        EXPECT_TRUE(UrlFtp(s, QStringLiteral("/"), true).isEmpty()) << host;
    }
    // An IPv6 address goes in brackets, which keeps its colons apart from the one before the port.
    s.host = QStringLiteral("::1");
    EXPECT_EQ(UrlFtp(s, QStringLiteral("/"), true), QByteArray("ftp://[::1]:2121/%2F"));
    // The host is still the valid ::1, so here it is the port 0 alone that leaves the address
    // empty.
    s.puerto = 0;
    EXPECT_TRUE(UrlFtp(s, QStringLiteral("/"), true).isEmpty());
}

TEST(RutaFtp, SoloUnaNegativaDelServidorCuentaComoRechazo)
{
    struct Caso {
        bool ok;
        int codigo;
        long respuesta;
        bool rechazo;
    };
    // A refusal needs a failed operation and a negative reply about it, here 550. A rejected login
    // is not counted although the server did answer 530, and neither are failures where no reply
    // came, which carry 0.
    const Caso casos[] = {
        {false, CURLE_REMOTE_FILE_NOT_FOUND, 550, true},
        {false, CURLE_UPLOAD_FAILED, 550, true},
        {false, CURLE_QUOTE_ERROR, 550, true},
        {false, CURLE_LOGIN_DENIED, 530, false},
        {false, CURLE_COULDNT_CONNECT, 0, false},
        {false, CURLE_OPERATION_TIMEDOUT, 0, false},
        {true, CURLE_OK, 226, false},
    };
    for (const Caso &c : casos) {
        // The result is filled in by hand, so the rule is tested without a server or a transfer.
        ResultadoFtp r;
        r.ok = c.ok;
        r.codigo = c.codigo;
        r.respuesta = c.respuesta;
        EXPECT_EQ(r.rechazo(), c.rechazo) << c.codigo;
    }
}
