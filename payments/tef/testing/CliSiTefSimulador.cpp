// A card client library of its own for tests, standing in for the SiTef
// client as its interface is published: the eleven exports, their argument
// order, the iterative dialogue of commands and field codes, the statuses.
// It shares nothing with the program's card client: it plays the library's
// side alone, a pin pad and an acquirer behind it, and decides every step
// itself (the menus it offers, the card it waits for, the answers it takes
// or asks again), as the library would.
//
// What it does, in the order a counter meets it:
//   - ConfiguraIntSiTefInterativoEx: 0 with an address, a store code and a
//     terminal code (1, 2 or 3 without one of them).
//   - IniciaFuncaoSiTefInterativo: functions 0 (the card's kind asked by a
//     menu), 2 (debit), 3 (credit), 110 (administration: cancelling a
//     transaction, reprinting the last receipt, a communication test) and
//     111 (activation test); any other -3. A fiscal document, its date
//     (YYYYMMDD) and time (HHNNSS) are required (-10 without them); the
//     amount is read as "1.234,50" (-20 when it is not one).
//   - The dialogue: a menu (command 21) answered by its option's number; the
//     number of instalments (command 30, field 505) for a credit card in
//     instalments; the card and its password waited for on the pin pad
//     (commands 3 and 23, each wait a short pause): navigation -1 there, or
//     at any step, ends it with -2; navigation 1 goes back to the menu. An
//     answer the step does not take (an option off the menu, a field out of
//     its sizes) is asked again. With the link down the card is read, the
//     library tries the server a while (commands 1 and 23) and ends with -5.
//     Approved, it hands back the reply's values (commands 0: 100, 101, 105,
//     121, 122, 131, 132, 133, 134, 135, 156, 950, 951, 952, 1190) and ends
//     with 0, the transaction pending until its finalisation.
//   - A cancellation (administration, option 1): field 110, then the
//     transaction's amount (command 34, field 146), date (command 30, field
//     515, DDMMYYYY) and NSU (command 30, field 516) typed by the operator;
//     a confirmed card of that amount, day and NSU (the host's, or its last
//     six digits) is cancelled once the cancellation is finalised (fields
//     516 and 515 handed back, the receipts); another ends with 30 (refused).
//   - FinalizaFuncaoSiTefInterativo: confirms (1) or undoes (0) the pending
//     transaction started with that very document, date and time; one of
//     another time is left pending, and the call is written down as an
//     anomaly.
//   - ObtemQuantidadeTransacoesPendentes: the pending transactions of that
//     document and day.
// State: the folder named by QUARV_SITEF_SIMULADOR holds "transacoes.txt"
// (one transaction a line: "seq|kind|state|cents|document|date|time|nsu|
// authorisation|card|instalments|cancelled nsu", kept across the program's
// starts), "eventos.txt" (each call, and "ANOMALIA ..." lines) and, written by
// the test, "rede" ("caida": the link to the server is down). Without the
// variable it keeps its transactions in memory only.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Pasta() {
    const char* p = std::getenv("QUARV_SITEF_SIMULADOR");
    return p && *p ? std::string(p) : std::string();
}

std::string LerArquivo(const std::string& nome) {
    std::string r;
    if (Pasta().empty()) return r;
    if (FILE* f = std::fopen((Pasta() + "/" + nome).c_str(), "rb")) {
        char b[4096];
        for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) r.append(b, n);
        std::fclose(f);
    }
    return r;
}

void Evento(const std::string& linha) {
    if (Pasta().empty()) return;
    if (FILE* f = std::fopen((Pasta() + "/eventos.txt").c_str(), "ab")) {
        std::fputs((linha + "\n").c_str(), f);
        std::fclose(f);
    }
}

std::string Texto(const char* s) { return s ? s : ""; }

std::vector<std::string> Separar(const std::string& s, char sep) {
    std::vector<std::string> r(1);
    for (char c : s) {
        if (c == sep) r.emplace_back();
        else r.back() += c;
    }
    return r;
}

std::string SoDigitos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

std::string SemZerosAEsquerda(const std::string& s) {
    const size_t i = s.find_first_not_of('0');
    return i == std::string::npos ? std::string() : s.substr(i);
}

// "1.234,50" in cents; -1 when it is not an amount so written.
int64_t Centavos(const std::string& s) {
    const size_t virgula = s.find(',');
    if (virgula == std::string::npos || s.size() - virgula != 3) return -1;
    std::string inteiro;
    for (size_t i = 0; i < virgula; ++i) {
        if (s[i] == '.') continue;
        if (s[i] < '0' || s[i] > '9') return -1;
        inteiro += s[i];
    }
    const std::string frac = s.substr(virgula + 1);
    if (inteiro.empty() || SoDigitos(frac) != frac) return -1;
    return std::atoll(inteiro.c_str()) * 100 + std::atoll(frac.c_str());
}

std::string Valor(int64_t c) {
    std::string i = std::to_string(c / 100), r;
    for (size_t k = 0; k < i.size(); ++k) {
        if (k > 0 && (i.size() - k) % 3 == 0) r += '.';
        r += i[k];
    }
    char f[4];
    std::snprintf(f, sizeof f, "%02d", static_cast<int>(c % 100));
    return r + "," + f;
}

struct TTransacao {
    int seq = 0;
    std::string tipo;     // CRT, CNC
    std::string estado;   // PENDENTE, CONFIRMADA, DESFEITA, CANCELADA
    int64_t centavos = 0;
    std::string documento, data, hora, nsu, autorizacao, cartao;
    int parcelas = 1;
    std::string nsuCancelado;
};

std::vector<TTransacao> memoria;

std::vector<TTransacao> Transacoes() {
    if (Pasta().empty()) return memoria;
    std::vector<TTransacao> r;
    for (const std::string& l : Separar(LerArquivo("transacoes.txt"), '\n')) {
        const std::vector<std::string> c = Separar(l, '|');
        if (c.size() < 12) continue;
        TTransacao t;
        t.seq = std::atoi(c[0].c_str());
        t.tipo = c[1];
        t.estado = c[2];
        t.centavos = std::atoll(c[3].c_str());
        t.documento = c[4];
        t.data = c[5];
        t.hora = c[6];
        t.nsu = c[7];
        t.autorizacao = c[8];
        t.cartao = c[9];
        t.parcelas = std::atoi(c[10].c_str());
        t.nsuCancelado = c[11];
        r.push_back(t);
    }
    return r;
}

void Gravar(const std::vector<TTransacao>& ts) {
    if (Pasta().empty()) {
        memoria = ts;
        return;
    }
    const std::string final = Pasta() + "/transacoes.txt", temp = final + ".novo";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return;
    for (const TTransacao& t : ts)
        std::fprintf(f, "%d|%s|%s|%lld|%s|%s|%s|%s|%s|%s|%d|%s\n", t.seq, t.tipo.c_str(), t.estado.c_str(),
                     static_cast<long long>(t.centavos), t.documento.c_str(), t.data.c_str(), t.hora.c_str(),
                     t.nsu.c_str(), t.autorizacao.c_str(), t.cartao.c_str(), t.parcelas, t.nsuCancelado.c_str());
    std::fclose(f);
    std::rename(temp.c_str(), final.c_str());
}

bool RedeCaida() { return LerArquivo("rede").find("caida") != std::string::npos; }

void Pausa() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

// ---- The dialogue -----------------------------------------------------------------------

enum TEtapa {
    eMenuTipo, eMenuCredito, eMenuDebito, eParcelas, eInsiraCartao, eAguardaCartao, eAguardaSenha,
    eConectando, eAguardaServidor, eProcessando, eValores, eMenuAdm, eMarcaCancelamento, eValorCancelado,
    eDataCancelada, eNsuCancelado, eReimpressao, eTesteComunicacao, eFim
};

struct TPasso {
    int16_t comando = 0;
    int32_t campo = 0;
    int16_t minimo = 0, maximo = 0;
    std::string buffer;
};

struct TDialogo {
    bool ativo = false;
    int funcao = 0;
    int64_t centavos = 0;
    std::string documento, data, hora;
    TEtapa etapa = eFim;
    TEtapa menu = eFim;   // where "back" goes
    int esperas = 0;
    std::string cartao;   // "credito", "debito"
    int parcelas = 1;
    bool pedeParcelas = false;
    // The cancellation typed.
    int64_t valorCancelado = -1;
    std::string dataCancelada, nsuDigitado;
    // The values handed back, one a step, and the final status.
    std::vector<std::pair<int32_t, std::string>> valores;
    size_t proximoValor = 0;
    int statusFinal = 0;
    // What the step asked answers: the pending command and field.
    TPasso perguntado;
    bool esperaResposta = false;
} d;

bool configurado = false;

void Escrever(char* buffer, int32_t tamanho, const std::string& texto) {
    if (!buffer || tamanho <= 0) return;
    const size_t n = std::min(texto.size(), static_cast<size_t>(tamanho - 1));
    std::memcpy(buffer, texto.data(), n);
    buffer[n] = 0;
}

std::string Agora(const char* formato) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[32];
    std::strftime(b, sizeof b, formato, &tm);
    return b;
}

// A valid CNPJ of the tests (11.444.777/0001-61).
const char* const CNPJCredenciadora = "11444777000161";

std::string Comprovante(const std::string& via, const TTransacao& t, bool cancelamento) {
    std::string s = "SIMULADOR SITEF\\n" + via + "\\n" +
                    std::string(cancelamento ? "CANCELAMENTO DE " : "") +
                    (t.cartao == "debito" ? "CARTAO DE DEBITO" : "CARTAO DE CREDITO") + "\\nVALOR R$ " +
                    Valor(t.centavos) + "\\nNSU " + t.nsu + " AUT " + t.autorizacao;
    // The line breaks as the library writes them.
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            r += '\n';
            ++i;
        } else {
            r += s[i];
        }
    }
    return r;
}

void PrepararAprovacao() {
    std::vector<TTransacao> ts = Transacoes();
    TTransacao t;
    t.seq = static_cast<int>(ts.size()) + 1;
    t.tipo = "CRT";
    t.estado = "PENDENTE";
    t.centavos = d.centavos;
    t.documento = d.documento;
    t.data = d.data;
    t.hora = d.hora;
    t.nsu = std::to_string(700000 + t.seq);
    t.autorizacao = "AUT" + std::to_string(t.seq);
    t.cartao = d.cartao;
    t.parcelas = d.parcelas;
    ts.push_back(t);
    Gravar(ts);
    const bool credito = d.cartao == "credito";
    const std::string forma = !credito || d.parcelas <= 1 ? "00" : "02";
    d.valores = {{100, std::string(credito ? "02" : "01") + forma},
                 {101, credito ? "CREDITO" : "DEBITO"},
                 {105, Agora("%Y%m%d%H%M%S")},
                 {131, "00001"},
                 {132, "00002"},
                 {133, "9" + t.nsu},
                 {134, t.nsu},
                 {135, t.autorizacao},
                 {156, "REDE SIMULADA"},
                 {950, CNPJCredenciadora},
                 {951, "2"},
                 {952, t.autorizacao},
                 {1190, "4242"},
                 {121, Comprovante("VIA DO CLIENTE", t, false)},
                 {122, Comprovante("VIA DO ESTABELECIMENTO", t, false)}};
    if (credito && d.parcelas > 1) d.valores.insert(d.valores.begin() + 1, {505, std::to_string(d.parcelas)});
    d.proximoValor = 0;
    d.statusFinal = 0;
    d.etapa = eValores;
}

void PrepararCancelamento() {
    std::vector<TTransacao> ts = Transacoes();
    const std::string digitado = SemZerosAEsquerda(SoDigitos(d.nsuDigitado));
    TTransacao* alvo = nullptr;
    for (TTransacao& t : ts) {
        if (t.tipo != "CRT" || t.estado != "CONFIRMADA" || t.centavos != d.valorCancelado) continue;
        const std::string data = t.data.size() == 8 ? t.data.substr(6, 2) + t.data.substr(4, 2) + t.data.substr(0, 4)
                                                    : std::string();
        if (data != d.dataCancelada) continue;
        const std::string nsu = SemZerosAEsquerda(t.nsu);
        if (digitado.empty()) continue;
        if (nsu == digitado || (digitado.size() >= 6 && nsu.size() >= digitado.size() &&
                                nsu.compare(nsu.size() - digitado.size(), digitado.size(), digitado) == 0))
            alvo = &t;
    }
    d.valores.clear();
    d.proximoValor = 0;
    d.etapa = eValores;
    if (!alvo) {
        Evento("Cancelamento recusado: valor " + Valor(d.valorCancelado < 0 ? 0 : d.valorCancelado) + " data " +
               d.dataCancelada + " NSU " + d.nsuDigitado);
        d.statusFinal = 30;
        return;
    }
    TTransacao c;
    c.seq = static_cast<int>(ts.size()) + 1;
    c.tipo = "CNC";
    c.estado = "PENDENTE";
    c.centavos = alvo->centavos;
    c.documento = d.documento;
    c.data = d.data;
    c.hora = d.hora;
    c.nsu = std::to_string(700000 + c.seq);
    c.autorizacao = "AUT" + std::to_string(c.seq);
    c.cartao = alvo->cartao;
    c.nsuCancelado = alvo->nsu;
    const std::string dataAlvo = alvo->data;
    const TTransacao alvoCopia = *alvo;
    ts.push_back(c);
    Gravar(ts);
    d.valores = {{100, alvoCopia.cartao == "credito" ? "0200" : "0100"},
                 {105, Agora("%Y%m%d%H%M%S")},
                 {133, "9" + c.nsu},
                 {134, c.nsu},
                 {156, "REDE SIMULADA"},
                 {515, dataAlvo.substr(6, 2) + dataAlvo.substr(4, 2) + dataAlvo.substr(0, 4)},
                 {516, alvoCopia.nsu},
                 {121, Comprovante("VIA DO CLIENTE", alvoCopia, true)},
                 {122, Comprovante("VIA DO ESTABELECIMENTO", alvoCopia, true)}};
    d.statusFinal = 0;
}

TPasso Pergunta(int16_t comando, int32_t campo, int16_t minimo, int16_t maximo, const std::string& texto) {
    TPasso p;
    p.comando = comando;
    p.campo = campo;
    p.minimo = minimo;
    p.maximo = maximo;
    p.buffer = texto;
    return p;
}

// The step after the answer to the one asked (the buffer the automation
// sent back). False: the dialogue ends with d.statusFinal.
bool Avancar(const std::string& resposta, TPasso& proximo) {
    auto menu = [&](TEtapa etapa, const std::string& opcoes) {
        d.etapa = etapa;
        d.menu = etapa;
        proximo = Pergunta(21, 0, 1, 1, opcoes);
        d.esperaResposta = true;
        return true;
    };
    auto opcao = [&](int maximo) {
        const std::string o = SoDigitos(resposta);
        const int n = o.empty() || o != resposta ? 0 : std::atoi(o.c_str());
        return n >= 1 && n <= maximo ? n : 0;
    };
    auto pedirCartao = [&] {
        d.etapa = eInsiraCartao;
        return Avancar("", proximo);
    };
    switch (d.etapa) {
    case eMenuTipo:
        if (!d.esperaResposta)
            return menu(eMenuTipo, "1:Cheque;2:Cartao de Debito;3:Cartao de Credito;4:Voucher;5:Carteira Digital;"
                                   "6:Outros Cartoes");
        switch (opcao(6)) {
        case 2: d.cartao = "debito"; d.esperaResposta = false; d.etapa = eMenuDebito; return Avancar("", proximo);
        case 3: d.cartao = "credito"; d.esperaResposta = false; d.etapa = eMenuCredito; return Avancar("", proximo);
        case 0: return menu(eMenuTipo, "1:Cheque;2:Cartao de Debito;3:Cartao de Credito;4:Voucher;5:Carteira Digital;"
                                       "6:Outros Cartoes");
        default:
            d.statusFinal = -41;   // this library takes no cheque, voucher or wallet here
            return false;
        }
    case eMenuCredito:
        if (!d.esperaResposta)
            return menu(eMenuCredito, "1:A Vista;2:Parcelado pelo Estabelecimento;3:Parcelado pela Administradora");
        switch (opcao(3)) {
        case 0:
            return menu(eMenuCredito, "1:A Vista;2:Parcelado pelo Estabelecimento;3:Parcelado pela Administradora");
        case 1: d.parcelas = 1; d.esperaResposta = false; return pedirCartao();
        default:
            d.esperaResposta = false;
            d.etapa = eParcelas;
            return Avancar("", proximo);
        }
    case eMenuDebito:
        if (!d.esperaResposta) return menu(eMenuDebito, "1:A Vista;2:Pre-datado");
        if (opcao(2) != 1) return menu(eMenuDebito, "1:A Vista;2:Pre-datado");
        d.esperaResposta = false;
        return pedirCartao();
    case eParcelas: {
        if (!d.esperaResposta) {
            proximo = Pergunta(30, 505, 1, 2, "Numero de parcelas");
            d.esperaResposta = true;
            return true;
        }
        const int n = SoDigitos(resposta) == resposta && !resposta.empty() ? std::atoi(resposta.c_str()) : 0;
        if (n < 2 || n > 12) {
            proximo = Pergunta(30, 505, 1, 2, "Numero de parcelas");
            return true;
        }
        d.parcelas = n;
        d.esperaResposta = false;
        return pedirCartao();
    }
    case eInsiraCartao:
        proximo = Pergunta(3, 0, 0, 0, "Insira ou passe o cartao");
        d.etapa = eAguardaCartao;
        d.esperas = 0;
        return true;
    case eAguardaCartao:
        Pausa();
        if (++d.esperas < 6) {
            proximo = Pergunta(23, 0, 0, 0, "");
            return true;
        }
        if (RedeCaida()) {
            d.etapa = eConectando;
            return Avancar("", proximo);
        }
        proximo = Pergunta(3, 0, 0, 0, "Digite a senha");
        d.etapa = eAguardaSenha;
        d.esperas = 0;
        return true;
    case eAguardaSenha:
        Pausa();
        if (++d.esperas < 4) {
            proximo = Pergunta(23, 0, 0, 0, "");
            return true;
        }
        proximo = Pergunta(1, 0, 0, 0, "Aguarde, em processamento...");
        d.etapa = eProcessando;
        return true;
    case eConectando:
        proximo = Pergunta(1, 0, 0, 0, "Conectando ao servidor SiTef...");
        d.etapa = eAguardaServidor;
        d.esperas = 0;
        return true;
    case eAguardaServidor:
        Pausa();
        if (++d.esperas < 8) {
            proximo = Pergunta(23, 0, 0, 0, "");
            return true;
        }
        d.statusFinal = -5;
        return false;
    case eProcessando:
        if (d.funcao == 110) PrepararCancelamento();
        else PrepararAprovacao();
        return Avancar("", proximo);
    case eValores:
        if (d.proximoValor >= d.valores.size()) return false;
        proximo = Pergunta(0, d.valores[d.proximoValor].first, 0, 0, d.valores[d.proximoValor].second);
        ++d.proximoValor;
        return true;
    case eMenuAdm:
        if (!d.esperaResposta)
            return menu(eMenuAdm, "1:Cancelamento de Transacao;2:Reimpressao do Ultimo Comprovante;"
                                  "3:Teste de Comunicacao");
        switch (opcao(3)) {
        case 1: d.esperaResposta = false; d.etapa = eMarcaCancelamento; return Avancar("", proximo);
        case 2: d.esperaResposta = false; d.etapa = eReimpressao; return Avancar("", proximo);
        case 3: d.esperaResposta = false; d.etapa = eTesteComunicacao; return Avancar("", proximo);
        default:
            return menu(eMenuAdm, "1:Cancelamento de Transacao;2:Reimpressao do Ultimo Comprovante;"
                                  "3:Teste de Comunicacao");
        }
    case eMarcaCancelamento:
        proximo = Pergunta(0, 110, 0, 0, "");
        d.etapa = eValorCancelado;
        return true;
    case eValorCancelado:
        if (!d.esperaResposta) {
            proximo = Pergunta(34, 146, 1, 12, "Valor da transacao");
            d.esperaResposta = true;
            return true;
        }
        d.valorCancelado = Centavos(resposta);
        if (d.valorCancelado <= 0) {
            proximo = Pergunta(34, 146, 1, 12, "Valor da transacao");
            return true;
        }
        d.esperaResposta = false;
        d.etapa = eDataCancelada;
        return Avancar("", proximo);
    case eDataCancelada:
        if (!d.esperaResposta || SoDigitos(resposta).size() != 8 || SoDigitos(resposta) != resposta) {
            proximo = Pergunta(30, 515, 8, 8, "Data da transacao (DDMMAAAA)");
            d.esperaResposta = true;
            return true;
        }
        d.dataCancelada = resposta;
        d.esperaResposta = false;
        d.etapa = eNsuCancelado;
        return Avancar("", proximo);
    case eNsuCancelado:
        if (!d.esperaResposta || SoDigitos(resposta).empty() || SoDigitos(resposta) != resposta) {
            proximo = Pergunta(30, 516, 1, 12, "NSU da transacao");
            d.esperaResposta = true;
            return true;
        }
        d.nsuDigitado = resposta;
        d.esperaResposta = false;
        if (RedeCaida()) {
            d.etapa = eConectando;
            return Avancar("", proximo);
        }
        proximo = Pergunta(1, 0, 0, 0, "Aguarde, em processamento...");
        d.etapa = eProcessando;
        return true;
    case eReimpressao: {
        const std::vector<TTransacao> ts = Transacoes();
        d.valores = {{56, ""}};
        if (!ts.empty()) {
            d.valores.push_back({121, Comprovante("REIMPRESSAO - VIA DO CLIENTE", ts.back(), ts.back().tipo == "CNC")});
            d.valores.push_back(
                {122, Comprovante("REIMPRESSAO - VIA DO ESTABELECIMENTO", ts.back(), ts.back().tipo == "CNC")});
        }
        d.proximoValor = 0;
        d.statusFinal = 0;
        d.etapa = eValores;
        return Avancar("", proximo);
    }
    case eTesteComunicacao:
        if (RedeCaida()) {
            d.etapa = eConectando;
            return Avancar("", proximo);
        }
        proximo = Pergunta(22, 0, 0, 0, "Comunicacao com o SiTef OK");
        d.valores.clear();
        d.statusFinal = 0;
        d.etapa = eValores;
        return true;
    case eFim: return false;
    }
    return false;
}

}  // namespace

extern "C" {

int32_t ConfiguraIntSiTefInterativoEx(const char* ip, const char* loja, const char* terminal, int16_t, const char*) {
    Evento("Configura|" + Texto(ip) + "|" + Texto(loja) + "|" + Texto(terminal));
    if (Texto(ip).empty()) return 1;
    if (Texto(loja).empty()) return 2;
    if (Texto(terminal).empty()) return 3;
    configurado = true;
    return 0;
}

int32_t IniciaFuncaoSiTefInterativo(int32_t modalidade, const char* valor, const char* cupom, const char* data,
                                    const char* hora, const char* operador, const char* restricoes) {
    Evento("Inicia|" + std::to_string(modalidade) + "|" + Texto(valor) + "|" + Texto(cupom) + "|" + Texto(data) + "|" +
           Texto(hora) + "|" + Texto(operador) + "|" + Texto(restricoes));
    if (!configurado) return -1;
    if (d.ativo) return -12;
    if (Texto(cupom).empty() || SoDigitos(Texto(data)).size() != 8 || SoDigitos(Texto(hora)).size() != 6) return -10;
    d = TDialogo{};
    d.funcao = modalidade;
    d.documento = Texto(cupom);
    d.data = Texto(data);
    d.hora = Texto(hora);
    switch (modalidade) {
    case 0:
    case 2:
    case 3: {
        d.centavos = Centavos(Texto(valor));
        if (d.centavos <= 0) return -20;
        d.etapa = modalidade == 0 ? eMenuTipo : modalidade == 2 ? eMenuDebito : eMenuCredito;
        if (modalidade == 2) d.cartao = "debito";
        if (modalidade == 3) d.cartao = "credito";
        break;
    }
    case 110: d.etapa = eMenuAdm; break;
    case 111: return RedeCaida() ? -5 : 0;
    default: return -3;
    }
    d.ativo = true;
    return 10000;
}

int32_t ContinuaFuncaoSiTefInterativo(int16_t* comando, int32_t* campo, int16_t* minimo, int16_t* maximo,
                                      char* buffer, int32_t tamanho, int32_t navegacao) {
    if (!d.ativo) return -9;
    const std::string resposta = buffer ? std::string(buffer, strnlen(buffer, static_cast<size_t>(tamanho))) : "";
    auto terminar = [&](int32_t status) {
        d.ativo = false;
        Evento("Fim|" + std::to_string(status));
        Escrever(buffer, tamanho, "");
        return status;
    };
    if (navegacao == -1) return terminar(-2);
    if (navegacao == 1 && d.menu != eFim) {
        d.etapa = d.menu;
        d.esperaResposta = false;
    }
    TPasso p;
    if (!Avancar(navegacao == 1 ? std::string() : resposta, p)) return terminar(d.statusFinal);
    *comando = p.comando;
    *campo = p.campo;
    *minimo = p.minimo;
    *maximo = p.maximo;
    Escrever(buffer, tamanho, p.buffer);
    return 10000;
}

void FinalizaFuncaoSiTefInterativo(int16_t confirma, const char* cupom, const char* data, const char* hora,
                                   const char*) {
    Evento("Finaliza|" + std::to_string(confirma) + "|" + Texto(cupom) + "|" + Texto(data) + "|" + Texto(hora));
    std::vector<TTransacao> ts = Transacoes();
    bool achou = false;
    for (TTransacao& t : ts) {
        if (t.estado != "PENDENTE" || t.documento != Texto(cupom) || t.data != Texto(data) || t.hora != Texto(hora))
            continue;
        achou = true;
        t.estado = confirma ? "CONFIRMADA" : "DESFEITA";
        if (confirma && t.tipo == "CNC")
            for (TTransacao& o : ts)
                if (o.tipo == "CRT" && o.nsu == t.nsuCancelado) o.estado = "CANCELADA";
    }
    if (!achou) {
        for (const TTransacao& t : ts)
            if (t.estado == "PENDENTE" && t.documento == Texto(cupom))
                Evento("ANOMALIA Finaliza do documento " + t.documento + " com data e hora " + Texto(data) + " " +
                       Texto(hora) + ", a transação pendente é de " + t.data + " " + t.hora);
        return;
    }
    Gravar(ts);
}

int32_t EscreveMensagemPermanentePinPad(const char* mensagem) {
    Evento("Mensagem|" + Texto(mensagem));
    return configurado ? 0 : -1;
}

int32_t ObtemQuantidadeTransacoesPendentes(const char* data, const char* cupom) {
    int n = 0;
    for (const TTransacao& t : Transacoes())
        if (t.estado == "PENDENTE" && t.data == Texto(data) && t.documento == Texto(cupom)) ++n;
    return n;
}

int32_t EnviaRecebeSiTefDireto(int16_t, int16_t, int16_t, const char*, int32_t, char* rx, int32_t tamanho, int16_t* codigo,
                               int16_t, const char*, const char*, const char*, const char*, int16_t) {
    if (codigo) *codigo = 0;
    Escrever(rx, tamanho, "");
    return RedeCaida() ? -5 : 0;
}

int32_t ValidaCampoCodigoEmBarras(const char* dados, int16_t* tipo) {
    if (tipo) *tipo = 0;
    return SoDigitos(Texto(dados)).empty() ? -41 : 0;
}

int32_t VerificaPresencaPinPad() { return 1; }

int32_t ObtemDadoPinPadDiretoEx(const char*, const char*, const char*, char* saida) {
    Escrever(saida, 23, "");
    return -1;
}

int32_t LeDigitoPinPad(const char*, char* saida) {
    Escrever(saida, 6, "");
    return -1;
}

}  // extern "C"
