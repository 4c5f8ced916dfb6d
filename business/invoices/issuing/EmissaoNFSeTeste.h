#pragma once
// For the NFS-e tests of the notes: the issuing tests' database and company
// in São Paulo, which the table of the NFS-e settings' folder gives to the
// national standard (the program's table gives it its own member), whose
// addresses that table points at a fake national service on
// 127.0.0.1 that authorises what it gets as NFS-e 77 (and reports its
// cancellation when told), the DANFSe printed into a spooler of the test,
// mail through a fake SMTP server, and a service note "3E" of one service.
// Include only from *_test.cpp files.
#include <filesystem>
#include <functional>
#include <string>

#include "business/invoices/issuing/EmissaoTeste.h"
#include "framework/LinhasDasTabelas.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/CorpusGerado.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/printouts/ImpressaoDANFSEDados.h"
#include "fiscal/nfse/printouts/REZoNFSeXDANFSeFR.h"
#include "fiscal/nfse/providers/REZoNFSeXProviderPadraoNacional.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/NacionalTeste.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/json/Json.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/os/testing/PastasVigiadas.h"

namespace quarv::teste {

using nfse::teste::TRequisicaoTeste;
using nfse::teste::TServidorCidade;

inline const std::string Chave = "35503082112223330001810000000000000512490000000010";
using TPacote = nfse::TREZoNFSeProviderPadraoNacional;

inline net::teste::TOpcoesServidorTeste ComCertificadoCliente() {
    net::teste::TOpcoesServidorTeste o;
    o.ExigirCertificadoCliente = true;
    return o;
}

class TEmissaoNFSeTeste : public TEmissaoTeste {
protected:
    TServidorCidade cidade{ComCertificadoCliente()};
    TSpoolerTeste spooler;
    net::teste::TServidorSmtpTeste smtp{{net::teste::TModoTlsSmtp::StartTls, "loja", "segredo"}};
    std::string dpsRecebida;
    bool cancelada = false;
    int id = 0;

    void SetUp() override {
        TEmissaoTeste::SetUp();
        nfse::RegistrarProvedoresNFSe();
        ConfigurarImpressaoEmail(bd, pastas.raiz, smtp.Porta());
        const std::string r = pastas.raiz;
        // The national schemas where the settings look, the DANFSe template
        // beside the program, and the city table naming São Paulo's provider.
        std::filesystem::create_directories(r + "/Schemas/PadraoNacional/1.00");
        std::filesystem::copy(std::string(QUARV_DATA_DIR) + "/schemas/nfse-nacional/v1.00",
                              r + "/Schemas/PadraoNacional/1.00", std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        quarv::vigia::ComoAdministrador([&] {
            rtl::ForceDirectories(pastas.programa + "/Report");
            rtl::WriteFileBytes(pastas.programa + "/Report/DANFSE.fr3",
                                rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + "/fiscal/nfse/printouts/Report/DANFSE.fr3"));
        });
        rtl::ForceDirectories(r + "/NFSe");
        rtl::WriteFileBytes(r + "/NFSe/REZoNFSeXServicos.ini",
                            "[PadraoNacional]\nHomRecepcionar=" + cidade.Url("/SefinNacional") +
                                "\nHomConsultarDFe=" + cidade.Url("/contribuintes") +
                                "\n[3550308]\nProvedor=PadraoNacional\nVersao=1.00\n");
        for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"nfse.path_config", r + "/NFSe"},
                 {"nfse.path_schemas", r + "/Schemas"},
                 {"nfse.arquivos.pathnfse", r + "/nfse/NFSe"},
                 {"nfse.arquivos.pathrps", r + "/nfse/RPS"},
                 {"nfse.arquivos.pathger", r + "/nfse/Ger"},
                 {"nfse.arquivos.pathws", r + "/nfse/WS"},
                 {"nfse.arquivos.pathpdf", r + "/nfse/PDF"}})
            Configurar(bd, chave, valor);
        Configurar(bd, "nfse.ambiente", "2", 0);
        Configurar(bd, "nfse.email.anexarPDF", "1", 1);
        Executar(bd, {"delete from CONFIGURACAO where NOME in ('nfse.email.auto', 'nfse.codigo_cnae')",
                      "update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 3550308) "
                      "where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)",
                      "update PARAMETROS set IM = '12345' where EMPRESA = 1"});
        nfse::TREZoNFSeXDANFSeFR::Spooler = &spooler;
        id = notaServico(9701, 51);
        novoModuloNFSe();
        rotaEmissao();
    }
    void TearDown() override {
        nfse::TREZoNFSeXDANFSeFR::Spooler = nullptr;
        TEmissaoTeste::TearDown();
    }
    void novoModuloNFSe() {
        novoModulo();
        ApontarCidadeFalsa(*dm);
    }
    // A module made elsewhere (by a window) sent to the fake city service.
    void ApontarCidadeFalsa(TDMNotasFiscais& m) {
        ASSERT_TRUE(m.Config().NFSeConfigurado);
        xml::teste::GravarArquivo(pastas.raiz + "/ca-cidade.pem", net::teste::TServidorTeste::Autoridade().CertPem);
        m.NFSe().Configuracoes().Certificados().SetArquivoCA(pastas.raiz + "/ca-cidade.pem");
        m.ModuloImpressaoNFSe().Mail.AutoridadesPem = net::teste::TServidorTeste::Autoridade().CertPem;
    }
    // A note of a sale made into a service note "3E" of one service.
    int notaServico(int venda, int numero) {
        const int n = NotaDeVenda(bd, "55", venda, 9201, {{"NF1", "UN", 1, 100, "10"}}, numero);
        const std::string i = std::to_string(n);
        Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + i,
                      "update NOTASFISCAIS set MODELO = '3E', SERIE = '1', VALOR_TOTAL_SERVICOS = 100, "
                      "HORAEMISSAO = '10:30:00', EMAIL_DESTINATARIO = 'compras@cliente.com.br' where ID_NOTAFISCAL = " + i,
                      "insert into SERVICOS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, TIPO_SERVICO, QUANTIDADE, "
                      "VALOR_UNITARIO, VALOR_TOTAL, BASE_CALCULO, ISS, VALOR_ISS, ISSQN_TIPOTRIB, CIDADE_OCORRENCIA, "
                      "UF_OCORRENCIA, INFORMACOES_ADICIONAIS) values (" + i + ", 1, 'S1', 'SUPORTE TECNICO', 107, 1, 100, "
                      "100, 100, 2, 2, 1, 'São Paulo', 'SP', 'Contrato 7')"});
        return n;
    }
    // The fake national service authorises the DPS it gets as NFS-e 77.
    void rotaEmissao() {
        cidade.Rota("POST", "/SefinNacional/nfse", [this](const TRequisicaoTeste& q) {
            dpsRecebida = TPacote::Desempacotar(json::ParseJSON(q.Corpo).AsObject().GetString("dpsXmlGZipB64"));
            return TServidorCidade::Json("{\"tipoAmbiente\":2,\"chaveAcesso\":\"" + chaveNFSe +
                                             "\",\"nfseXmlGZipB64\":\"" + TPacote::Empacotar(nfseAutorizada()) + "\"}",
                                         201);
        });
        cidade.Rota("GET", "/SefinNacional/nfse/" + Chave, [this](const TRequisicaoTeste&) {
            return TServidorCidade::Json("{\"nfseXmlGZipB64\":\"" + TPacote::Empacotar(nfseAutorizada()) + "\"}");
        });
        cidade.Rota("GET", "/SefinNacional/nfse/" + Chave + "/eventos/101101", [this](const TRequisicaoTeste&) {
            if (!cancelada) return TServidorCidade::Json("{\"erro\":{\"codigo\":\"E404\",\"descricao\":\"Nenhum evento\"}}", 404);
            const std::string evento =
                nfse::teste::EventoNacionalTeste(nfse::teste::PedidoEventoNacionalTeste(Chave, "101101"));
            return TServidorCidade::Json("{\"eventos\":[{\"chaveAcesso\":\"" + Chave +
                                         "\",\"tipoEvento\":\"101101\",\"arquivoXml\":\"" +
                                         TPacote::Empacotar(evento) + "\"}]}");
        });
    }
    // The fake registers the event a request asks for (the request into pedido).
    void rotaEvento(std::string* pedido = nullptr) {
        cidade.Rota("POST", "/SefinNacional/nfse/" + Chave + "/eventos", [pedido](const TRequisicaoTeste& q) {
            const std::string p =
                TPacote::Desempacotar(json::ParseJSON(q.Corpo).AsObject().GetString("pedidoRegistroEventoXmlGZipB64"));
            if (pedido) *pedido = p;
            return TServidorCidade::Json(
                "{\"eventoXmlGZipB64\":\"" + TPacote::Empacotar(nfse::teste::EventoNacionalTeste(p)) + "\"}", 201);
        });
    }
    std::string nfseAutorizada() const {
        return nfse::teste::NFSeNacionalTeste(dpsRecebida, chaveNFSe, numeroNFSe, "São Paulo", emitenteNFSe);
    }
    std::string numeroNFSe = "77";   // the number the service gives
    std::string chaveNFSe = Chave;   // and the access key (the queries' routes are Chave's)
    // The issuer's name as the national register holds it.
    std::string emitenteNFSe = "Prestador Teste";
    // The note sent to the city of the test's routes. Without `recusa`: the
    // module records the city's NFS-e and the note is saved ("" returned).
    // With it (a part of the message the user must see): the module refuses
    // the answer, the sending writes nothing to the database, and the note
    // keeps its number, code, situation and stored XML; the message the user
    // saw is returned.
    std::string enviarNFSe(const std::string& recusa = {}) {
        const auto linha = [&] {
            return nota(id, "NUMERO") + "|" + nota(id, "NFE_CHAVE") + "|" + nota(id, "SITUACAO") + "|" +
                   nota(id, "REPOSITORIO_ID");
        };
        const std::string antes = linha();
        AbrirNota(*dm, id);
        dm->Alterar();
        dm->GerarNFSe();
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        if (recusa.empty()) {
            EXPECT_TRUE(dm->EnviarNFSe());
            dm->Gravar();
            return {};
        }
        dialogs->ExpectMessage(recusa, ui::mrOk);
        const auto linhas = LinhasDasTabelas(bd);
        EXPECT_FALSE(dm->EnviarNFSe());
        EXPECT_EQ(TabelasMudadas(linhas, LinhasDasTabelas(bd)), "");
        dm->Desistir();
        EXPECT_EQ(linha(), antes);
        const auto mostradas = dialogs->Shown();
        return mostradas.empty() ? std::string() : mostradas.back().Text;
    }
    // The city's whole answer `inteira` without each element its note
    // `elemento` requires, in turn (each one xmllint refuses the answer
    // without, against `esquema`; SemCadaFilho into `pasta`), answered by the
    // city (`responder` sets its answer): each refused as enviarNFSe holds
    // it, the message naming the element and saying nothing was kept. The
    // number of those refused.
    int enviarSemCadaElemento(const std::string& inteira, const std::string& elemento, const std::string& esquema,
                              const std::string& pasta, const std::function<void(const std::string&)>& responder) {
        int recusados = 0;
        for (const xml::teste::TDocumentoGerado& c : xml::teste::SemCadaFilho(inteira, elemento, esquema, pasta)) {
            if (c.Valido) continue;
            SCOPED_TRACE(c.Campo);
            ++recusados;
            responder(rtl::ReadFileBytes(c.Arquivo));
            const std::string mensagem = enviarNFSe("não traz o ");
            EXPECT_TRUE(xml::teste::Nomeia(mensagem, c.Campo)) << mensagem;
            EXPECT_NE(mensagem.find("nada foi guardado"), std::string::npos) << mensagem;
        }
        return recusados;
    }
    std::string emitida() {
        AbrirNota(*dm, id);
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        dm->EmitirImprimirNFSe(false);
        return nota(id, "MODELO");
    }
};

}  // namespace quarv::teste
