// The fake PSP of the tests as a process of its own, for the programs' tests
// through their windows: the same server the PIX tests run in-process
// (TPSPFalso, the central bank's API as Sicredi serves it), on 127.0.0.1
// over HTTPS, asking the client for a certificate of its test authority.
//
//   quarv_psp_falso <folder>
//
// Writes into the folder, before it says it is ready: "ca.pem" (the
// authority of its server and of the client's certificate: the run's own
// when QUARV_AUTORIDADE_TESTE names one), "cliente.pem" and "cliente.key"
// (the client certificate and key the bank gives the shop), "credenciais"
// (the client id, secret and PIX key the shop types, one "name=value" a
// line), then "pronto" (its host). While it runs, the file "roteiro" of the
// folder, when it changes, gives the statuses the queries of the charges
// report from then on (one line, comma-separated: "CONCLUIDA" is paid at
// the first query, "ATIVA" stays open). On SIGTERM or SIGINT it writes
// "cobrancas.txt" (each charge: txid, status, end-to-end id or "-", amount
// and refunds asked), "corpos.json" (every body exchanged, for the API
// description's check) and "recebidas.txt" (each request: method and path)
// and ends.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/ProcessoFalso.h"
#include "payments/pix/testing/PSPFalso.h"
#include "platform/json/Json.h"

namespace {

std::string ler(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> itens(const std::string& linha) {
    std::vector<std::string> r;
    std::string atual;
    for (char c : linha + ",") {
        if (c == ',' || c == '\n' || c == '\r') {
            if (!atual.empty()) r.push_back(atual);
            atual.clear();
        } else if (c != ' ') {
            atual += c;
        }
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <pasta>\n", argv[0]);
        return 2;
    }
    const std::string pasta = argv[1];
    sigset_t sinais = quarv::teste::BloquearSinaisDeFim();
    try {
        quarv::testepix::TPSPFalso psp;
        quarv::teste::GravarArquivoFalso(pasta + "/ca.pem", quarv::testepix::TPSPFalso::AutoridadePem());
        quarv::teste::GravarArquivoFalso(pasta + "/cliente.pem", quarv::testepix::TPSPFalso::CertificadoCliente().CertPem);
        quarv::teste::GravarArquivoFalso(pasta + "/cliente.key", quarv::testepix::TPSPFalso::CertificadoCliente().KeyPem);
        quarv::teste::GravarArquivoFalso(pasta + "/credenciais", "client_id=" + psp.ClientID + "\nclient_secret=" + psp.ClientSecret +
                                           "\nchave=" + psp.ChavePIX + "\n");
        quarv::teste::GravarArquivoFalso(pasta + "/pronto", psp.Host() + "\n");
        std::string roteiro;
        const timespec espera{0, 100 * 1000 * 1000};
        for (;;) {
            if (sigtimedwait(&sinais, nullptr, &espera) > 0) break;
            const std::string novo = ler(pasta + "/roteiro");
            if (novo != roteiro) {
                roteiro = novo;
                psp.DefinirRoteiroStatus(itens(novo));
            }
        }
        std::string cobrancas, recebidas;
        for (const auto& c : psp.Cobrancas())
            cobrancas += c.TxId + " " + c.Status + " " + (c.E2E.empty() ? "-" : c.E2E) + " " + c.Valor + " " +
                         std::to_string(c.Devolucoes) + "\n";
        for (const auto& r : psp.Recebidas()) recebidas += r.Metodo + " " + r.Caminho + "\n";
        json::TJSONArray corpos;
        for (const auto& c : psp.Corpos()) {
            json::TJSONObject& o = corpos.AddObject();
            o.AddPair("esquema", c.Esquema);
            o.AddPair("json", c.Json);
        }
        quarv::teste::GravarArquivoFalso(pasta + "/cobrancas.txt", cobrancas);
        quarv::teste::GravarArquivoFalso(pasta + "/recebidas.txt", recebidas);
        quarv::teste::GravarArquivoFalso(pasta + "/corpos.json", corpos.ToJSON());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
