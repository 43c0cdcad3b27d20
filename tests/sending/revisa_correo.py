#!/usr/bin/python3
"""Reads a mail (the bytes an SMTP server received) on standard input and
prints, one a line, what a receiving server or a mail client would find
wrong with it; nothing when it is sound.

Two forms that Python's parser notes are not reported, because the usual
clients write and read them themselves: an attachment name as encoded
words between quotes (name="=?UTF-8?B?...?="), which is how Outlook and
Gmail read a name, beside its RFC 2231 form (filename*=), which wins where
it is understood.
"""

import base64
import email
import email.policy
import quopri
import re
import sys

ACEPTADOS = ("encoded word inside quoted string", "missing trailing whitespace after encoded-word",
             "duplicate parameter name")


def defectos_de(donde, lista, r):
    for d in lista:
        texto = str(d)
        if donde.startswith("adjunto") and any(a in texto for a in ACEPTADOS):
            continue
        r.append("%s: %s: %s" % (donde, type(d).__name__, texto))


def revisa(crudo):
    r = []
    lineas = crudo.split(b"\r\n")
    if any(b"\n" in l or b"\r" in l for l in lineas):
        r.append("un fin de linea que no es CR LF")
    for n, l in enumerate(lineas):
        if len(l) > 998:
            r.append("linea %d de %d octetos" % (n + 1, len(l)))
    if any(b > 127 for b in crudo):
        r.append("octetos de 8 bits en un mensaje de 7 bits")
    try:
        email.message_from_bytes(crudo, policy=email.policy.strict)
    except Exception as e:  # the strict policy raises on the first defect
        if not any(a in str(e) for a in ACEPTADOS):
            r.append("politica estricta: %r" % e)
    m = email.message_from_bytes(crudo, policy=email.policy.default)
    for campo in ("Date", "Message-ID", "From", "MIME-Version"):
        if len(m.get_all(campo) or []) != 1:
            r.append("%s: %d veces" % (campo, len(m.get_all(campo) or [])))
    fecha = m["Date"]
    if fecha is not None and (fecha.datetime is None or fecha.datetime.tzinfo is None):
        r.append("Date sin zona: %s" % fecha)
    if not re.fullmatch(r"<[A-Za-z0-9!#$%&'*+/=?^_`{|}~.-]+@[A-Za-z0-9.-]+>", str(m.get("Message-ID", ""))):
        r.append("Message-ID mal formado: %s" % m.get("Message-ID"))
    for campo in ("From", "To", "Cc", "Reply-To"):
        for valor in m.get_all(campo) or []:
            for a in valor.addresses:
                if not a.username or not a.domain:
                    r.append("%s: direccion incompleta: %s" % (campo, a))
    for palabra in re.findall(rb"=\?[^?\s]+\?[BbQq]\?[^?\s]*\?=", crudo):
        if len(palabra) > 75:
            r.append("palabra codificada de %d caracteres" % len(palabra))
        juego, forma, texto = palabra[2:-2].split(b"?")
        try:
            bytes_ = base64.b64decode(texto) if forma in b"Bb" else quopri.decodestring(texto.replace(b"_", b" "))
            bytes_.decode(juego.decode())
        except Exception as e:
            r.append("palabra codificada que no decodifica entera %s: %r" % (palabra.decode(), e))
    limites = []
    for n, parte in enumerate(m.walk()):
        adjunto = parte.get_content_disposition() == "attachment" or parte.get_filename() is not None
        donde = ("adjunto %d" if adjunto else "parte %d") % n
        defectos_de(donde, parte.defects, r)
        for campo, valor in parte.items():
            defectos_de(donde + " " + campo, getattr(valor, "defects", ()), r)
        if parte.is_multipart():
            limites.append(parte.get_boundary().encode())
            continue
        cte = parte.get("Content-Transfer-Encoding", "7bit").lower()
        if cte not in ("7bit", "base64", "quoted-printable"):
            r.append("%s: Content-Transfer-Encoding %s" % (donde, cte))
        if adjunto and parte.get_content_disposition() != "attachment":
            r.append("%s: sin Content-Disposition: attachment" % donde)
        if parte.get_content_maintype() == "text" and not adjunto:
            datos = parte.get_payload(decode=True)
            juego = parte.get_content_charset()
            if any(b > 127 for b in datos) and not juego:
                r.append("%s: texto de 8 bits sin charset" % donde)
            try:
                datos.decode(juego or "ascii")
            except (UnicodeDecodeError, LookupError) as e:
                r.append("%s: el texto no es %s: %r" % (donde, juego, e))
    for limite in limites:
        for l in lineas:
            if limite in l and l not in (b"--" + limite, b"--" + limite + b"--") and b"boundary=" not in l:
                r.append("el limite %s aparece en el contenido" % limite.decode())
                break
    return r


if __name__ == "__main__":
    for linea in revisa(sys.stdin.buffer.read()):
        print(linea)
