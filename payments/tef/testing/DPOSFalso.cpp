// A stand-in for the CliDTEF client library in tests. It exports the
// functions the provider resolves and appends each call it receives, with
// its arguments, to the file named by QUARV_DPOS_REGISTRO (one line, fields
// separated by "|"; a 16-bit text is written "u16:" and its characters).
// What it answers comes from the file named by QUARV_DPOS_ROTEIRO, read at
// every call, one "key=value" a line ("\n" in a value is a line break):
//
//   status=<n>        the result of the transactions (default 0)
//   confirma=<n>      the result of the confirmations (default 0)
//   comprovante=<t>   the receipt a transaction leaves in the folder
//                     QUARV_DPOS_PASTA as <control>.<QUARV_DPOS_TERMINAL>
//                     (the reprint and the instalment query leave it as
//                     "ULTIMO.PRN" when "ultimo=1")
//   controle=<n>      the control number the cancellations hand back
//   log=<t>, logestendido=<t>   the two logs of the last transaction
//   pinpad=<t>        what is typed on the pin pad
//
// Texts are bytes as the script holds them. Built once with every export
// and once without "TransacaoQRCode".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#define EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

std::string Ambiente(const char* nome) {
    const char* v = std::getenv(nome);
    return v ? v : "";
}

void Registrar(const std::string& linha) {
    const std::string arquivo = Ambiente("QUARV_DPOS_REGISTRO");
    if (arquivo.empty()) return;
    if (FILE* f = std::fopen(arquivo.c_str(), "ab")) {
        std::fputs((linha + "\n").c_str(), f);
        std::fclose(f);
    }
}

std::map<std::string, std::string> Roteiro() {
    std::map<std::string, std::string> r;
    const std::string arquivo = Ambiente("QUARV_DPOS_ROTEIRO");
    FILE* f = arquivo.empty() ? nullptr : std::fopen(arquivo.c_str(), "rb");
    if (!f) return r;
    std::string linha;
    auto guardar = [&] {
        const size_t igual = linha.find('=');
        if (igual != std::string::npos) {
            std::string v;
            for (size_t i = igual + 1; i < linha.size(); ++i) {
                if (linha[i] == '\\' && i + 1 < linha.size() && linha[i + 1] == 'n') {
                    v += "\r\n";
                    ++i;
                } else {
                    v += linha[i];
                }
            }
            r[linha.substr(0, igual)] = v;
        }
        linha.clear();
    };
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c == '\n') guardar();
        else if (c != '\r') linha += static_cast<char>(c);
    }
    guardar();
    std::fclose(f);
    return r;
}

int Numero(const std::string& chave, int padrao) {
    const auto r = Roteiro();
    const auto i = r.find(chave);
    return i == r.end() || i->second.empty() ? padrao : std::atoi(i->second.c_str());
}

std::string Valor(const std::string& chave) {
    const auto r = Roteiro();
    const auto i = r.find(chave);
    return i == r.end() ? std::string() : i->second;
}

std::string T(const char* s) { return s ? s : "(nulo)"; }

void Gravar(const std::string& nome) {
    const std::string texto = Valor("comprovante");
    if (FILE* f = std::fopen((Ambiente("QUARV_DPOS_PASTA") + nome).c_str(), "wb")) {
        std::fputs(texto.c_str(), f);
        std::fclose(f);
    }
}

// A transaction: recorded, its result, and on success its receipt.
int32_t Transacao(const std::string& linha, const std::string& controle) {
    Registrar(linha);
    const int32_t r = Numero("status", 0);
    if (r == 0 && !Valor("comprovante").empty()) Gravar(controle + "." + Ambiente("QUARV_DPOS_TERMINAL"));
    return r;
}

int32_t Confirmacao(const char* nome, const char* controle) {
    Registrar(std::string(nome) + "|" + T(controle));
    return Numero("confirma", 0);
}

}  // namespace

EXPORTA int32_t IdentificacaoAutomacaoComercial(const char* nome, const char* versao, const char* codigo) {
    Registrar("IdentificacaoAutomacaoComercial|" + T(nome) + "|" + T(versao) + "|" + T(codigo));
    return 0;
}
EXPORTA int32_t TransacaoResgatePremio(const char* documento, const char* controle) {
    Registrar("TransacaoResgatePremio|" + T(documento) + "|" + T(controle));
    return Numero("status", 0);
}
EXPORTA int32_t TransacaoRecargaCelular(const char16_t* a, const char16_t* b, const char* controle) {
    auto u16 = [](const char16_t* s) {
        std::string r = "u16:";
        for (; s && *s; ++s) r += static_cast<char>(*s < 128 ? *s : '?');
        return r;
    };
    return Transacao("TransacaoRecargaCelular|" + u16(a) + "|" + u16(b) + "|" + T(controle), T(controle));
}
EXPORTA int32_t TransacaoCheque(const char* valor, const char* documento, const char* controle, const char* a,
                                const char* b, const char* c, const char* d) {
    return Transacao("TransacaoCheque|" + T(valor) + "|" + T(documento) + "|" + T(controle) + "|" + T(a) + "|" + T(b) +
                         "|" + T(c) + "|" + T(d),
                     T(controle));
}
#define CARTAO(nome)                                                                                  \
    EXPORTA int32_t nome(const char* valor, const char* documento, const char* controle) {            \
        return Transacao(std::string(#nome) + "|" + T(valor) + "|" + T(documento) + "|" + T(controle), \
                         T(controle));                                                                \
    }
CARTAO(TransacaoCartaoCredito)
CARTAO(TransacaoCartaoDebito)
CARTAO(TransacaoCartaoVoucher)
CARTAO(TransacaoCartaoFrota)
#ifndef QUARV_SEM_QRCODE
EXPORTA int32_t TransacaoQRCode(const char* valor, const char* documento, const char* controle, const char* extra) {
    return Transacao("TransacaoQRCode|" + T(valor) + "|" + T(documento) + "|" + T(controle) + "|" + T(extra),
                     T(controle));
}
#endif
#define CONFIRMA(nome) \
    EXPORTA int32_t nome(const char* controle) { return Confirmacao(#nome, controle); }
CONFIRMA(ConfirmaCartaoCredito)
CONFIRMA(ConfirmaCartaoDebito)
CONFIRMA(ConfirmaCartaoVoucher)
CONFIRMA(ConfirmaCartaoFrota)
CONFIRMA(ConfirmaCartao)
EXPORTA int32_t TransacaoCancelamentoPagamento(char* area) {
    const std::string controle = Valor("controle");
    std::snprintf(area, 7, "%-6s", controle.c_str());
    return Transacao("TransacaoCancelamentoPagamento", controle);
}
EXPORTA int32_t TransacaoPreAutorizacaoCartaoCredito(const char*, const char*, const char*) {
    Registrar("TransacaoPreAutorizacaoCartaoCredito");
    return -99;
}
EXPORTA int32_t TransacaoConsultaParcelas(const char* controle) {
    Registrar("TransacaoConsultaParcelas|" + T(controle));
    if (Numero("ultimo", 0) == 1) Gravar("ULTIMO.PRN");
    return Numero("status", 0);
}
EXPORTA int32_t TransacaoResumoVendas(const char* controle) {
    return Transacao("TransacaoResumoVendas|" + T(controle), T(controle));
}
EXPORTA int32_t TransacaoReimpressaoCupom() {
    Registrar("TransacaoReimpressaoCupom");
    if (Numero("ultimo", 0) == 1) Gravar("ULTIMO.PRN");
    return Numero("status", 0);
}
EXPORTA int32_t FinalizaTransacao() {
    Registrar("FinalizaTransacao");
    return 0;
}
EXPORTA int32_t ObtemLogUltimaTransacao(char* area) {
    const bool estendido = std::strcmp(area, "LOGESTENDIDO") == 0;
    Registrar(std::string("ObtemLogUltimaTransacao|") + (estendido ? "LOGESTENDIDO" : ""));
    const std::string log = Valor(estendido ? "logestendido" : "log");
    std::memset(area, 0, 258);
    std::memcpy(area, log.data(), log.size() < 258 ? log.size() : 258);
    return 0;
}
EXPORTA int32_t InicializaDPOS() {
    Registrar("InicializaDPOS");
    return 0;
}
EXPORTA int32_t FinalizaDPOS() {
    Registrar("FinalizaDPOS");
    return 0;
}
EXPORTA int32_t TransacaoEspecial(int32_t codigo, char* area) {
    Registrar("TransacaoEspecial|" + std::to_string(codigo) + "|" + T(area));
    const int32_t r = Numero("status", 0);
    if (r == 0) {
        const std::string digitado = Valor("pinpad");
        std::snprintf(area + 6, 33, "%-32s", digitado.c_str());
    }
    return r;
}
EXPORTA int32_t TransacaoCancelamentoPagamentoCompleta(char* a, char* b, char* numero, const char* s,
                                                       const char* q) {
    const bool zerados = a[0] == 0 && b[0] == 0;
    const std::string controle = Valor("controle");
    std::memset(numero, 0, 8);
    std::memcpy(numero, controle.data(), controle.size() < 8 ? controle.size() : 8);
    return Transacao(std::string("TransacaoCancelamentoPagamentoCompleta|") + (zerados ? "zerados" : "sujos") + "|" +
                         T(s) + "|" + T(q),
                     controle);
}
