// Camaçari's NFS-e service as the fake city process answers it, built from
// the ABRASF 2.01 layout (nfse_v201.xsd) alone: each operation a SOAP 1.1
// call whose message travels escaped in "nfseDadosMsg" and whose answer
// comes back escaped in "outputXML", the operation named by the SOAP action
// (the service's namespace, "/" and the operation) and by the message's
// element, which must agree.
//
// What the city does, by the order things reach it:
// - the first and the fourth synchronous batch (RecepcionarLoteRpsSincrono)
//   are received and not processed yet: the answer carries the protocol and
//   the RPS's message E92; the first query by such an RPS
//   (ConsultarNfsePorRps) answers E92 again, the next converts it into its
//   NFS-e, issued at 08:00 of the RPS's next day;
// - every other batch is processed at once: its answer lists the NFS-e,
//   issued at 10:00 of the RPS's day; the NFS-e are numbered on from 700001
//   in the order the city gives them;
// - the query by number (ConsultarNfsePorFaixa) lists the NFS-e of the
//   range, which without its last number (the layout's NumeroNfseFinal is
//   optional) the city reads as open: every NFS-e from the first on, the
//   newest first; the first NFS-e as issued until it is queried a second
//   time, substituted by NFS-e 700009 since, which the city hall issued
//   then (of the first's declaration, naming the note it substitutes) and
//   which the query of its number lists; any other as issued, cancelled
//   once the city has confirmed its cancellation;
// - the second and the fourth note are cancelled at the city hall (at 11:30
//   of the RPS's day, its zone's offset written) once issued: every query
//   lists them so;
// - a cancellation (CancelarNfse) of a note is refused the first time with
//   the city's error list (E79) and confirmed the next, echoing the request
//   with the date and time (12:45 of the note's day, with the offset);
// - an RPS or a number the city does not hold: its error list (E4, E78).
// Each NFS-e is whole as the layout requires it: the values the city
// computes from the declaration (the base, the ISS at the declared rate, the
// net value), the provider as its register holds it, the city itself, and
// the declaration the RPS carried, its signature with it.
#include "apps/CidadeFalsaCamacari.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "apps/ProcessoFalso.h"

namespace quarv::teste {

namespace {

const std::string NsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
const std::string Camacari = "2905701";
constexpr long PrimeiroNumero = 700001;
constexpr long Substituidora = 700009;

// Where the element of local name `nome` (any prefix) starts in `t` from
// `desde`, or npos.
size_t Abertura(const std::string& t, const std::string& nome, size_t desde = 0) {
    for (size_t a = t.find('<', desde); a != std::string::npos; a = t.find('<', a + 1)) {
        size_t n = a + 1;
        if (n < t.size() && (t[n] == '/' || t[n] == '?' || t[n] == '!')) continue;
        size_t fim = n;
        while (fim < t.size() && t[fim] != ' ' && t[fim] != '>' && t[fim] != '/' && t[fim] != '\t' && t[fim] != '\n')
            ++fim;
        std::string qualificado = t.substr(n, fim - n);
        const size_t dois = qualificado.find(':');
        if ((dois == std::string::npos ? qualificado : qualificado.substr(dois + 1)) == nome) return a;
    }
    return std::string::npos;
}

// The element `nome` (its tags included when `inteiro`) from `desde`; "" when
// absent. `desde` moves past it.
std::string Trecho(const std::string& t, const std::string& nome, size_t& desde, bool inteiro = false) {
    const size_t a = Abertura(t, nome, desde);
    if (a == std::string::npos) return {};
    const size_t fimAbertura = t.find('>', a);
    if (fimAbertura == std::string::npos) return {};
    const std::string qualificado = t.substr(a + 1, t.find_first_of(" >/\t\n", a + 1) - a - 1);
    if (t[fimAbertura - 1] == '/') {
        desde = fimAbertura + 1;
        return inteiro ? t.substr(a, desde - a) : std::string();
    }
    const std::string fecho = "</" + qualificado + ">";
    const size_t b = t.find(fecho, fimAbertura);
    if (b == std::string::npos) return {};
    desde = b + fecho.size();
    return inteiro ? t.substr(a, desde - a) : t.substr(fimAbertura + 1, b - fimAbertura - 1);
}

std::string Trecho(const std::string& t, const std::string& nome, bool inteiro = false) {
    size_t desde = 0;
    return Trecho(t, nome, desde, inteiro);
}

// The text of a message carried in an element: escaped or in CDATA.
std::string Desembrulhar(const std::string& t) {
    const size_t c = t.find("<![CDATA[");
    if (c != std::string::npos) {
        const size_t f = t.rfind("]]>");
        return t.substr(c + 9, f == std::string::npos ? std::string::npos : f - c - 9);
    }
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '&') {
            r += t[i];
            continue;
        }
        const size_t fim = t.find(';', i);
        const std::string e = fim == std::string::npos ? std::string() : t.substr(i + 1, fim - i - 1);
        if (e == "lt") r += '<';
        else if (e == "gt") r += '>';
        else if (e == "amp") r += '&';
        else if (e == "quot") r += '"';
        else if (e == "apos") r += '\'';
        else if (!e.empty() && e[0] == '#') {
            const unsigned long cp = e.size() > 1 && (e[1] == 'x' || e[1] == 'X') ? std::strtoul(e.c_str() + 2, nullptr, 16)
                                                                               : std::strtoul(e.c_str() + 1, nullptr, 10);
            if (cp < 0x80) {
                r += static_cast<char>(cp);
            } else if (cp < 0x800) {
                r += static_cast<char>(0xC0 | (cp >> 6));
                r += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                r += static_cast<char>(0xE0 | (cp >> 12));
                r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                r += static_cast<char>(0x80 | (cp & 0x3F));
            }
        } else {
            r += '&';
            continue;
        }
        i = fim;
    }
    return r;
}

std::string Escapar(const std::string& t) {
    std::string r;
    for (char c : t) {
        if (c == '<') r += "&lt;";
        else if (c == '>') r += "&gt;";
        else if (c == '&') r += "&amp;";
        else r += c;
    }
    return r;
}

// The local name of a message's first element.
std::string Raiz(const std::string& msg) {
    for (size_t a = msg.find('<'); a != std::string::npos; a = msg.find('<', a + 1)) {
        if (a + 1 < msg.size() && (msg[a + 1] == '?' || msg[a + 1] == '!')) continue;
        const std::string q = msg.substr(a + 1, msg.find_first_of(" >/\t\n", a + 1) - a - 1);
        const size_t dois = q.find(':');
        return dois == std::string::npos ? q : q.substr(dois + 1);
    }
    return {};
}

std::string Dinheiro(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

double Numero(const std::string& t, const std::string& nome) {
    const std::string v = Trecho(t, nome);
    return v.empty() ? 0 : std::strtod(v.c_str(), nullptr);
}

// The day after a day (yyyy-mm-dd).
std::string DiaSeguinte(const std::string& dia) {
    using namespace std::chrono;
    const year_month_day d{year{std::atoi(dia.substr(0, 4).c_str())},
                           month{static_cast<unsigned>(std::atoi(dia.substr(5, 2).c_str()))},
                           day{static_cast<unsigned>(std::atoi(dia.substr(8, 2).c_str()))}};
    const year_month_day s{sys_days{d} + days{1}};
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02u-%02u", static_cast<int>(s.year()), static_cast<unsigned>(s.month()),
                  static_cast<unsigned>(s.day()));
    return b;
}

struct TNotaCidade {
    std::string Rps, Serie, Tipo;
    std::string Declaracao;   // the RPS's InfDeclaracaoPrestacaoServico and its signature
    std::string Dia;          // the RPS's day, yyyy-mm-dd
    std::string Emissao;      // the NFS-e's date and time, once the city gave it
    long Numero = 0;          // 0 while the city has not processed it
    int ConsultasRps = 0, ConsultasNumero = 0, PedidosCancelamento = 0;
    std::string PedidoCancelado;   // the confirmed cancellation's request
    std::string Prestador;         // the provider's CpfCnpj and InscricaoMunicipal
};

struct TCidade {
    std::mutex Trava;
    std::string Pasta, RazaoSocial;
    std::vector<TNotaCidade> Notas;
    std::optional<TNotaCidade> Substituta;   // the first NFS-e's, once the city hall issued it
    int Lotes = 0, Trocas = 0;
    long Proximo = PrimeiroNumero;
};

std::string Mensagem(const std::string& codigo, const std::string& texto, const std::string& correcao) {
    return "<MensagemRetorno><Codigo>" + codigo + "</Codigo><Mensagem>" + texto + "</Mensagem><Correcao>" + correcao +
           "</Correcao></MensagemRetorno>";
}

std::string ListaMensagens(const std::string& codigo, const std::string& texto, const std::string& correcao) {
    return "<ListaMensagemRetorno>" + Mensagem(codigo, texto, correcao) + "</ListaMensagemRetorno>";
}

std::string IdentificacaoRps(const TNotaCidade& n) {
    return "<IdentificacaoRps><Numero>" + n.Rps + "</Numero><Serie>" + n.Serie + "</Serie><Tipo>" + n.Tipo +
           "</Tipo></IdentificacaoRps>";
}

// The NFS-e of a note as the city lists it (tcCompNfse): the note, then its
// cancellation and its substitution when it has them.
std::string CompNfse(const TCidade& c, const TNotaCidade& n, const std::string& cancelamento,
                     long substituidora, long substituida = 0) {
    const std::string& d = n.Declaracao;
    const std::string servico = Trecho(d, "Servico");
    const double servicos = Numero(servico, "ValorServicos");
    const double base = servicos - Numero(servico, "ValorDeducoes") - Numero(servico, "DescontoIncondicionado");
    const double aliquota = Numero(servico, "Aliquota");
    const double iss = static_cast<double>(static_cast<long long>(base * aliquota + 0.5)) / 100;
    const double liquido = servicos - Numero(servico, "DescontoIncondicionado") - Numero(servico, "DescontoCondicionado");
    const std::string numero = std::to_string(n.Numero);
    std::string r = "<CompNfse><Nfse versao=\"2.01\"><InfNfse Id=\"nfse" + numero + "\"><Numero>" + numero +
                    "</Numero><CodigoVerificacao>CAM" + numero + "</CodigoVerificacao><DataEmissao>" + n.Emissao +
                    "</DataEmissao>" +
                    (substituida > 0 ? "<NfseSubstituida>" + std::to_string(substituida) + "</NfseSubstituida>"
                                     : std::string()) +
                    "<ValoresNfse><BaseCalculo>" + Dinheiro(base) + "</BaseCalculo><Aliquota>" +
                    Dinheiro(aliquota) + "</Aliquota><ValorIss>" + Dinheiro(iss) + "</ValorIss><ValorLiquidoNfse>" +
                    Dinheiro(liquido) + "</ValorLiquidoNfse></ValoresNfse><PrestadorServico><IdentificacaoPrestador>" +
                    n.Prestador + "</IdentificacaoPrestador><RazaoSocial>" + c.RazaoSocial +
                    "</RazaoSocial><Endereco><Endereco>AVENIDA JORGE AMADO</Endereco><Numero>200</Numero><Bairro>CENTRO"
                    "</Bairro><CodigoMunicipio>" + Camacari + "</CodigoMunicipio><Uf>BA</Uf><Cep>42800000</Cep>"
                    "</Endereco></PrestadorServico><OrgaoGerador><CodigoMunicipio>" + Camacari +
                    "</CodigoMunicipio><Uf>BA</Uf></OrgaoGerador><DeclaracaoPrestacaoServico>" + d +
                    "</DeclaracaoPrestacaoServico></InfNfse></Nfse>";
    if (!cancelamento.empty()) r += cancelamento;
    if (substituidora > 0)
        r += "<NfseSubstituicao versao=\"2.01\"><SubstituicaoNfse Id=\"subst" + numero + "\"><NfseSubstituidora>" +
             std::to_string(substituidora) + "</NfseSubstituidora></SubstituicaoNfse></NfseSubstituicao>";
    return r + "</CompNfse>";
}

// A cancellation the city confirms (tcCancelamentoNfse): the request, then
// the instant.
std::string Cancelamento(const std::string& pedido, const std::string& id, const std::string& quando) {
    return "<NfseCancelamento versao=\"2.01\"><Confirmacao Id=\"" + id + "\">" + pedido + "<DataHora>" + quando +
           "</DataHora></Confirmacao></NfseCancelamento>";
}

// The request of a cancellation made at the city hall, as the city keeps it.
std::string PedidoDaPrefeitura(const TNotaCidade& n) {
    return "<Pedido><InfPedidoCancelamento Id=\"pref" + std::to_string(n.Numero) +
           "\"><IdentificacaoNfse><Numero>" + std::to_string(n.Numero) + "</Numero>" + Trecho(n.Prestador, "CpfCnpj", true) +
           Trecho(n.Prestador, "InscricaoMunicipal", true) + "<CodigoMunicipio>" + Camacari +
           "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
           "</Pedido>";
}

// The cancellation a note's NFS-e carries in the city's lists: the one the
// city confirmed, else the city hall's of the second and the fourth note.
std::string CancelamentoDe(TCidade& c, const TNotaCidade& n) {
    const size_t ordem = static_cast<size_t>(&n - c.Notas.data());
    const std::string id = "canc" + std::to_string(n.Numero);
    if (!n.PedidoCancelado.empty()) return Cancelamento(n.PedidoCancelado, id, n.Dia + "T12:45:00-03:00");
    if (ordem == 1 || ordem == 3) return Cancelamento(PedidoDaPrefeitura(n), id, n.Dia + "T11:30:00-03:00");
    return {};
}

TNotaCidade* PorRps(TCidade& c, const std::string& rps, const std::string& serie) {
    for (TNotaCidade& n : c.Notas)
        if (n.Rps == rps && n.Serie == serie) return &n;
    return nullptr;
}

TNotaCidade* PorNumero(TCidade& c, const std::string& numero) {
    for (TNotaCidade& n : c.Notas)
        if (n.Numero > 0 && std::to_string(n.Numero) == numero) return &n;
    return nullptr;
}

std::string Batch(TCidade& c, const std::string& msg) {
    ++c.Lotes;
    const bool processar = c.Lotes != 1 && c.Lotes != 4;
    std::string lista, erros;
    const std::string prestador = Trecho(msg, "Prestador");
    size_t i = 0;
    for (;;) {
        // (the declaration, and its signature when one follows it)
        std::string rps = Trecho(msg, "InfDeclaracaoPrestacaoServico", i, true);
        if (rps.empty()) break;
        size_t k = i;
        while (k < msg.size() && std::isspace(static_cast<unsigned char>(msg[k]))) ++k;
        if (Abertura(msg, "Signature", k) == k) rps += Trecho(msg, "Signature", i, true);
        TNotaCidade n;
        const std::string id = Trecho(rps, "IdentificacaoRps");
        n.Rps = Trecho(id, "Numero");
        n.Serie = Trecho(id, "Serie");
        n.Tipo = Trecho(id, "Tipo");
        n.Declaracao = rps;
        n.Dia = Trecho(Trecho(rps, "Rps"), "DataEmissao").substr(0, 10);
        n.Prestador = Trecho(rps, "Prestador");
        if (n.Prestador.empty()) n.Prestador = prestador;
        if (processar) {
            n.Numero = c.Proximo++;
            n.Emissao = n.Dia + "T10:00:00";
            lista += CompNfse(c, n, {}, 0);
        } else {
            erros += "<MensagemRetorno>" + IdentificacaoRps(n) +
                     "<Codigo>E92</Codigo><Mensagem>Esse RPS ainda não foi processado: consulte-o mais tarde."
                     "</Mensagem></MensagemRetorno>";
        }
        c.Notas.push_back(n);
    }
    const std::string lote = Trecho(msg, "NumeroLote");
    const std::string dia = c.Notas.empty() ? std::string("2000-01-01") : c.Notas.back().Dia;
    const std::string cabeca = "<NumeroLote>" + lote + "</NumeroLote><DataRecebimento>" + dia +
                               "T09:58:00</DataRecebimento><Protocolo>CAM-" + std::to_string(c.Lotes) + "</Protocolo>";
    if (lista.empty() && erros.empty())
        return "<EnviarLoteRpsSincronoResposta xmlns=\"" + NsAbrasf + "\">" + cabeca +
               ListaMensagens("E10", "Lote sem RPS.", "Envie um lote com um RPS ao menos.") + "</EnviarLoteRpsSincronoResposta>";
    return "<EnviarLoteRpsSincronoResposta xmlns=\"" + NsAbrasf + "\">" + cabeca +
           (lista.empty() ? "<ListaMensagemRetornoLote>" + erros + "</ListaMensagemRetornoLote>"
                          : "<ListaNfse>" + lista + "</ListaNfse>") +
           "</EnviarLoteRpsSincronoResposta>";
}

std::string QueryByRps(TCidade& c, const std::string& msg) {
    const std::string id = Trecho(msg, "IdentificacaoRps");
    TNotaCidade* n = PorRps(c, Trecho(id, "Numero"), Trecho(id, "Serie"));
    std::string corpo;
    if (!n)
        corpo = ListaMensagens("E4", "Esse RPS não foi enviado para a nossa base de dados.", "Envie o RPS.");
    else if (n->Numero == 0 && ++n->ConsultasRps == 1)
        corpo = ListaMensagens("E92", "Esse RPS ainda não foi processado: consulte-o mais tarde.",
                               "Aguarde o processamento do lote.");
    else {
        if (n->Numero == 0) {
            n->Numero = c.Proximo++;
            n->Emissao = DiaSeguinte(n->Dia) + "T08:00:00";
        }
        corpo = CompNfse(c, *n, CancelamentoDe(c, *n), 0);
    }
    return "<ConsultarNfseRpsResposta xmlns=\"" + NsAbrasf + "\">" + corpo + "</ConsultarNfseRpsResposta>";
}

std::string QueryByNumber(TCidade& c, const std::string& msg) {
    const std::string faixa = Trecho(msg, "Faixa");
    const std::string inicial = Trecho(faixa, "NumeroNfseInicial");
    const std::string final = Trecho(faixa, "NumeroNfseFinal");
    TNotaCidade* n = PorNumero(c, inicial);
    // (the city hall's substitute of the first NFS-e, by its own number)
    const bool substituta = c.Substituta && inicial == std::to_string(Substituidora);
    if (substituta) n = &*c.Substituta;
    std::string corpo;
    if (!n || (!final.empty() && final != inicial)) {
        corpo = ListaMensagens("E78", "Não existe NFS-e com o número informado.", "Informe o número de uma NFS-e.");
    } else {
        ++n->ConsultasNumero;
        // (without its last number the range is open: every NFS-e from the
        // first on, the newest first)
        std::string lista;
        if (!c.Notas.empty() && c.Notas.front().ConsultasNumero > 1 && !c.Substituta) {
            TNotaCidade s = c.Notas.front();
            s.Numero = Substituidora;
            s.Emissao = DiaSeguinte(s.Dia) + "T15:00:00";
            s.ConsultasRps = s.ConsultasNumero = s.PedidosCancelamento = 0;
            s.PedidoCancelado.clear();
            c.Substituta = s;
        }
        if (c.Substituta && c.Substituta->Numero >= n->Numero && (final.empty() || substituta))
            lista = CompNfse(c, *c.Substituta, {}, 0, c.Notas.front().Numero);
        for (auto i = c.Notas.rbegin(); i != c.Notas.rend() && !substituta; ++i) {
            if (i->Numero < n->Numero || (!final.empty() && i->Numero != n->Numero)) continue;
            const bool primeira = &*i == c.Notas.data();
            const long substituida = primeira && i->ConsultasNumero > 1 ? Substituidora : 0;
            lista = lista + CompNfse(c, *i, CancelamentoDe(c, *i), substituida);
        }
        corpo = "<ListaNfse>" + lista + "</ListaNfse>";
    }
    return "<ConsultarNfseFaixaResposta xmlns=\"" + NsAbrasf + "\">" + corpo + "</ConsultarNfseFaixaResposta>";
}

std::string Cancellation(TCidade& c, const std::string& msg) {
    const std::string pedido = Trecho(msg, "Pedido", true);
    TNotaCidade* n = PorNumero(c, Trecho(Trecho(pedido, "IdentificacaoNfse"), "Numero"));
    std::string corpo;
    if (!n)
        corpo = ListaMensagens("E78", "Não existe NFS-e com o número informado.", "Informe o número de uma NFS-e.");
    else if (++n->PedidosCancelamento == 1)
        corpo = ListaMensagens("E79", "Nota fiscal com guia de recolhimento paga",
                               "Solicite o cancelamento na prefeitura");
    else {
        n->PedidoCancelado = pedido;
        corpo = "<RetCancelamento>" + CancelamentoDe(c, *n) + "</RetCancelamento>";
    }
    return "<CancelarNfseResposta xmlns=\"" + NsAbrasf + "\">" + corpo + "</CancelarNfseResposta>";
}

struct TOperacao {
    const char* Acao;       // the operation the SOAP action names
    const char* Mensagem;   // the message's element
    std::string (*Responder)(TCidade&, const std::string&);
};

constexpr TOperacao Operacoes[] = {
    {"RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoEnvio", Batch},
    {"ConsultarNfsePorRps", "ConsultarNfseRpsEnvio", QueryByRps},
    {"ConsultarNfsePorFaixa", "ConsultarNfseFaixaEnvio", QueryByNumber},
    {"CancelarNfse", "CancelarNfseEnvio", Cancellation},
};

}  // namespace

void RotasCamacari(nfse::teste::TServidorCidade& cidade, const std::string& pasta, const std::string& razaoSocial) {
    auto c = std::make_shared<TCidade>();
    c->Pasta = pasta;
    c->RazaoSocial = razaoSocial;
    cidade.Rota("POST", "/camacari", [c](const nfse::teste::TRequisicaoTeste& q) {
        using nfse::teste::TServidorCidade;
        std::lock_guard<std::mutex> t(c->Trava);
        const std::string acao = TServidorCidade::AcaoDe(q);
        const std::string msg = Desembrulhar(Trecho(q.Corpo, "nfseDadosMsg"));
        const std::string raiz = Raiz(msg);
        std::filesystem::create_directories(c->Pasta);
        const int troca = ++c->Trocas;
        const std::string prefixo = c->Pasta + "/" + (troca < 10 ? "0" : "") + std::to_string(troca);
        GravarArquivoFalso(prefixo + "-pedido-" + (raiz.empty() ? "nenhum" : raiz) + ".xml", msg);
        for (const TOperacao& o : Operacoes) {
            if (raiz != o.Mensagem) continue;
            const std::string operacao = std::string("/") + o.Acao;
            if (acao.size() < operacao.size() || acao.compare(acao.size() - operacao.size(), operacao.size(), operacao) != 0)
                break;
            const std::string resposta = o.Responder(*c, msg);
            GravarArquivoFalso(prefixo + "-resposta-" + Raiz(resposta) + ".xml", resposta);
            const std::string nome = std::string(o.Acao) + "Response";
            return TServidorCidade::Soap11("<nfse:" + nome + " xmlns:nfse=\"" + acao.substr(0, acao.size() - operacao.size()) +
                                           "\"><outputXML>" + Escapar(resposta) + "</outputXML></nfse:" + nome + ">");
        }
        return TServidorCidade::FalhaSoap11("soap:Client", "Operação desconhecida: " + acao + " com " + raiz);
    });
}

}  // namespace quarv::teste
