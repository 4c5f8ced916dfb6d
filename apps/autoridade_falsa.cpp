// The fake tax authority of the tests as a process of its own, for the
// programs' tests through their windows: the same server the NF-e tests run
// in-process (TAutoridadeFalsa), on 127.0.0.1 over HTTPS with a client
// certificate of its test authority.
//
//   quarv_autoridade_falsa <folder> <schema folder> <certificate's common name> <password>
//
// Writes into the folder, before it says it is ready: "REZoNFeServicos.ini"
// (the services table pointing every state and environment at it, the file
// an install keeps beside the programs), "ca.pem" (the authority that issued
// its certificate and the client's) and "certificado.pfx" (an A1 certificate
// of that authority with the common name and password given), then
// "pronto". On SIGTERM or SIGINT it writes "autorizadas.txt" (each key and
// its protocol, one a line), "<key>-nfe.xml" (each document it authorised,
// as it received it) and "erros.txt" (every problem it found in a request
// or in its own answers, one a line; empty when none) and ends.
#include <csignal>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "fiscal/nfe/testing/AutoridadeFalsa.h"
#include "platform/net/testing/TestServer.h"

namespace {

void gravar(const std::string& caminho, const std::string& conteudo) {
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f << conteudo;
    if (!f) throw std::runtime_error("não foi possível gravar " + caminho);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "uso: %s <pasta> <pasta de schemas> <nome do certificado> <senha>\n", argv[0]);
        return 2;
    }
    const std::string pasta = argv[1];
    // The signals are waited for here, not delivered to the server's threads.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    try {
        quarv::teste::TAutoridadeFalsa autoridade(argv[2]);
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = argv[3];
        o.Organization = std::string(argv[3]).substr(0, std::string(argv[3]).find(':'));
        o.Emissor = &net::teste::TServidorTeste::Autoridade();
        o.Serial = 1001;
        o.Senha = argv[4];
        gravar(pasta + "/certificado.pfx", xml::teste::GerarCertificadoTeste(o).Pkcs12);
        gravar(pasta + "/ca.pem", quarv::teste::TAutoridadeFalsa::CertificadoAutoridadePem());
        gravar(pasta + "/REZoNFeServicos.ini", autoridade.IniServicos());
        gravar(pasta + "/pronto", autoridade.Url("") + "\n");
        int sinal = 0;
        sigwait(&sinais, &sinal);
        std::string autorizadas, erros;
        for (const auto& [chave, protocolo] : autoridade.Autorizadas()) {
            autorizadas += chave + " " + protocolo + "\n";
            gravar(pasta + "/" + chave + "-nfe.xml", autoridade.DocumentoDe(chave));
        }
        for (const auto& e : autoridade.Erros()) erros += e + "\n";
        gravar(pasta + "/autorizadas.txt", autorizadas);
        gravar(pasta + "/erros.txt", erros);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
