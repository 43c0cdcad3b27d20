#!/usr/bin/python3
"""An FTP server for the tests (pyftpdlib), on 127.0.0.1 and a port of its own choosing.

It prints "PUERTO <n>" once it listens, serves one folder to one user, and
ends when its standard input closes.

  --carpeta DIR          the folder it serves (the user's root)
  --usuario U            the user it accepts; the password comes in the
                         environment variable SERVIDOR_FTP_CLAVE
  --registro F           appends every command it receives to F, one a line
                         (a password as "PASS ***")
  --rechazar NOMBRE:N    refuses the first N uploads of a file named NOMBRE
                         with "550 Subida rechazada." (repeatable)
  --sin-mlsd             answers MLSD as an unknown command (LIST only)
  --certificado F --clave-privada F
                         explicit FTPS (AUTH TLS) required, with that certificate
"""

import argparse
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--carpeta", required=True)
    p.add_argument("--usuario", required=True)
    p.add_argument("--registro")
    p.add_argument("--rechazar", action="append", default=[])
    p.add_argument("--sin-mlsd", action="store_true")
    p.add_argument("--certificado")
    p.add_argument("--clave-privada")
    a = p.parse_args()

    autorizador = DummyAuthorizer()
    autorizador.add_user(a.usuario, os.environ.get("SERVIDOR_FTP_CLAVE", ""), a.carpeta, perm="elradfmwMT")

    base = FTPHandler
    if a.certificado:
        from pyftpdlib.handlers import TLS_FTPHandler
        base = TLS_FTPHandler

    rechazos = {}
    for r in a.rechazar:
        nombre, _, veces = r.rpartition(":")
        rechazos[nombre] = int(veces)
    registro = open(a.registro, "a", buffering=1) if a.registro else None
    cerrojo = threading.Lock()

    class Manejador(base):
        def pre_process_command(self, line, cmd, arg):
            if registro:
                with cerrojo:
                    registro.write(("PASS ***" if cmd == "PASS" else line) + "\n")
            return super().pre_process_command(line, cmd, arg)

        def ftp_STOR(self, file, mode="w"):
            nombre = os.path.basename(file)
            if rechazos.get(nombre, 0) > 0:
                rechazos[nombre] -= 1
                self.respond("550 Subida rechazada.")
                return
            return super().ftp_STOR(file, mode)

    if a.sin_mlsd:
        Manejador.proto_cmds = dict(base.proto_cmds)
        del Manejador.proto_cmds["MLSD"]
    Manejador.authorizer = autorizador
    Manejador.banner = "Servidor FTP de prueba"
    Manejador.auth_failed_timeout = 0
    if a.certificado:
        Manejador.certfile = a.certificado
        Manejador.keyfile = a.clave_privada
        Manejador.tls_control_required = True
        Manejador.tls_data_required = True
        # pyftpdlib 1.5.7 drops a data connection whose TLS handshake
        # starts before the transfer command (libcurl starts it at once):
        # it must stay readable while the handshake runs (fixed upstream
        # after 1.5.7).
        from pyftpdlib.handlers import TLS_DTPHandler

        class DatosTls(TLS_DTPHandler):
            def readable(self):
                return getattr(self, "_ssl_accepting", False) or super().readable()

        Manejador.dtp_handler = DatosTls

    servidor = FTPServer(("127.0.0.1", 0), Manejador)
    print("PUERTO", servidor.address[1], flush=True)

    def vigila():
        sys.stdin.read()
        servidor.close_all()
        os._exit(0)

    threading.Thread(target=vigila, daemon=True).start()
    servidor.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
