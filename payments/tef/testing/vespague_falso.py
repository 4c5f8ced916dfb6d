#!/usr/bin/env python3
"""A fake V&SPague client for tests, written from the client's wire rules
(not from the program's code).

It listens on a loopback TCP port and plays a scripted conversation. The
wire: every message is parameter lines, each ending in CR LF, in
Windows-1252; a line is a lower-case name, "=" (blanks around it allowed) and
the value in double quotes; a value may span lines and ends only at a quote
followed by a line break; the message ends with the terminator CR LF, TAB TAB,
CR LF, TAB TAB TAB, CR LF, TAB TAB, CR LF, TAB. A list value is its items,
each quoted, joined by ";", quoted once more as a whole.

A service request ("servico") carries "sequencial" and "retorno"; a
collection step answer carries "automacao_coleta_sequencial" and
"automacao_coleta_retorno" (0 an answer in "automacao_coleta_informacao", 9
the step aborted). Every frame is checked and kept.

Configuration (--config JSON):
  {"porta": n (0: any free port), "saida": folder, "vida": seconds,
   "passos": [step, ...]}
Positional arguments "host port" (as the program is started by the point of
sale) override the port.

Each frame takes the next step. "iniciar" and "finalizar" that the next step
does not expect are answered at once with status 1 ("auto"); so is the
collection abort that acknowledges a status 9 this fake sent (no answer).
A step may hold:
  "espera":   {name: value} the frame must carry (null: must not carry)
  "resposta": {name: value} the reply (a list value goes in the list
              encoding); "sequencial" and "servico" default to the
              request's for a service reply, "retorno" to 1
  "silencio": true: no reply (the program's wait times out)
  "fechar":   true: the connection is closed without a reply
  "fechar_depois": true: the connection is closed after the reply
  "atraso":   seconds before the reply
The saida folder gets every frame as NNN-<kind>.txt (the bytes received),
"erros.txt" with each rule a frame broke, "porta" and "pid"; a file "parar"
there ends it.
"""
import json
import os
import re
import select
import socket
import sys
import time


def esperar(segundos):
    """Waits so long. time.sleep waits for an instant of the monotonic clock,
    which a faked clock (a run under faketime) refuses with EINVAL; a wait
    of so many seconds holds under either."""
    select.select([], [], [], segundos)

TERMINADOR = b"\r\n\t\t\r\n\t\t\t\r\n\t\t\r\n\t"
LINHA = re.compile(r'^([a-z0-9_]+) ?= ?"(.*)$', re.S)


def lista(itens):
    return ";".join('"%s"' % i for i in itens)


class Cliente:
    def __init__(self, config, porta):
        self.c = config
        self.saida = config["saida"]
        self.passos = list(config.get("passos", []))
        self.porta = porta
        self.n = 0
        self.ultimo_retorno_enviado = None
        self.ultimo_servico = 0
        os.makedirs(self.saida, exist_ok=True)

    # ---- records ----

    def erro(self, texto):
        with open(os.path.join(self.saida, "erros.txt"), "a", encoding="utf-8") as f:
            f.write("quadro %03d: %s\n" % (self.n, texto))

    def guardar(self, bruto, tipo):
        nome = os.path.join(self.saida, "%03d-%s.txt" % (self.n, tipo))
        with open(nome + ".tmp", "wb") as f:
            f.write(bruto)
        os.replace(nome + ".tmp", nome)

    # ---- the wire ----

    def ler_quadro(self, bruto):
        """The parameters of a frame (terminator removed), checking the rules."""
        try:
            texto = bruto.decode("cp1252")
        except UnicodeDecodeError as e:
            self.erro("não é Windows-1252: %s" % e)
            texto = bruto.decode("latin-1")
        if not texto.endswith("\r\n"):
            self.erro("a última linha não termina em CR LF")
        if re.search(r"(?<!\r)\n", texto) or re.search(r"\r(?!\n)", texto):
            self.erro("quebra de linha que não é CR LF")
        linhas = texto.split("\r\n")
        if linhas and linhas[-1] == "":
            linhas.pop()
        params = {}
        i = 0
        while i < len(linhas):
            m = LINHA.match(linhas[i])
            if not m:
                self.erro("linha fora da forma nome=\"valor\": %r" % linhas[i])
                i += 1
                continue
            nome, resto = m.group(1), m.group(2)
            partes = [resto]
            # The value ends at a quote that ends a line.
            while not partes[-1].endswith('"'):
                i += 1
                if i >= len(linhas):
                    self.erro("valor de %s sem aspas de fecho" % nome)
                    partes.append('"')
                    break
                partes.append(linhas[i])
            valor = "\r\n".join(partes)[:-1]
            if nome in params:
                self.erro("parâmetro repetido: %s" % nome)
            params[nome] = valor
            i += 1
        return params

    def conferir(self, p):
        def inteiro(nome):
            v = p.get(nome)
            if v is None:
                self.erro("falta %s" % nome)
                return None
            if not re.fullmatch(r"-?\d+", v):
                self.erro("%s não é inteiro: %r" % (nome, v))
                return None
            return int(v)

        coleta = "automacao_coleta_sequencial" in p
        if coleta:
            if "servico" in p:
                self.erro("passo de coleta com servico")
            seq = inteiro("automacao_coleta_sequencial")
            ret = inteiro("automacao_coleta_retorno")
            if ret not in (0, 9):
                self.erro("retorno de coleta %r (esperado 0 ou 9)" % ret)
            if ret == 9 and "automacao_coleta_informacao" in p:
                self.erro("passo abortado com informação")
            return "coleta", seq, ret
        servico = p.get("servico")
        if not servico:
            self.erro("mensagem sem servico")
            servico = "?"
        seq = inteiro("sequencial")
        ret = inteiro("retorno")
        if seq is not None and seq <= 0:
            self.erro("sequencial %d não positivo" % seq)
        finalizacao = servico == "executar" and ret in (0, 9)
        if not finalizacao and ret != 1:
            self.erro("retorno %r num pedido de serviço" % ret)
        # A new service takes the number after the last request's (a
        # confirmation or undo carries its transaction's own number).
        if seq is not None and not finalizacao and not self.reenvio and seq <= self.ultimo_servico:
            self.erro("sequencial %d não avança (último %d)" % (seq, self.ultimo_servico))
        if seq is not None:
            self.ultimo_servico = seq
        if servico == "iniciar":
            for n in ("aplicacao", "versao", "aplicacao_tela", "terminal"):
                if n not in p:
                    self.erro("iniciar sem %s" % n)
        if servico == "executar" and not p.get("transacao"):
            self.erro("executar sem transacao")
        return servico, seq, ret

    def quadro_resposta(self, p, resp):
        r = dict(resp)
        coleta = "automacao_coleta_sequencial" in r
        if not coleta:
            r.setdefault("servico", p.get("servico", ""))
            r.setdefault("sequencial", p.get("sequencial", p.get("automacao_coleta_sequencial", "0")))
            r.setdefault("retorno", 1)
        linhas = []
        for nome, valor in r.items():
            if isinstance(valor, list):
                valor = lista(valor)
            linhas.append('%s="%s"\r\n' % (nome, valor))
        retorno = r.get("automacao_coleta_retorno" if coleta else "retorno")
        self.ultimo_retorno_enviado = int(retorno) if retorno is not None else None
        return "".join(linhas).encode("cp1252") + TERMINADOR

    # ---- the conversation ----

    def responder(self, conn, bruto):
        self.n += 1
        p = self.ler_quadro(bruto)
        self.reenvio = bool(self.passos) and self.passos[0].get("reenvio", False)
        tipo, seq, ret = self.conferir(p)
        self.guardar(bruto, tipo)
        passo = self.passos[0] if self.passos else None
        esperado = (passo or {}).get("espera", {})
        if tipo == "coleta" and ret == 9 and self.ultimo_retorno_enviado == 9:
            self.ultimo_retorno_enviado = None
            return True   # the acknowledgement of our status 9
        if tipo in ("iniciar", "finalizar") and esperado.get("servico") != tipo:
            conn.sendall(self.quadro_resposta(p, {"retorno": 1}))
            return True
        if passo is None:
            self.erro("mensagem inesperada (%s)" % tipo)
            conn.sendall(self.quadro_resposta(p, {"retorno": 5, "mensagem": "Mensagem inesperada"}))
            return True
        self.passos.pop(0)
        for nome, valor in esperado.items():
            if valor is None:
                if nome in p:
                    self.erro("%s não devia vir (%r)" % (nome, p[nome]))
            elif p.get(nome) != str(valor):
                self.erro("%s = %r, esperado %r" % (nome, p.get(nome), str(valor)))
        if passo.get("fechar"):
            return False
        if passo.get("silencio"):
            return True
        esperar(passo.get("atraso", 0))
        conn.sendall(self.quadro_resposta(p, passo.get("resposta", {})))
        return not passo.get("fechar_depois")

    def parar(self):
        return os.path.exists(os.path.join(self.saida, "parar"))

    def rodar(self):
        srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        srv.bind(("127.0.0.1", self.porta))
        srv.listen(4)
        with open(os.path.join(self.saida, "porta.tmp"), "w") as f:
            f.write(str(srv.getsockname()[1]))
        os.replace(os.path.join(self.saida, "porta.tmp"), os.path.join(self.saida, "porta"))
        with open(os.path.join(self.saida, "pid.tmp"), "w") as f:
            f.write(str(os.getpid()))
        os.replace(os.path.join(self.saida, "pid.tmp"), os.path.join(self.saida, "pid"))
        fim = time.time() + self.c.get("vida", 120)
        while time.time() < fim and not self.parar():
            r, _, _ = select.select([srv], [], [], 0.05)
            if not r:
                continue
            conn, _ = srv.accept()
            buf = b""
            aberta = True
            while aberta and time.time() < fim and not self.parar():
                r, _, _ = select.select([conn], [], [], 0.05)
                if not r:
                    continue
                dados = conn.recv(65536)
                if not dados:
                    break
                buf += dados
                while aberta and TERMINADOR in buf:
                    quadro, buf = buf.split(TERMINADOR, 1)
                    aberta = self.responder(conn, quadro)
            conn.close()
        srv.close()


def main():
    args = sys.argv[1:]
    config = None
    pos = []
    i = 0
    while i < len(args):
        if args[i] == "--config":
            config = args[i + 1]
            i += 2
        else:
            pos.append(args[i])
            i += 1
    with open(config, encoding="utf-8") as f:
        c = json.load(f)
    porta = int(pos[1]) if len(pos) >= 2 else int(c.get("porta", 0))
    Cliente(c, porta).rodar()


if __name__ == "__main__":
    main()
