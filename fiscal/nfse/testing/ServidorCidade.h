#pragma once
// TServidorCidade: a fake municipal (or national) NFS-e server on 127.0.0.1
// for tests. A request is answered by the route of its SOAP action (the
// SOAPAction header, or the action of a SOAP 1.2 content type) when one is
// registered, else by the route of its method and path, else by the route of
// its method and "*"; anything else gets 404. Every request is recorded.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/testing/TestServer.h"

namespace quarv::nfse::teste {

using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;
using TRespondedor = std::function<TRespostaTeste(const TRequisicaoTeste&)>;

class TServidorCidade {
public:
    explicit TServidorCidade(net::teste::TOpcoesServidorTeste opcoes = {});

    void RotaAcao(const std::string& acao, TRespondedor r);
    void Rota(const std::string& metodo, const std::string& caminho, TRespondedor r);

    std::string Url(std::string_view caminho = "/") const { return FServidor.Url(caminho); }
    std::vector<TRequisicaoTeste> Recebidas() const { return FServidor.Recebidas(); }

    // The SOAP action of a request ("" when it names none), quotes removed.
    static std::string AcaoDe(const TRequisicaoTeste& q);
    // What the Body of a SOAP envelope holds, its prefix "soapenv:" or none
    // (the envelope of a signed message declares its namespace as the
    // default one); "" when the text has no Body.
    static std::string CorpoSoap(const std::string& envelope);

    // Answers: a SOAP 1.1 envelope around corpo; a SOAP 1.1 fault; a JSON body.
    static TRespostaTeste Soap11(const std::string& corpo, int status = 200);
    static TRespostaTeste FalhaSoap11(const std::string& codigo, const std::string& texto, int status = 500);
    static TRespostaTeste FalhaSoap12(const std::string& codigo, const std::string& texto, int status = 500);
    static TRespostaTeste Json(const std::string& corpo, int status = 200);
    // A body of any content type (plain XML by default).
    static TRespostaTeste Texto(const std::string& corpo, const std::string& tipo = "application/xml", int status = 200);

private:
    TRespostaTeste Responder(const TRequisicaoTeste& q);

    net::teste::TServidorTeste FServidor;
    mutable std::mutex FTrava;
    std::map<std::string, TRespondedor> FAcoes;
    std::map<std::pair<std::string, std::string>, TRespondedor> FCaminhos;
};

// The groups an ABRASF 1.00 city adds to the RPS to make it its NFS-e,
// which the layout requires of InfNfse (after the service and before the
// taker, and last), as a city answers a whole note; `prefixo` names the
// answer's prefix of the layout's namespace ("ns3:").
inline std::string PrestadorV1(const std::string& prefixo = {}, const std::string& cnpj = "12345678000195") {
    const std::string& p = prefixo;
    return "<" + p + "PrestadorServico><" + p + "IdentificacaoPrestador><" + p + "Cnpj>" + cnpj + "</" + p + "Cnpj><" + p +
           "InscricaoMunicipal>123</" + p + "InscricaoMunicipal></" + p + "IdentificacaoPrestador><" + p + "RazaoSocial>EMPRESA</" + p + "RazaoSocial><" +
           p + "Endereco><" + p + "Endereco>RUA</" + p + "Endereco><" + p + "Numero>1</" + p + "Numero><" + p + "Bairro>CENTRO</" + p +
           "Bairro><" + p + "CodigoMunicipio>4204202</" + p + "CodigoMunicipio><" + p + "Uf>SC</" + p + "Uf><" + p + "Cep>89801000</" + p +
           "Cep></" + p + "Endereco></" + p + "PrestadorServico>";
}
inline std::string OrgaoGeradorV1(const std::string& prefixo = {}, const std::string& municipio = "4204202",
                                  const std::string& uf = "SC") {
    const std::string& p = prefixo;
    return "<" + p + "OrgaoGerador><" + p + "CodigoMunicipio>" + municipio + "</" + p + "CodigoMunicipio><" + p + "Uf>" +
           uf + "</" + p + "Uf></" + p + "OrgaoGerador>";
}
// The plain values an ABRASF 1.00 NFS-e carries after its verification
// code, which the layout requires of InfNfse.
inline std::string ValoresV1(const std::string& prefixo = {}, bool comDataEmissao = true) {
    const auto e = [&](const std::string& nome, const std::string& valor) {
        return "<" + prefixo + nome + ">" + valor + "</" + prefixo + nome + ">";
    };
    return (comDataEmissao ? e("DataEmissao", "2024-03-02T10:30:00") : std::string()) + e("NaturezaOperacao", "1") +
           e("OptanteSimplesNacional", "2") + e("IncentivadorCultural", "2") + e("Competencia", "2024-03-02T00:00:00");
}
// The service of an ABRASF 1.00 NFS-e of one 100,00 item, for a note whose
// values the test does not look at, after the plain values the layout
// requires before it (but the issue date).
inline std::string ServicoV1(const std::string& prefixo = {}) {
    const std::string& p = prefixo;
    return ValoresV1(prefixo, false) + "<" + p + "Servico><" + p + "Valores><" + p + "ValorServicos>100.00</" + p + "ValorServicos><" + p +
           "IssRetido>2</" + p + "IssRetido></" + p + "Valores><" + p + "ItemListaServico>0107</" + p + "ItemListaServico><" + p + "CodigoTributacaoMunicipio>0107</" + p +
           "CodigoTributacaoMunicipio><" + p + "Discriminacao>x</" + p +
           "Discriminacao><" + p + "CodigoMunicipio>4204202</" + p + "CodigoMunicipio></" + p + "Servico>";
}

}  // namespace quarv::nfse::teste
