#include "business/purchases/DFeDestinados.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "business/products/ProdutosTeste.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/ManifestacaoDestinatarioDFeForm.h"
#include "business/purchases/NFeComprasTeste.h"
#include "common/Global.h"
#include "business/purchases/UnitCompras.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "framework/EdicaoData.h"
#include "framework/RelatorioDados.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/testing/CTeTeste.h"
#include "fiscal/dfe/testing/AutoridadeFalsaMDFe.h"
#include "fiscal/dfe/testing/AutoridadeFalsaTransporte.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeConfiguracoes.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/testing/MDFeTeste.h"
#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "fiscal/nfe/testing/AutoridadeFalsa.h"
#include "framework/InterfacesCompras.h"
#include "framework/InterfacesNotasFiscais.h"
#include "platform/db/Conexao.h"
#include "platform/db/IBDatabase.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/TestCertificates.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;

namespace teste_dfe_destinados {

const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30";
constexpr const char* CNPJEmpresa = "11222333000181";   // the demonstration company
constexpr const char* NS = "http://www.portalfiscal.inf.br/nfe";

const xml::teste::TCertificadoTeste& Certificado() {
    static const auto c = net::teste::TServidorTeste::EmitirCertificadoCliente("EMPRESA DEMONSTRACAO:11222333000181");
    return c;
}

std::string ChaveNFe(int n) {
    return MontarChaveAcesso(35, rtl::EncodeDate(2026, 12, 10), "12345678000195", 1, n, 1, 10000000 + n);
}

// A supplier's summary (cSitNFe 1 authorised, 3 cancelled).
std::string ResNFe(int n, const char* situacao = "1") {
    return std::string("<resNFe xmlns=\"") + NS + "\" versao=\"1.01\"><chNFe>" + ChaveNFe(n) +
           "</chNFe><CNPJ>12345678000195</CNPJ><xNome>FORNECEDOR " + std::to_string(n) +
           "</xNome><IE>110042490114</IE><dhEmi>2026-12-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>" +
           std::to_string(n) + ".50</vNF><digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal><dhRecbto>2026-12-10T10:00:05-03:00"
           "</dhRecbto><nProt>135260000000001</nProt><cSitNFe>" + situacao + "</cSitNFe></resNFe>";
}

// The full document, to the company or (outra) to someone else, signed by
// the supplier, its protocol carrying the digest: the supplier's note of the
// purchase tests, of the summary's key and day.
std::string ProcNFe(int n, bool outra = false) {
    TNFe nfe;
    teste::Nota(nfe, n);
    nfe.Ide.cNF = 10000000 + n;
    nfe.Ide.dEmi = rtl::EncodeDateTime(2026, 12, 10, 10, 0, 0, 0);
    nfe.Ide.dSaiEnt = nfe.Ide.dEmi;
    if (outra) nfe.Dest.CNPJCPF = "99888777000166";
    const std::string proc = teste::NFeProc(nfe, teste::CertificadoFornecedor());
    EXPECT_EQ(nfe.infNFe.ID(), ChaveNFe(n));
    return proc;
}

// The supplier's cancellation of note n, signed by it, registered
// (`assinado` false: as written, without a signature).
std::string Cancelamento(int n, bool assinado = true) {
    const std::string chave = ChaveNFe(n);
    const std::string x = std::string("<procEventoNFe xmlns=\"") + NS + "\" versao=\"1.00\"><evento versao=\"1.00\"><infEvento "
           "Id=\"ID110111" + chave + "01\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>12345678000195</CNPJ><chNFe>" +
           chave + "</chNFe><dhEvento>2026-12-11T09:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1"
           "</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento>"
           "<nProt>135260000000001</nProt><xJust>Nota emitida por engano</xJust></detEvento></infEvento></evento>"
           "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>AN</verAplic><cOrgao>35</cOrgao><cStat>"
           "135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" + chave + "</chNFe><tpEvento>110111</tpEvento>"
           "<nSeqEvento>1</nSeqEvento><dhRegEvento>2026-12-11T09:00:02-03:00</dhRegEvento><nProt>135260000000003"
           "</nProt></infEvento></retEvento></procEventoNFe>";
    return assinado ? teste::Reassinar(x, teste::CertificadoFornecedor(), "evento", "infEvento") : x;
}

std::string ResEvento(int n, const char* tipo) {
    return std::string("<resEvento xmlns=\"") + NS + "\" versao=\"1.01\"><cOrgao>35</cOrgao><CNPJ>12345678000195"
           "</CNPJ><chNFe>" + ChaveNFe(n) + "</chNFe><dhEvento>2026-12-11T09:00:00-03:00</dhEvento><tpEvento>" + tipo +
           "</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Evento</xEvento><dhRecbto>2026-12-11T09:00:02-03:00"
           "</dhRecbto><nProt>135260000000004</nProt></resEvento>";
}

using TPacotes = std::vector<std::pair<std::string, std::string>>;

// Where the program's log stands: its file of the day and its size, to read
// what comes after (in that file and, past midnight, in the next day's).
struct TMarcaLog {
    std::string arquivo;
    size_t tamanho = 0;
};
std::string LerArquivoLog(const std::string& arquivo) {
    try {
        return rtl::ReadFileBytes(arquivo);
    } catch (const std::exception&) {
        return {};
    }
}
TMarcaLog MarcarLog() {
    TMarcaLog m;
    m.arquivo = ArquivoLog({}, rtl::Now());
    m.tamanho = LerArquivoLog(m.arquivo).size();
    return m;
}
std::string LogDesde(const TMarcaLog& m) {
    std::string r = LerArquivoLog(m.arquivo);
    r = r.size() >= m.tamanho ? r.substr(m.tamanho) : r;
    const std::string agora = ArquivoLog({}, rtl::Now());
    if (agora != m.arquivo) r += LerArquivoLog(agora);
    return r;
}

// Summaries of the numbers given.
TPacotes Resumos(int de, int ate) {
    TPacotes r;
    for (int n = de; n <= ate; ++n) r.push_back({"resNFe_v1.01.xsd", ResNFe(n)});
    return r;
}

// The fake authority with its services file, its trust file and the
// company's certificate in the test's folder; the company's settings and
// the distribution pointed at them, its waits recorded.
struct TAmbienteDFe {
    teste::TAutoridadeFalsa autoridade{Schemas};
    std::string pasta;
    std::vector<int> esperas;

    void Preparar(db::TIBDatabase* bd) {
        Executar(*bd, {"delete from DFE_DESTINADOS",
                       "delete from CONFIGURACAO where NOME starting with 'manifestacao_destinatario.'",
                       "delete from CONFIGURACAO where NOME starting with 'parametros.procurar_'"});
        pasta = xml::teste::PastaTeste(std::string("dfe-testes/") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        rtl::ForceDirectories(pasta);
        xml::teste::GravarArquivo(pasta + "/servicos.ini", autoridade.IniServicos());
        xml::teste::GravarArquivo(pasta + "/ca.pem", teste::TAutoridadeFalsa::CertificadoAutoridadePem());
        rtl::WriteFileBytes(pasta + "/certificado.pfx", Certificado().Pkcs12);
        for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"nfe.arquivos.pathnfedestinadas", pasta + "/destinadas"},
                 {"nfe.arquivos.pathws", pasta + "/ws"},
                 {"nfe.path_schemas", Schemas}})
            GravarConfiguracao(chave, TipoConfigTexto, rtl::Variant(valor), bd);
        GravarConfiguracao("parametros.biblioteca_dfe", TipoConfigInteiro, rtl::Variant(0), bd);
        {
            TParametros par(bd);
            par.SetArquivoCertificadoEstacao(pasta + "/certificado.pfx");
            par.SetSenhaCertificado(Certificado().Senha);
        }
        TDFeDestinados::AoConfigurarNFe = [this](TREZoNFe& nfe) {
            nfe.Configuracoes().Arquivos().SetIniServicos(pasta + "/servicos.ini");
            nfe.Configuracoes().Certificados().SetArquivoCA(pasta + "/ca.pem");
            nfe.CarregarIniServicos(false);
        };
        TDFeDestinados::Aguardar = [this](int ms) { esperas.push_back(ms); };
    }
    void Liberar() {
        TDFeDestinados::AoConfigurarNFe = nullptr;
        TDFeDestinados::Aguardar = [](int) {};
        for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;
    }
};

class DistribuicaoDFe : public teste::TesteProdutos {
protected:
    TAmbienteDFe ambiente;
    teste::TAutoridadeFalsa& autoridade = ambiente.autoridade;
    std::vector<int>& esperas = ambiente.esperas;

    void SetUp() override {
        TesteProdutos::SetUp();
        ambiente.Preparar(bd);
    }
    void TearDown() override {
        ambiente.Liberar();
        TesteProdutos::TearDown();
    }

    std::string Valor(const std::string& sql) { return teste::Valor(*bd, sql); }
    int Linhas() { return std::stoi(Valor("select count(*) from DFE_DESTINADOS")); }
    // The background check on a connection of its own, as the task runs it.
    void Tarefa() {
        db::TIBDatabase conexao;
        db::TConexao::De(*bd).Aplicar(conexao);
        conexao.Open();
        ConsultarDFeDestinados(TDocumentoDestinado::NFe, conexao);
        conexao.Close();
    }
    // The last query moved back by so many minutes.
    void RecuarUltimaPesquisa(int minutos) {
        TDFeDestinados d(bd);
        const rtl::TDateTime t = rtl::IncMinute(DataHoraServidor(bd), -minutos);
        GravarConfiguracao("manifestacao_destinatario.data_hora_ultima_pesquisa.1", TipoConfigTexto,
                           rtl::Variant(TDFeDestinados::TextoDataHora(t)), bd);
    }
    int64_t UltimoNSU() { return TDFeDestinados(bd).GetUltimoNSU(55); }
    // The CT-e services pointed at the transport fake.
    static std::string SchemasCTe() { return std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00"; }
    void ApontarCTe(teste::TAutoridadeFalsaTransporte& transporte) {
        GravarConfiguracao("cte.path_schemas", TipoConfigTexto, rtl::Variant(SchemasCTe()), bd);
        xml::teste::GravarArquivo(ambiente.pasta + "/servicos-cte.ini", transporte.IniServicosCTe());
        TDFeDestinados::AoConfigurarCTe = [this](TREZoCTe& c) {
            c.Configuracoes().Arquivos().SetIniServicos(ambiente.pasta + "/servicos-cte.ini");
            c.Configuracoes().Certificados().SetArquivoCA(ambiente.pasta + "/ca.pem");
            c.CarregarIniServicos(false);
        };
    }
    // The MDF-e services pointed at their fake.
    static std::string SchemasMDFe() { return std::string(QUARV_DATA_DIR) + "/schemas/mdfe/v3.00"; }
    void ApontarMDFe(teste::TAutoridadeFalsaMDFe& autoridadeMDFe) {
        GravarConfiguracao("mdfe.path_schemas", TipoConfigTexto, rtl::Variant(SchemasMDFe()), bd);
        xml::teste::GravarArquivo(ambiente.pasta + "/servicos-mdfe.ini", autoridadeMDFe.IniServicos());
        TDFeDestinados::AoConfigurarMDFe = [this](TREZoMDFe& m) {
            m.Configuracoes().Arquivos().SetIniServicos(ambiente.pasta + "/servicos-mdfe.ini");
            m.Configuracoes().Certificados().SetArquivoCA(ambiente.pasta + "/ca.pem");
            m.CarregarIniServicos(false);
        };
    }
    // Both transport queues' fakes, pointed at; at the end each fake's
    // errors fail the test and the pointing is undone.
    struct TTransporte {
        DistribuicaoDFe& f;
        teste::TAutoridadeFalsaTransporte cte{SchemasCTe()};
        teste::TAutoridadeFalsaMDFe mdfe{SchemasMDFe()};
        TREZoCTe geradorCTe;
        TREZoMDFe geradorMDFe;
        explicit TTransporte(DistribuicaoDFe& d) : f(d) {
            f.ApontarCTe(cte);
            f.ApontarMDFe(mdfe);
        }
        ~TTransporte() {
            for (const auto& e : cte.Erros()) ADD_FAILURE() << e;
            for (const auto& e : mdfe.Erros()) ADD_FAILURE() << e;
            TDFeDestinados::AoConfigurarCTe = nullptr;
            TDFeDestinados::AoConfigurarMDFe = nullptr;
            ExcluirConfiguracao("cte.path_schemas", f.bd);
            ExcluirConfiguracao("mdfe.path_schemas", f.bd);
        }
    };
};

// 120 packages come over three answers of the background task (each run one
// query, the minimum spacing let through); the rows, the cancellation and
// the state keys are stored; a fourth run finds nothing (137), after which
// the task waits 24 hours.
TEST_F(DistribuicaoDFe, TheTaskFetchesTheQueueAndThenWaitsAfterNothingFound) {
    TPacotes fila = Resumos(1, 60);
    fila.push_back({"procNFe_v4.00.xsd", ProcNFe(61)});
    fila.push_back({"procNFe_v4.00.xsd", ProcNFe(62, true)});
    fila.push_back({"procEventoNFe_v1.00.xsd", Cancelamento(5)});
    fila.push_back({"resEvento_v1.01.xsd", ResEvento(6, "210210")});
    const TPacotes resto = Resumos(63, 118);
    fila.insert(fila.end(), resto.begin(), resto.end());
    ASSERT_EQ(fila.size(), 120u);
    autoridade.Enfileirar(CNPJEmpresa, fila);

    Tarefa();   // a new database: the keys made with their defaults, NSU 0 asked
    EXPECT_EQ(Valor("select VALOR from CONFIGURACAO where NOME = 'manifestacao_destinatario.ciencia_automatica'"), "0");
    EXPECT_EQ(UltimoNSU(), 50);
    Tarefa();   // within the five minutes: nothing asked
    EXPECT_EQ(autoridade.PedidosDistribuicao().size(), 1u);
    for (int i = 0; i < 3; ++i) {
        RecuarUltimaPesquisa(5);
        Tarefa();
    }
    EXPECT_EQ(autoridade.PedidosDistribuicao(), (std::vector<std::string>{"ult:0", "ult:50", "ult:100", "ult:120"}));
    EXPECT_EQ(UltimoNSU(), 120);
    EXPECT_EQ(Linhas(), 118);
    EXPECT_EQ(Valor("select SITUACAO_DFE from DFE_DESTINADOS where CHAVE_DFE = '" + ChaveNFe(5) + "'"), "2");
    EXPECT_EQ(Valor("select SITUACAO_DFE from DFE_DESTINADOS where CHAVE_DFE = '" + ChaveNFe(6) + "'"), "0");
    EXPECT_EQ(Valor("select NOME_RAZAOSOCIAL || '|' || TIPO || '|' || VALOR_TOTAL || '|' || NSU || '|' || "
                    "SITUACAO_INCLUSAO || '|' || TIPO_INTERESSE || '|' || DATA_EMISSAO from DFE_DESTINADOS "
                    "where CHAVE_DFE = '" + ChaveNFe(7) + "'"),
              "FORNECEDOR 7|S|7.50|7|0|0|2026-12-10");
    EXPECT_EQ(Valor("select SITUACAO_INCLUSAO || '|' || TIPO_INTERESSE || '|' || iif(XML_DFE containing '<dest>', 'S', 'N') "
                    "from DFE_DESTINADOS where CHAVE_DFE = '" + ChaveNFe(61) + "'"),
              "3|0|S");
    EXPECT_EQ(Valor("select TIPO_INTERESSE from DFE_DESTINADOS where CHAVE_DFE = '" + ChaveNFe(62) + "'"), "1");
    TDFeDestinados estado(bd);
    EXPECT_EQ(estado.GetUltimoCStat(55), 137);
    EXPECT_EQ(estado.GetUltimoCStatMsg(55), "Nenhum documento localizado");

    RecuarUltimaPesquisa(23 * 60 + 59);
    Tarefa();
    EXPECT_EQ(autoridade.PedidosDistribuicao().size(), 4u) << "less than 24 hours after 137";
    RecuarUltimaPesquisa(24 * 60);
    Tarefa();
    EXPECT_EQ(autoridade.PedidosDistribuicao().size(), 5u);

    // With the hours setting at 0 only the minimum minutes hold it back.
    GravarConfiguracao("parametros.procurar_nfe_destinadas.intervalo_horas", TipoConfigInteiro, rtl::Variant(0), bd);
    RecuarUltimaPesquisa(5);
    Tarefa();
    EXPECT_EQ(autoridade.PedidosDistribuicao().size(), 6u);
    // Switched off: nothing asked.
    GravarConfiguracao("parametros.procurar_nfe_destinadas", TipoConfigBooleano, rtl::Variant(0), bd);
    RecuarUltimaPesquisa(60);
    Tarefa();
    EXPECT_EQ(autoridade.PedidosDistribuicao().size(), 6u);
}

// The background task asks nothing for a company not set up to query: no
// certificate given (a new database's demonstration company), or no CNPJ.
TEST_F(DistribuicaoDFe, TheTaskAsksNothingWithoutCertificateOrCNPJ) {
    autoridade.Enfileirar(CNPJEmpresa, Resumos(1, 3));
    const std::string certificado = TParametros(bd).GetArquivoCertificadoEstacao();
    TParametros(bd).SetArquivoCertificadoEstacao("");
    Tarefa();
    EXPECT_TRUE(autoridade.PedidosDistribuicao().empty());
    GravarConfiguracao("parametros.biblioteca_dfe", TipoConfigInteiro, rtl::Variant(1), bd);   // none stored either
    Tarefa();
    EXPECT_TRUE(autoridade.PedidosDistribuicao().empty());
    GravarConfiguracao("parametros.biblioteca_dfe", TipoConfigInteiro, rtl::Variant(0), bd);
    TParametros(bd).SetArquivoCertificadoEstacao(certificado);
    Executar(*bd, {"update PARAMETROS set CNPJ = '' where EMPRESA = 1"});
    Tarefa();
    EXPECT_TRUE(autoridade.PedidosDistribuicao().empty());
    Executar(*bd, {"update PARAMETROS set CNPJ = '11.222.333/0001-81' where EMPRESA = 1"});
    Tarefa();
    EXPECT_EQ(autoridade.PedidosDistribuicao().size(), 1u);
}

// A run cut off after its rows were committed and before the NSU was stored
// asks the same packages again: the rows are the same rows, none twice.
TEST_F(DistribuicaoDFe, ARunCutOffBeforeTheNSUStoresTheSameRowsAgain) {
    autoridade.Enfileirar(CNPJEmpresa, Resumos(1, 30));
    TDFeDestinados dfe(bd);
    dfe.DistribuicaoDFe(55, false);
    ASSERT_EQ(Linhas(), 30);
    dfe.SetUltimoNSU(55, 0);
    dfe.DistribuicaoDFe(55, false);
    EXPECT_EQ(Linhas(), 30);
    EXPECT_EQ(dfe.GetUltimoNSU(55), 30);
}

// After 656 the task waits two hours; the rejection's ultNSU 45 ahead starts
// one pass of 20 NSUs asked one second apart, and a 137 in it ends the pass
// with the last NSU found.
TEST_F(DistribuicaoDFe, UndueUseCatchesUpTwentyNSUsAndWaitsTwoHours) {
    TPacotes fila = Resumos(1, 45);
    autoridade.Enfileirar(CNPJEmpresa, fila);
    autoridade.ConsumoIndevidoDistribuicao(1);
    Tarefa();
    std::vector<std::string> esperados = {"ult:0"};
    for (int n = 1; n <= 20; ++n) esperados.push_back("nsu:" + std::to_string(n));
    EXPECT_EQ(autoridade.PedidosDistribuicao(), esperados);
    EXPECT_EQ(esperas, std::vector<int>(20, 1000));
    EXPECT_EQ(UltimoNSU(), 20);
    EXPECT_EQ(Linhas(), 20);
    TDFeDestinados estado(bd);
    EXPECT_EQ(estado.GetUltimoCStat(55), 656);

    RecuarUltimaPesquisa(119);
    Tarefa();
    EXPECT_EQ(autoridade.PedidosDistribuicao().size(), 21u) << "1 h 59 min after 656";
    RecuarUltimaPesquisa(120);
    TREZoNFe::LiberarConsumoIndevido();   // the component's own hour has passed too
    Tarefa();
    EXPECT_EQ(autoridade.PedidosDistribuicao().back(), "ult:20");
    EXPECT_EQ(UltimoNSU(), 45);
}

TEST_F(DistribuicaoDFe, TheCatchUpStopsAtTheFirstNumberNotFound) {
    TPacotes fila = Resumos(1, 45);
    fila[7].first.clear();   // NSU 8 is not answered
    autoridade.Enfileirar(CNPJEmpresa, fila);
    autoridade.ConsumoIndevidoDistribuicao(1);
    TDFeDestinados dfe(bd);
    dfe.DistribuicaoDFe(55, false);
    EXPECT_EQ(autoridade.PedidosDistribuicao().back(), "nsu:8");
    EXPECT_EQ(dfe.GetUltimoNSU(55), 7);
    EXPECT_EQ(Linhas(), 7);
}

// A summary after the full document keeps the XML and the situation; an
// event for a key not received inserts nothing.
TEST_F(DistribuicaoDFe, ASummaryAfterTheFullDocumentKeepsItsXML) {
    autoridade.Enfileirar(CNPJEmpresa, {{"procNFe_v4.00.xsd", ProcNFe(1)},
                                        {"procEventoNFe_v1.00.xsd", Cancelamento(1)},
                                        {"resNFe_v1.01.xsd", ResNFe(1)},
                                        {"procEventoNFe_v1.00.xsd", Cancelamento(9)}});
    TDFeDestinados dfe(bd);
    dfe.DistribuicaoDFe(55, false);
    EXPECT_EQ(Linhas(), 1);
    EXPECT_EQ(Valor("select SITUACAO_DFE || '|' || NSU || '|' || SITUACAO_INCLUSAO || '|' || "
                    "iif(XML_DFE containing 'nfeProc', 'S', 'N') || '|' || iif(XML_DFE_RESUMO containing 'resNFe', 'S', 'N') from DFE_DESTINADOS"),
              "2|3|0|S|S");
    EXPECT_EQ(dfe.GetUltimoNSU(55), 4);
}

// A package that does not decode, and one of a schema the reader does not
// know (a layout published later), each logged by its NSU and passed over:
// the sound packages around them stored, the NSU past them all.
TEST_F(DistribuicaoDFe, AnUnreadablePackageIsPassedOverByItsNSU) {
    TPacotes fila = Resumos(1, 3);
    fila.push_back({"resNFe_v1.01.xsd", "!bm90IGd6aXA="});   // Base64 of text that is not gzip
    fila.push_back({"resDCe_v1.00.xsd", ResNFe(5)});
    fila.push_back({"resNFe_v1.01.xsd", ResNFe(6)});
    autoridade.Enfileirar(CNPJEmpresa, fila);
    const TMarcaLog antes = MarcarLog();
    TDFeDestinados dfe(bd);
    dfe.DistribuicaoDFe(55, false);
    EXPECT_EQ(Linhas(), 4);
    EXPECT_EQ(Valor("select count(*) from DFE_DESTINADOS where CHAVE_DFE = '" + ChaveNFe(6) + "'"), "1");
    EXPECT_EQ(dfe.GetUltimoNSU(55), 6);
    const std::string log = LogDesde(antes);
    EXPECT_NE(log.find(", 4]: Documento fiscal recusado: Documento 000000000000004 da distribuição não pôde ser lido"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(", 5]: Documento fiscal recusado: Documento 000000000000005 da distribuição de schema "
                       "desconhecido: 'resDCe_v1.00.xsd'"),
              std::string::npos)
        << log;
}

// Bad input: nothing asked, the queue where it was.
TEST_F(DistribuicaoDFe, BadInputMovesNothing) {
    TDFeDestinados dfe(bd);

    // Models other than 55, 57, 67 and 58 ask nothing.
    dfe.DistribuicaoDFe(65, false);
    EXPECT_EQ(autoridade.PedidosDistribuicao().size(), 0u);

    // A company city without IBGE code.
    Executar(*bd, {"update CIDADES set IBGE = null where CODIGO = (select EN.CIDADE from PARAMETROS PA join "
                   "ENDERECOS EN on EN.ID = PA.ENDERECO where PA.EMPRESA = 1)"});
    try {
        dfe.DistribuicaoDFe(55, false);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Código do IBGE inválido para a cidade da empresa atual");
    }
    Executar(*bd, {"update CIDADES set IBGE = 5300108 where CODIGO = (select EN.CIDADE from PARAMETROS PA join "
                   "ENDERECOS EN on EN.ID = PA.ENDERECO where PA.EMPRESA = 1)"});
    EXPECT_EQ(autoridade.PedidosDistribuicao().size(), 0u);
}

// Summaries whose value is not of the layout's form, or missing, and a
// package whose content is not the document its schema declares: none is
// stored, each is logged naming what is wrong, the NSU moves past them.
TEST_F(DistribuicaoDFe, SummariesNotOfTheirFormAreNotStored) {
    const std::string bom = ResNFe(1);
    const auto comValor = [&](int n, const std::string& v) {
        return teste::Trocar(ResNFe(n), "<vNF>" + std::to_string(n) + ".50</vNF>", v);
    };
    const struct {
        std::string schema, xml, nome;
    } casos[] = {
        {"resNFe_v1.01.xsd", comValor(2, "<vNF>48.00.00</vNF>"), "vNF"},
        {"resNFe_v1.01.xsd", comValor(3, "<vNF>1,2,3</vNF>"), "vNF"},
        {"resNFe_v1.01.xsd", comValor(4, "<vNF>1.2.3,45</vNF>"), "vNF"},
        {"resNFe_v1.01.xsd", comValor(5, "<vNF></vNF>"), "vNF"},
        {"resNFe_v1.01.xsd", comValor(6, ""), "vNF"},
        {"resNFe_v1.01.xsd", teste::Trocar(ResNFe(7), "<nProt>135260000000001</nProt>", "<nProt>1</nProt>"), "nProt"},
        {"resNFe_v1.01.xsd", ProcNFe(8), "nfeProc"},
    };
    TPacotes fila;
    for (const auto& c : casos) fila.push_back({c.schema, c.xml});
    fila.push_back({"resNFe_v1.01.xsd", bom});
    autoridade.Enfileirar(CNPJEmpresa, fila);
    const TMarcaLog antes = MarcarLog();
    TDFeDestinados dfe(bd);
    dfe.DistribuicaoDFe(55, false);
    EXPECT_EQ(Valor("select list(CHAVE_DFE) from DFE_DESTINADOS"), ChaveNFe(1));
    EXPECT_EQ(dfe.GetUltimoNSU(55), static_cast<int64_t>(fila.size()));
    const std::string log = LogDesde(antes);
    for (size_t k = 0; k < std::size(casos); ++k) {
        SCOPED_TRACE(std::to_string(k + 1) + " " + casos[k].nome);
        const size_t p = log.find(", " + std::to_string(k + 1) + "]: Documento fiscal recusado: ");
        ASSERT_NE(p, std::string::npos) << log;
        EXPECT_TRUE(teste::Nomeia(log.substr(p, log.find('\n', p) - p), casos[k].nome)) << log.substr(p, 300);
    }
}

// The event's registration moved before it, its key and kind left out.
std::string RegistroAntes(const std::string& proc) {
    const size_t a = proc.find("<retEvento"), b = proc.find("</retEvento>") + 12;
    std::string registro = proc.substr(a, b - a);
    for (const char* campo : {"chNFe", "tpEvento"}) {
        const size_t i = registro.find(std::string("<") + campo + ">");
        registro.erase(i, registro.find(std::string("</") + campo + ">", i) + std::strlen(campo) + 3 - i);
    }
    std::string x = proc.substr(0, a) + proc.substr(b);
    x.insert(x.find("<evento"), registro);
    return x;
}

// An NF-e's event is taken only signed by its author on the very infEvento
// read, registered by the authority as that event, and of its layout; its
// summary only of its layout: a cancellation refused leaves its note as it
// was, each refusal logged naming what is wrong.
TEST_F(DistribuicaoDFe, EventsAreTakenOnlySignedRegisteredAndOfTheirLayout) {
    const auto alterado = [](const std::string& x, const std::string& de, const std::string& para) {
        return teste::Trocar(x, de, para);
    };
    const struct {
        std::string schema, xml, nome, chave;
    } casos[] = {
        {"procEventoNFe_v1.00.xsd", Cancelamento(1, false), "Signature", ChaveNFe(1)},
        {"procEventoNFe_v1.00.xsd", alterado(Cancelamento(2), "Nota emitida por engano", "Nota emitida por acaso"),
         "digest", ChaveNFe(2)},
        {"procEventoNFe_v1.00.xsd",
         alterado(Cancelamento(3), "<cStat>135</cStat>", "<cStat>573</cStat>"), "registrado", ChaveNFe(3)},
        {"procEventoNFe_v1.00.xsd",
         alterado(Cancelamento(4), "</xMotivo><chNFe>" + ChaveNFe(4), "</xMotivo><chNFe>" + ChaveNFe(8)), "chNFe",
         ChaveNFe(4)},
        {"procEventoNFe_v1.00.xsd", alterado(Cancelamento(5), "<xJust>Nota emitida por engano</xJust>", ""), "xJust",
         ChaveNFe(5)},
        {"resEvento_v1.01.xsd", alterado(ResEvento(6, "110111"), "<tpEvento>110111</tpEvento>", ""), "tpEvento",
         ChaveNFe(6)},
        // The registration, without its key and kind, before the signed event.
        {"procEventoNFe_v1.00.xsd", RegistroAntes(Cancelamento(9)), "primeiro", ChaveNFe(9)},
        // Neither a key nor an Id to read: the log says so.
        {"procEventoNFe_v1.00.xsd", Cancelamento(10).substr(0, 300), "XML", "chave não lida"},
    };
    TPacotes fila = Resumos(1, 8);
    for (const auto& c : casos) fila.push_back({c.schema, c.xml});
    fila.push_back({"procEventoNFe_v1.00.xsd", Cancelamento(7)});
    fila.push_back({"resEvento_v1.01.xsd", ResEvento(8, "110111")});
    autoridade.Enfileirar(CNPJEmpresa, fila);
    const TMarcaLog antes = MarcarLog();
    TDFeDestinados dfe(bd);
    dfe.DistribuicaoDFe(55, false);
    EXPECT_EQ(Valor("select list(CHAVE_DFE) from (select CHAVE_DFE from DFE_DESTINADOS where SITUACAO_DFE = 2 "
                    "order by CHAVE_DFE)"),
              ChaveNFe(7) + "," + ChaveNFe(8));
    const std::string log = LogDesde(antes);
    for (size_t k = 0; k < std::size(casos); ++k) {
        SCOPED_TRACE(std::to_string(k + 1) + " " + casos[k].nome);
        // The line names the key the refused document names.
        const size_t p = log.find("[" + casos[k].chave + ", " + std::to_string(k + 9) + "]: Documento fiscal recusado: ");
        ASSERT_NE(p, std::string::npos) << log;
        const std::string linha = log.substr(p, log.find('\n', p) - p);
        EXPECT_NE(linha.find(casos[k].nome), std::string::npos) << linha;
        EXPECT_EQ(linha.find("recusado: Documento"), std::string::npos) << linha;
    }
}

// A transport document alone, signed by its issuer, under the authority's
// protocol of its key and digest ("cte": cteProc, protCTe, chCTe).
std::string Autorizado(const std::string& modelo, const std::string& versao, const char* documento,
                       const char* informacoes, const std::string& doc, const std::string& chave) {
    const std::string m = documento;   // CTe, MDFe
    return teste::Reassinar("<" + modelo + "Proc xmlns=\"http://www.portalfiscal.inf.br/" + modelo + "\" versao=\"" +
                                versao + "\">" + doc + "<prot" + m + " versao=\"" + versao +
                                "\"><infProt><tpAmb>1</tpAmb><verAplic>SP</verAplic><ch" + m + ">" + chave + "</ch" + m +
                                "><dhRecbto>2026-12-10T10:00:05-03:00</dhRecbto><nProt>135260000000009</nProt><digVal>"
                                "AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal><cStat>100</cStat><xMotivo>Autorizado</xMotivo>"
                                "</infProt></prot" + m + "></" + modelo + "Proc>",
                            teste::CertificadoFornecedor(), documento, informacoes);
}

// A road CT-e of that number and issuer, authorised.
std::string CTeAutorizado(TREZoCTe& gerador, int numero, const char* emitente) {
    cte::Conhecimento& d = gerador.Conhecimentos().Add();
    cte::teste::Rodo(d.CTe());
    d.CTe().ide.nCT = numero;
    d.CTe().ide.cCT = 10000000 + numero;
    d.CTe().emit.CNPJ = emitente;
    gerador.Conhecimentos().GerarCTe();
    std::string x = d.XMLOriginal();
    // The document alone (the writer wraps it with the protocol of its
    // sample), under the authority's protocol of its key and digest.
    x = x.substr(x.find("<CTe"), x.find("</CTe>") + 6 - x.find("<CTe"));
    return Autorizado("cte", "4.00", "CTe", "infCte", x, d.NumID());
}

// A road MDF-e of that number, authorised; contratada: the company contracts
// its transport, its contract number a free text of "€", an emoji and a CJK
// letter.
std::string MDFeAutorizado(TREZoMDFe& gerador, int numero, bool contratada) {
    mdfe::Manifesto& d = gerador.Manifestos().Add();
    mdfe::teste::Rodo(d.MDFe());
    d.MDFe().ide.nMDF = numero;
    d.MDFe().ide.cMDF = 10000000 + numero;
    if (contratada) d.MDFe().rodo.infANTT.infContratante[0].CNPJCPF = CNPJEmpresa;
    gerador.Manifestos().GerarMDFe();
    std::string x = d.XMLOriginal();
    if (x.rfind("<?xml", 0) == 0) x = x.substr(x.find("?>") + 2);
    if (contratada)
        x = teste::Trocar(x, "<NroContrato>CT-9</NroContrato>", "<NroContrato>CT €🙂中 7</NroContrato>");
    return Autorizado("mdfe", "3.00", "MDFe", "infMDFe", x, d.NumID());
}

// A transport document's cancellation (`modelo` "CTe" or "MDFe") of that
// key, signed by its author, registered (`assinado` false: as written,
// without a signature).
std::string CancelamentoTransporte(const std::string& modelo, const std::string& chave, bool assinado = true) {
    const std::string ns = modelo == "CTe" ? "cte" : "mdfe", versao = modelo == "CTe" ? "4.00" : "3.00";
    const std::string ch = "ch" + modelo;
    const std::string x =
        "<procEvento" + modelo + " xmlns=\"http://www.portalfiscal.inf.br/" + ns + "\" versao=\"" + versao +
        "\"><evento" + modelo + " versao=\"" + versao + "\"><infEvento Id=\"ID110111" + chave +
        "001\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>12345678000195</CNPJ><" + ch + ">" + chave + "</" + ch +
        "><dhEvento>2026-12-11T09:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
        "<detEvento versaoEvento=\"" + versao + "\"><evCanc" + modelo + "><descEvento>Cancelamento</descEvento><nProt>"
        "135260000000009</nProt><xJust>Documento emitido por engano</xJust></evCanc" + modelo +
        "></detEvento></infEvento></evento" + modelo + "><retEvento" + modelo + " versao=\"" + versao +
        "\"><infEvento><tpAmb>1</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento "
        "registrado e vinculado</xMotivo><" + ch + ">" + chave + "</" + ch + "><tpEvento>110111</tpEvento><nSeqEvento>1"
        "</nSeqEvento><dhRegEvento>2026-12-11T09:00:02-03:00</dhRegEvento><nProt>135260000000011</nProt></infEvento>"
        "</retEvento" + modelo + "></procEvento" + modelo + ">";
    return assinado ? teste::Reassinar(x, teste::CertificadoFornecedor(), ("evento" + modelo).c_str(), "infEvento") : x;
}

// The key of an authorised transport document (its Id after the prefix).
std::string ChaveDoTransporte(const std::string& proc, const std::string& prefixo) {
    const size_t p = proc.find("Id=\"" + prefixo);
    return p == std::string::npos ? std::string() : proc.substr(p + 4 + prefixo.size(), 44);
}

// The CT-e queue: the CT-e of which the company is the issuer or the taker
// is addressed to it; the NSU stored after the rows.
TEST_F(DistribuicaoDFe, TheCTeQueueStoresItsDocuments) {
    teste::TAutoridadeFalsaTransporte transporte{SchemasCTe()};
    ApontarCTe(transporte);
    TREZoCTe gerador;
    auto proc = [&](int numero, const char* emitente) { return CTeAutorizado(gerador, numero, emitente); };
    const std::string propria = proc(1, CNPJEmpresa), alheia = proc(2, "99888777000166");
    transporte.Distribuicao({{"procCTe_v4.00.xsd", propria}, {"procCTe_v4.00.xsd", alheia}});
    TDFeDestinados dfe(bd);
    dfe.DistribuicaoDFe(57, false);
    EXPECT_EQ(dfe.GetUltimoNSU(57), 2);
    EXPECT_EQ(dfe.GetUltimoNSU(55), 0);
    EXPECT_EQ(dfe.GetUltimoCStat(57), 138);
    EXPECT_EQ(Valor("select list(TIPO || TIPO_INTERESSE || SITUACAO_INCLUSAO, ',') from (select * from DFE_DESTINADOS "
                    "order by NSU)"),
              "S03,S13");
    // The taker's disagreement, sent to the key's state: a duplicate brings
    // the row to situation 5; a refusal is shown.
    const std::string chave = Valor("select CHAVE_DFE from DFE_DESTINADOS where NSU = 1");
    transporte.Roteiro({"CTeRecepcaoEventoV4", teste::TAutoridadeFalsaTransporte::TFalha::Nenhuma, 573});
    EXPECT_EQ(dfe.ManifestarDFe(chave, TManifestacaoDFe::Desacordo, "Carga avariada", false, true), 573);
    EXPECT_EQ(Valor("select SITUACAO_MANIFESTACAO || '|' || SITUACAO_INCLUSAO from DFE_DESTINADOS where NSU = 1"),
              "5|2");
    dialogs->ExpectMessage("cStat: 236", ui::mrOk);
    EXPECT_EQ(dfe.ManifestarDFe(chave, TManifestacaoDFe::CancelamentoDesacordo, "", false, true), 236);
    EXPECT_EQ(transporte.Requisicoes("CTeRecepcaoEventoV4"), 2);
    const auto pedidos = transporte.Pedidos("CTeRecepcaoEventoV4");
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_NE(pedidos[0].find("<tpEvento>610110</tpEvento>"), std::string::npos) << pedidos[0];
    EXPECT_NE(pedidos[0].find("Carga avariada"), std::string::npos);
    for (const auto& e : transporte.Erros()) ADD_FAILURE() << e;
    TDFeDestinados::AoConfigurarCTe = nullptr;
    ExcluirConfiguracao("cte.path_schemas", bd);
}

// The background task asks for transport documents only for a company that
// deals with them: by the setting chosen, else by its registers (it issues
// them, enters freight, or was sent one before).
TEST_F(DistribuicaoDFe, TheTaskAsksForTransportDocumentsOnlyOfACompanyThatDealsWithThem) {
    teste::TAutoridadeFalsaTransporte transporte{SchemasCTe()};
    ApontarCTe(transporte);
    transporte.Distribuicao({});
    auto tarefa = [&](TDocumentoDestinado tipo) {
        db::TIBDatabase conexao;
        db::TConexao::De(*bd).Aplicar(conexao);
        conexao.Open();
        ConsultarDFeDestinados(tipo, conexao);
        conexao.Close();
    };
    tarefa(TDocumentoDestinado::CTe);
    tarefa(TDocumentoDestinado::MDFe);
    EXPECT_EQ(transporte.Requisicoes("CTeDistribuicaoDFe"), 0) << "a shop without transport documents";
    EXPECT_EQ(Valor("select count(*) from CONFIGURACAO where NOME = 'parametros.procurar_cte_destinados'"), "0")
        << "nothing written: the registers decide until a setting is chosen";
    GravarConfiguracao("parametros.procurar_cte_destinados", TipoConfigInteiro, rtl::Variant(1), bd);
    tarefa(TDocumentoDestinado::CTe);
    EXPECT_EQ(transporte.Requisicoes("CTeDistribuicaoDFe"), 1) << "chosen in the settings";
    ExcluirConfiguracao("parametros.procurar_cte_destinados", bd);
    // By the registers: a document of the model sent to the company before.
    db::TIBDatabase& b = *bd;
    EXPECT_FALSE(TrataDocumentoTransporte(TDocumentoDestinado::CTe, b));
    EXPECT_FALSE(TrataDocumentoTransporte(TDocumentoDestinado::MDFe, b));
    Executar(*bd, {"insert into DFE_DESTINADOS (EMPRESA_ID, CHAVE_DFE) values (1, "
                   "'35261211222333000181580010000000011000000019')"});
    EXPECT_FALSE(TrataDocumentoTransporte(TDocumentoDestinado::CTe, b));
    EXPECT_TRUE(TrataDocumentoTransporte(TDocumentoDestinado::MDFe, b));
    Executar(*bd, {"delete from DFE_DESTINADOS", "insert into MANIFESTO (ID) values (99701)"});
    EXPECT_TRUE(TrataDocumentoTransporte(TDocumentoDestinado::MDFe, b)) << "it issues them";
    Executar(*bd, {"delete from MANIFESTO where ID = 99701"});
    for (const auto& e : transporte.Erros()) ADD_FAILURE() << e;
    TDFeDestinados::AoConfigurarCTe = nullptr;
    ExcluirConfiguracao("cte.path_schemas", bd);
}

// The MDF-e queue: an MDF-e whose transport the company contracts is
// addressed to it. Its contract number, a free text of the layout, carries
// "€", an emoji and a CJK letter: the document is stored as the authority
// delivered it, byte for byte, and its signature verifies on what is read
// back.
TEST_F(DistribuicaoDFe, TheMDFeQueueStoresItsDocuments) {
    const std::string schemasMDFe = SchemasMDFe();
    teste::TAutoridadeFalsaMDFe autoridadeMDFe{schemasMDFe};
    ApontarMDFe(autoridadeMDFe);
    TREZoMDFe gerador;
    auto proc = [&](int numero, bool contratada) { return MDFeAutorizado(gerador, numero, contratada); };
    const std::string contratada = proc(1, true), alheia = proc(2, false);
    autoridadeMDFe.Distribuicao({{"procMDFe_v3.00.xsd", contratada}, {"procMDFe_v3.00.xsd", alheia}});
    TDFeDestinados dfe(bd);
    dfe.DistribuicaoDFe(58, false);
    EXPECT_EQ(dfe.GetUltimoNSU(58), 2);
    EXPECT_EQ(dfe.GetUltimoCStat(58), 138);
    EXPECT_EQ(Valor("select list(substring(CHAVE_DFE from 21 for 2) || TIPO_INTERESSE || SITUACAO_INCLUSAO, ',') "
                    "from (select * from DFE_DESTINADOS order by NSU)"),
              "5803,5813");
    const std::string guardado = Valor("select XML_DFE from DFE_DESTINADOS where NSU = 1");
    EXPECT_TRUE(guardado == "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + contratada.substr(contratada.find("<mdfeProc")))
        << "byte for byte";
    const TDocumentoRecebido lido = VerificarDocumentoRecebido(xml::TextoXmlEmUtf8(guardado), DocumentoMDFe);
    EXPECT_TRUE(lido.AssinaturaValida) << lido.ErroAssinatura;
    for (const auto& e : autoridadeMDFe.Erros()) ADD_FAILURE() << e;
    TDFeDestinados::AoConfigurarMDFe = nullptr;
    ExcluirConfiguracao("mdfe.path_schemas", bd);
}

// A CT-e's and an MDF-e's cancellation in their queues is taken only signed
// by its author on the very infEvento read, registered by the authority as
// that event, and of its layout (its detail of its kind): the sound one
// marks its document cancelled; each refused one leaves its document as it
// was and is logged under its key, naming what is wrong.
TEST_F(DistribuicaoDFe, TransportCancellationsAreTakenOnlySignedRegisteredAndOfTheirLayout) {
    TTransporte filas(*this);
    const struct {
        std::string modelo;
        int numero;   // of the model in the queue
        std::function<std::string(int)> documento;
        std::function<void(const TPacotes&)> fila;
    } tipos[] = {
        {"CTe", 57, [&](int n) { return CTeAutorizado(filas.geradorCTe, n, CNPJEmpresa); },
         [&](const TPacotes& f) { filas.cte.Distribuicao(f); }},
        {"MDFe", 58, [&](int n) { return MDFeAutorizado(filas.geradorMDFe, n, true); },
         [&](const TPacotes& f) { filas.mdfe.Distribuicao(f); }},
    };
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.modelo);
        Executar(*bd, {"delete from DFE_DESTINADOS"});
        const std::string proc = t.modelo == "CTe" ? "procCTe_v4.00.xsd" : "procMDFe_v3.00.xsd";
        const std::string evento = t.modelo == "CTe" ? "procEventoCTe_v4.00.xsd" : "procEventoMDFe_v3.00.xsd";
        TPacotes fila;
        std::vector<std::string> chaves;
        for (int n = 1; n <= 6; ++n) {
            fila.push_back({proc, t.documento(n)});
            chaves.push_back(ChaveDoTransporte(fila.back().second, t.modelo));
        }
        const auto alterado = [](const std::string& x, const std::string& de, const std::string& para) {
            return teste::Trocar(x, de, para);
        };
        const std::string ch = "ch" + t.modelo;
        const struct {
            std::string xml, nome;
        } casos[] = {
            {CancelamentoTransporte(t.modelo, chaves[0], false), "Signature"},
            {alterado(CancelamentoTransporte(t.modelo, chaves[1]), "emitido por engano", "emitido por acaso"), "digest"},
            {alterado(CancelamentoTransporte(t.modelo, chaves[2]), "<cStat>135</cStat>", "<cStat>573</cStat>"),
             "registrado"},
            {alterado(CancelamentoTransporte(t.modelo, chaves[3]), "</xMotivo><" + ch + ">" + chaves[3],
                      "</xMotivo><" + ch + ">" + chaves[5]),
             ch},
            // Without the protocol the cancellation is of.
            {teste::Reassinar(alterado(CancelamentoTransporte(t.modelo, chaves[4], false), "<descEvento>Cancelamento"
                                       "</descEvento><nProt>135260000000009</nProt>", "<descEvento>Cancelamento</descEvento>"),
                              teste::CertificadoFornecedor(), ("evento" + t.modelo).c_str(), "infEvento"),
             "nProt"},
        };
        for (const auto& c : casos) fila.push_back({evento, c.xml});
        fila.push_back({evento, CancelamentoTransporte(t.modelo, chaves[5])});
        t.fila(fila);
        const TMarcaLog antes = MarcarLog();
        TDFeDestinados dfe(bd);
        dfe.DistribuicaoDFe(t.numero, false);
        EXPECT_EQ(Valor("select count(*) from DFE_DESTINADOS"), "6");
        EXPECT_EQ(Valor("select list(CHAVE_DFE) from DFE_DESTINADOS where SITUACAO_DFE = 2"), chaves[5])
            << "only the sound cancellation marks its document";
        const std::string log = LogDesde(antes);
        for (size_t k = 0; k < std::size(casos); ++k) {
            SCOPED_TRACE(casos[k].nome);
            const size_t p = log.find("[" + chaves[k] + ", " + std::to_string(k + 7) + "]: Documento fiscal recusado: ");
            ASSERT_NE(p, std::string::npos) << log;
            const std::string linha = log.substr(p, log.find('\n', p) - p);
            EXPECT_NE(linha.find(casos[k].nome), std::string::npos) << linha;
        }
    }
}

// Every decimal and group the CT-e and MDF-e layouts require (as the
// build's tables of their schemas say), taken out of an authorised document
// in turn and the document signed again: the distribution stores none of
// them, asks nothing, logs each with its NSU naming the field, and moves on
// past them to the sound document after them.
TEST_F(DistribuicaoDFe, TransportDocumentsWithoutARequiredFieldAreRefusedByName) {
    TTransporte filas(*this);
    auto& transporte = filas.cte;
    auto& autoridadeMDFe = filas.mdfe;
    TREZoCTe& geradorCTe = filas.geradorCTe;
    TREZoMDFe& geradorMDFe = filas.geradorMDFe;
    struct Documento {
        int modelo;
        std::string intacto, esquema, schemaDistribuicao;
        xml::TLeiaute leiaute;
        const char *documento, *informacoes;
        std::function<void(const TPacotes&)> enfileirar;
    } documentos[] = {
        {57, CTeAutorizado(geradorCTe, 31, CNPJEmpresa), SchemasCTe() + "/cte_v4.00.xsd", "procCTe_v4.00.xsd",
         xml::TLeiaute::CTe400, "CTe", "infCte", [&](const TPacotes& p) { transporte.Distribuicao(p); }},
        {58, MDFeAutorizado(geradorMDFe, 32, true), SchemasMDFe() + "/mdfe_v3.00.xsd", "procMDFe_v3.00.xsd",
         xml::TLeiaute::MDFe300, "MDFe", "infMDFe", [&](const TPacotes& p) { autoridadeMDFe.Distribuicao(p); }},
    };
    TDFeDestinados dfe(bd);
    int linhas = 0;
    for (const Documento& d : documentos) {
        SCOPED_TRACE(d.documento);
        const std::vector<teste::TSemCampo> casos = teste::SemCadaCampoObrigatorio(
            d.intacto, d.leiaute, d.esquema, d.documento, [&](const std::string& t) {
                return teste::Reassinar(t, teste::CertificadoFornecedor(), d.documento, d.informacoes);
            });
        EXPECT_GT(casos.size(), 10u);
        TPacotes fila;
        for (const auto& c : casos) fila.push_back({d.schemaDistribuicao, c.Texto});
        fila.push_back({d.schemaDistribuicao, d.intacto});
        d.enfileirar(fila);
        const TMarcaLog antes = MarcarLog();
        // The service answers 50 a query.
        for (size_t consultas = 0; consultas < fila.size() / 50 + 1; ++consultas) dfe.DistribuicaoDFe(d.modelo, false);
        const std::string log = LogDesde(antes);
        EXPECT_EQ(Linhas(), ++linhas) << "the sound document alone";
        EXPECT_EQ(dfe.GetUltimoNSU(d.modelo), static_cast<int64_t>(fila.size()));
        EXPECT_EQ(dialogs->Shown().size(), 0u);
        for (size_t k = 0; k < casos.size(); ++k) {
            SCOPED_TRACE(casos[k].Caminho);
            const size_t p = log.find(", " + std::to_string(k + 1) + "]: ");
            ASSERT_NE(p, std::string::npos) << log;
            const std::string linha = log.substr(p, log.find('\n', p) - p);
            EXPECT_NE(log.rfind("[E] DistribuicaoDFe", p), std::string::npos);
            EXPECT_TRUE(teste::Nomeia(linha, casos[k].Campo)) << linha;
        }
    }
}

// The last query time is stored in one form; the station's is still read.
TEST(DFeDestinadosData, TheLastQueryTimeIsReadInBothForms) {
    const rtl::TDateTime t = rtl::EncodeDate(2026, 12, 19) + rtl::EncodeTime(8, 5, 9, 0);
    EXPECT_EQ(TDFeDestinados::TextoDataHora(t), "2026-12-19 08:05:09");
    EXPECT_EQ(TDFeDestinados::LerDataHora("2026-12-19 08:05:09"), t);
    EXPECT_EQ(TDFeDestinados::LerDataHora("19/12/2026 08:05:09"), t);
    EXPECT_EQ(TDFeDestinados::LerDataHora(""), 0);
    EXPECT_EQ(TDFeDestinados::LerDataHora("ontem"), 0);
}

}  // namespace teste_dfe_destinados

namespace teste_dfe_destinados {

int Executa(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

// The recipient's manifestations against the fake's national environment.
class ManifestacaoDFe : public DistribuicaoDFe {
protected:
    void SetUp() override {
        DistribuicaoDFe::SetUp();
        Executar(*bd, {"delete from MANIFESTACAO_DFE"});
        autoridade.Enfileirar(CNPJEmpresa, Resumos(1, 4));
        TDFeDestinados(bd).DistribuicaoDFe(55, false);
    }
    std::string Situacao(int n) {
        return Valor("select coalesce(SITUACAO_MANIFESTACAO, -1) || '|' || coalesce(SITUACAO_INCLUSAO, -1) from "
                     "DFE_DESTINADOS where CHAVE_DFE = '" + ChaveNFe(n) + "'");
    }
    int Manifestacoes(int n) {
        return std::stoi(Valor("select count(*) from MANIFESTACAO_DFE where CHAVE_DFE = '" + ChaveNFe(n) + "'"));
    }
    // The batch just sent kept as a sample and checked against the batch's
    // schema and its detail against the event's.
    void Amostra(TDFeDestinados& dfe, const std::string& nome, const char* schemaDetalhe) {
        const std::string envio = dfe.NFE().WebServices().EnvEvento.DadosMsg;
        const std::string saida = rtl::teste::PastaAmostras("dfe");
        const std::string arquivo = saida + "/" + nome + ".xml";
        xml::teste::GravarArquivo(arquivo, envio);
        ASSERT_EQ(Executa("command -v xmllint"), 0) << "xmllint ausente (pacote libxml2-utils)";
        EXPECT_EQ(Executa("xmllint --noout --schema '" + Schemas + "/envConfRecebto_v1.00.xsd' '" + arquivo + "'"), 0)
            << envio;
        const size_t a = envio.find("<detEvento"), b = envio.find("</detEvento>");
        ASSERT_NE(a, std::string::npos);
        std::string detalhe = envio.substr(a, b + 12 - a);
        if (detalhe.find("xmlns=") == std::string::npos)
            detalhe.insert(10, std::string(" xmlns=\"") + NS + "\"");
        const std::string arqDetalhe = saida + "/" + nome + "-detEvento.xml";
        xml::teste::GravarArquivo(arqDetalhe, detalhe);
        EXPECT_EQ(Executa("xmllint --noout --schema '" + Schemas + "/" + schemaDetalhe + "' '" + arqDetalhe + "'"), 0)
            << detalhe;
    }
};

TEST_F(ManifestacaoDFe, CienciaOnThreeRowsIsRecordedWithItsProtocol) {
    TDFeDestinados dfe(bd);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(dfe.ManifestarDFe(ChaveNFe(n), TManifestacaoDFe::Ciencia, "", true, true), 135);
    Amostra(dfe, "envEvento-ciencia", "e210210_v1.00.xsd");
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(Situacao(n), "1|1") << n;
        EXPECT_EQ(Manifestacoes(n), 1) << n;
    }
    EXPECT_EQ(Situacao(4), "-1|0");
    EXPECT_EQ(Valor("select ITEM || '|' || TIPO || '|' || char_length(PROTOCOLO) from MANIFESTACAO_DFE where "
                    "CHAVE_DFE = '" + ChaveNFe(2) + "'"),
              "1|1|15");
}

// A Confirmação over a Desconhecimento asks first; No sends nothing.
TEST_F(ManifestacaoDFe, ConfirmacaoOverDesconhecimentoAsksFirst) {
    TDFeDestinados dfe(bd);
    EXPECT_EQ(dfe.ManifestarDFe(ChaveNFe(1), TManifestacaoDFe::Desconhecimento, "", true, true), 135);
    dialogs->ExpectMessage("Já existe uma manifestação definitiva registrada para esta NFe", ui::mrNo);
    EXPECT_EQ(dfe.ManifestarDFe(ChaveNFe(1), TManifestacaoDFe::Confirmacao, "", true, true), 0);
    EXPECT_EQ(Situacao(1), "3|2");
    dialogs->ExpectMessage("Emitente: 12.345.678/0001-95 - FORNECEDOR 1", ui::mrYes);
    EXPECT_EQ(dfe.ManifestarDFe(ChaveNFe(1), TManifestacaoDFe::Confirmacao, "", true, true), 135);
    Amostra(dfe, "envEvento-confirmacao", "e210200_v1.00.xsd");
    EXPECT_EQ(Situacao(1), "2|1");
    EXPECT_EQ(Manifestacoes(1), 2);
    // The same kind again: no question.
    EXPECT_EQ(dfe.ManifestarDFe(ChaveNFe(1), TManifestacaoDFe::Confirmacao, "", true, true), 135);
    EXPECT_EQ(Manifestacoes(1), 3);
}

// A duplicate event (573) brings the row to the kind without a record; a
// Ciência only fills an empty situation.
TEST_F(ManifestacaoDFe, ADuplicateEventSetsTheSituationOnly) {
    TDFeDestinados dfe(bd);
    autoridade.Roteiro({"NFeRecepcaoEvento4", teste::TAutoridadeFalsa::TFalha::Nenhuma, 573});
    EXPECT_EQ(dfe.ManifestarDFe(ChaveNFe(1), TManifestacaoDFe::Confirmacao, "", false, true), 573);
    EXPECT_EQ(Situacao(1), "2|1");
    EXPECT_EQ(Manifestacoes(1), 0);
    autoridade.Roteiro({"NFeRecepcaoEvento4", teste::TAutoridadeFalsa::TFalha::Nenhuma, 573});
    EXPECT_EQ(dfe.ManifestarDFe(ChaveNFe(1), TManifestacaoDFe::Ciencia, "", false, true), 573);
    EXPECT_EQ(Situacao(1), "2|1");
    // Forced, the answer is shown.
    autoridade.Roteiro({"NFeRecepcaoEvento4", teste::TAutoridadeFalsa::TFalha::Nenhuma, 573});
    dialogs->ExpectMessage("cStat: 573", ui::mrOk);
    EXPECT_EQ(dfe.ManifestarDFe(ChaveNFe(2), TManifestacaoDFe::Ciencia, "", true, true), 573);
    EXPECT_EQ(Situacao(2), "1|1");
}

// The start-up notice: NF-e of 7 to 180 days without a definitive
// manifestation; none with the maximum below the minimum.
TEST_F(ManifestacaoDFe, TheStartUpNoticeCountsWhatIsLeftUnmanifested) {
    Executar(*bd, {"update DFE_DESTINADOS set DATA_EMISSAO = current_date - 10",
                   "update DFE_DESTINADOS set DATA_EMISSAO = current_date - 3 where CHAVE_DFE = '" + ChaveNFe(4) + "'"});
    TDFeDestinados dfe(bd);
    dfe.ManifestarDFe(ChaveNFe(1), TManifestacaoDFe::Confirmacao, "", true, true);
    dfe.ManifestarDFe(ChaveNFe(2), TManifestacaoDFe::Ciencia, "", true, true);
    dialogs->ExpectMessage("emitidos até 180 dias atrás, há 2 documentos sem manifestação definitiva há mais de 7 dias",
                           ui::mrOk);
    NotificarDFeNaoManifestados(bd);
    GravarConfiguracao("manifestacao_destinatario.qtd_dias_maximo_notificar_nao_manifestados", TipoConfigInteiro,
                       rtl::Variant(5), bd);
    NotificarDFeNaoManifestados(bd);
    EXPECT_EQ(dialogs->Shown().size(), 1u);
}

// The download by key: a row whose full document comes is stored quietly;
// one that does not shows the answer and the summary; several rows ask first.
TEST_F(ManifestacaoDFe, TheDownloadStoresTheFullDocumentsItGets) {
    autoridade.Enfileirar(CNPJEmpresa, {{"procNFe_v4.00.xsd", ProcNFe(2)}});
    teste::TModulo<TDMCompras> dm = teste::NovoModulo<TDMCompras>(*bd);
    ASSERT_TRUE(dm->FiltrarDFeDestinados("55", 0, -1, -1, "", 0, 0));
    db::TDataSet& q = dm->qryDFeDestinados;
    auto linha = [&](int n) {
        EXPECT_TRUE(q.Locate("CHAVE_DFE", rtl::Variant(ChaveNFe(n))));
        return q.Bookmark();
    };
    dm->DownloadNFe({linha(2)});
    EXPECT_EQ(dialogs->Shown().size(), 0u);
    EXPECT_EQ(Valor("select SITUACAO_INCLUSAO || '|' || iif(XML_DFE containing 'nfeProc', 'S', 'N') from "
                    "DFE_DESTINADOS where CHAVE_DFE = '" + ChaveNFe(2) + "'"),
              "3|S");
    dialogs->ExpectMessage("Download da NFe não pode ser processado", ui::mrOk, ui::mtError)
        .ExpectMessage("Processo concluído\r1 notas com erro no download", ui::mrOk, ui::mtError);
    dm->DownloadNFe({linha(3)});
    const size_t pedidos = autoridade.PedidosDistribuicao().size();
    dialogs->ExpectMessage("Não é recomendado o uso deste método", ui::mrNo);
    dm->DownloadNFe({linha(3), linha(4)});
    EXPECT_EQ(autoridade.PedidosDistribuicao().size(), pedidos);
}

// The list sorts by a column (again: descending) and finds a row by a
// column's value.
TEST_F(ManifestacaoDFe, TheListSortsAndFinds) {
    teste::TModulo<TDMCompras> dm = teste::NovoModulo<TDMCompras>(*bd);
    ASSERT_TRUE(dm->FiltrarDFeDestinados("55", 0, -1, -1, "", 0, 0));
    db::TDataSet& q = dm->qryDFeDestinados;
    auto numero = [&] { return q.FieldByName("NUMERO")->AsInteger(); };
    q.First();
    EXPECT_EQ(numero(), 4) << "the last NSU first";
    dm->OrdenarDFeDestinados("NUMERO");
    q.First();
    EXPECT_EQ(numero(), 1);
    dm->OrdenarDFeDestinados("NUMERO");
    q.First();
    EXPECT_EQ(numero(), 4);
    dm->LocalizarDFe("NOME_RAZAOSOCIAL", "fornecedor 2");
    EXPECT_EQ(numero(), 2);
    try {
        dm->LocalizarProximoDFe();
        ADD_FAILURE() << "found again";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Nome do Emitente 'fornecedor 2' não localizado");
    }
    EXPECT_EQ(numero(), 2);
    dm->LocalizarDFe("NUMERO", "3");
    EXPECT_EQ(numero(), 3);
}

// The list's menu offers each action where the window offers its button:
// the NF-e's manifestations, download and entry for an NF-e, the taker's
// disagreement and its cancellation for a CT-e, the printout named by the
// model; an entry that its button does not allow is not made from the menu.
TEST_F(ManifestacaoDFe, TheListsMenuFollowsTheModelAsTheButtonsDo) {
    teste::TModulo<TDMCompras> dm = teste::NovoModulo<TDMCompras>(*bd);
    auto* f = ui::New<TFormManifestacaoDestinatarioDFe>(nullptr, *dm);
    // Every month and year: the summaries are of their own dates.
    f->cbMes->SetItemIndex(0);
    f->edAno->SetValue(0);
    ASSERT_TRUE(f->Filtrar());
    std::vector<std::string> itens;
    ui::TMenuItem& menu = f->pmDFe->Items();
    for (int i = 0; i < menu.Count(); ++i) itens.push_back(menu.Items(i)->Caption());
    EXPECT_EQ(itens, (std::vector<std::string>{
                         "&Ciência da operação", "C&onfirmação da operação", "&Desconhecimento da operação",
                         "Operação &não realizada", "&Prestação de serviço em desacordo",
                         "C&ancelamento da prestação em desacordo", "-", "&Download", "&Lançar entrada", "-",
                         "Copiar c&have", "Consultar chave na &web", "Visualizar DANFE", "Exportar &XML...", "-",
                         "Locali&zar...", "Localizar &próximo"}));
    auto item = [&](const char* nome) { return f->Find<ui::TMenuItem>(nome); };
    for (const char* nfe : {"miCiencia", "miConfirmacao", "miDesconhecimento", "miNaoRealizada", "miDownload"})
        EXPECT_TRUE(item(nfe)->Enabled()) << nfe;
    for (const char* cte : {"miDesacordo", "miCancelamentoDesacordo"}) EXPECT_FALSE(item(cte)->Enabled()) << cte;
    // A summary without its document and without an entry: no entry.
    EXPECT_FALSE(f->btnLancarEntrada->Enabled());
    EXPECT_FALSE(item("miLancarEntrada")->Enabled());
    item("miLancarEntrada")->Click();
    EXPECT_EQ(f->ModalResult(), ui::mrNone);
    // An entry made of the row: the menu opens it as the button does.
    dm->qryDFeDestinados.First();
    Executar(*bd, {"delete from COMPRAS where NUMPEDIDO = 98101",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, CHAVE_DFE) values (98101, 'CP', "
                   "(select first 1 CODIGO from PESSOAS), current_date, '" +
                       dm->qryDFeDestinados.FieldByName("CHAVE_DFE")->AsString() + "')"});
    ASSERT_TRUE(f->Filtrar());
    if (!dm->qryDFeDestinados.FieldByName("NUMPEDIDO")->IsNull()) {
        EXPECT_EQ(item("miLancarEntrada")->Caption(), "&Abrir entrada");
        item("miLancarEntrada")->Click();
        EXPECT_EQ(f->ModalResult(), ui::mrOk);
        f->SetModalResult(ui::mrNone);
    } else {
        ADD_FAILURE() << "the entry is not linked to its row";
    }
    Executar(*bd, {"delete from COMPRAS where NUMPEDIDO = 98101"});
    // A CT-e: the taker's events, and its printout.
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    f->cbModelo->UserSelect(1);
    for (const char* nfe : {"miCiencia", "miConfirmacao", "miDesconhecimento", "miNaoRealizada", "miDownload",
                            "miLancarEntrada"})
        EXPECT_FALSE(item(nfe)->Enabled()) << nfe;
    for (const char* cte : {"miDesacordo", "miCancelamentoDesacordo"}) EXPECT_TRUE(item(cte)->Enabled()) << cte;
    EXPECT_EQ(item("miVisualizar")->Caption(), "Visualizar DACTE");
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    f->cbModelo->UserSelect(3);
    EXPECT_EQ(item("miVisualizar")->Caption(), "Visualizar DAMDFE");
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ui::Free(f);
}

// With the automatic ciência on, the background task sends it for every
// NF-e it has just received.
TEST_F(ManifestacaoDFe, TheTaskSendsTheAutomaticCiencia) {
    GravarConfiguracao("manifestacao_destinatario.ciencia_automatica", TipoConfigBooleano, rtl::Variant(1), bd);
    autoridade.Enfileirar(CNPJEmpresa, Resumos(5, 6));
    RecuarUltimaPesquisa(5);
    Tarefa();
    EXPECT_EQ(UltimoNSU(), 6);
    EXPECT_EQ(Situacao(4), "-1|0") << "received before";
    EXPECT_EQ(Situacao(5), "1|1");
    EXPECT_EQ(Situacao(6), "1|1");
    EXPECT_EQ(autoridade.Requisicoes("NFeRecepcaoEvento4"), 2);
}

}  // namespace teste_dfe_destinados

namespace teste_dfe_destinados {

// Entries launched from received documents and typed keys.
class EntradaDFe : public DistribuicaoDFe {
protected:
    bool fornecedorInserido = false;
    teste::TModulo<TDMCompras> dm;
    TNFe nfe;
    std::string proc, chave;

    void SetUp() override {
        DistribuicaoDFe::SetUp();
        Executar(*bd, {"delete from PAGAMENTOS", "delete from PAGAR", "delete from COMPRAS",
                       "delete from MANIFESTACAO_DFE",
                       "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                       "FORNECEDOR_CUSTO, PCOMPRA, SITUACAO, TIPO, CODIGO_BARRAS) values ('X1', 'ARRUELA', 1, 'UN', 1, "
                       "7001, 2, 'A', 0, '78912345') matching (CODIGO)"});
        if (Valor("select count(*) from PESSOAS where CPF_CNPJ = '12.345.678/0001-95'") == "0") {
            Executar(*bd, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, CPF_CNPJ) values (7391, "
                           "'EMPRESA TESTE LTDA', 0, '12.345.678/0001-95')",
                           "insert into FORNECEDORES (CODIGO) values (7391)"});
            fornecedorInserido = true;
        }
        Executar(*bd, {"update PESSOAS set SITUACAO = 0 where CPF_CNPJ = '12.345.678/0001-95'"});
        teste::Nota(nfe, 4001);
        proc = teste::NFeProc(nfe, teste::CertificadoFornecedor());
        chave = nfe.infNFe.ID();
        dm = teste::NovoModulo<TDMCompras>(*bd);
        dm->NFE().Configuracoes().Arquivos().SetPathSchemas(Schemas);
    }
    void TearDown() override {
        dm.reset();
        // The other tests of the program count the entries' change log.
        Executar(*bd, {"delete from PAGAMENTOS", "delete from PAGAR", "delete from COMPRAS",
                       "delete from LOG_TABELAS where TABELA = 'COMPRAS'"});
        if (fornecedorInserido)
            Executar(*bd, {"delete from FORNECEDORES where CODIGO = 7391", "delete from PESSOAS where CODIGO = 7391"});
        DistribuicaoDFe::TearDown();
    }
    // The summary of the supplier's NF-e.
    std::string Resumo() {
        std::string r = ResNFe(1);
        const std::string outra = ChaveNFe(1);
        for (size_t p = r.find(outra); p != std::string::npos; p = r.find(outra)) r.replace(p, 44, chave);
        return r;
    }
    db::TField& T(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    // The items the NF-e left without product take X1; the entry is saved.
    void Gravar() {
        for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
            if (dm->TabelaDetalhe.FieldByName("PRODUTO")->IsNull()) {
                dm->TabelaDetalhe.Edit();
                dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("X1");
                dm->TabelaDetalhe.Post();
            }
        ASSERT_TRUE(dm->Gravar());
    }
};

// A typed key whose summary only is at hand: Ciência, the wait, the document
// asked for again and imported; the entry saved with its payables, and
// opened again from the received document.
TEST_F(EntradaDFe, ATypedKeyManifestsFetchesAndImports) {
    autoridade.Enfileirar(CNPJEmpresa, {{"resNFe_v1.01.xsd", Resumo()}});
    autoridade.AposManifestacao(CNPJEmpresa, chave, {{"procNFe_v4.00.xsd", proc}});
    dm->Novo();
    dialogs->ExpectMessage("Deseja fazer o download do documento fiscal?", ui::mrYes)
        .ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
    T("CHAVE_DFE").SetAsString(chave);
    EXPECT_EQ(autoridade.PedidosDistribuicao(), (std::vector<std::string>{"chave:" + chave, "chave:" + chave}));
    EXPECT_EQ(esperas, std::vector<int>{1000});
    EXPECT_EQ(autoridade.Requisicoes("NFeRecepcaoEvento4"), 1);
    EXPECT_EQ(Valor("select SITUACAO_MANIFESTACAO || '|' || SITUACAO_INCLUSAO from DFE_DESTINADOS where CHAVE_DFE = '" +
                    chave + "'"),
              "1|3");
    EXPECT_EQ(T("CHAVE_DFE").AsString(), chave);
    EXPECT_EQ(T("NOTAFISCAL").AsInteger(), 4001);
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    Gravar();
    const std::string numero = T("NUMPEDIDO").AsString();
    EXPECT_EQ(Valor("select count(*) from PAGAR where COMPRA = " + numero), "3");

    // The received document now opens its entry.
    dm->Novo();
    dm->Desistir();
    dm->AbrirEntradaDoDFe(chave);
    EXPECT_EQ(T("NUMPEDIDO").AsString(), numero);
}

// Ciência refused as late (596): Confirmação when the setting allows,
// the refusal otherwise.
TEST_F(EntradaDFe, ALateCienciaSendsConfirmacaoWhenAllowed) {
    autoridade.Enfileirar(CNPJEmpresa, {{"resNFe_v1.01.xsd", Resumo()}});
    autoridade.AposManifestacao(CNPJEmpresa, chave, {{"procNFe_v4.00.xsd", proc}});
    GravarConfiguracao("manifestacao_destinatario.confirmacao_automatica", TipoConfigBooleano, rtl::Variant(0), bd);
    autoridade.Roteiro({"NFeRecepcaoEvento4", teste::TAutoridadeFalsa::TFalha::Nenhuma, 596});
    dm->Novo();
    try {
        dm->ImportarNFePorChave(chave);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Prazo expirado"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty());
    GravarConfiguracao("manifestacao_destinatario.confirmacao_automatica", TipoConfigBooleano, rtl::Variant(1), bd);
    autoridade.Roteiro({"NFeRecepcaoEvento4", teste::TAutoridadeFalsa::TFalha::Nenhuma, 596});
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
    dm->ImportarNFePorChave(chave);
    EXPECT_EQ(Valor("select SITUACAO_MANIFESTACAO from DFE_DESTINADOS where CHAVE_DFE = '" + chave + "'"), "2");
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    dm->Desistir();

    // A key with a wrong check digit asks nothing.
    std::string errada = chave;
    errada[43] = errada[43] == '9' ? '0' : static_cast<char>(errada[43] + 1);
    const size_t antes = autoridade.PedidosDistribuicao().size();
    EXPECT_THROW(dm->ImportarNFePorChave(errada), rtl::Exception);
    EXPECT_EQ(autoridade.PedidosDistribuicao().size(), antes);
}

// "Gerar Nota Fiscal" of an entry: the kind by the entry's type, the note
// generated opened in its window; a user without the note window is refused.
TEST_F(EntradaDFe, AnEntrysNoteTakesTheKindOfItsType) {
    struct TGeracao : TGeracaoNotaVenda {
        std::vector<std::pair<int, int>> pedidos;
        std::vector<int> abertas;
        bool GerarNota(int Numero, int TipoOrigem, TNotaGeradaVenda& Nota) override {
            pedidos.push_back({Numero, TipoOrigem});
            Nota.IDNotaFiscal = 800 + TipoOrigem;
            return true;
        }
        void AbrirNota(int IDNotaFiscal, int) override { abertas.push_back(IDNotaFiscal); }
    };
    auto geracao = std::make_shared<TGeracao>();
    RegistrarGeracaoNotaVenda(geracao);
    Executar(*bd, {"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (-71, 'DV', 7001, current_date)",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (-72, 'RR', 7001, current_date)",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (-73, 'CP', 7001, current_date)"});
    ASSERT_TRUE(dm->Localizar("NUMPEDIDO", "-71"));
    EXPECT_THROW(dm->GerarNotaFiscal(), rtl::Exception) << "no note window for this user";
    teste::NovoMenuPrincipal();
    RegistrarTela("NotasFiscais1",
                  TTela{&typeid(ui::TForm), [](ui::TComponent*) -> ui::TCustomForm* { return nullptr; }, {}});
    for (const char* n : {"-71", "-72", "-73"}) {
        ASSERT_TRUE(dm->Localizar("NUMPEDIDO", n));
        dm->GerarNotaFiscal();
    }
    EXPECT_EQ(geracao->pedidos, (std::vector<std::pair<int, int>>{{-71, 6}, {-72, 7}, {-73, 5}}));
    EXPECT_EQ(geracao->abertas, (std::vector<int>{806, 807, 805}));
    RegistrarGeracaoNotaVenda(nullptr);
    LimparRegistrosMenu();
}

// The digest check asks the situation of the key without saving files; a
// key the authority has not authorised confirms nothing.
TEST_F(EntradaDFe, TheDigestCheckAsksTheAuthority) {
    auto& cfg = dm->DFeDestinados().NFE().Configuracoes();
    const bool salvar = cfg.WebServices().Salvar;
    EXPECT_FALSE(dm->ConsultarDigestNFe(chave, nfe.signature.DigestValue));
    EXPECT_EQ(autoridade.Requisicoes("NFeConsultaProtocolo4"), 1);
    EXPECT_EQ(cfg.WebServices().Salvar, salvar);
    EXPECT_FALSE(rtl::DirectoryExists(ambiente.pasta + "/ws")) << "no service file saved";
}

// "Atribuir Nota Fiscal": the note linked to a stored entry with its model,
// series and number, saved with it; a new entry never saved links nothing.
TEST_F(EntradaDFe, ANoteIsLinkedToAStoredEntry) {
    Executar(*bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL = -91",
                   "insert into NOTASFISCAIS (ID_NOTAFISCAL, MODELO, SERIE, NUMERO) values (-91, '55', '2', 4321)",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (-74, 'CP', 7001, current_date)",
                   "update COMPRAS set DATAFATURA = current_date, DATAPEDIDO = current_date where NUMPEDIDO = -74"});
    dm->Novo();
    dm->VincularNotaFiscal(-91);
    EXPECT_TRUE(T("ID_NOTAFISCAL").IsNull()) << "never saved";
    dm->Desistir();
    ASSERT_TRUE(dm->Localizar("NUMPEDIDO", "-74"));
    dm->Alterar();
    dm->VincularNotaFiscal(-91);
    EXPECT_EQ(T("NOTAFISCAL").AsInteger(), 4321);
    EXPECT_EQ(rtl::Trim(T("MODELO").AsString()), "55");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor("select ID_NOTAFISCAL || '|' || NOTAFISCAL || '|' || trim(SERIE) from COMPRAS where NUMPEDIDO = -74"),
              "-91|4321|2");
    Executar(*bd, {"update COMPRAS set ID_NOTAFISCAL = null where NUMPEDIDO = -74",
                   "delete from NOTASFISCAIS where ID_NOTAFISCAL = -91"});
}

// A saved distribution answer: the signed document in full; a tampered one,
// one with a forged note before the signed one (as it is or inside a
// processing instruction) and one whose protocol carries another digest are
// not stored at all (their summary data would be the forgery's); a file that
// is no answer, or whose package does not unzip, stores nothing.
TEST_F(EntradaDFe, ASavedAnswerKeepsOnlySignedDocumentsInFull) {
    TNFe outra;
    teste::Nota(outra, 4002);
    std::string alterada = teste::NFeProc(outra, teste::CertificadoFornecedor());
    const size_t i = alterada.find("<xProd>");
    alterada.insert(i + 7, "X");
    std::vector<std::pair<std::string, std::string>> recusadas;
    for (int n = 4003; n <= 4005; ++n) {
        TNFe f;
        teste::Nota(f, n);
        const std::string assinada = teste::NFeProc(f, teste::CertificadoFornecedor());
        recusadas.push_back({f.infNFe.ID(), n == 4005 ? teste::Trocar(assinada, f.signature.DigestValue,
                                                                      "AAAAAAAAAAAAAAAAAAAAAAAAAAA=", "<digVal>")
                                                      : teste::NotaForjadaAntes(assinada, n == 4004)});
    }
    const std::string arquivo = ambiente.pasta + "/resposta-dist-dfe.xml";
    xml::teste::GravarArquivo(arquivo, teste::RespostaDistribuicao(NS, {{"procNFe_v4.00.xsd", proc},
                                                                        {"procNFe_v4.00.xsd", alterada},
                                                                        {"procNFe_v4.00.xsd", recusadas[0].second},
                                                                        {"procNFe_v4.00.xsd", recusadas[1].second},
                                                                        {"procNFe_v4.00.xsd", recusadas[2].second},
                                                                        {"resNFe_v1.01.xsd", ResNFe(3)}}));
    dm->DFeDestinados().ProcessarArquivoDistribuicao(arquivo);
    EXPECT_EQ(Valor("select SITUACAO_INCLUSAO || '|' || iif(XML_DFE is null, 'N', 'S') || '|' || "
                    "cast(VALOR_TOTAL * 100 as integer) from DFE_DESTINADOS where CHAVE_DFE = '" + chave + "'"),
              "3|S|" + std::to_string(nfe.Total.ICMSTot.vNF.Raw() / 100));
    for (const std::string& k : {outra.infNFe.ID(), recusadas[0].first, recusadas[1].first, recusadas[2].first})
        EXPECT_EQ(Valor("select count(*) from DFE_DESTINADOS where CHAVE_DFE = '" + k + "'"), "0") << k;
    EXPECT_EQ(Linhas(), 2);
    // The same forgeries and the tampered note from the service itself:
    // refused by their structure or their signature, the NSU moving past
    // them; the sound note is still fetched by its key.
    Executar(*bd, {"delete from DFE_DESTINADOS"});
    TPacotes pacotes{{"procNFe_v4.00.xsd", ProcNFe(7)}, {"procNFe_v4.00.xsd", alterada}};
    for (int k = 0; k < 3; ++k) pacotes.push_back({"procNFe_v4.00.xsd", recusadas[static_cast<size_t>(k)].second});
    autoridade.Enfileirar(CNPJEmpresa, pacotes);
    dm->DFeDestinados().DistribuicaoDFe(55, false);
    EXPECT_EQ(Valor("select count(*) from DFE_DESTINADOS where CHAVE_DFE = '" + ChaveNFe(7) + "'"), "1");
    EXPECT_EQ(Linhas(), 1);
    EXPECT_EQ(dm->DFeDestinados().GetUltimoNSU(55), static_cast<int64_t>(pacotes.size()));
    autoridade.Enfileirar(CNPJEmpresa, {{"procNFe_v4.00.xsd", teste::NFeProc(outra, teste::CertificadoFornecedor())}});
    dm->DFeDestinados().DistribuicaoDFePorChave(outra.infNFe.ID(), false);
    EXPECT_EQ(Valor("select iif(XML_DFE containing '<xProd>X', 'forjada', 'assinada') from DFE_DESTINADOS where "
                    "CHAVE_DFE = '" + outra.infNFe.ID() + "'"),
              "assinada");

    Executar(*bd, {"delete from DFE_DESTINADOS"});
    const std::string ruim = ambiente.pasta + "/ruim-dist-dfe.xml";
    std::string resposta = teste::RespostaDistribuicao(NS, {{"resNFe_v1.01.xsd", ResNFe(1)}, {"resNFe_v1.01.xsd", ResNFe(2)}});
    const size_t z = resposta.rfind("\">") + 2;
    resposta.replace(z, 8, "!!!!!!!!");
    xml::teste::GravarArquivo(ruim, "isto não é XML");
    try {
        dm->DFeDestinados().ProcessarArquivoDistribuicao(ruim);
        ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Arquivo de retorno da distribuição de DF-e inválido"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Linhas(), 0);
    // A package that does not decode is passed over by its number, the
    // sound one before it kept.
    xml::teste::GravarArquivo(ruim, resposta);
    const TMarcaLog antes = MarcarLog();
    dm->DFeDestinados().ProcessarArquivoDistribuicao(ruim);
    EXPECT_EQ(Valor("select list(CHAVE_DFE) from DFE_DESTINADOS"), ChaveNFe(1));
    EXPECT_NE(LogDesde(antes).find(", 2]: Documento fiscal recusado: Documento 000000000000002 da distribuição não "
                                   "pôde ser lido"),
              std::string::npos)
        << LogDesde(antes);
}

// The portal's page of the key opens (https only, the key in place).
TEST_F(EntradaDFe, TheKeyOpensThePortalsPage) {
    autoridade.Enfileirar(CNPJEmpresa, Resumos(1, 1));
    TDFeDestinados(bd).DistribuicaoDFe(55, false);
    ASSERT_TRUE(dm->FiltrarDFeDestinados("55", 0, -1, -1, "", 0, 0));
    const std::string aberto = ambiente.pasta + "/aberto.txt";
    const std::string script = ambiente.pasta + "/abrir.sh";
    xml::teste::GravarArquivo(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + aberto + ".tmp' && mv '" + aberto +
                                          ".tmp' '" + aberto + "'\n");
    ASSERT_EQ(std::system(("chmod +x '" + script + "'").c_str()), 0);
    ::setenv("QUARV_OPENER", script.c_str(), 1);
    dm->ConsultarChaveWeb();
    for (int i = 0; i < 200 && !rtl::FileExists(aberto); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(rtl::ReadFileBytes(aberto),
              "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo="
              "7PhJ+gAVw2g=&nfe=" + ChaveNFe(1));
    GravarConfiguracao("nfe.url_consulta_web", TipoConfigTexto, rtl::Variant(std::string("http://outro/{chave}")), bd);
    EXPECT_THROW(dm->ConsultarChaveWeb(), rtl::Exception);
    ::unsetenv("QUARV_OPENER");
    ExcluirConfiguracao("nfe.url_consulta_web", bd);
}

// "Lançar entrada" of a downloaded document: a new entry from its XML, kept
// with the entry; without the XML, the message.
TEST_F(EntradaDFe, ADownloadedDocumentBecomesANewEntry) {
    autoridade.Enfileirar(CNPJEmpresa, {{"procNFe_v4.00.xsd", proc}, {"resNFe_v1.01.xsd", ResNFe(2)}});
    TDFeDestinados(bd).DistribuicaoDFe(55, false);
    try {
        dm->LancarEntradaDFe(ChaveNFe(2), true);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "XML da NF-e não localizado");
    }
    EXPECT_FALSE(dm->EmEdicao());
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
    dm->AbrirEntradaDoDFe(chave);
    ASSERT_TRUE(dm->EmEdicao());
    EXPECT_EQ(T("CHAVE_DFE").AsString(), chave);
    Gravar();
    EXPECT_NE(Valor("select XML_DFE from COMPRAS where NUMPEDIDO = " + T("NUMPEDIDO").AsString()).find("<nfeProc"),
              std::string::npos);
}

// A note and a summary are stored as the authority delivered them, by the
// distribution and by the download; read back byte for byte, the note's
// signature verifies, and "Lançar entrada" keeps the same bytes with the
// entry.
TEST_F(EntradaDFe, TheDeliveredBytesAreKeptFromTheDistributionToTheEntry) {
    const std::string nota = teste::Reassinar(
        teste::Trocar(proc, "<indTot>1</indTot></prod>",
                      "<indTot>1</indTot><rastro><nLote>LOTE Nº 7-ÇÃ</nLote><qLote>2.000</qLote><dFab>2026-11-01"
                      "</dFab><dVal>2027-11-01</dVal></rastro></prod>"),
        teste::CertificadoFornecedor());
    const std::string elemento = nota.substr(nota.find("<nfeProc"));
    const std::string resumo = teste::Trocar(ResNFe(2), "FORNECEDOR 2", "FORNECEDOR SÃO JOSÉ 2");
    const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const auto guardado = [&](const char* coluna, const std::string& k) {
        return Valor(std::string("select ") + coluna + " from DFE_DESTINADOS where CHAVE_DFE = '" + k + "'");
    };
    autoridade.Enfileirar(CNPJEmpresa, {{"procNFe_v4.00.xsd", nota}, {"resNFe_v1.01.xsd", resumo}});
    TDFeDestinados(bd).DistribuicaoDFe(55, false);
    EXPECT_EQ(UltimoNSU(), 2);
    EXPECT_TRUE(guardado("XML_DFE", chave) == declaracao + elemento) << "byte for byte";
    EXPECT_TRUE(guardado("XML_DFE_RESUMO", ChaveNFe(2)) == declaracao + resumo) << "byte for byte";
    const TDocumentoRecebido lido = VerificarDocumentoRecebido(xml::TextoXmlEmUtf8(guardado("XML_DFE", chave)), DocumentoNFe);
    EXPECT_TRUE(lido.AssinaturaValida) << lido.ErroAssinatura;

    // The download by key writes the same bytes.
    Executar(*bd, {"update DFE_DESTINADOS set XML_DFE = null where CHAVE_DFE = '" + chave + "'"});
    autoridade.Enfileirar(CNPJEmpresa, {{"procNFe_v4.00.xsd", nota}});
    ASSERT_TRUE(dm->FiltrarDFeDestinados("55", 0, -1, -1, "", 0, 0));
    ASSERT_TRUE(dm->qryDFeDestinados.Locate("CHAVE_DFE", rtl::Variant(chave)));
    dm->DownloadNFe({dm->qryDFeDestinados.Bookmark()});
    EXPECT_TRUE(guardado("XML_DFE", chave) == declaracao + elemento) << "byte for byte";

    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
    dm->AbrirEntradaDoDFe(chave);
    ASSERT_TRUE(dm->EmEdicao());
    Gravar();
    EXPECT_TRUE(Valor("select XML_DFE from COMPRAS where NUMPEDIDO = " + T("NUMPEDIDO").AsString()) ==
                declaracao + elemento)
        << "byte for byte";
}

}  // namespace teste_dfe_destinados

#ifdef QUARV_TESTE_QT
namespace teste_dfe_destinados {

// The received-document window as a real window, opened from the entry
// window's "Manifestar NF-e", on the program's test database.
class JanelaManifestacao : public ui::qt::QtUiTest {
protected:
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
    TUsuario antes;
    TAmbienteDFe ambiente;
    std::string chaveCompleta;

    void SetUp() override {
        QtUiTest::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        bd = &teste::BaseVariantes();
        teste::ReferenciasProdutos(*bd);
        antes = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        RegistrarBancoPrincipal([b = bd] { return b; });
        ambiente.Preparar(bd);
        Executar(*bd, {"delete from MANIFESTACAO_DFE"});
    }
    void TearDown() override {
        ambiente.Liberar();
        RegistrarBancoPrincipal({});
        Usuario = antes;
        pastas.reset();
        QtUiTest::TearDown();
    }
    std::string Valor(const std::string& sql) { return teste::Valor(*bd, sql); }
    // Documents issued today, the last one with its full XML.
    void Receber() {
        const std::string hoje = rtl::FormatDateTime("yyyy-mm-dd", rtl::Date());
        TPacotes pacotes = Resumos(1, 4);
        TNFe nfe;
        teste::Nota(nfe, 5005);
        pacotes.push_back({"procNFe_v4.00.xsd", teste::NFeProc(nfe, teste::CertificadoFornecedor())});
        chaveCompleta = nfe.infNFe.ID();
        for (auto& p : pacotes)
            for (const char* data : {"2026-12-10T", "2026-12-15T"})
                for (size_t i = p.second.find(data); i != std::string::npos; i = p.second.find(data, i + 1))
                    p.second.replace(i, 10, hoje);
        // The full document signed again on its new dates.
        pacotes.back().second = teste::Reassinar(pacotes.back().second, teste::CertificadoFornecedor());
        ambiente.autoridade.Enfileirar(CNPJEmpresa, pacotes);
        TDFeDestinados(bd).DistribuicaoDFe(55, false);
    }
    void Conferir(ui::TCustomForm& f, const std::string& nome) {
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(f), std::vector<std::string>{}) << nome;
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, OutputDir() + "/" + nome + ".png")) << nome;
    }
};

TEST_F(JanelaManifestacao, TheWindowManifestsTheSelectedRows) {
    Receber();
    auto* dm = ui::New<TDMCompras>(nullptr, bd);
    auto* f = ui::New<TFormCompras>(nullptr, dm, false);
    f->Show();
    db::TDataSet& q = dm->qryDFeDestinados;
    dialogs->ExpectModal("FormManifestacaoDestinatarioDFe", [&](ui::TCustomForm& w) {
        auto& j = static_cast<TFormManifestacaoDestinatarioDFe&>(w);
        Conferir(j, "FormManifestacaoDestinatarioDFe-55");
        ASSERT_EQ(q.RecordCount(), 5);
        EXPECT_EQ(j.lblUltimoNSU->Caption(), "5");
        EXPECT_EQ(j.lblUltimoRetorno->Caption(), "138-Documento localizado");
        // Ciência on three selected rows.
        q.First();
        for (int i = 0; i < 3; ++i, q.Next()) j.grdDFe->SelectedRows().SetCurrentRowSelected(true);
        j.btnCiencia->Click();
        EXPECT_EQ(Valor("select count(*) from DFE_DESTINADOS where SITUACAO_MANIFESTACAO = 1"), "3");
        EXPECT_EQ(Valor("select count(*) from MANIFESTACAO_DFE"), "3");
        // Confirmação over a Desconhecimento asks.
        ASSERT_TRUE(q.Locate("CHAVE_DFE", rtl::Variant(ChaveNFe(1))));
        j.btnDesconhecimento->Click();
        dialogs->ExpectMessage("Já existe uma manifestação definitiva", ui::mrYes);
        ASSERT_TRUE(q.Locate("CHAVE_DFE", rtl::Variant(ChaveNFe(1))));
        j.btnConfirmacao->Click();
        EXPECT_EQ(Valor("select SITUACAO_MANIFESTACAO from DFE_DESTINADOS where CHAVE_DFE = '" + ChaveNFe(1) + "'"),
                  "2");
        // A duplicate: the answer shown, the row brought to the kind.
        ambiente.autoridade.Roteiro({"NFeRecepcaoEvento4", teste::TAutoridadeFalsa::TFalha::Nenhuma, 573});
        ASSERT_TRUE(q.Locate("CHAVE_DFE", rtl::Variant(ChaveNFe(4))));
        dialogs->ExpectMessage("cStat: 573", ui::mrOk);
        j.btnConfirmacao->Click();
        EXPECT_EQ(Valor("select SITUACAO_MANIFESTACAO from DFE_DESTINADOS where CHAVE_DFE = '" + ChaveNFe(4) + "'"),
                  "2");
        // "Operação não realizada": a justification under the layout's 15
        // characters is asked again with a plain message, one of 15 is sent.
        ASSERT_TRUE(q.Locate("CHAVE_DFE", rtl::Variant(ChaveNFe(2))));
        dialogs->ExpectInput("Operação não realizada", std::string("NAO HOUVE VENDA").substr(0, 14) + "  ");
        dialogs->ExpectMessage("A justificativa deve ter de 15 a 255 caracteres (informados: 14).", ui::mrOk);
        dialogs->ExpectInput("Operação não realizada", std::string(" NAO HOUVE VENDA "));
        j.btnNaoRealizada->Click();
        EXPECT_EQ(Valor("select SITUACAO_MANIFESTACAO from DFE_DESTINADOS where CHAVE_DFE = '" + ChaveNFe(2) + "'"),
                  "4");
        // The key copied and the XML exported.
        ASSERT_TRUE(q.Locate("CHAVE_DFE", rtl::Variant(chaveCompleta)));
        EXPECT_TRUE(j.btnLancarEntrada->Enabled());
        static_cast<ui::TMenuItem*>(j.FindComponent("miCopiarChave"))->Click();
        EXPECT_EQ(ui::Clipboard().AsText(), chaveCompleta);
        const std::string exportado = ambiente.pasta + "/exportado-nfe.xml";
        dialogs->ExpectFile(ui::TDialogKind::SaveFile, {exportado});
        static_cast<ui::TMenuItem*>(j.FindComponent("miExportarXML"))->Click();
        EXPECT_NE(rtl::ReadFileBytes(exportado).find("<nfeProc"), std::string::npos);
        // The DANFE previewed (its PDF kept as a sample).
        GravarConfiguracao("danfe.path_fr3", TipoConfigTexto,
                           rtl::Variant(std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/DANFE.fr3"), bd);
        std::string pdf;
        dialogs->ExpectModal("", [&](ui::TCustomForm& p) {
            pdf = ambiente.pasta + "/danfe.pdf";
            report::SavePdf(dynamic_cast<report::TFormVisualizaRelatorio&>(p).Relatorio(), pdf);
            p.SetModalResult(ui::mrOk);
        });
        static_cast<ui::TMenuItem*>(j.FindComponent("miVisualizar"))->Click();
        ASSERT_FALSE(pdf.empty());
        EXPECT_TRUE(rtl::FileExists(pdf));
        rtl::teste::GuardarAmostraArquivo("dfe", "DANFE-recebida.pdf", pdf);
        // The list printed with the window's filter.
        LiberarDMRelatorio();
        DMRelatorio().SetBancoDados(bd);
        DMRelatorio().ImportarRelatorio("DFeDestinados1", "DFeDestinados1", 0,
                                        std::string(QUARV_SOURCE_DIR) + "/business/purchases/Relatorios/DFeDestinados1.xml");
        std::string impresso;
        dialogs->ExpectModal("", [&](ui::TCustomForm& p) {
            for (const auto& pagina : dynamic_cast<report::TFormVisualizaRelatorio&>(p).Relatorio().Pages)
                for (const auto& item : pagina.Items) impresso += item.Text + "|";
            const std::string arquivo = ambiente.pasta + "/DFeDestinados1.pdf";
            report::SavePdf(dynamic_cast<report::TFormVisualizaRelatorio&>(p).Relatorio(), arquivo);
            rtl::teste::GuardarAmostraArquivo("dfe", "DFeDestinados1.pdf", arquivo);
            p.SetModalResult(ui::mrOk);
        });
        j.btnImprimir->Click();
        EXPECT_NE(impresso.find(ChaveNFe(1)), std::string::npos) << impresso;
        EXPECT_NE(impresso.find("Confirmação"), std::string::npos) << impresso;
        LiberarDMRelatorio();
        // An issue date stands for month and year.
        j.edEmissao->SetData(rtl::Date());
        EXPECT_TRUE(j.Filtrar());
        q.Last();
        EXPECT_EQ(q.RecordCount(), 5);
        j.edEmissao->SetData(rtl::Date() - 1);
        dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
        EXPECT_FALSE(j.Filtrar());
        j.edEmissao->SetData(0);
        EXPECT_TRUE(j.Filtrar());
        // The MDF-e: none received.
        dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
        j.cbModelo->UserSelect(3);
        EXPECT_FALSE(j.btnCiencia->Visible());
        Conferir(j, "FormManifestacaoDestinatarioDFe-58");
        j.btnFechar->Click();
    });
    f->btnManifestarNFe->Click();
    EXPECT_FALSE(q.Active());
    ui::Free(f);
    ui::Free(dm);
}

}  // namespace teste_dfe_destinados
#endif
