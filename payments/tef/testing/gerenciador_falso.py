#!/usr/bin/env python3
"""A fake TEF manager for tests, written from the exchange rules of the
managers (not from the client's code).

It watches a request file, checks every request it takes and answers from a
script, writing each status and reply file whole (under another name, then
renamed). Three dialects:

  txt        key/value files: "FFF-SSS = value" lines in ascending order,
             CR LF, Windows-1252, trailer "999-999 = 0" last; a status file
             echoing header and ID, then (for the operations that involve the
             customer) a reply file.
  banese     one-line commands ("SP0001TTTTC" + 12 digits, "SP0001TTTTL",
             "SP0001TTTTM", "CF0000TTTT00"); a status file, then a reply whose
             columns 19-20 hold the result and 25 on the receipt or message.
  ticketcar  field files 500-000.. with the trailer last; a status file with
             517-000 (0 or an error, its text in 517-001) and a reply with
             514-000 receipt lines in 515-nnn.

Configuration: a JSON file given by --config:
  {"modo": "txt", "req": ..., "resp": ..., "sts": ..., "tmp": ...,
   "saida": folder, "passos": [step, ...], "vida": seconds}
Each request takes the first step not yet used whose "header" is its header
(or that names none). A step may hold:
  "status":   "normal" | "atraso" (after "atraso" seconds) | "nenhum"
  "resposta": "aprovar" | "recusar" | "nunca" | "outro_id" | "sem_trailer"
  "campos":   fields written into the reply (key -> value), "comprovante":
              receipt lines, "via2": lines of the second copy
  banese:     "resultado" ("00" approves), "texto"
  ticketcar:  "erro" (a text: 517-000 = 1)
The saida folder gets every request as NNN-<header>.txt, "erros.txt" with
each rule a request broke, "pid" with this process's id; a file "parar"
there ends it.
"""
import json
import os
import re
import select
import sys
import time


def esperar(segundos):
    """Waits so long. time.sleep waits for an instant of the monotonic clock,
    which a faked clock (a run under faketime) refuses with EINVAL; a wait
    of so many seconds holds under either."""
    select.select([], [], [], segundos)

LINHA = re.compile(r"^(\d{3,})-(\d{3}) = (.*)$")
COM_RESPOSTA = {"ADM", "CRT", "CHQ", "CNC", "PRE", "CDP", "PIX"}
SO_STATUS = {"ATV", "CNF", "NCN"}


class Gerenciador:
    def __init__(self, config):
        self.c = config
        self.modo = config.get("modo", "txt")
        self.saida = config["saida"]
        os.makedirs(self.saida, exist_ok=True)
        self.passos = list(config.get("passos", []))
        self.numero = 0
        self.nsu = int(config.get("nsu_inicial", 1000))

    # ---- records --------------------------------------------------------

    def erro(self, texto):
        with open(os.path.join(self.saida, "erros.txt"), "a", encoding="utf-8") as f:
            f.write(texto + "\n")

    def guardar(self, nome, dados):
        self.numero += 1
        with open(os.path.join(self.saida, "%03d-%s.txt" % (self.numero, nome)), "wb") as f:
            f.write(dados)

    def passo(self, header):
        for i, p in enumerate(self.passos):
            if p.get("header") in (None, header):
                return self.passos.pop(i)
        return {}

    # ---- writing whole files --------------------------------------------

    def escrever(self, arquivo, linhas):
        temporario = arquivo + ".gerenciador"
        with open(temporario, "wb") as f:
            f.write("".join(l + "\r\n" for l in linhas).encode("cp1252"))
        os.replace(temporario, arquivo)

    def esperar_apagado(self, arquivo, limite=30):
        fim = time.time() + limite
        while os.path.exists(arquivo) and time.time() < fim:
            esperar(0.005)

    # ---- checks ---------------------------------------------------------

    def decodificar(self, dados, nome):
        if any(b >= 0x80 for b in dados):
            try:
                dados.decode("utf-8")
                self.erro("%s: texto em UTF-8 (esperado Windows-1252)" % nome)
            except UnicodeDecodeError:
                pass
        try:
            texto = dados.decode("cp1252")
        except UnicodeDecodeError:
            self.erro("%s: bytes fora de Windows-1252" % nome)
            texto = dados.decode("latin-1")
        if not texto.endswith("\r\n"):
            self.erro("%s: arquivo sem CR LF no fim (incompleto?)" % nome)
        if re.search(r"(?<!\r)\n|\r(?!\n)", texto):
            self.erro("%s: quebra de linha que não é CR LF" % nome)
        return [l for l in texto.split("\r\n") if l != ""]

    def conferir_campos(self, linhas, nome):
        campos = {}
        chaves = []
        for l in linhas:
            m = LINHA.match(l)
            if not m:
                self.erro("%s: linha fora do formato: %r" % (nome, l))
                continue
            chave = "%s-%s" % (m.group(1), m.group(2))
            if chave in campos:
                self.erro("%s: chave repetida %s" % (nome, chave))
            if m.group(3) == "":
                self.erro("%s: valor vazio em %s" % (nome, chave))
            campos[chave] = m.group(3)
            chaves.append(chave)
        if not linhas or linhas[-1] != "999-999 = 0":
            self.erro("%s: o trailer 999-999 = 0 não é a última linha" % nome)
        if sum(1 for l in linhas if l.startswith("999-999 ")) != 1:
            self.erro("%s: trailer ausente ou repetido" % nome)
        return campos, chaves

    # ---- the txt dialect ------------------------------------------------

    def atender_txt(self, dados):
        linhas = self.decodificar(dados, "requisição")
        campos, chaves = self.conferir_campos(linhas, "requisição")
        if [c.lower() for c in chaves] != sorted(c.lower() for c in chaves):
            self.erro("requisição: chaves fora da ordem crescente: %s" % chaves)
        header = campos.get("000-000", "?")
        ident = campos.get("001-000", "")
        if not ident.isdigit():
            self.erro("requisição %s: ID inválido %r" % (header, ident))
        self.guardar(header, dados)
        p = self.passo(header)
        modo_status = p.get("status", "normal")
        if modo_status == "nenhum":
            return
        if modo_status == "atraso":
            esperar(float(p.get("atraso", 2)))
        self.escrever(self.c["sts"], ["000-000 = " + header, "001-000 = " + ident, "999-999 = 0"])
        if header in SO_STATUS or header not in COM_RESPOSTA:
            return
        resposta = p.get("resposta", "aprovar")
        if resposta == "nunca":
            return
        if resposta in ("outro_id", "sem_trailer"):
            ruim = self.resposta(header, ident, campos, p, aprovada=True)
            if resposta == "outro_id":
                ruim = [("001-000 = %d" % (int(ident) - 1)) if l.startswith("001-000") else l for l in ruim]
            else:
                ruim = [l for l in ruim if not l.startswith("999-999")]
            self.escrever(self.c["resp"], ruim)
            self.esperar_apagado(self.c["resp"])
        self.escrever(self.c["resp"], self.resposta(header, ident, campos, p, resposta != "recusar"))

    def resposta(self, header, ident, req, p, aprovada):
        self.nsu += 1
        r = {"000-000": header, "001-000": ident}
        for k in ("002-000", "003-000", "004-000"):
            if k in req:
                r[k] = req[k]
        if aprovada:
            r["009-000"] = "0"
            r["010-000"] = "REDEFALSA"
            r["012-000"] = "%06d" % self.nsu
            r["013-000"] = "A%05d" % self.nsu
            r["022-000"] = time.strftime("%d%m%Y")
            r["023-000"] = time.strftime("%H%M%S")
            r["027-000"] = "F%s" % ident
            comprovante = p.get("comprovante", ["COMPROVANTE %s" % header, "VALOR %s" % req.get("003-000", "0"),
                                                "NSU %06d" % self.nsu])
            via2 = p.get("via2", [])
            r["028-000"] = str(len(comprovante))
            for i, l in enumerate(comprovante + via2, 1):
                r["029-%03d" % i] = '"%s"' % l
            if header == "CDP":
                r["007-000"] = "12345678909"
        else:
            r["009-000"] = "5"
            r["030-000"] = "TRANSACAO NEGADA"
        r.update(p.get("campos", {}))
        linhas = ["%s = %s" % (k, v) for k, v in sorted(r.items()) if v != ""]
        return linhas + ["999-999 = 0"]

    # ---- the Banese dialect ---------------------------------------------

    def atender_banese(self, dados):
        linhas = self.decodificar(dados, "requisição")
        linha = linhas[0] if linhas else ""
        if len(linhas) != 1:
            self.erro("requisição Banese: %d linhas" % len(linhas))
        m = re.match(r"^(SP0001TTTTC\d{12}|SP0001TTTTL|SP0001TTTTM|CF0000TTTT00)$", linha)
        if not m:
            self.erro("requisição Banese fora do formato: %r" % linha)
        self.guardar("BANESE-" + linha[:11], dados)
        if linha.startswith("CF"):
            return
        p = self.passo(linha[10:11])
        if p.get("status", "normal") == "nenhum":
            return
        self.escrever(self.c["sts"], ["OK"])
        resultado = p.get("resultado", "00")
        texto = p.get("texto", "BANESE CARD COMPROVANTE DE VENDA".ljust(40) + ("VALOR " + linha[11:]).ljust(40))
        self.escrever(self.c["resp"], ["0" * 18 + resultado + "XXXX" + texto])

    # ---- the TicketCar dialect ------------------------------------------

    def atender_ticketcar(self, dados):
        linhas = self.decodificar(dados, "requisição")
        campos, _ = self.conferir_campos(linhas, "requisição TicketCar")
        tipo = campos.get("500-000", "?")
        self.guardar("TCS-" + tipo, dados)
        p = self.passo(tipo)
        if p.get("status", "normal") == "nenhum":
            return
        if p.get("erro"):
            self.escrever(self.c["sts"], ["517-000 = 1", "517-001 = " + p["erro"]])
            return
        comprovante = p.get("comprovante", ["TICKET CAR", "VALOR " + campos.get("510-000", "0")])
        resposta = ["514-000 = %d" % len(comprovante)]
        resposta += ['515-%03d = "%s"' % (i, l) for i, l in enumerate(comprovante, 1)]
        resposta += ["%s = %s" % kv for kv in sorted(p.get("campos", {}).items())]
        self.escrever(self.c["resp"], resposta)
        self.escrever(self.c["sts"], ["517-000 = 0"])

    # ---- the loop -------------------------------------------------------

    def rodar(self):
        with open(os.path.join(self.saida, "pid"), "w") as f:
            f.write(str(os.getpid()))
        fim = time.time() + float(self.c.get("vida", 120))
        parar = os.path.join(self.saida, "parar")
        atender = {"txt": self.atender_txt, "banese": self.atender_banese,
                   "ticketcar": self.atender_ticketcar}[self.modo]
        while time.time() < fim and not os.path.exists(parar):
            req = self.c["req"]
            if not os.path.exists(req):
                esperar(0.005)
                continue
            try:
                with open(req, "rb") as f:
                    dados = f.read()
                os.remove(req)
            except OSError:
                continue
            atender(dados)


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "--config":
        sys.exit("uso: gerenciador_falso.py --config arquivo.json")
    with open(sys.argv[2], encoding="utf-8") as f:
        config = json.load(f)
    Gerenciador(config).rodar()


if __name__ == "__main__":
    main()
