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
// verification code "CV-" and its number, issued on the RPS's date, its
// declaration the one the RPS carried; every other POST is refused with a
// SOAP fault ("Lote recusado pelo servidor de teste"). On SIGTERM or SIGINT
// it writes "recebidas.txt" (each request: method, path and SOAP action, one
// a line) and ends.
#include <csignal>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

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
        std::mutex trava;
        std::vector<TRps> lote;
        int lotes = 0;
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
                             "</NumeroRps><DeclaracaoPrestacaoServico>" + lote[k].Declaracao +
                             "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
                }
                return TServidorCidade::Soap11("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + lista +
                                               "</ListaNfse></ConsultarLoteRpsResposta>");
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
