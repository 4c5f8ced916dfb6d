// The fake São Paulo NFS-e service of the programs' whole-program tests, a
// process of its own on 127.0.0.1 over HTTPS: the city's own layout (its
// "Pedido..." requests escaped in MensagemXML, its "Retorno..." answers
// escaped in RetornoXML), its answers made here from the city's schemas,
// sharing nothing with the program's reader or writer.
//
//   quarv_cidade_falsa_saopaulo <folder> <certificate's common name> <password>
//
// Writes into the folder, before it says it is ready: "ca.pem" (the
// authority of its server's certificate, which also issued the A1
// certificate), "certificado.pfx" (the shop's A1 certificate, with the
// common name and password given) and then "pronto" (its address). Each
// request's document goes to "pedidos/NN-<operation>.xml" and each answer's
// to "respostas/NN-<operation>.xml", for the test to judge by the schemas;
// the layout's signature strings of every RPS and cancellation are checked
// here against the certificate, one line each in "assinaturas.txt" ("ok
// ..." or "FALHA ...").
//
// The city as the test meets it: the first batch's RPS becomes an NFS-e at
// once (its number and code in the batch's answer, the note in the batch's
// query); the next batches' RPS are left to convert (their query lists no
// note) until the RPS is asked for by its key, when it becomes its NFS-e.
// The NFS-e are numbered from 70001, their verification codes "VQ" and six
// digits of the number. The first NFS-e is cancelled on the city's own side
// once it has been asked for by its number (the next query gives it
// cancelled); a cancellation request is refused the first time (Sucesso
// false with its Erro) and confirmed the next (Sucesso true, with no date,
// as the city answers). Anything else gets a SOAP fault. On SIGTERM or
// SIGINT it writes "recebidas.txt" (each request's operation, one a line)
// and ends.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "apps/ProcessoFalso.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/xml/testing/TestCertificates.h"

namespace {

const std::string Ns = "http://www.prefeitura.sp.gov.br/nfe";

// ---- Reading the program's documents (plain text search) ----

// The content of the first element `nome` from `desde` ("" when absent),
// moving `desde` past it; an element is matched with or without a prefix.
std::string Elemento(const std::string& t, const std::string& nome, size_t& desde) {
    for (size_t a = t.find(nome, desde); a != std::string::npos; a = t.find(nome, a + 1)) {
        if (a == 0 || (t[a - 1] != '<' && t[a - 1] != ':')) continue;
        const size_t abre = t.rfind('<', a);
        if (abre == std::string::npos || t[abre + 1] == '/') continue;
        const char depois = t[a + nome.size()];
        if (depois != '>' && depois != ' ' && depois != '/') continue;
        const size_t dentro = t.find('>', a);
        if (dentro == std::string::npos) return {};
        if (t[dentro - 1] == '/') {
            desde = dentro + 1;
            return {};
        }
        const std::string prefixo = t.substr(abre + 1, a - abre - 1);
        const std::string fecho = "</" + prefixo + nome + ">";
        const size_t b = t.find(fecho, dentro);
        if (b == std::string::npos) return {};
        desde = b + fecho.size();
        return t.substr(dentro + 1, b - dentro - 1);
    }
    return {};
}
std::string Elemento(const std::string& t, const std::string& nome) {
    size_t i = 0;
    return Elemento(t, nome, i);
}

// The five entities of XML and the numeric references, decoded.
std::string Decodificar(const std::string& t) {
    static const std::map<std::string, std::string> nomes = {
        {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}};
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        const size_t fim = t[i] == '&' ? t.find(';', i) : std::string::npos;
        if (fim == std::string::npos || fim - i > 8) {
            r += t[i];
            continue;
        }
        const std::string e = t.substr(i + 1, fim - i - 1);
        if (const auto n = nomes.find(e); n != nomes.end()) r += n->second;
        else if (e.size() > 1 && e[0] == '#') r += static_cast<char>(std::strtol(e.c_str() + 1, nullptr, 10));
        else r += "&" + e + ";";
        i = fim;
    }
    return r;
}

std::string Escapar(const std::string& t) {
    std::string r;
    for (const char c : t) {
        if (c == '&') r += "&amp;";
        else if (c == '<') r += "&lt;";
        else if (c == '>') r += "&gt;";
        else r += c;
    }
    return r;
}

std::string Digitos(const std::string& t) {
    std::string r;
    for (const char c : t)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

std::string Zeros(const std::string& t, size_t n) {
    return t.size() >= n ? t.substr(t.size() - n) : std::string(n - t.size(), '0') + t;
}

// An amount of the layout ("1500", "1500.5", "1500.50") in cents.
long long Centavos(const std::string& t) {
    const size_t ponto = t.find('.');
    std::string inteiro = t.substr(0, ponto), fracao = ponto == std::string::npos ? "" : t.substr(ponto + 1);
    fracao = (fracao + "00").substr(0, 2);
    return std::atoll(inteiro.c_str()) * 100 + std::atoll(fracao.c_str());
}

std::string Valor(long long centavos) {
    char b[32];
    std::snprintf(b, sizeof b, "%lld.%02lld", centavos / 100, centavos % 100);
    return b;
}

// ---- The layout's signature strings, checked against the certificate ----

std::string Base64Decodificado(const std::string& t) {
    std::string limpo;
    for (const char c : t)
        if (c != '\n' && c != '\r' && c != ' ') limpo += c;
    std::string r(limpo.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(r.data()),
                                  reinterpret_cast<const unsigned char*>(limpo.data()), static_cast<int>(limpo.size()));
    if (n < 0) return {};
    size_t tamanho = static_cast<size_t>(n);
    for (size_t i = limpo.size(); i > 0 && limpo[i - 1] == '='; --i) --tamanho;
    r.resize(tamanho);
    return r;
}

bool AssinaturaConfere(const std::string& certificadoPem, const std::string& texto, const std::string& base64) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(certificadoPem.data(), static_cast<int>(certificadoPem.size())),
                                                   BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> x509(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
    if (!x509) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> chave(X509_get_pubkey(x509.get()), EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const std::string assinatura = Base64Decodificado(base64);
    if (!chave || !ctx || assinatura.empty()) return false;
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, chave.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura.data()), assinatura.size(),
                            reinterpret_cast<const unsigned char*>(texto.data()), texto.size()) == 1;
}

// A taker's or intermediary's document in the signature string: "1" and the
// CPF, "2" and the CNPJ, each zero-padded to 14; "3" and zeros without one.
std::string DocumentoNaCadeia(const std::string& grupo) {
    const std::string cpf = Elemento(grupo, "CPF"), cnpj = Elemento(grupo, "CNPJ");
    if (!cpf.empty()) return "1" + Zeros(cpf, 14);
    if (!cnpj.empty()) return "2" + Zeros(cnpj, 14);
    return "3" + std::string(14, '0');
}

// The RPS's signature string as the layout defines it (86 characters, 102
// with an intermediary).
std::string CadeiaRps(const std::string& rps) {
    const std::string chave = Elemento(rps, "ChaveRPS");
    std::string serie = Elemento(chave, "SerieRPS");
    serie = serie.size() >= 5 ? serie.substr(0, 5) : serie + std::string(5 - serie.size(), ' ');
    const std::string data = Elemento(rps, "DataEmissao");
    const std::string retido = Elemento(rps, "ISSRetido") == "true" ? "S" : "N";
    std::string c = Zeros(Elemento(chave, "InscricaoPrestador"), 8) + serie + Zeros(Elemento(chave, "NumeroRPS"), 12) +
                    data.substr(0, 4) + data.substr(5, 2) + data.substr(8, 2) + Elemento(rps, "TributacaoRPS") +
                    Elemento(rps, "StatusRPS") + retido +
                    Zeros(std::to_string(Centavos(Elemento(rps, "ValorServicos"))), 15) +
                    Zeros(std::to_string(Centavos(Elemento(rps, "ValorDeducoes"))), 15) +
                    Zeros(Digitos(Elemento(rps, "CodigoServico")), 5) + DocumentoNaCadeia(Elemento(rps, "CPFCNPJTomador"));
    const std::string intermediario = Elemento(rps, "CPFCNPJIntermediario");
    if (!intermediario.empty())
        c += DocumentoNaCadeia(intermediario) + (Elemento(rps, "ISSRetidoIntermediario") == "true" ? "S" : "N");
    return c;
}

// ---- The city's answers, built from its schemas ----

// The root of an answer, in the city's namespace with the prefix it uses; its
// children unqualified, as the schemas declare them.
std::string Retorno(const std::string& raiz, bool sucesso, const std::string& informacoes, const std::string& resto) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p1:" + raiz + " xmlns:p1=\"" + Ns +
           "\"><Cabecalho Versao=\"1\"><Sucesso>" + (sucesso ? "true" : "false") + "</Sucesso>" + informacoes +
           "</Cabecalho>" + resto + "</p1:" + raiz + ">";
}

// tpEvento: an error or alert of the city, with the key it names.
std::string Evento(const std::string& tipo, const std::string& codigo, const std::string& descricao,
                   const std::string& chave) {
    return "<" + tipo + "><Codigo>" + codigo + "</Codigo><Descricao>" + descricao + "</Descricao>" + chave + "</" +
           tipo + ">";
}

// One RPS the city received, and the NFS-e it became.
struct TNota {
    std::string Rps;        // the RPS element as sent
    std::string Remetente;  // the sender's CNPJ
    long long Lote = 0;
    std::string NumeroNFe;  // "" while it awaits conversion
    bool Cancelada = false;
    std::string Inscricao() const { return Elemento(Elemento(Rps, "ChaveRPS"), "InscricaoPrestador"); }
    std::string NumeroRps() const { return Elemento(Elemento(Rps, "ChaveRPS"), "NumeroRPS"); }
    std::string SerieRps() const { return Elemento(Elemento(Rps, "ChaveRPS"), "SerieRPS"); }
    std::string Codigo() const { return "VQ" + Zeros(NumeroNFe, 6); }
    std::string ChaveNFe() const {
        return "<ChaveNFe><InscricaoPrestador>" + Inscricao() + "</InscricaoPrestador><NumeroNFe>" + NumeroNFe +
               "</NumeroNFe><CodigoVerificacao>" + Codigo() + "</CodigoVerificacao></ChaveNFe>";
    }
    std::string ChaveRPS() const {
        return "<ChaveRPS><InscricaoPrestador>" + Inscricao() + "</InscricaoPrestador><SerieRPS>" + SerieRps() +
               "</SerieRPS><NumeroRPS>" + NumeroRps() + "</NumeroRPS></ChaveRPS>";
    }
};

// An element of the RPS copied when present.
std::string Copia(const std::string& rps, const std::string& nome) {
    size_t i = 0;
    const std::string v = Elemento(rps, nome, i);
    return i == 0 ? std::string() : "<" + nome + ">" + v + "</" + nome + ">";
}

// tpNFe: the NFS-e as the city writes it, in the schema's order.
std::string NFe(const TNota& n, const std::string& razaoSocial) {
    const std::string& r = n.Rps;
    const std::string data = Elemento(r, "DataEmissao").substr(0, 10);
    const long long servicos = Centavos(Elemento(r, "ValorServicos"));
    const long long deducoes = Centavos(Elemento(r, "ValorDeducoes"));
    const std::string aliquota = Elemento(r, "AliquotaServicos");
    const long long iss = static_cast<long long>((servicos - deducoes) * std::strtod(aliquota.c_str(), nullptr) + 0.5);
    return "<NFe>" + n.ChaveNFe() + "<DataEmissaoNFe>" + data + "T09:30:00</DataEmissaoNFe><NumeroLote>" +
           std::to_string(n.Lote) + "</NumeroLote>" + n.ChaveRPS() + "<TipoRPS>" + Elemento(r, "TipoRPS") +
           "</TipoRPS><DataEmissaoRPS>" + data + "</DataEmissaoRPS><CPFCNPJPrestador><CNPJ>" + n.Remetente +
           "</CNPJ></CPFCNPJPrestador><RazaoSocialPrestador>" + razaoSocial +
           "</RazaoSocialPrestador><EnderecoPrestador><TipoLogradouro>R</TipoLogradouro><Logradouro>LIBERO BADARO"
           "</Logradouro><NumeroEndereco>425</NumeroEndereco><Bairro>CENTRO</Bairro><Cidade>3550308</Cidade><UF>SP</UF>"
           "<CEP>1009000</CEP></EnderecoPrestador><StatusNFe>" +
           (n.Cancelada ? "C</StatusNFe><DataCancelamento>" + data + "T11:00:00</DataCancelamento>" : std::string("N</StatusNFe>")) +
           "<TributacaoNFe>" + Elemento(r, "TributacaoRPS") + "</TributacaoNFe><OpcaoSimples>0</OpcaoSimples>"
           "<ValorServicos>" + Valor(servicos) + "</ValorServicos><ValorDeducoes>" + Valor(deducoes) +
           "</ValorDeducoes><CodigoServico>" + Elemento(r, "CodigoServico") + "</CodigoServico><AliquotaServicos>" +
           aliquota + "</AliquotaServicos><ValorISS>" + Valor(iss) + "</ValorISS><ValorCredito>0</ValorCredito>"
           "<ISSRetido>" + Elemento(r, "ISSRetido") + "</ISSRetido>" + Copia(r, "CPFCNPJTomador") +
           Copia(r, "RazaoSocialTomador") + Copia(r, "EnderecoTomador") + Copia(r, "EmailTomador") +
           Copia(r, "Discriminacao") + "</NFe>";
}

// The city's server time, "yyyy-mm-ddThh:mm:ss" in São Paulo (UTC-3).
std::string Agora() {
    const std::time_t t = std::time(nullptr) - 3 * 3600;
    std::tm u{};
    gmtime_r(&t, &u);
    char b[32];
    std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S", &u);
    return b;
}

class TCidadeSaoPaulo {
public:
    TCidadeSaoPaulo(std::string pasta, std::string certificadoPem, std::string razaoSocial)
        : FPasta(std::move(pasta)), FCertificado(std::move(certificadoPem)), FRazaoSocial(std::move(razaoSocial)) {
        std::filesystem::create_directories(FPasta + "/pedidos");
        std::filesystem::create_directories(FPasta + "/respostas");
    }

    // (operation, answer document); an empty answer: not the city's request
    std::string Responder(const std::string& operacao, const std::string& pedido) {
        std::lock_guard<std::mutex> t(FTrava);
        const std::string n = Zeros(std::to_string(++FPedidos), 2);
        quarv::teste::GravarArquivoFalso(FPasta + "/pedidos/" + n + "-" + operacao + ".xml", pedido);
        FRecebidas += operacao + "\n";
        std::string resposta;
        if (operacao == "envioLoteRPS") resposta = Lote(pedido);
        else if (operacao == "consultaLote") resposta = ConsultaLote(pedido);
        else if (operacao == "consultaNFe") resposta = ConsultaNFe(pedido);
        else if (operacao == "cancelamentoNFe") resposta = Cancelamento(pedido);
        if (!resposta.empty())
            quarv::teste::GravarArquivoFalso(FPasta + "/respostas/" + n + "-" + operacao + ".xml", resposta);
        return resposta;
    }

    void Terminar() {
        std::lock_guard<std::mutex> t(FTrava);
        quarv::teste::GravarArquivoFalso(FPasta + "/recebidas.txt", FRecebidas);
        quarv::teste::GravarArquivoFalso(FPasta + "/assinaturas.txt", FAssinaturas);
    }

private:
    void Conferir(const std::string& o_que, const std::string& cadeia, const std::string& assinatura) {
        FAssinaturas += (AssinaturaConfere(FCertificado, cadeia, assinatura) ? "ok " : "FALHA ") + o_que + " [" +
                        cadeia + "]\n";
    }

    TNota* PorRps(const std::string& numero) {
        for (TNota& n : FNotas)
            if (n.NumeroRps() == numero) return &n;
        return nullptr;
    }
    TNota* PorNumero(const std::string& numero) {
        for (TNota& n : FNotas)
            if (!n.NumeroNFe.empty() && n.NumeroNFe == numero) return &n;
        return nullptr;
    }
    void Converter(TNota& n) {
        if (n.NumeroNFe.empty()) n.NumeroNFe = std::to_string(70001 + FConvertidas++);
    }

    std::string Lote(const std::string& pedido) {
        const long long lote = 4100 + static_cast<long long>(++FLotes);
        const std::string remetente = Elemento(Elemento(pedido, "CPFCNPJRemetente"), "CNPJ");
        std::string chaves, inscricao;
        long long total = 0;
        size_t i = 0;
        for (std::string rps = Elemento(pedido, "RPS", i); !rps.empty(); rps = Elemento(pedido, "RPS", i)) {
            TNota n;
            n.Rps = rps;
            n.Remetente = remetente;
            n.Lote = lote;
            Conferir("RPS " + n.NumeroRps(), CadeiaRps(rps), Elemento(rps, "Assinatura"));
            inscricao = n.Inscricao();
            total += Centavos(Elemento(rps, "ValorServicos"));
            if (FLotes == 1) {
                Converter(n);
                chaves += "<ChaveNFeRPS>" + n.ChaveNFe() + n.ChaveRPS() + "</ChaveNFeRPS>";
            }
            FNotas.push_back(n);
        }
        const std::string informacoes = "<InformacoesLote><NumeroLote>" + std::to_string(lote) +
                                        "</NumeroLote><InscricaoPrestador>" + inscricao +
                                        "</InscricaoPrestador><CPFCNPJRemetente><CNPJ>" + remetente +
                                        "</CNPJ></CPFCNPJRemetente><DataEnvioLote>" + Agora() +
                                        "</DataEnvioLote><QtdNotasProcessadas>" + (FLotes == 1 ? "1" : "0") +
                                        "</QtdNotasProcessadas><TempoProcessamento>1</TempoProcessamento>"
                                        "<ValorTotalServicos>" + Valor(total) + "</ValorTotalServicos></InformacoesLote>";
        return Retorno("RetornoEnvioLoteRPS", true, informacoes, chaves);
    }

    std::string ConsultaLote(const std::string& pedido) {
        const long long lote = std::atoll(Elemento(pedido, "NumeroLote").c_str());
        std::string notas;
        for (const TNota& n : FNotas)
            if (n.Lote == lote && !n.NumeroNFe.empty()) notas += NFe(n, FRazaoSocial);
        return Retorno("RetornoConsulta", true, "", notas);
    }

    std::string ConsultaNFe(const std::string& pedido) {
        const std::string detalhe = Elemento(pedido, "Detalhe");
        const std::string chaveRps = Elemento(detalhe, "ChaveRPS"), chaveNFe = Elemento(detalhe, "ChaveNFe");
        TNota* n = nullptr;
        if (!chaveRps.empty()) {
            n = PorRps(Elemento(chaveRps, "NumeroRPS"));
            if (n) Converter(*n);
        } else {
            n = PorNumero(Elemento(chaveNFe, "NumeroNFe"));
        }
        if (!n)
            return Retorno("RetornoConsulta", false, "",
                           Evento("Erro", "1200", "NFS-e ou RPS não encontrado.",
                                  chaveRps.empty() ? "" : "<ChaveRPS>" + chaveRps + "</ChaveRPS>"));
        const std::string nota = NFe(*n, FRazaoSocial);
        // (the first NFS-e, once asked for by its number, is cancelled at
        // the city by its own act: the next query gives it cancelled)
        if (chaveRps.empty() && n == &FNotas.front()) n->Cancelada = true;
        return Retorno("RetornoConsulta", true, "", nota);
    }

    std::string Cancelamento(const std::string& pedido) {
        const std::string detalhe = Elemento(pedido, "Detalhe");
        const std::string chave = Elemento(detalhe, "ChaveNFe");
        const std::string numero = Elemento(chave, "NumeroNFe");
        Conferir("cancelamento " + numero, Zeros(Elemento(chave, "InscricaoPrestador"), 8) + Zeros(numero, 12),
                 Elemento(detalhe, "AssinaturaCancelamento"));
        TNota* n = PorNumero(numero);
        const std::string chaveNFe = "<ChaveNFe><InscricaoPrestador>" + Elemento(chave, "InscricaoPrestador") +
                                     "</InscricaoPrestador><NumeroNFe>" + numero + "</NumeroNFe></ChaveNFe>";
        if (!n)
            return Retorno("RetornoCancelamentoNFe", false, "",
                           Evento("Erro", "1200", "NFS-e não encontrada.", chaveNFe));
        if (++FCancelamentos == 1)
            return Retorno("RetornoCancelamentoNFe", false, "",
                           Evento("Erro", "1305", "NFS-e com guia de recolhimento emitida não pode ser cancelada.",
                                  chaveNFe));
        n->Cancelada = true;
        return Retorno("RetornoCancelamentoNFe", true, "", "");
    }

    std::string FPasta, FCertificado, FRazaoSocial;
    std::mutex FTrava;
    std::vector<TNota> FNotas;
    std::string FRecebidas, FAssinaturas;
    int FPedidos = 0, FLotes = 0, FConvertidas = 0, FCancelamentos = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "uso: %s <pasta> <nome do certificado> <senha>\n", argv[0]);
        return 2;
    }
    const std::string pasta = argv[1];
    sigset_t sinais = quarv::teste::BloquearSinaisDeFim();
    try {
        using quarv::nfse::teste::TServidorCidade;
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = argv[2];
        o.Organization = o.CommonName.substr(0, o.CommonName.find(':'));
        o.Emissor = &net::teste::TServidorTeste::Autoridade();
        o.Serial = 1002;
        o.Senha = argv[3];
        const xml::teste::TCertificadoTeste certificado = xml::teste::GerarCertificadoTeste(o);
        TCidadeSaoPaulo sp(pasta, certificado.CertPem, o.Organization);
        TServidorCidade cidade;
        cidade.Rota("POST", "*", [&](const quarv::nfse::teste::TRequisicaoTeste& q) {
            const std::string acao = TServidorCidade::AcaoDe(q);
            const std::string prefixo = Ns + "/ws/";
            const std::string operacao = acao.rfind(prefixo, 0) == 0 ? acao.substr(prefixo.size()) : "";
            const std::string pedido = Decodificar(Elemento(q.Corpo, "MensagemXML"));
            const std::string resposta = operacao.empty() || pedido.empty() ? "" : sp.Responder(operacao, pedido);
            if (resposta.empty()) return TServidorCidade::FalhaSoap11("soap:Server", "Pedido não reconhecido: " + acao);
            // (the request element's name, "...Request", answered by "...Response")
            std::string elemento;
            const size_t a = q.Corpo.find(":Body>");
            if (a != std::string::npos) {
                const size_t b = q.Corpo.find('<', a), c = q.Corpo.find_first_of(" >", b);
                elemento = q.Corpo.substr(b + 1, c - b - 1);
                elemento = elemento.substr(elemento.find(':') + 1);
                if (elemento.size() > 7) elemento = elemento.substr(0, elemento.size() - 7);
            }
            return TServidorCidade::Soap11("<" + elemento + "Response xmlns=\"" + Ns + "\"><RetornoXML>" +
                                           Escapar(resposta) + "</RetornoXML></" + elemento + "Response>");
        });
        quarv::teste::GravarArquivoFalso(pasta + "/certificado.pfx", certificado.Pkcs12);
        quarv::teste::GravarArquivoFalso(pasta + "/ca.pem", net::teste::TServidorTeste::Autoridade().CertPem);
        quarv::teste::GravarArquivoFalso(pasta + "/pronto", cidade.Url("") + "\n");
        int sinal = 0;
        sigwait(&sinais, &sinal);
        sp.Terminar();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
