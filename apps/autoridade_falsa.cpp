// The fake tax authority of the tests as a process of its own, for the
// programs' tests through their windows: the same server the NF-e tests run
// in-process (TAutoridadeFalsa), on 127.0.0.1 over HTTPS with a client
// certificate of its test authority.
//
//   quarv_autoridade_falsa <folder> <schema folder> <certificate's common name> <password>
//                          [<supplier's "NAME:CNPJ"> <recipient's CNPJ>]
//
// Writes into the folder, before it says it is ready: "REZoNFeServicos.ini"
// (the services table pointing every state and environment at it, the file
// an install keeps beside the programs), "ca.pem" (the authority that issued
// its certificate and the client's) and "certificado.pfx" (an A1 certificate
// of that authority with the common name and password given), then
// "pronto"; with a supplier, also "fornecedor-nfe.xml": that supplier's
// authorised NF-e (nfeProc) to the recipient, of one item whose code is "1"
// (10 units at 15,00, with no barcode), one duplicate, signed with an A1
// certificate of the supplier from the same authority. On SIGTERM or SIGINT it writes "autorizadas.txt" (each key and
// its protocol, one a line), "<key>-nfe.xml" (each document it authorised,
// as it received it) and "erros.txt" (every problem it found in a request
// or in its own answers, one a line; empty when none) and ends. Before it,
// "recebidas.txt": each key received for authorisation and how many
// requests carried it. SIGUSR1 makes it unreachable (every connection
// dropped in its handshake, as a link down), SIGUSR2 reachable again.
#include <climits>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "apps/ProcessoFalso.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/nfe/testing/AutoridadeFalsa.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace {

// The supplier's authorised NF-e to the recipient (see above).
std::string NFeFornecedor(const std::string& nome, const std::string& cnpj, const std::string& destinatario) {
    using namespace quarv;
    TNFe nfe;
    teste::PreencherNFeBase(nfe);
    nfe.Ide.nNF = 4321;
    // An hour ago: within its certificate's validity (from a day ago).
    nfe.Ide.dEmi = rtl::Now() - 1.0 / 24;
    nfe.Ide.dSaiEnt = nfe.Ide.dEmi;
    nfe.Emit.CNPJCPF = cnpj;
    nfe.Emit.xNome = nome;
    nfe.Emit.xFant = nome;
    nfe.Emit.IE = "110042490114";
    nfe.Dest.CNPJCPF = destinatario;
    const struct {
        const char* codigo;
        const char* descricao;
        int quantidade;
        double unitario;
    } itens[] = {{"1", "ARROZ TIPO 1 5KG", 10, 15}};
    for (const auto& i : itens) {
        TDetCollectionItem& d = teste::AdicionarItem(nfe);
        d.Prod.cProd = i.codigo;
        d.Prod.xProd = i.descricao;
        d.Prod.cEAN = d.Prod.cEANTrib = "SEM GTIN";
        d.Prod.NCM = "10063021";
        d.Prod.qCom = d.Prod.qTrib = rtl::Currency(i.quantidade);
        d.Prod.vUnCom = d.Prod.vUnTrib = i.unitario;
        d.Prod.vProd = rtl::Currency::FromDouble(i.quantidade * i.unitario);
        d.Imposto.ICMS.vBC = d.Prod.vProd;
        d.Imposto.ICMS.vICMS = d.Prod.vProd * rtl::Currency::FromDouble(0.18);
    }
    teste::Totalizar(nfe);
    nfe.Cobr.Fat.vOrig = nfe.Cobr.Fat.vLiq = nfe.Total.ICMSTot.vNF;
    nfe.Cobr.Dup[0].dVenc = rtl::Date() + 30;
    nfe.Cobr.Dup[0].vDup = nfe.Total.ICMSTot.vNF;
    for (int i = 0; i < nfe.pag.Count(); ++i) nfe.pag[i].vPag = nfe.Total.ICMSTot.vNF;
    xml::teste::TOpcoesCertificadoTeste o;
    o.CommonName = nome + ":" + cnpj;
    o.Organization = nome;
    o.Emissor = &net::teste::TServidorTeste::Autoridade();
    o.Serial = 1002;
    const xml::teste::TCertificadoTeste c = xml::teste::GerarCertificadoTeste(o);
    TNFeW w(nfe);
    const std::string assinado =
        teste::AssinarNota(nfe, w, xml::TCertificado::CarregarDados(c.Pkcs12, c.Senha));
    TProcNFe p;
    p.Versao = "4.00";
    p.XML_NFe = assinado;
    p.XML_prot = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
                 nfe.infNFe.ID() + "</chNFe><dhRecbto>" + rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", nfe.Ide.dEmi) +
                 "-03:00</dhRecbto><nProt>135260000004321</nProt><digVal>" + nfe.signature.DigestValue +
                 "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
    if (!p.GerarXML()) throw std::runtime_error("nfeProc do fornecedor não gerado");
    return p.Gerador().ArquivoFormatoXML();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr,
                     "uso: %s <pasta> <pasta de schemas> <nome do certificado> <senha> "
                     "[<NOME:CNPJ do fornecedor> <CNPJ do destinatário>]\n",
                     argv[0]);
        return 2;
    }
    const std::string pasta = argv[1];
    sigset_t sinais = quarv::teste::BloquearSinaisDeFim();
    sigaddset(&sinais, SIGUSR1);
    sigaddset(&sinais, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    try {
        quarv::teste::TAutoridadeFalsa autoridade(argv[2]);
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = argv[3];
        o.Organization = std::string(argv[3]).substr(0, std::string(argv[3]).find(':'));
        o.Emissor = &net::teste::TServidorTeste::Autoridade();
        o.Serial = 1001;
        o.Senha = argv[4];
        quarv::teste::GravarArquivoFalso(pasta + "/certificado.pfx", xml::teste::GerarCertificadoTeste(o).Pkcs12);
        quarv::teste::GravarArquivoFalso(pasta + "/ca.pem", quarv::teste::TAutoridadeFalsa::CertificadoAutoridadePem());
        quarv::teste::GravarArquivoFalso(pasta + "/REZoNFeServicos.ini", autoridade.IniServicos());
        if (argc == 7) {
            const std::string fornecedor = argv[5];
            const size_t dois = fornecedor.rfind(':');
            quarv::teste::GravarArquivoFalso(pasta + "/fornecedor-nfe.xml",
                   NFeFornecedor(fornecedor.substr(0, dois), fornecedor.substr(dois + 1), argv[6]));
        }
        quarv::teste::GravarArquivoFalso(pasta + "/pronto", autoridade.Url("") + "\n");
        int sinal = 0;
        while (sigwait(&sinais, &sinal) == 0 && (sinal == SIGUSR1 || sinal == SIGUSR2))
            autoridade.FecharAntesDoPedido(sinal == SIGUSR1 ? INT_MAX : 0);
        std::string autorizadas, erros, recebidas;
        for (const std::string& chave : autoridade.ChavesRecebidas())
            recebidas += chave + " " + std::to_string(autoridade.VezesRecebida(chave)) + "\n";
        quarv::teste::GravarArquivoFalso(pasta + "/recebidas.txt", recebidas);
        for (const auto& [chave, protocolo] : autoridade.Autorizadas()) {
            autorizadas += chave + " " + protocolo + "\n";
            quarv::teste::GravarArquivoFalso(pasta + "/" + chave + "-nfe.xml", autoridade.DocumentoDe(chave));
        }
        for (const auto& e : autoridade.Erros()) erros += e + "\n";
        quarv::teste::GravarArquivoFalso(pasta + "/autorizadas.txt", autorizadas);
        quarv::teste::GravarArquivoFalso(pasta + "/erros.txt", erros);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
