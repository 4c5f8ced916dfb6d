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
// loads), then "pronto" (its address). Every POST is refused with a SOAP
// fault ("Lote recusado pelo servidor de teste"): what a test looks at is
// whether the request came, and where. On SIGTERM or SIGINT it writes
// "recebidas.txt" (each request: method, path and SOAP action, one a line)
// and ends.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "apps/ProcessoFalso.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/xml/testing/TestCertificates.h"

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
        cidade.Rota("POST", "*", [](const auto&) {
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
