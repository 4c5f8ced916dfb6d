// Belo Horizonte's NFS-e service as the tests' fake city, a process of its
// own for the programs' tests through their windows: every answer built here
// from the city's published layout (ABRASF 1.00 as Belo Horizonte changed it,
// nfse_v100.xsd) with nothing of the program's readers or writers, on
// 127.0.0.1 over HTTPS.
//
//   quarv_cidade_falsa_bh <folder> <certificate's common name> <password> <schema>
//
// Writes into the folder, before it says it is ready: "ca.pem" (the
// authority of its server's certificate and of the city's own signing
// certificate), "certificado.pfx" (an A1 certificate of that authority with
// the common name and password given, which the shop loads), then "pronto"
// (its address). Each message received (the SOAP body's "nfseDadosMsg" and
// "nfseCabecMsg") is validated with xmllint against the schema and each of
// its signatures verified with xmlsec1 against the authority; each answer is
// signed by the city where the layout signs it (the NFS-e, the cancellation's
// confirmation) and validated against the schema before it is sent. A message
// or an answer that fails is written to "falhas.txt" and answered with a SOAP
// fault. The city, by the message's root:
// - EnviarLoteRpsEnvio: a protocol for the batch ("PBH" and its number).
// - ConsultarSituacaoLoteRpsEnvio: the first batch "2" (not processed), the
//   next ones "4" (processed).
// - ConsultarLoteRpsEnvio: the first batch not processed yet (its error list,
//   E92); the next ones their NFS-e.
// - ConsultarNfseRpsEnvio: at the first query not processed yet either (E92);
//   then the NFS-e of the RPS (the first batch's now processed), numbered from 900001 in the order their RPS arrived, with the
//   verification code "CV" and its number, issued at the RPS's date-time.
// - ConsultarNfseFaixaEnvio: the NFS-e of the range; a note of a batch after
//   the first that the service has not cancelled is cancelled on the city's
//   own side at its second query (its cancellation in the list, signed by the
//   city, at 16:20 of its day).
// - CancelarNfseEnvio: the first refused with its error list (E79), the next
//   confirmed (the request it received, signed, at 12:45 of the note's day).
// On SIGTERM or SIGINT it writes "recebidas.txt" (each message: its SOAP
// action and its root, one a line) and ends.
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "apps/ProcessoFalso.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/xml/testing/TestCertificates.h"

namespace {

const std::string Ns = "http://www.abrasf.org.br/nfse.xsd";
const std::string NsCidade = "http://ws.bhiss.pbh.gov.br";

// ---- Text, read and written here alone ------------------------------------------------------

// The first element `nome` from `desde` (the tags included when `inteiro`);
// "" when absent. `desde` moves past it.
std::string Elemento(const std::string& t, const std::string& nome, size_t& desde, bool inteiro = false) {
    size_t a = desde;
    for (;;) {
        a = t.find("<" + nome, a);
        if (a == std::string::npos) return {};
        const char c = t[a + 1 + nome.size()];
        if (c == '>' || c == ' ' || c == '/') break;
        ++a;
    }
    const size_t dentro = t.find('>', a);
    if (dentro == std::string::npos) return {};
    if (t[dentro - 1] == '/') {
        desde = dentro + 1;
        return inteiro ? t.substr(a, desde - a) : std::string();
    }
    const std::string fecho = "</" + nome + ">";
    const size_t b = t.find(fecho, dentro);
    if (b == std::string::npos) return {};
    desde = b + fecho.size();
    return inteiro ? t.substr(a, desde - a) : t.substr(dentro + 1, b - dentro - 1);
}
std::string Elemento(const std::string& t, const std::string& nome, bool inteiro = false) {
    size_t i = 0;
    return Elemento(t, nome, i, inteiro);
}
std::string Tag(const std::string& nome, const std::string& conteudo, const std::string& atributos = {}) {
    return "<" + nome + atributos + ">" + conteudo + "</" + nome + ">";
}

std::string Desescapar(std::string t) {
    static const std::vector<std::pair<std::string, std::string>> entidades = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    std::string r;
    for (size_t i = 0; i < t.size();) {
        bool trocou = false;
        if (t[i] == '&')
            for (const auto& [e, c] : entidades)
                if (t.compare(i, e.size(), e) == 0) {
                    r += c;
                    i += e.size();
                    trocou = true;
                    break;
                }
        if (!trocou) r += t[i++];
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

// A SOAP parameter's text: a CDATA section or escaped XML.
std::string Parametro(const std::string& corpo, const std::string& nome) {
    std::string t = Elemento(corpo, nome);
    const size_t a = t.find("<![CDATA[");
    if (a != std::string::npos) {
        const size_t b = t.rfind("]]>");
        return b == std::string::npos ? std::string() : t.substr(a + 9, b - a - 9);
    }
    return Desescapar(t);
}

// The name of a document's first element, its prefix dropped.
std::string Raiz(const std::string& doc) {
    size_t a = 0;
    for (;;) {
        a = doc.find('<', a);
        if (a == std::string::npos) return {};
        if (doc[a + 1] != '?' && doc[a + 1] != '!') break;
        ++a;
    }
    const size_t b = doc.find_first_of(" />", a);
    std::string n = doc.substr(a + 1, b - a - 1);
    const size_t p = n.find(':');
    return p == std::string::npos ? n : n.substr(p + 1);
}

std::string SemDeclaracao(std::string t) {
    if (t.rfind("<?xml", 0) == 0) t.erase(0, t.find("?>") + 2);
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    while (!t.empty() && (t.front() == '\n' || t.front() == '\r')) t.erase(0, 1);
    return t;
}

double Numero(const std::string& t) { return t.empty() ? 0 : std::strtod(t.c_str(), nullptr); }
std::string Duas(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v + (v >= 0 ? 1e-9 : -1e-9));
    return b;
}

// ---- The tools of the city: xmllint and xmlsec1 ------------------------------------------------

struct TSaida {
    int Codigo = -1;
    std::string Texto;
};
TSaida Rodar(const std::string& comando) {
    TSaida s;
    FILE* p = popen((comando + " 2>&1").c_str(), "r");
    if (!p) return s;
    char b[4096];
    size_t n = 0;
    while ((n = fread(b, 1, sizeof b, p)) > 0) s.Texto.append(b, n);
    const int r = pclose(p);
    s.Codigo = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    return s;
}

class TCidade {
public:
    TCidade(std::string pasta, std::string schema) : FPasta(std::move(pasta)), FSchema(std::move(schema)) {}

    std::string Pasta() const { return FPasta; }
    std::vector<std::string> Falhas;

    // A file of the exchange, kept in the folder's "trocas".
    std::string Guardar(const std::string& nome, const std::string& doc) {
        char b[16];
        std::snprintf(b, sizeof b, "%03d-", ++FArquivos);
        const std::string a = FPasta + "/trocas/" + b + nome + ".xml";
        quarv::teste::GravarArquivoFalso(a, doc);
        return a;
    }
    // The schema's verdict on a document ("" valid).
    std::string Validar(const std::string& nome, const std::string& doc) {
        const std::string a = Guardar(nome, doc);
        const TSaida s = Rodar("xmllint --noout --schema '" + FSchema + "' '" + a + "'");
        return s.Codigo == 0 ? std::string() : nome + ": " + s.Texto;
    }
    // Each signature of a document verified against the authority ("" every
    // one sound; a document that must be signed and has none fails).
    std::string VerificarAssinaturas(const std::string& nome, const std::string& doc) {
        const std::string a = Guardar(nome + "-assinado", doc);
        int n = 0;
        for (size_t i = doc.find("<Signature"); i != std::string::npos; i = doc.find("<Signature", i + 1))
            if (doc[i + 10] == ' ' || doc[i + 10] == '>') ++n;
        if (n == 0) return nome + ": sem assinatura";
        for (int k = 1; k <= n; ++k) {
            const TSaida s = Rodar("xmlsec1 --verify --trusted-pem '" + FPasta + "/ca.pem' --id-attr:Id LoteRps "
                                   "--id-attr:Id InfRps --id-attr:Id InfPedidoCancelamento --node-xpath "
                                   "\"(//*[local-name()='Signature'])[" + std::to_string(k) + "]\" '" + a + "'");
            if (s.Codigo != 0) return nome + ": assinatura " + std::to_string(k) + ": " + s.Texto;
        }
        return {};
    }
    // The document signed by the city: the template appended to the root's
    // children, over the element of Id `id`.
    std::string Assinar(const std::string& nome, const std::string& raiz, const std::string& atributos,
                        const std::string& conteudo, const std::string& id) {
        const std::string doc = "<" + raiz + " xmlns=\"" + Ns + "\"" + atributos + ">" + conteudo + Modelo(id) + "</" +
                                raiz + ">";
        const std::string a = Guardar(nome + "-modelo", doc);
        const TSaida s = Rodar("xmlsec1 --sign --privkey-pem '" + FPasta + "/prefeitura-chave.pem," + FPasta +
                               "/prefeitura-cert.pem' --id-attr:Id InfNfse --id-attr:Id Confirmacao --id-attr:Id "
                               "InfPedidoCancelamento --node-xpath \"/*/*[local-name()='Signature']\" '" + a + "'");
        if (s.Codigo != 0) {
            Falhas.push_back(nome + ": a cidade não assinou: " + s.Texto);
            return doc;
        }
        return SemDeclaracao(s.Texto);
    }

private:
    static std::string Modelo(const std::string& id) {
        return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
               "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
               "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#" + id + "\"><Transforms>"
               "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/><Transform "
               "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms><DigestMethod "
               "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue/></Reference></SignedInfo>"
               "<SignatureValue/><KeyInfo><X509Data><X509Certificate/></X509Data></KeyInfo></Signature>";
    }
    std::string FPasta, FSchema;
    int FArquivos = 0;
};

// ---- The city's register of notes ------------------------------------------------------------

struct TNota {
    std::string Numero, Codigo, InfRps, Cnpj, Im, Data;
    int Lote = 0;
    int Consultas = 0;
    std::string Cancelamento;   // the NfseCancelamento element, once cancelled
};

// The city's values of an RPS's service: the base, the ISS at the declared
// rate (a fraction), the net value; the rest as declared.
std::string Valores(const std::string& v) {
    const double servicos = Numero(Elemento(v, "ValorServicos"));
    const double deducoes = Numero(Elemento(v, "ValorDeducoes"));
    const double incondicionado = Numero(Elemento(v, "DescontoIncondicionado"));
    const double condicionado = Numero(Elemento(v, "DescontoCondicionado"));
    std::string aliquota = Elemento(v, "Aliquota");
    double a = Numero(aliquota);
    if (a >= 1) a /= 100;
    const double base = servicos - deducoes - incondicionado;
    const double iss = static_cast<double>(static_cast<long long>(base * a * 100 + 0.5)) / 100;
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", a);
    std::string r = Tag("ValorServicos", Duas(servicos));
    if (!Elemento(v, "ValorDeducoes").empty()) r += Tag("ValorDeducoes", Duas(deducoes));
    r += Tag("IssRetido", Elemento(v, "IssRetido")) + Tag("ValorIss", Duas(iss)) + Tag("BaseCalculo", Duas(base)) +
         Tag("Aliquota", b) + Tag("ValorLiquidoNfse", Duas(servicos - incondicionado - condicionado));
    if (!Elemento(v, "DescontoIncondicionado").empty()) r += Tag("DescontoIncondicionado", Duas(incondicionado));
    if (!Elemento(v, "DescontoCondicionado").empty()) r += Tag("DescontoCondicionado", Duas(condicionado));
    return r;
}

std::string CompNfse(TCidade& cidade, const TNota& n, const std::string& razaoSocial) {
    const std::string& r = n.InfRps;
    std::string servico = Elemento(r, "Servico");
    const size_t a = servico.find("<Valores>"), b = servico.find("</Valores>");
    servico = servico.substr(0, a) + Tag("Valores", Valores(Elemento(servico, "Valores"))) + servico.substr(b + 10);
    const std::string regime = Elemento(r, "RegimeEspecialTributacao");
    const std::string inf =
        Tag("Numero", n.Numero) + Tag("CodigoVerificacao", n.Codigo) + Tag("DataEmissao", n.Data) +
        Elemento(r, "IdentificacaoRps", true) + Tag("DataEmissaoRps", n.Data.substr(0, 10)) +
        Tag("NaturezaOperacao", Elemento(r, "NaturezaOperacao")) +
        (regime.empty() ? std::string() : Tag("RegimeEspecialTributacao", regime)) +
        Tag("OptanteSimplesNacional", Elemento(r, "OptanteSimplesNacional")) +
        Tag("IncentivadorCultural", Elemento(r, "IncentivadorCultural")) + Tag("Competencia", n.Data) +
        Tag("Servico", servico) +
        Tag("PrestadorServico",
            Tag("IdentificacaoPrestador", Elemento(r, "Prestador")) + Tag("RazaoSocial", razaoSocial) +
                Tag("Endereco", Tag("Endereco", "AVENIDA AFONSO PENA") + Tag("Numero", "1212") +
                                    Tag("Bairro", "CENTRO") + Tag("CodigoMunicipio", "3106200") + Tag("Uf", "MG") +
                                    Tag("Cep", "30130003"))) +
        Tag("TomadorServico", Elemento(r, "Tomador")) +
        Tag("OrgaoGerador", Tag("CodigoMunicipio", "3106200") + Tag("Uf", "MG"));
    const std::string nfse = cidade.Assinar("nfse-" + n.Numero, "Nfse", " versao=\"1.00\"",
                                            Tag("InfNfse", inf, " Id=\"nfse" + n.Numero + "\""), "nfse" + n.Numero);
    return Tag("CompNfse", nfse + n.Cancelamento);
}

// The cancellation the city confirms: the request (its signed Pedido) and
// the instant, signed by the city.
std::string Cancelamento(TCidade& cidade, const TNota& n, const std::string& pedido, const std::string& hora) {
    return cidade.Assinar("cancelamento-" + n.Numero, "NfseCancelamento", " versao=\"1.00\"",
                          Tag("Confirmacao", pedido + Tag("DataHora", n.Data.substr(0, 10) + "T" + hora),
                              " Id=\"cancelamento" + n.Numero + "\""),
                          "cancelamento" + n.Numero);
}

std::string Mensagens(const std::string& codigo, const std::string& mensagem, const std::string& correcao) {
    return Tag("ListaMensagemRetorno",
               Tag("MensagemRetorno", Tag("Codigo", codigo) + Tag("Mensagem", mensagem) + Tag("Correcao", correcao)));
}

// The SOAP answer of an operation: the city's message escaped in "outputXML".
net::teste::TRespostaTeste Soap(const std::string& operacao, const std::string& mensagem) {
    return quarv::nfse::teste::TServidorCidade::Soap11(
        "<ns2:" + operacao + "Response xmlns:ns2=\"" + NsCidade + "\"><outputXML>" +
        Escapar("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + mensagem) + "</outputXML></ns2:" + operacao +
        "Response>");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "uso: %s <pasta> <nome do certificado> <senha> <schema>\n", argv[0]);
        return 2;
    }
    const std::string pasta = argv[1];
    sigset_t sinais = quarv::teste::BloquearSinaisDeFim();
    try {
        using quarv::nfse::teste::TServidorCidade;
        TServidorCidade servidor;
        mkdir((pasta + "/trocas").c_str(), 0755);
        TCidade cidade(pasta, argv[4]);
        const std::string nome = argv[2];
        const std::string razaoSocial = nome.substr(0, nome.find(':'));
        std::mutex trava;
        std::vector<TNota> notas;
        std::vector<std::string> recebidas;
        int lotes = 0, cancelamentos = 0, consultasRps = 0;
        servidor.Rota("POST", "*", [&](const quarv::nfse::teste::TRequisicaoTeste& q) {
            std::lock_guard<std::mutex> t(trava);
            const std::string corpo = TServidorCidade::CorpoSoap(q.Corpo);
            const std::string msg = Parametro(corpo, "nfseDadosMsg");
            const std::string cab = Parametro(corpo, "nfseCabecMsg");
            const std::string raiz = Raiz(msg);
            recebidas.push_back(TServidorCidade::AcaoDe(q) + " " + raiz);
            auto recusar = [&](const std::string& falha) {
                cidade.Falhas.push_back(falha);
                return TServidorCidade::FalhaSoap11("soap:Client", "Mensagem recusada pela cidade de teste");
            };
            if (raiz.empty()) return recusar("sem mensagem: " + q.Corpo.substr(0, 400));
            for (const std::string& e : {cidade.Validar(raiz, msg), cidade.Validar(raiz + "-cabecalho", cab)})
                if (!e.empty()) return recusar(e);
            if (raiz == "EnviarLoteRpsEnvio" || raiz == "CancelarNfseEnvio") {
                const std::string e = cidade.VerificarAssinaturas(raiz, msg);
                if (!e.empty()) return recusar(e);
            }
            std::string operacao, resposta;
            const std::string cnpj = Elemento(Elemento(msg, "Prestador"), "Cnpj");
            if (raiz == "EnviarLoteRpsEnvio") {
                ++lotes;
                size_t i = 0;
                for (;;) {
                    const std::string r = Elemento(msg, "InfRps", i);
                    if (r.empty()) break;
                    TNota n;
                    n.Numero = std::to_string(900001 + notas.size());
                    n.Codigo = "CV" + n.Numero;
                    n.InfRps = r;
                    n.Data = Elemento(r, "DataEmissao").substr(0, 19);
                    n.Lote = lotes;
                    notas.push_back(n);
                }
                operacao = "RecepcionarLoteRps";
                resposta = Tag("NumeroLote", Elemento(msg, "NumeroLote")) +
                           Tag("DataRecebimento", notas.empty() ? std::string() : notas.back().Data) +
                           Tag("Protocolo", "PBH" + std::to_string(lotes));
            } else if (raiz == "ConsultarSituacaoLoteRpsEnvio") {
                operacao = "ConsultarSituacaoLoteRps";
                resposta = Tag("Situacao", Elemento(msg, "Protocolo") == "PBH1" ? "2" : "4");
            } else if (raiz == "ConsultarLoteRpsEnvio") {
                operacao = "ConsultarLoteRps";
                const std::string protocolo = Elemento(msg, "Protocolo");
                if (protocolo == "PBH1") {
                    resposta = Mensagens("E92", "Esse RPS foi enviado para a nossa base de dados, mas ainda não foi "
                                                "processado",
                                         "Faça uma nova consulta mais tarde.");
                } else {
                    std::string lista;
                    for (const TNota& n : notas)
                        if ("PBH" + std::to_string(n.Lote) == protocolo) lista += CompNfse(cidade, n, razaoSocial);
                    resposta = lista.empty() ? Mensagens("E86", "Número do protocolo informado não existe.",
                                                         "Confira o número do protocolo.")
                                             : Tag("ListaNfse", lista);
                }
            } else if (raiz == "ConsultarNfseRpsEnvio") {
                operacao = "ConsultarNfsePorRps";
                const std::string rps = Elemento(msg, "IdentificacaoRps");
                // (the first batch processed only after its RPS was queried once)
                const bool processado = ++consultasRps > 1;
                for (const TNota& n : notas)
                    if (processado &&
                        Elemento(Elemento(n.InfRps, "IdentificacaoRps"), "Numero") == Elemento(rps, "Numero") &&
                        Elemento(Elemento(n.InfRps, "IdentificacaoRps"), "Serie") == Elemento(rps, "Serie"))
                        resposta = CompNfse(cidade, n, razaoSocial);
                if (!processado)
                    resposta = Mensagens("E92", "Esse RPS foi enviado para a nossa base de dados, mas ainda não "
                                                "foi processado",
                                         "Faça uma nova consulta mais tarde.");
                if (resposta.empty())
                    resposta = Mensagens("E4", "Esse RPS não foi enviado para a nossa base de dados.",
                                         "Envie o RPS para emissão da NFS-e.");
            } else if (raiz == "ConsultarNfseFaixaEnvio") {
                operacao = "ConsultarNfsePorFaixa";
                const std::string faixa = Elemento(msg, "Faixa");
                const long long de = std::atoll(Elemento(faixa, "NumeroNfseInicial").c_str());
                const std::string ate = Elemento(faixa, "NumeroNfseFinal");
                const long long fim = ate.empty() ? de : std::atoll(ate.c_str());
                std::string lista;
                for (TNota& n : notas) {
                    const long long k = std::atoll(n.Numero.c_str());
                    if (k < de || k > fim) continue;
                    // (the city's own cancellation of a note of a later
                    // batch, at its second query)
                    if (++n.Consultas == 2 && n.Lote > 1 && n.Cancelamento.empty()) {
                        const std::string inf = Tag(
                            "InfPedidoCancelamento",
                            Tag("IdentificacaoNfse", Tag("Numero", n.Numero) + Tag("Cnpj", Elemento(Elemento(n.InfRps, "Prestador"), "Cnpj")) +
                                                         Tag("InscricaoMunicipal", Elemento(Elemento(n.InfRps, "Prestador"), "InscricaoMunicipal")) +
                                                         Tag("CodigoMunicipio", "3106200")) +
                                Tag("CodigoCancelamento", "2"),
                            " Id=\"pedido" + n.Numero + "\"");
                        const std::string pedido =
                            cidade.Assinar("pedido-" + n.Numero, "Pedido", "", inf, "pedido" + n.Numero);
                        n.Cancelamento = Cancelamento(cidade, n, pedido, "16:20:00");
                    }
                    lista += CompNfse(cidade, n, razaoSocial);
                }
                resposta = lista.empty() ? Mensagens("E78", "Não existe NFS-e para a faixa informada.",
                                                     "Confira a faixa de números.")
                                         : Tag("ListaNfse", lista);
            } else if (raiz == "CancelarNfseEnvio") {
                operacao = "CancelarNfse";
                const std::string numero = Elemento(Elemento(msg, "IdentificacaoNfse"), "Numero");
                TNota* nota = nullptr;
                for (TNota& n : notas)
                    if (n.Numero == numero) nota = &n;
                if (!nota) {
                    resposta = Mensagens("E78", "NFS-e não encontrada.", "Confira o número da NFS-e.");
                } else if (++cancelamentos == 1) {
                    resposta = Mensagens("E79", "Nota fiscal com guia de recolhimento paga",
                                         "Solicite o cancelamento na prefeitura");
                } else {
                    nota->Cancelamento = Cancelamento(cidade, *nota, Elemento(msg, "Pedido", true), "12:45:00");
                    resposta = Tag("RetCancelamento", nota->Cancelamento);
                }
            } else {
                return recusar("operação desconhecida: " + raiz);
            }
            const std::string elemento = raiz == "ConsultarNfseFaixaEnvio"
                                             ? std::string("ConsultarNfseFaixaResposta")
                                             : raiz.substr(0, raiz.size() - 5) + "Resposta";
            const std::string doc = Tag(elemento, resposta, " xmlns=\"" + Ns + "\"");
            const std::string e = cidade.Validar(elemento, doc);
            if (!e.empty()) return recusar(e);
            return Soap(operacao, doc);
        });
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = argv[2];
        o.Organization = o.CommonName.substr(0, o.CommonName.find(':'));
        o.Emissor = &net::teste::TServidorTeste::Autoridade();
        o.Serial = 1001;
        o.Senha = argv[3];
        quarv::teste::GravarArquivoFalso(pasta + "/certificado.pfx", xml::teste::GerarCertificadoTeste(o).Pkcs12);
        xml::teste::TOpcoesCertificadoTeste p;
        p.CommonName = "PREFEITURA MUNICIPAL DE BELO HORIZONTE:18715383000140";
        p.Organization = "PREFEITURA MUNICIPAL DE BELO HORIZONTE";
        p.Emissor = &net::teste::TServidorTeste::Autoridade();
        p.Serial = 1002;
        const xml::teste::TCertificadoTeste prefeitura = xml::teste::GerarCertificadoTeste(p);
        quarv::teste::GravarArquivoFalso(pasta + "/prefeitura-chave.pem", prefeitura.KeyPem);
        quarv::teste::GravarArquivoFalso(pasta + "/prefeitura-cert.pem", prefeitura.CertPem);
        quarv::teste::GravarArquivoFalso(pasta + "/ca.pem", net::teste::TServidorTeste::Autoridade().CertPem);
        quarv::teste::GravarArquivoFalso(pasta + "/pronto", servidor.Url("") + "\n");
        int sinal = 0;
        sigwait(&sinais, &sinal);
        std::lock_guard<std::mutex> t(trava);
        std::string texto;
        for (const std::string& r : recebidas) texto += r + "\n";
        quarv::teste::GravarArquivoFalso(pasta + "/recebidas.txt", texto);
        texto.clear();
        for (const std::string& f : cidade.Falhas) texto += f + "\n";
        quarv::teste::GravarArquivoFalso(pasta + "/falhas.txt", texto);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
