#!/usr/bin/python3
"""An SMTP sink for the tests, on 127.0.0.1 and a port of its own choosing.

It prints "PUERTO <n>" once it listens, keeps each message it accepts as a
JSON file (<n>.json, numbered from 1) in the folder it is given, and ends
when its standard input closes.

  --carpeta DIR         where the messages go
  --modo plano|starttls|tls
                        plain SMTP, STARTTLS required, or TLS from the first byte
  --certificado F --clave-privada F
                        the server's certificate and key (starttls, tls)
  --usuario U           the login it accepts; the password comes in the
                        environment variable SUMIDERO_CLAVE. Without a user no
                        authentication is asked for.

A recipient holding "rechazado" is refused at RCPT; a message to a recipient
holding "rechazar.mensaje" is refused at DATA.
"""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import socket
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Manejador:
    def __init__(self, carpeta):
        self.carpeta = carpeta
        self.numero = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if "rechazado" in address:
            return "550 5.1.1 Destinatario desconocido"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if any("rechazar.mensaje" in r for r in envelope.rcpt_tos):
            return "554 5.6.0 Mensaje rechazado"
        mensaje = email.message_from_bytes(envelope.original_content or envelope.content,
                                           policy=email.policy.default)
        texto = html = None
        adjuntos = []
        for parte in mensaje.walk():
            if parte.is_multipart():
                continue
            disposicion = parte.get_content_disposition()
            datos = parte.get_payload(decode=True) or b""
            if disposicion == "attachment":
                adjuntos.append({"nombre": parte.get_filename(), "tipo": parte.get_content_type(),
                                 "datos": base64.b64encode(datos).decode("ascii")})
            elif parte.get_content_type() == "text/plain" and texto is None:
                texto = parte.get_content()
            elif parte.get_content_type() == "text/html" and html is None:
                html = parte.get_content()
        login = None
        if isinstance(session.auth_data, LoginPassword):
            login = session.auth_data.login.decode("utf-8", "replace")
        elif isinstance(session.auth_data, (bytes, str)):
            login = session.auth_data.decode() if isinstance(session.auth_data, bytes) else session.auth_data
        tls = server.transport.get_extra_info("ssl_object") is not None or session.ssl is not None
        registro = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": login,
            "tls": tls,
            "from": str(mensaje.get("From", "")),
            "reply_to": str(mensaje.get("Reply-To", "")),
            "to": str(mensaje.get("To", "")),
            "subject": str(mensaje.get("Subject", "")),
            "texto": texto,
            "html": html,
            "adjuntos": adjuntos,
            "crudo": (envelope.original_content or envelope.content).decode("ascii", "replace"),
        }
        self.numero += 1
        destino = os.path.join(self.carpeta, "%d.json" % self.numero)
        with open(destino + ".tmp", "w", encoding="utf-8") as f:
            json.dump(registro, f, ensure_ascii=False)
        os.replace(destino + ".tmp", destino)
        return "250 OK"


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--carpeta", required=True)
    a.add_argument("--modo", default="plano", choices=["plano", "starttls", "tls"])
    a.add_argument("--certificado")
    a.add_argument("--clave-privada")
    a.add_argument("--usuario")
    o = a.parse_args()
    clave = os.environ.get("SUMIDERO_CLAVE", "")

    contexto = None
    if o.modo != "plano":
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(o.certificado, o.clave_privada)

    def autentica(server, session, envelope, mecanismo, datos):
        if isinstance(datos, LoginPassword) and datos.login.decode() == o.usuario \
                and datos.password.decode() == clave:
            return AuthResult(success=True, auth_data=datos)
        return AuthResult(success=False, handled=False)

    manejador = Manejador(o.carpeta)

    def protocolo():
        opciones = dict(hostname="sumidero.prueba", data_size_limit=50 * 1024 * 1024)
        if o.usuario:
            opciones.update(authenticator=autentica, auth_required=True)
        if o.modo == "starttls":
            opciones.update(tls_context=contexto, require_starttls=True, auth_require_tls=True)
        else:
            opciones.update(auth_require_tls=False)
        return SMTP(manejador, **opciones)

    lazo = asyncio.new_event_loop()
    asyncio.set_event_loop(lazo)
    enchufe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    enchufe.bind(("127.0.0.1", 0))
    enchufe.listen(8)
    servidor = lazo.run_until_complete(
        lazo.create_server(protocolo, sock=enchufe, ssl=contexto if o.modo == "tls" else None))
    print("PUERTO %d" % enchufe.getsockname()[1], flush=True)

    def espera_fin():
        sys.stdin.read()
        lazo.call_soon_threadsafe(lazo.stop)

    threading.Thread(target=espera_fin, daemon=True).start()
    try:
        lazo.run_forever()
    finally:
        servidor.close()


if __name__ == "__main__":
    main()
