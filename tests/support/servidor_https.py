#!/usr/bin/python3
"""An HTTPS server for the tests, on 127.0.0.1 and a port of its own choosing.

It prints "PUERTO <n>" once it listens, serves one folder (GET and HEAD),
takes form posts (the one field "archivo") into that folder under the query's
"ruta_destino", and ends when its standard input closes.

  --carpeta DIR                      the folder it serves
  --certificado F --clave-privada F  its certificate and key (PEM)
  --registro F                       appends "METHOD path" of every request to F
"""

import argparse
import email.parser
import email.policy
import os
import ssl
import sys
import threading
import urllib.parse
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--carpeta", required=True)
    p.add_argument("--certificado", required=True)
    p.add_argument("--clave-privada", required=True)
    p.add_argument("--registro")
    a = p.parse_args()
    raiz = os.path.realpath(a.carpeta)
    registro = open(a.registro, "a", buffering=1) if a.registro else None
    cerrojo = threading.Lock()

    class Manejador(SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=raiz, **kwargs)

        def log_message(self, *args):
            pass

        def anota(self):
            if registro:
                with cerrojo:
                    registro.write(self.command + " " + self.path + "\n")

        def do_GET(self):
            self.anota()
            super().do_GET()

        def do_HEAD(self):
            self.anota()
            super().do_HEAD()

        def do_POST(self):
            self.anota()
            url = urllib.parse.urlsplit(self.path)
            destino = urllib.parse.parse_qs(url.query).get("ruta_destino", [""])[0]
            largo = int(self.headers.get("Content-Length", "0"))
            cuerpo = self.rfile.read(largo)
            tipo = self.headers.get("Content-Type", "")
            # The form read as a strict receiver reads it: one part, the field
            # "archivo", headers that parse; anything else is refused.
            forma = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
                b"Content-Type: " + tipo.encode("latin-1") + b"\r\n\r\n" + cuerpo)
            partes = list(forma.iter_parts()) if forma.get_content_type() == "multipart/form-data" else []
            nombre, datos = None, None
            if (len(partes) == 1 and not forma.defects and not partes[0].defects and
                    partes[0].get_param("name", header="content-disposition") == "archivo"):
                nombre = partes[0].get_filename()
                datos = partes[0].get_payload(decode=True)
            carpeta = os.path.realpath(os.path.join(raiz, destino.strip("/")))
            if nombre is None or not (carpeta + os.sep).startswith(raiz + os.sep):
                self.send_response(400)
                self.end_headers()
                self.wfile.write(b"Pedido incorrecto")
                return
            os.makedirs(carpeta, exist_ok=True)
            with open(os.path.join(carpeta, os.path.basename(nombre)), "wb") as f:
                f.write(datos)
            self.send_response(200)
            self.send_header("Content-Length", "2")
            self.end_headers()
            self.wfile.write(b"OK")

    servidor = ThreadingHTTPServer(("127.0.0.1", 0), Manejador)
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(a.certificado, a.clave_privada)
    servidor.socket = contexto.wrap_socket(servidor.socket, server_side=True)
    threading.Thread(target=servidor.serve_forever, daemon=True).start()
    print("PUERTO %d" % servidor.server_address[1], flush=True)
    sys.stdin.read()
    servidor.shutdown()


if __name__ == "__main__":
    main()
