// A stand-in for the CliSiTef client library in tests: a scripted player of
// the card dialogue. It exports the functions the binding resolves and
// appends each call it receives, with its arguments, to the file named by
// QUARV_CLISITEF_REGISTRO (one line, fields separated by "|"). The dialogue
// comes from the script file named by QUARV_CLISITEF_ROTEIRO, one line per
// entry, fields separated by "|":
//
//   inicia|<status>                       starts a block: the answer of IniciaFuncao
//   passo|<command>|<field>|<min>|<max>|<buffer>[|<answer>|<navigation>]
//                                         ("\\n" and "\\r" in the buffer are line breaks)
//                                         one step; the answer and navigation the
//                                         next Continua call must bring (empty: any)
//   fim|<status>                          the final status of the block (default 0)
//   cancelado|<status>                    the status after navigation -1 (default -2)
//   pendentes|<n>                         ObtemQuantidadeTransacoesPendentes (without
//                                         it: 1 while the record holds a start of the
//                                         coupon's transaction after its last Finaliza)
//   morre|<call>|<n>|<notice>             the process kills itself (SIGKILL) at the n-th
//                                         Continua of a dialogue ("continua"), or right
//                                         after a Finaliza whose confirmation is n
//                                         ("finaliza"), the line consumed first and the
//                                         notice written to the descriptor numbered by
//                                         QUARV_PDV_PRONTO (the test's kill loop)
//   direto|<status>|<reply>               EnviaRecebeSiTefDireto
//   pinpad|<status>|<area>                ObtemDadoPinPadDiretoEx and LeDigitoPinPad
//
// Each IniciaFuncao consumes the first block (the file is rewritten without
// it, so a block survives a program killed mid-dialogue only if it had not
// started); the other lines stay. A call whose answer or navigation differs
// from the script is recorded as "Divergencia|...". Texts are bytes as the
// script holds them (tests write the script in Windows-1252). The
// configuration answers QUARV_CLISITEF_STATUS (default 0). Built once with
// every export and once without "LeDigitoPinPad".
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Registrar(const std::string& linha) {
    const char* arquivo = std::getenv("QUARV_CLISITEF_REGISTRO");
    if (!arquivo || !*arquivo) return;
    if (FILE* f = std::fopen(arquivo, "ab")) {
        std::fputs((linha + "\n").c_str(), f);
        std::fclose(f);
    }
}

std::string Texto(const char* s) { return s ? s : ""; }

std::vector<std::string> Campos(const std::string& linha) {
    std::vector<std::string> r(1);
    for (char c : linha) {
        if (c == '|') r.emplace_back();
        else r.back() += c;
    }
    return r;
}

int Numero(const std::vector<std::string>& c, size_t i, int padrao) {
    return i < c.size() && !c[i].empty() ? std::atoi(c[i].c_str()) : padrao;
}

// "\n" and "\r" of a buffer in the script are the bytes.
std::string Quebras(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == 'r')) {
            r += s[++i] == 'n' ? '\n' : '\r';
        } else {
            r += s[i];
        }
    }
    return r;
}

std::vector<std::string> LerRoteiro() {
    std::vector<std::string> linhas;
    const char* arquivo = std::getenv("QUARV_CLISITEF_ROTEIRO");
    if (!arquivo || !*arquivo) return linhas;
    FILE* f = std::fopen(arquivo, "rb");
    if (!f) return linhas;
    std::string atual;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c == '\n') {
            if (!atual.empty() && atual.back() == '\r') atual.pop_back();
            linhas.push_back(atual);
            atual.clear();
        } else {
            atual += static_cast<char>(c);
        }
    }
    if (!atual.empty()) linhas.push_back(atual);
    std::fclose(f);
    return linhas;
}

void GravarRoteiro(const std::vector<std::string>& linhas) {
    const char* arquivo = std::getenv("QUARV_CLISITEF_ROTEIRO");
    if (!arquivo || !*arquivo) return;
    if (FILE* f = std::fopen(arquivo, "wb")) {
        for (const std::string& l : linhas) std::fputs((l + "\n").c_str(), f);
        std::fclose(f);
    }
}

bool Tipo(const std::string& linha, const char* tipo) {
    const size_t n = std::strlen(tipo);
    return linha.compare(0, n, tipo) == 0 && (linha.size() == n || linha[n] == '|');
}

// The first line of a kind outside the blocks' own entries.
std::vector<std::string> Global(const char* tipo) {
    for (const std::string& l : LerRoteiro())
        if (Tipo(l, tipo)) return Campos(l);
    return {};
}

struct TPasso {
    int comando = 0, campo = 0, minimo = 0, maximo = 0;
    std::string buffer, resposta, navegacao;
    bool conferirResposta = false, conferirNavegacao = false;
};

// The dialogue being played.
struct TDialogo {
    bool ativo = false;
    std::vector<TPasso> passos;
    size_t proximo = 0;
    int fim = 0, cancelado = -2;
    const TPasso* anterior = nullptr;
} dialogo;

void Conferir(const std::string& buffer, int navegacao) {
    const TPasso* p = dialogo.anterior;
    if (!p) return;
    if (p->conferirResposta && buffer != p->resposta)
        Registrar("Divergencia|passo " + std::to_string(dialogo.proximo) + "|resposta esperada " + p->resposta +
                  "|recebida " + buffer);
    if (p->conferirNavegacao && std::to_string(navegacao) != p->navegacao)
        Registrar("Divergencia|passo " + std::to_string(dialogo.proximo) + "|navegacao esperada " + p->navegacao +
                  "|recebida " + std::to_string(navegacao));
}

// The "morre" line for the call, if n matches: consumed, the notice given,
// the process killed.
void Morrer(const char* chamada, int n) {
    std::vector<std::string> linhas = LerRoteiro(), restantes;
    bool morre = false;
    std::string aviso;
    for (const std::string& l : linhas) {
        const std::vector<std::string> c = Campos(l);
        if (!morre && Tipo(l, "morre") && c.size() > 2 && c[1] == chamada && Numero(c, 2, -1) == n) {
            morre = true;
            aviso = c.size() > 3 ? c[3] : std::string();
            continue;
        }
        restantes.push_back(l);
    }
    if (!morre) return;
    GravarRoteiro(restantes);
    if (const char* fd = std::getenv("QUARV_PDV_PRONTO"); fd && *fd && std::atoi(fd) >= 0)
        (void)!::write(std::atoi(fd), aviso.data(), aviso.size());
    ::kill(::getpid(), SIGKILL);
}

// Whether the record holds a start of the coupon's transaction after the
// coupon's last Finaliza.
bool PendenteNoRegistro(const std::string& cupom) {
    const char* arquivo = std::getenv("QUARV_CLISITEF_REGISTRO");
    if (!arquivo || !*arquivo || cupom.empty()) return false;
    FILE* f = std::fopen(arquivo, "rb");
    if (!f) return false;
    bool pendente = false;
    std::string l;
    for (int c;;) {
        c = std::fgetc(f);
        if (c != '\n' && c != EOF) {
            l += static_cast<char>(c);
            continue;
        }
        const std::vector<std::string> campos = Campos(l);
        if (Tipo(l, "Inicia") && campos.size() > 3 && campos[3] == cupom) pendente = true;
        if (Tipo(l, "Finaliza") && campos.size() > 2 && campos[2] == cupom) pendente = false;
        l.clear();
        if (c == EOF) break;
    }
    std::fclose(f);
    return pendente;
}

}  // namespace

extern "C" {

int32_t ConfiguraIntSiTefInterativoEx(const char* ip, const char* loja, const char* terminal, int16_t resultado,
                                      const char* parametros) {
    Registrar("Configura|" + Texto(ip) + "|" + Texto(loja) + "|" + Texto(terminal) + "|" +
              std::to_string(resultado) + "|" + Texto(parametros));
    const char* sts = std::getenv("QUARV_CLISITEF_STATUS");
    return sts && *sts ? std::atoi(sts) : 0;
}

int32_t EscreveMensagemPermanentePinPad(const char* mensagem) {
    Registrar("Mensagem|" + Texto(mensagem));
    return 0;
}

int32_t VerificaPresencaPinPad() {
    Registrar("VerificaPresencaPinPad");
    const std::vector<std::string> c = Global("presenca");
    return Numero(c, 1, 1);
}

int32_t IniciaFuncaoSiTefInterativo(int32_t modalidade, const char* valor, const char* documento, const char* data,
                                    const char* hora, const char* operador, const char* parametros) {
    Registrar("Inicia|" + std::to_string(modalidade) + "|" + Texto(valor) + "|" + Texto(documento) + "|" +
              Texto(data) + "|" + Texto(hora) + "|" + Texto(operador) + "|" + Texto(parametros));
    std::vector<std::string> linhas = LerRoteiro(), restantes;
    dialogo = TDialogo();
    int status = -1;   // no block: the module answers as not initialised
    bool noBloco = false, consumido = false;
    for (const std::string& l : linhas) {
        const bool bloco = Tipo(l, "inicia") || Tipo(l, "passo") || Tipo(l, "fim") || Tipo(l, "cancelado");
        if (!bloco) {
            restantes.push_back(l);
            continue;
        }
        if (Tipo(l, "inicia")) {
            noBloco = !consumido;
            if (noBloco) {
                consumido = true;
                status = Numero(Campos(l), 1, 10000);
                continue;
            }
        }
        if (!noBloco) {
            restantes.push_back(l);
            continue;
        }
        const std::vector<std::string> c = Campos(l);
        if (Tipo(l, "fim")) dialogo.fim = Numero(c, 1, 0);
        else if (Tipo(l, "cancelado")) dialogo.cancelado = Numero(c, 1, -2);
        else {
            TPasso p;
            p.comando = Numero(c, 1, 0);
            p.campo = Numero(c, 2, 0);
            p.minimo = Numero(c, 3, 0);
            p.maximo = Numero(c, 4, 0);
            if (c.size() > 5) p.buffer = Quebras(c[5]);
            p.conferirResposta = c.size() > 6 && !c[6].empty();
            if (p.conferirResposta) p.resposta = c[6];
            p.conferirNavegacao = c.size() > 7 && !c[7].empty();
            if (p.conferirNavegacao) p.navegacao = c[7];
            dialogo.passos.push_back(p);
        }
    }
    if (consumido) GravarRoteiro(restantes);
    dialogo.ativo = status == 10000;
    return status;
}

int32_t ContinuaFuncaoSiTefInterativo(int16_t* comando, int32_t* campo, int16_t* minimo, int16_t* maximo, char* buffer,
                                      int32_t tamanho, int32_t navegacao) {
    const std::string recebido = buffer ? std::string(buffer) : std::string();
    Registrar("Continua|" + std::to_string(navegacao) + "|" + recebido + "|" + std::to_string(tamanho));
    if (!dialogo.ativo) return -9;
    Conferir(recebido, navegacao);
    if (navegacao == -1) {
        dialogo.ativo = false;
        return dialogo.cancelado;
    }
    Morrer("continua", static_cast<int>(dialogo.proximo) + 1);
    if (dialogo.proximo >= dialogo.passos.size()) {
        dialogo.ativo = false;
        return dialogo.fim;
    }
    const TPasso& p = dialogo.passos[dialogo.proximo++];
    dialogo.anterior = &p;
    *comando = static_cast<int16_t>(p.comando);
    *campo = p.campo;
    *minimo = static_cast<int16_t>(p.minimo);
    *maximo = static_cast<int16_t>(p.maximo);
    if (buffer && tamanho > 0) {
        std::memset(buffer, 0, static_cast<size_t>(tamanho));
        std::memcpy(buffer, p.buffer.data(), std::min(p.buffer.size(), static_cast<size_t>(tamanho - 1)));
    }
    return 10000;
}

void FinalizaFuncaoSiTefInterativo(int16_t confirma, const char* cupom, const char* data, const char* hora,
                                   const char* parametros) {
    Registrar("Finaliza|" + std::to_string(confirma) + "|" + Texto(cupom) + "|" + Texto(data) + "|" + Texto(hora) +
              "|" + Texto(parametros));
    Morrer("finaliza", confirma);
}

int32_t ObtemQuantidadeTransacoesPendentes(const char* data, const char* cupom) {
    Registrar("Pendentes|" + Texto(data) + "|" + Texto(cupom));
    const std::vector<std::string> pendentes = Global("pendentes");
    if (!pendentes.empty()) return Numero(pendentes, 1, 0);
    return PendenteNoRegistro(Texto(cupom)) ? 1 : 0;
}

int32_t EnviaRecebeSiTefDireto(int16_t rede, int16_t funcao, int16_t offset, const char* dadosTx, int32_t tamanhoTx,
                               char* dadosRx, int32_t tamanhoRx, int16_t* codigoResposta, int16_t espera,
                               const char* cupom, const char* data, const char* hora, const char* operador,
                               int32_t confirmar) {
    Registrar("Direto|" + std::to_string(rede) + "|" + std::to_string(funcao) + "|" + std::to_string(offset) + "|" +
              Texto(dadosTx) + "|" + std::to_string(tamanhoTx) + "|" + std::to_string(tamanhoRx) + "|" +
              std::to_string(espera) + "|" + Texto(cupom) + "|" + Texto(data) + "|" + Texto(hora) + "|" +
              Texto(operador) + "|" + std::to_string(confirmar));
    const std::vector<std::string> c = Global("direto");
    const std::string resposta = c.size() > 2 ? c[2] : std::string();
    if (dadosRx && tamanhoRx > 0)
        std::memcpy(dadosRx, resposta.data(), std::min(resposta.size(), static_cast<size_t>(tamanhoRx - 1)));
    if (codigoResposta) *codigoResposta = 0;
    return Numero(c, 1, -1);
}

int32_t ValidaCampoCodigoEmBarras(const char* dados, int16_t* tipo) {
    Registrar("CodigoBarras|" + Texto(dados));
    if (tipo) *tipo = 1;
    return 0;
}

int32_t ObtemDadoPinPadDiretoEx(const char* chave, const char* identificador, const char* modelo, char* saida) {
    Registrar("DadoPinPad|" + Texto(chave) + "|" + Texto(identificador) + "|" + Texto(modelo));
    const std::vector<std::string> c = Global("pinpad");
    if (c.size() > 2 && saida) std::memcpy(saida, c[2].data(), std::min<size_t>(c[2].size(), 23));
    return Numero(c, 1, -1);
}

#ifndef QUARV_SEM_LEDIGITO
int32_t LeDigitoPinPad(const char* mensagem, char* saida) {
    Registrar("Digito|" + Texto(mensagem));
    const std::vector<std::string> c = Global("pinpad");
    if (c.size() > 2 && saida) std::memcpy(saida, c[2].data(), std::min<size_t>(c[2].size(), 5));
    return Numero(c, 1, -1);
}
#endif
}
