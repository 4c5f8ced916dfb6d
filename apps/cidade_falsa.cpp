// A fake city NFS-e server of the tests as a process of its own, for the
// programs' tests through their windows: the server the NFS-e tests run
// in-process (TServidorCidade), on 127.0.0.1 over HTTPS.
//
//   quarv_cidade_falsa <folder> <certificate's common name> <password>
//
// Writes into the folder, before it says it is ready: "ca.pem" (the
// authority of its server's certificate: the run's own when
// QUARV_AUTORIDADE_TESTE names one) and "certificado.pfx" (an A1 certificate
// of that authority with the common name and password given, which the shop
// loads), then "pronto" (its address). It takes a batch as Joinville's
// service does (the SOAP action ".../EnviarLoteRpsEnvio": a protocol for the
// batch) and answers the batch's query (".../ConsultarLoteRpsEnvio") with an
// NFS-e for each RPS of the batch, numbered from 900001 with the
// verification code "CV-" and its number, issued on the RPS's date, whole as
// the layout requires it (the values the city computes, the provider, the
// city), its declaration the one the RPS carried. It refuses the first
// cancellation (".../CancelarNfseEnvio") with its error list and confirms
// the next (the request it received, at 12:45 of the RPS's date). On the
// path "/camacari" it is Camaçari's service (cidade_falsa_camacari.cpp), its
// messages and answers written into the folder's "camacari". Every
// other POST is refused with a
// SOAP fault ("Lote recusado pelo servidor de teste"). On SIGTERM or SIGINT
// it writes "recebidas.txt" (each request: method, path and SOAP action, one
// a line) and ends.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "apps/CidadeFalsaCamacari.h"
#include "apps/ProcessoFalso.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/xml/testing/TestCertificates.h"

namespace {

// The text of the first element `nome` of the text (its tags included when
// `inteiro`), from its first occurrence; "" when absent.
std::string Elemento(const std::string& t, const std::string& nome, size_t& desde, bool inteiro = false) {
    const size_t a = t.find("<" + nome, desde);
    if (a == std::string::npos) return {};
    const size_t dentro = t.find('>', a);
    const std::string fecho = "</" + nome + ">";
    const size_t b = t.find(fecho, dentro);
    if (dentro == std::string::npos || b == std::string::npos) return {};
    desde = b + fecho.size();
    return inteiro ? t.substr(a, desde - a) : t.substr(dentro + 1, b - dentro - 1);
}

// The RPS of a batch: its declaration, number and date.
struct TRps {
    std::string Declaracao, Numero, Data;
};

std::string Valor(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

double ValorDe(const std::string& t, const std::string& nome) {
    size_t i = 0;
    const std::string v = Elemento(t, nome, i);
    return v.empty() ? 0 : std::strtod(v.c_str(), nullptr);
}

// The state of an IBGE municipality code, by its first two digits.
std::string UfDoMunicipio(const std::string& codigo) {
    static const std::map<std::string, std::string> ufs = {
        {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"}, {"17", "TO"},
        {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"}, {"26", "PE"}, {"27", "AL"},
        {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"}, {"33", "RJ"}, {"35", "SP"}, {"41", "PR"},
        {"42", "SC"}, {"43", "RS"}, {"50", "MS"}, {"51", "MT"}, {"52", "GO"}, {"53", "DF"}};
    const auto i = ufs.find(codigo.substr(0, 2));
    return i == ufs.end() ? std::string() : i->second;
}

// What the city adds to an RPS to make it its NFS-e, as its layout requires
// (ValoresNfse, PrestadorServico, OrgaoGerador): the values it computes
// from the declaration (the base the services less the deductions and the
// unconditional discount, the ISS at the declared rate), the provider as
// the city's register holds it, the city itself.
std::string GruposDaCidade(const std::string& declaracao, const std::string& razaoSocial) {
    const double base = ValorDe(declaracao, "ValorServicos") - ValorDe(declaracao, "ValorDeducoes") -
                        ValorDe(declaracao, "DescontoIncondicionado");
    const double aliquota = ValorDe(declaracao, "Aliquota");
    const double iss = static_cast<double>(static_cast<long long>(base * aliquota + 0.5)) / 100;
    const double liquido = ValorDe(declaracao, "ValorServicos") - ValorDe(declaracao, "DescontoIncondicionado") -
                           ValorDe(declaracao, "DescontoCondicionado");
    size_t i = 0, k = 0;
    const std::string prestador = Elemento(declaracao, "Prestador", i);
    const std::string servico = Elemento(declaracao, "Servico", k);
    size_t m = 0;
    const std::string municipio = Elemento(servico, "CodigoMunicipio", m);
    const std::string uf = UfDoMunicipio(municipio);
    return "<ValoresNfse><BaseCalculo>" + Valor(base) + "</BaseCalculo><Aliquota>" + Valor(aliquota) +
           "</Aliquota><ValorIss>" + Valor(iss) + "</ValorIss><ValorLiquidoNfse>" + Valor(liquido) +
           "</ValorLiquidoNfse></ValoresNfse><PrestadorServico><IdentificacaoPrestador>" + prestador +
           "</IdentificacaoPrestador><RazaoSocial>" + razaoSocial +
           "</RazaoSocial><Endereco><Endereco>RUA DO PRESTADOR</Endereco><Numero>100</Numero><Bairro>CENTRO</Bairro>"
           "<CodigoMunicipio>" + municipio + "</CodigoMunicipio><Uf>" + uf + "</Uf><Cep>89201000</Cep></Endereco>"
           "</PrestadorServico><OrgaoGerador><CodigoMunicipio>" + municipio + "</CodigoMunicipio><Uf>" + uf +
           "</Uf></OrgaoGerador>";
}

std::vector<TRps> RpsDoLote(const std::string& corpo) {
    std::vector<TRps> r;
    size_t i = 0;
    for (;;) {
        const std::string d = Elemento(corpo, "InfDeclaracaoPrestacaoServico", i, true);
        if (d.empty()) return r;
        size_t k = 0;
        const std::string identificacao = Elemento(d, "IdentificacaoRps", k);
        size_t n = 0, e = 0;
        r.push_back({d, Elemento(identificacao, "Numero", n), Elemento(d, "DataEmissao", e)});
    }
}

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
        TServidorCidade cidade;
        const std::string nome = argv[2];
        const std::string razaoSocial = nome.substr(0, nome.find(':'));
        std::mutex trava;
        std::vector<TRps> lote;
        int lotes = 0, cancelamentos = 0;
        quarv::teste::RotasCamacari(cidade, pasta + "/camacari", razaoSocial);
        cidade.Rota("POST", "*", [&](const quarv::nfse::teste::TRequisicaoTeste& q) {
            const std::string acao = TServidorCidade::AcaoDe(q);
            auto termina = [&](const std::string& fim) {
                return acao.size() >= fim.size() && acao.compare(acao.size() - fim.size(), fim.size(), fim) == 0;
            };
            std::lock_guard<std::mutex> t(trava);
            if (termina("/EnviarLoteRpsEnvio")) {
                lote = RpsDoLote(q.Corpo);
                size_t i = 0;
                const std::string numero = Elemento(q.Corpo, "NumeroLote", i);
                const std::string data = lote.empty() ? std::string() : lote.front().Data;
                return TServidorCidade::Soap11("<EnviarLoteRpsResposta><NumeroLote>" + numero +
                                               "</NumeroLote><DataRecebimento>" + data +
                                               "T12:00:00</DataRecebimento><Protocolo>PROT-" +
                                               std::to_string(++lotes) + "</Protocolo></EnviarLoteRpsResposta>");
            }
            if (termina("/ConsultarLoteRpsEnvio") && !lote.empty()) {
                std::string lista;
                for (size_t k = 0; k < lote.size(); ++k) {
                    const std::string numero = std::to_string(900001 + k);
                    lista += "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"nfse" + numero + "\"><Numero>" + numero +
                             "</Numero><CodigoVerificacao>CV-" + numero + "</CodigoVerificacao><DataEmissao>" +
                             lote[k].Data + "T12:00:00</DataEmissao><NumeroRps>" + lote[k].Numero +
                             "</NumeroRps>" + GruposDaCidade(lote[k].Declaracao, razaoSocial) +
                             "<DeclaracaoPrestacaoServico>" + lote[k].Declaracao +
                             "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
                }
                return TServidorCidade::Soap11("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + lista +
                                               "</ListaNfse></ConsultarLoteRpsResposta>");
            }
            if (termina("/CancelarNfseEnvio") && !lote.empty()) {
                // (the first request refused with the city's error list, the
                // next confirmed: the request it received, the instant)
                if (++cancelamentos == 1)
                    return TServidorCidade::Soap11(
                        "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>"
                        "Nota fiscal com guia de recolhimento paga</Mensagem><Correcao>Solicite o cancelamento na "
                        "prefeitura</Correcao></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>");
                size_t i = 0;
                const std::string pedido = Elemento(q.Corpo, "Pedido", i, true);
                return TServidorCidade::Soap11("<CancelarNfseResposta><RetCancelamento><NfseCancelamento versao=\"2.04\">"
                                               "<Confirmacao>" + pedido + "<DataHora>" + lote.front().Data +
                                               "T12:45:00</DataHora></Confirmacao></NfseCancelamento>"
                                               "</RetCancelamento></CancelarNfseResposta>");
            }
            return TServidorCidade::FalhaSoap11("soap:Server", "Lote recusado pelo servidor de teste");
        });
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = argv[2];
        o.Organization = o.CommonName.substr(0, o.CommonName.find(':'));
        o.Emissor = &net::teste::TServidorTeste::Autoridade();
        o.Serial = 1001;
        o.Senha = argv[3];
        quarv::teste::GravarArquivoFalso(pasta + "/certificado.pfx", xml::teste::GerarCertificadoTeste(o).Pkcs12);
        quarv::teste::GravarArquivoFalso(pasta + "/ca.pem", net::teste::TServidorTeste::Autoridade().CertPem);
        quarv::teste::GravarArquivoFalso(pasta + "/pronto", cidade.Url("") + "\n");
        int sinal = 0;
        sigwait(&sinais, &sinal);
        std::string recebidas;
        for (const auto& q : cidade.Recebidas())
            recebidas += q.Metodo + " " + q.Caminho + " " + TServidorCidade::AcaoDe(q) + "\n";
        quarv::teste::GravarArquivoFalso(pasta + "/recebidas.txt", recebidas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
