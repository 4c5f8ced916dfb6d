// Building an MDF-e from the manifest register's rows and issuing it to the
// fake authority on 127.0.0.1: the authorised manifest recorded, the
// contingency kept signed, the builder's refusals, a failed sending left to
// be sent again, and a sending whose answer was lost settled at the next
// start.
#include "business/transport/ManifestoDados.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <filesystem>
#include <vector>

#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/testing/AutoridadeFalsaMDFe.h"
#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "fiscal/dfe/testing/CertificadoExpirado.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeConfiguracoes.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/REZoMDFeWebServices.h"
#include "fiscal/printouts/ImpressaoDAMDFEDados.h"
#include "fiscal/printouts/REZoMDFeDAMDFEFR.h"
#include "business/transport/ConhecimentoTeste.h"
#include "business/transport/ManifestoDialogos.h"
#include "framework/BotoesEdicaoPeqFrame.h"
#include "business/transport/RegrasDesligadas.h"
#include "framework/FiltrosTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/net/testing/TestServer.h"
#include "platform/db/SharedEngine.h"
#include "platform/os/Folders.h"
#include "platform/os/Process.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "platform/xml/Schema.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/TestCertificates.h"
#include "business/transport/CorpusTransporteTeste.h"
#include "common/ImportacaoArquivosTeste.h"
#include "business/transport/ManifestoForm.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "fiscal/dfe/testing/CorpusRecebido.h"
#include "framework/LinhasDasTabelas.h"
#include "platform/xml/Xml.h"

#include <set>
#include <utility>

extern char** environ;

namespace quarv::teste {
namespace {

// The engine shared between processes: the interrupted issuing below runs
// its starts of the program as child processes on this program's database.
const bool motorMDFeCompartilhado = db::PrepararMotorEmbarcado();

using db::TField;
const std::string SchemasMDFe = std::string(QUARV_DATA_DIR) + "/schemas/mdfe/v3.00";

const xml::teste::TCertificadoTeste& CertificadoEmitenteMDFe() {
    static const auto c =
        net::teste::TServidorTeste::EmitirCertificadoCliente("TRANSPORTES TESTE LTDA:11222333000181");
    return c;
}

db::TIBDatabase& BaseEnvioManifesto() {
    db::TIBDatabase& bd = BaseCadastro();
    static bool preparada = false;
    if (!preparada) {
        PrepararCadastrosTransporte(bd);
        preparada = true;
    }
    return bd;
}

std::string ChaveDocumento(int modelo, int numero) {
    return MontarChaveAcesso(35, rtl::EncodeDate(2024, 5, 1), "33000167000101", 1, numero, 1, 1234567 + numero, modelo);
}

std::string saidaMDFe(const std::string& comando, const std::string& pasta) {
    const std::string out = pasta + "/saida.txt";
    os::RunProgram("sh", {"-c", comando + " > '" + out + "' 2>/dev/null"}, 120000);
    return rtl::FileExists(out) ? rtl::ReadFileBytes(out) : std::string();
}
bool temProgramaMDFe(const char* p) {
    return std::system((std::string("command -v ") + p + " >/dev/null 2>&1").c_str()) == 0;
}

class EnvioManifestoTeste : public ui::UiTest {
protected:
    TPastasTemporarias pastas;
    db::TIBDatabase& bd = BaseEnvioManifesto();
    TAutoridadeFalsaMDFe autoridade{SchemasMDFe};
    net::teste::TServidorSmtpTeste smtp{{net::teste::TModoTlsSmtp::StartTls, "transportes", "segredo"}};
    TModulo<TDMManifesto> dm;
    std::vector<std::string> previstas;   // the texts of each DAMDFE preview shown

    void SetUp() override {
        ui::UiTest::SetUp();
        Executar(bd, {"delete from MANIFESTO", "delete from NFE_CODIGO where MODELO = '58'",
                      "delete from CONFIGURACAO where NOME starting with 'notafiscal.proximo_numero_58'"});
        const std::string r = pastas.raiz;
        const std::string modelos = std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/";
        for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"mdfe.arquivos.pathmdfe", r + "/mdfe"},
                 {"mdfe.arquivos.pathevento", r + "/evento"},
                 {"mdfe.arquivos.pathws", r + "/ws"},
                 {"mdfe.arquivos.pathpdf", r + "/pdf"},
                 {"mdfe.path_schemas", SchemasMDFe},
                 {"mdfe.damdfe.path_arquivo", modelos + "DAMDFe.fr3"},
                 {"mdfe.damdfe.path_evento", modelos + "EVENTO_MDFe.fr3"},
                 {"nfe.webservice.uf", "SP"},
                 {"email.smtp.servername", "127.0.0.1"},
                 {"email.smtp.username", "transportes"},
                 {"email.smtp.email", "mdfe@transportes.com.br"}})
            ConfigurarChave(bd, chave, valor);
        ConfigurarChave(bd, "email.smtp.port", std::to_string(smtp.Porta()), 0);
        Executar(bd, {"delete from CONFIGURACAO where NOME in ('parametros.contabilista.incluir_email_dfe')"});
        ConfigurarChave(bd, "mdfe.ambiente", "2", 0);
        ConfigurarChave(bd, "parametros.biblioteca_dfe", "0", 0);
        rtl::WriteFileBytes(r + "/certificado.pfx", CertificadoEmitenteMDFe().Pkcs12);
        {
            TParametros par(&bd);
            par.SetArquivoCertificadoEstacao(r + "/certificado.pfx");
            par.SetSenhaCertificado(CertificadoEmitenteMDFe().Senha);
        }
        xml::teste::GravarArquivo(r + "/servicos.ini", autoridade.IniServicos());
        xml::teste::GravarArquivo(r + "/ca.pem", net::teste::TServidorTeste::Autoridade().CertPem);
        TREZoMDFeDAMDFEFR::MostrarPreview = [this](report::TFormVisualizaRelatorio& f) {
            std::string t;
            for (auto& p : f.Relatorio().Pages)
                for (auto& x : p.Items)
                    if (x.kind == report::TPrimitive::Kind::Text) t += x.Text + "\n";
            previstas.push_back(t);
        };
        novoModulo();
    }
    void TearDown() override {
        dm.reset();
        TREZoMDFeDAMDFEFR::MostrarPreview = nullptr;
        ui::UiTest::TearDown();
    }
    void novoModulo() {
        dm = NovoModulo<TDMManifesto>(bd);
        apontar(*dm);
    }
    void apontar(TDMManifesto& m) {
        TConfiguracoesMDFe& c = m.MDFe().Configuracoes();
        c.Arquivos().SetIniServicos(pastas.raiz + "/servicos.ini");
        c.Certificados().SetArquivoCA(pastas.raiz + "/ca.pem");
        c.WebServices().SetTimeOut(3000);
        m.MDFe().CarregarIniServicos(false);
    }
    void semErros() {
        for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;
    }
    TField& C(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    int cidade(int ibge) { return std::stoi(Valor(bd, "select CODIGO from CIDADES where IBGE = " + std::to_string(ibge))); }
    std::string coluna(const char* c) {
        return Valor(bd, std::string("select ") + c + " from MANIFESTO where ID = " + C("ID").AsString());
    }
    static void linha(db::TDataSet& d, std::initializer_list<std::pair<const char*, rtl::Variant>> valores) {
        d.Append();
        for (const auto& [c, v] : valores) d.FieldByName(c)->SetValue(v);
        d.Post();
    }
    void veiculo(int tipo, const char* placa) { veiculo(*dm, tipo, placa); }
    static void veiculo(TDMManifesto& m, int tipo, const char* placa) {
        linha(m.dstVeiculos, {{"TIPO", tipo},
                                {"PLACA", placa},
                                {"RENAVAM", "12345678901"},
                                {"TARA", 8000},
                                {"CAPACIDADE_KG", 20000},
                                {"CAPACIDADE_M3", 60},
                                {"TIPO_RODADO", 3},
                                {"TIPO_CARROCERIA", 2},
                                {"UF", "SP"}});
    }
    // A road manifest by a carrier from São Paulo to two cities of Rio de
    // Janeiro with a CT-e to each, a tractor and a trailer, a driver, CIOT,
    // a toll voucher, a contracting party and a PIX payment in two
    // instalments; saved.
    void rodoviario(int emissao = 1, int emitente = 1) {
        dm->Novo();
        preencher(*dm, emissao, emitente);
        ASSERT_TRUE(dm->Gravar());
    }
    // What rodoviario() types into the new manifest of the module.
    void preencher(TDMManifesto& m, int emissao = 1, int emitente = 1) {
        auto C = [&](const char* c) -> TField& { return *m.TabelaPrincipal.FieldByName(c); };
        C("TIPO_EMITENTE").SetAsInteger(emitente);
        C("TIPO_EMISSAO").SetAsInteger(emissao);
        C("RNTRC").SetAsString("12345678");
        C("CATEGORIA_VEICULAR").SetAsString("02");
        C("TIPO_CARGA").SetAsString("05");
        C("PRODUTO_PREDOMINANTE").SetAsString("PECAS AUTOMOTIVAS");
        C("VALOR_TOTAL_CARGA").SetAsFloat(25000);
        C("PESOB_TOTAL").SetAsFloat(1234.5);
        C("INFORMACOES_COMPLEMENTARES").SetAsString("PRIMEIRA LINHA\r\nSEGUNDA LINHA");
        linha(m.dstCarregamento, {{"CIDADE", cidade(3550308)}});
        linha(m.dstDescarregamento, {{"CIDADE", cidade(3304557)}});
        linha(m.dstDescarregamento, {{"CIDADE", cidade(3303302)}});
        // A carrier's CT-e, or the notes of a shop carrying its own goods.
        const int modelo = emitente == 1 ? 57 : 55;
        linha(m.TabelaDetalhe, {{"CIDADE", cidade(3304557)}, {"DFE_CHAVE", ChaveDocumento(modelo, 1)}});
        linha(m.TabelaDetalhe, {{"CIDADE", cidade(3303302)}, {"DFE_CHAVE", ChaveDocumento(modelo, 2)}});
        veiculo(m, 0, "ABC-1D23");
        veiculo(m, 1, "DEF4G56");
        linha(m.dstMotoristas, {{"CPF", "529.982.247-25"}, {"NOME", "JOAO MOTORISTA"}});
        linha(m.dstCIOT, {{"CODIGO", "123456789012"}, {"CPFCNPJ_RESPONSAVEL", "11.222.333/0001-81"}});
        linha(m.dstValePedagio, {{"CNPJ_FORNECEDORA", "33000167000101"},
                                   {"CPFCNPJ_PAGADOR", "11.222.333/0001-81"},
                                   {"NUM_COMPROVANTE", "998877"},
                                   {"VALOR", 45.9},
                                   {"TIPO", "01"}});
        linha(m.dstContratantes, {{"CPF_CNPJ", "33.000.167/0001-01"}, {"NOME", "REMETENTE INDUSTRIA SA"}});
        linha(m.dstPagamento, {{"CPF_CNPJ", "33.000.167/0001-01"},
                                 {"NOME", "REMETENTE INDUSTRIA SA"},
                                 {"VALOR_CONTRATO", 1500},
                                 {"TIPO_PAGAMENTO", 1}});
        linha(m.dstComponentePagamento, {{"TIPO", "01"}, {"VALOR", 1500}});
        for (int i = 1; i <= 2; ++i)
            linha(m.dstParcelasPagamento, {{"DATA_VENCIMENTO", rtl::Date() + 30 * i}, {"VALOR", 750}});
        linha(m.dstBancoPagamento, {{"CHAVE_PIX", "pix@transportes.com.br"}});
    }
    mdfe::TMDFe& documento() { return dm->MDFe().Manifestos()[0].MDFe(); }
    // The manifest authorised a moment ago closed, both questions answered:
    // the closing registered.
    void encerrarAutorizadoAgora() {
        dialogs->ExpectMessage("Confirma o encerramento do MDF-e?", ui::mrYes);
        dialogs->ExpectMessage("MDF-e autorizado há menos de 24 horas", ui::mrYes);
        dialogs->ExpectMessage("Resultado do processamento do evento obtido:\r\n\r\n135-", ui::mrOk);
        dm->EncerrarMDFe();
        EXPECT_EQ(coluna("SITUACAO"), "5");
        EXPECT_FALSE(coluna("MDFE_PROTOCOLO_ENCERRAMENTO").empty());
    }
};

TEST_F(EnvioManifestoTeste, RodoviarioEmitidoGuardaChaveProtocoloEXMLProcessado) {
    rodoviario();
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirEImprimir();
    semErros();
    EXPECT_EQ(C("SITUACAO").AsInteger(), 0);
    const std::string chave = C("MDFE_CHAVE").AsString();
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(chave.substr(0, 2), "35") << "the issuer's state";
    EXPECT_EQ(chave.substr(20, 2), "58");
    EXPECT_EQ(C("MDFE_PROTOCOLO_AUTORIZACAO").AsString(), autoridade.ProtocoloDe(chave));
    EXPECT_EQ(coluna("SITUACAO || MDFE_CHAVE || MDFE_PROTOCOLO_AUTORIZACAO"), "0" + chave + autoridade.ProtocoloDe(chave));
    EXPECT_EQ(coluna("coalesce(MDFE_XML_ENVIO, 'nada')"), "nada") << "the kept sending is settled";
    EXPECT_EQ(coluna("NUMERO"), "1");
    const std::string xml = coluna("MDFE_XML");
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(xml, SchemasMDFe + "/procMDFe_v3.00.xsd", erros)) << erros;
    rtl::teste::GuardarAmostra("transport", "mdfeProc-rodoviario.xml", xml);
    EXPECT_EQ(teste::EmissaoForaDoRelogioDoEstado(coluna("cast(DATAHORA_EMISSAO as varchar(24))"), xml, chave), "");
    EXPECT_EQ(std::stoi(chave.substr(35, 8)),
              std::stoi(Valor(bd, "select CODIGO from NFE_CODIGO where MODELO = '58' and SERIE = '1' and NUMERO = 1")));

    const mdfe::TMDFe& d = documento();
    ASSERT_EQ(d.infDoc.infMunDescarga.Count(), 2);
    EXPECT_EQ(d.infDoc.infMunDescarga[0].cMunDescarga, 3304557);
    EXPECT_EQ(d.infDoc.infMunDescarga[1].infCTe[0].chCTe, ChaveDocumento(57, 2));
    EXPECT_EQ(d.tot.qCTe, 2);
    EXPECT_EQ(d.rodo.veicTracao.placa, "ABC1D23") << "the separator dropped";
    EXPECT_EQ(d.rodo.veicReboque.Count(), 1);
    EXPECT_EQ(d.rodo.veicTracao.condutor[0].CPF, "52998224725");
    EXPECT_EQ(d.rodo.infANTT.RNTRC, "12345678");
    EXPECT_EQ(d.rodo.infANTT.valePed.disp[0].CNPJPg, "11222333000181");
    ASSERT_EQ(d.rodo.infANTT.infPag.Count(), 1);
    EXPECT_EQ(d.rodo.infANTT.infPag[0].infPrazo.Count(), 2);
    EXPECT_EQ(d.rodo.infANTT.infPag[0].infBanc.PIX, "pix@transportes.com.br");
    EXPECT_EQ(d.emit.enderEmit.cMun, 3550308);
    EXPECT_EQ(d.infAdic.infCpl, "PRIMEIRA LINHA;SEGUNDA LINHA");
    for (const char* s : {"<placa>ABC1D23</placa>", "<placa>DEF4G56</placa>", "<CIOT>123456789012</CIOT>",
                          "<PIX>pix@transportes.com.br</PIX>", "<nCompra>998877</nCompra>"})
        EXPECT_NE(xml.find(s), std::string::npos) << s;

    // Printed at once, with preview.
    ASSERT_EQ(previstas.size(), 1u);
    EXPECT_NE(previstas[0].find("DAMDFE"), std::string::npos);
    // The PDF by its key, read back.
    dm->ModuloImpressao().GerarPDF(xml, 0, C("MDFE_PROTOCOLO_AUTORIZACAO").AsString(), "",
                                   C("MDFE_DATAHORA_AUTORIZACAO").AsDateTime(), pastas.raiz + "/pdf");
    const std::string pdf = pastas.raiz + "/pdf/" + chave + "-mdfe.pdf";
    ASSERT_TRUE(rtl::FileExists(pdf));
    rtl::teste::GuardarAmostraArquivo("transport", "damdfe-emitido.pdf", pdf);
    ASSERT_TRUE(temProgramaMDFe("pdftotext")) << "pdftotext ausente (pacote poppler-utils)";
    const std::string txt = saidaMDFe("pdftotext -layout '" + pdf + "' -", pastas.raiz);
    for (const std::string& s : {std::string("DAMDFE"), FormatarChaveAcesso(chave), std::string("ABC-1D23"),
                                 std::string("DEF-4G56"), std::string("PESO TOTAL (Kg)")})
        EXPECT_NE(txt.find(s), std::string::npos) << s;
    ASSERT_TRUE(temProgramaMDFe("zbarimg") && temProgramaMDFe("pdftoppm")) << "zbar-tools ou poppler-utils ausentes";
    saidaMDFe("pdftoppm -r 200 -png -f 1 -l 1 '" + pdf + "' '" + pastas.raiz + "/p'", pastas.raiz);
    std::string png = pastas.raiz + "/p-1.png";
    if (!rtl::FileExists(png)) png = pastas.raiz + "/p-01.png";
    const std::string lido = saidaMDFe("zbarimg -q '" + png + "'", pastas.raiz);
    EXPECT_NE(lido.find("CODE-128:" + chave), std::string::npos) << lido;
    EXPECT_NE(lido.find("QR-Code:" + d.infMDFeSupl.qrCodMDFe), std::string::npos) << lido;
}

// The authorisation answered with the MDF-e's namespace under a prefix of
// the authority's own (the answer written here by hand from the retMDFe 3.00
// layout, the prefix declared on the envelope): the manifest authorised with
// its protocol, its mdfeProc valid by its schema, and then closed with it.
TEST_F(EnvioManifestoTeste, PrefixedAnswerAuthorisesAndTheManifestIsClosed) {
    rodoviario();
    const std::string nProt = "935270000012345";
    TAutoridadeFalsaMDFe::TPasso envio;
    envio.Servico = "MDFeRecepcaoSinc";
    envio.Resposta = [&](const std::string&) {
        const auto& m = dm->MDFe().Manifestos()[0];
        const auto t = [](const std::string& tag, const std::string& v) {
            return "<mdfe:" + tag + ">" + v + "</mdfe:" + tag + ">";
        };
        const std::string ret =
            "<mdfe:retMDFe versao=\"3.00\">" + t("tpAmb", "2") + t("cUF", "35") + t("verAplic", "RS20240101") +
            t("cStat", "100") + t("xMotivo", "Autorizado o uso do MDF-e") +
            "<mdfe:protMDFe versao=\"3.00\"><mdfe:infProt Id=\"MDFe" + nProt + "\">" + t("tpAmb", "2") +
            t("verAplic", "RS20240101") + t("chMDFe", m.NumID()) + t("dhRecbto", teste::Agora()) + t("nProt", nProt) +
            t("digVal", m.MDFe().signature.DigestValue) + t("cStat", "100") + t("xMotivo", "Autorizado o uso do MDF-e") +
            "</mdfe:infProt></mdfe:protMDFe></mdfe:retMDFe>";
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/"
               "soap-envelope\" xmlns:mdfe=\"http://www.portalfiscal.inf.br/mdfe\"><soap:Body><r:mdfeRecepcaoResult "
               "xmlns:r=\"http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeRecepcaoSinc\">" + ret +
               "</r:mdfeRecepcaoResult></soap:Body></soap:Envelope>";
    };
    autoridade.Roteiro(envio);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirEImprimir();
    EXPECT_EQ(coluna("SITUACAO || '/' || MDFE_PROTOCOLO_AUTORIZACAO"), "0/" + nProt);
    const std::string xml = coluna("MDFE_XML");
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(xml, SchemasMDFe + "/procMDFe_v3.00.xsd", erros)) << erros << xml;
    rtl::teste::GuardarAmostra("transport", "mdfeProc-resposta-prefixada.xml", xml);

    encerrarAutorizadoAgora();
    EXPECT_NE(autoridade.Pedidos("MDFeRecepcaoEvento").back().find("<nProt>" + nProt + "</nProt>"), std::string::npos)
        << "the closing names the authorisation's protocol";
}

TEST_F(EnvioManifestoTeste, ContingenciaPerguntaEGuardaOXMLAssinadoSemEnviar) {
    rodoviario(2);
    dialogs->ExpectMessage("Confirma a emissão?", ui::mrNo);
    dm->EmitirEImprimir();
    EXPECT_TRUE(C("MDFE_XML").IsNull()) << "declined: nothing kept";
    EXPECT_EQ(coluna("coalesce(MDFE_XML, 'nada')"), "nada");
    EXPECT_TRUE(previstas.empty());
    dialogs->ExpectMessage("O envio do MDFe emitido em contingência deve ocorrer em até 168 horas", ui::mrYes);
    dm->EmitirEImprimir();
    const std::string xml = coluna("MDFE_XML");
    EXPECT_NE(xml.find("<Signature"), std::string::npos);
    EXPECT_NE(xml.find("<tpEmis>2</tpEmis>"), std::string::npos);
    EXPECT_EQ(coluna("trim(coalesce(MDFE_CHAVE, '')) || coalesce(MDFE_PROTOCOLO_AUTORIZACAO, '')"), "");
    EXPECT_EQ(autoridade.Requisicoes("MDFeRecepcaoSinc"), 0);
    ASSERT_EQ(previstas.size(), 1u);
    EXPECT_NE(previstas[0].find("168 horas"), std::string::npos) << previstas[0];
    EXPECT_TRUE(dm->PodeAlterar()) << "signed in contingency, not authorised";
}

// What the builder refuses, and an authority's refusal: nothing recorded,
// the row as it was, to be issued again.
TEST_F(EnvioManifestoTeste, RecusasDeixamOManifestoComoEstava) {
    rodoviario();
    struct Caso {
        const char* nome;
        std::function<void()> alterar;
        const char* erro;
    };
    const std::vector<Caso> casos = {
        {"two tractors", [&] { veiculo(0, "GHI7J89"); }, "Mais de um veículo do tipo \"Tração\" informado"},
        {"only trailers",
         [&] {
             ASSERT_TRUE(dm->dstVeiculos.Locate("TIPO", rtl::Variant(0)));
             dm->dstVeiculos.Delete();
         },
         "Nenhum veículo do tipo \"Tração\" informado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dm->Alterar();
        c.alterar();
        try {
            dm->EmitirEImprimir();
            ADD_FAILURE() << "built";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.erro);
        }
        EXPECT_EQ(coluna("coalesce(MDFE_XML, 'nada')"), "nada");
        dm->Desistir(true);
        // The row back as saved.
        dm->Alterar();
        for (dm->dstVeiculos.First(); !dm->dstVeiculos.Eof();)
            dm->dstVeiculos.Delete();
        veiculo(0, "ABC-1D23");
        veiculo(1, "DEF4G56");
        ASSERT_TRUE(dm->Gravar());
    }
    EXPECT_EQ(autoridade.Requisicoes("MDFeRecepcaoSinc"), 0);
    // Refused by the authority: the row as it was, sent again later.
    autoridade.Roteiro({"MDFeRecepcaoSinc", 539});
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    EXPECT_THROW(dm->EmitirEImprimir(), std::exception);
    EXPECT_EQ(coluna("coalesce(MDFE_XML, 'nada') || coalesce(MDFE_XML_ENVIO, 'nada') || SITUACAO"), "nadanada0");
    EXPECT_TRUE(dm->PodeAlterar());
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirEImprimir();
    EXPECT_EQ(coluna("SITUACAO || MDFE_PROTOCOLO_AUTORIZACAO"), "0" + autoridade.ProtocoloDe(C("MDFE_CHAVE").AsString()));
    semErros();
}

// The program stops once the document went out and before its answer was
// recorded (or before it went out at all): the next start asks the
// authority and records the authorisation, or leaves the manifest to be
// sent again; nothing is ever sent twice.
TEST_F(EnvioManifestoTeste, EnvioSemRespostaGravadaEResolvidoNaProximaPartida) {
    struct Parada {};
    for (const bool chegou : {false, true}) {
        SCOPED_TRACE(chegou ? "reached the authority" : "stopped before sending");
        rodoviario();
        const std::string id = C("ID").AsString();
        dm->AntesDeEnviar = [&] {
            if (chegou) dm->MDFe().WebServices().Envia(std::stoi(id), true);
            throw Parada{};
        };
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        EXPECT_THROW(dm->EmitirEImprimir(), Parada);
        EXPECT_NE(Valor(bd, "select coalesce(MDFE_XML_ENVIO, '') from MANIFESTO where ID = " + id), "");
        // A new start: "Autorizar pendentes" settles it first.
        dm.reset();
        novoModulo();
        if (chegou) {
            dialogs->ExpectMessage("1 manifestos autorizados\r\n0 manifestos com erro", ui::mrOk);
            dm->AutorizarMDFePendentes();
        } else {
            EXPECT_EQ(dm->RetomarEnviosPendentes(), 0);
        }
        const std::string guardado =
            Valor(bd, "select coalesce(MDFE_XML_ENVIO, 'nada') || coalesce(MDFE_PROTOCOLO_AUTORIZACAO, '') from "
                      "MANIFESTO where ID = " + id);
        if (chegou) {
            const std::string chave = Valor(bd, "select MDFE_CHAVE from MANIFESTO where ID = " + id);
            EXPECT_EQ(guardado, "nada" + autoridade.ProtocoloDe(chave));
            std::string erros;
            EXPECT_TRUE(xml::ValidarXml(Valor(bd, "select MDFE_XML from MANIFESTO where ID = " + id),
                                        SchemasMDFe + "/procMDFe_v3.00.xsd", erros))
                << erros;
        } else {
            EXPECT_EQ(guardado, "nada") << "not at the authority: to be sent again";
            ASSERT_TRUE(dm->Localizar("ID", id));
            dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
            dm->EmitirEImprimir();
            EXPECT_EQ(C("SITUACAO").AsInteger(), 0);
            EXPECT_FALSE(C("MDFE_PROTOCOLO_AUTORIZACAO").AsString().empty());
        }
        dm->Desistir();
    }
    EXPECT_EQ(autoridade.Requisicoes("MDFeRecepcaoSinc"), 2) << "each manifest sent once";
    semErros();
}

// The manifest's sending dropped before its answer: the user is told so and
// the manifest stays as it went out, not to be edited nor sent again. Where
// it reached the authority, "Emitir" asks the authority and records it
// authorised; while the query cannot tell, nothing is sent; where it never
// arrived (217), the query gives the manifest back to be corrected and sent.
TEST_F(EnvioManifestoTeste, ASendingWhoseAnswerWasLostIsKeptAsSentUntilTheQuerySettlesIt) {
    int enviados = 0;
    for (const bool chegou : {true, false}) {
        SCOPED_TRACE(chegou ? "reached the authority" : "never arrived");
        rodoviario();
        const std::string id = C("ID").AsString();
        dm->AntesDeEnviar = [&] {
            if (chegou) dm->MDFe().WebServices().Envia(std::stoi(id), true);
            throw EREZoDFeExceptionTimeOut("Connection Time Out");
        };
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        std::string erro;
        try {
            dm->EmitirEImprimir();
        } catch (const std::exception& e) {
            erro = e.what();
        }
        EXPECT_NE(erro.find("O MDF-e foi enviado à SEFAZ e a resposta não chegou (Connection Time Out)"),
                  std::string::npos)
            << erro;
        dm->AntesDeEnviar = nullptr;
        enviados += chegou;
        // Kept as it went out: stored, and not to be edited.
        EXPECT_EQ(coluna("SITUACAO || '/' || trim(coalesce(MDFE_CHAVE, ''))"), "0/");
        EXPECT_NE(coluna("coalesce(MDFE_XML_ENVIO, '')"), "");
        EXPECT_EQ(coluna("MDFE_XML"), coluna("MDFE_XML_ENVIO"));
        EXPECT_FALSE(dm->PodeAlterar());
        if (chegou) {
            // The query cannot tell: nothing goes out, the manifest still kept.
            autoridade.Roteiro({"MDFeConsulta", 108});
            try {
                dm->EmitirEImprimir();
                ADD_FAILURE() << "settled";
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find("a consulta da sua situação não o resolveu (108"),
                          std::string::npos)
                    << e.what();
            }
            EXPECT_FALSE(dm->PodeAlterar());
            dialogs->ExpectMessage("O MDF-e está autorizado na SEFAZ.\r\rProtocolo de autorização: ", ui::mrOk);
            dm->EmitirEImprimir();
            EXPECT_EQ(autoridade.Requisicoes("MDFeRecepcaoSinc"), enviados) << "nothing sent again";
            const std::string chave = coluna("MDFE_CHAVE");
            EXPECT_EQ(coluna("SITUACAO || '/' || MDFE_PROTOCOLO_AUTORIZACAO || '/' || coalesce(MDFE_XML_ENVIO, 'nada')"),
                      "0/" + autoridade.ProtocoloDe(chave) + "/nada");
            EXPECT_EQ(C("MDFE_PROTOCOLO_AUTORIZACAO").AsString(), autoridade.ProtocoloDe(chave));
            std::string erros;
            EXPECT_TRUE(xml::ValidarXml(coluna("MDFE_XML"), SchemasMDFe + "/procMDFe_v3.00.xsd", erros)) << erros;
        } else {
            dialogs->ExpectMessage("O MDF-e não consta na SEFAZ", ui::mrOk);
            dm->ConsultarSituacaoMDFe(false, false);
            EXPECT_EQ(coluna("coalesce(MDFE_XML, 'nada') || coalesce(MDFE_XML_ENVIO, 'nada')"), "nadanada");
            EXPECT_TRUE(dm->PodeAlterar());
            dm->Alterar();
            C("INFORMACOES_COMPLEMENTARES").SetAsString("CORRIGIDO DEPOIS DO ENVIO");
            ASSERT_TRUE(dm->Gravar());
            dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
            dm->EmitirEImprimir();
            EXPECT_EQ(autoridade.Requisicoes("MDFeRecepcaoSinc"), ++enviados);
            EXPECT_EQ(coluna("SITUACAO || '/' || MDFE_PROTOCOLO_AUTORIZACAO"),
                      "0/" + autoridade.ProtocoloDe(coluna("MDFE_CHAVE")));
        }
    }
    semErros();
}

// A waterway manifest issued through the module: the authority checks its
// modal, which the manifest's schema leaves open, against the modal's own
// schema (semErros), and the document kept is valid.
TEST_F(EnvioManifestoTeste, AquaviarioEmitidoComOModalNoSeuEsquema) {
    dm->Novo();
    preencher(*dm);
    C("MODALIDADE").SetAsInteger(3);
    db::TDataSet& a = dm->dstAquaviario;
    if (!db::InEditModes(a.State())) a.Edit();
    a.FieldByName("IRIN")->SetAsString("PP1234");
    a.FieldByName("TIPO_EMBARCACAO")->SetAsInteger(1);
    a.FieldByName("CODIGO_EMBARCACAO")->SetAsString("9876543");
    a.FieldByName("NOME_EMBARCACAO")->SetAsString("BALSA UM");
    a.FieldByName("NUMERO_VIAGEM")->SetAsInteger(123);
    a.FieldByName("PORTO_EMBARQUE")->SetAsString("BRSSZ");
    a.FieldByName("PORTO_DESTINO")->SetAsString("BRRIO");
    a.FieldByName("TIPO_NAVEGACAO")->SetAsInteger(1);
    ASSERT_TRUE(dm->Gravar());
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirEImprimir();
    semErros();
    ASSERT_FALSE(C("MDFE_PROTOCOLO_AUTORIZACAO").AsString().empty());
    const std::string pedido = autoridade.Pedidos("MDFeRecepcaoSinc").back();
    EXPECT_NE(pedido.find("<aquav>"), std::string::npos) << pedido;
    EXPECT_NE(pedido.find("<xEmbar>BALSA UM</xEmbar>"), std::string::npos) << pedido;
    EXPECT_EQ(pedido.find("<rodo>"), std::string::npos);
    const std::string xml = Valor(bd, "select MDFE_XML from MANIFESTO where ID = " + C("ID").AsString());
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(xml, SchemasMDFe + "/procMDFe_v3.00.xsd", erros)) << erros;
    rtl::teste::GuardarAmostra("transporte", "mdfeProc-aquaviario.xml", xml);
}

TEST_F(EnvioManifestoTeste, EncerradoECanceladoPorEventoEConsultados) {
    auto emitido = [&] {
        rodoviario();
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        dm->EmitirEImprimir();
        ASSERT_FALSE(C("MDFE_PROTOCOLO_AUTORIZACAO").AsString().empty());
    };
    emitido();
    // Closing, authorised a moment ago: both questions.
    encerrarAutorizadoAgora();
    EXPECT_FALSE(coluna("MDFE_DATAHORA_ENCERRAMENTO").empty());
    EXPECT_EQ(dm->ConsultarSituacaoMDFe(false, false), 132);
    EXPECT_EQ(coluna("SITUACAO"), "5");
    const auto encerramento = autoridade.Pedidos("MDFeRecepcaoEvento").back();
    EXPECT_NE(encerramento.find("<cMun>3304557</cMun>"), std::string::npos) << "the first unloading city";
    // Closed on São Paulo's day, as its event is dated (also on a station in
    // UTC at a month's last evening, when the station's day is the next).
    const std::string dia = rtl::FormatDateTime("yyyy-mm-dd", AgoraNoFuso("SP", TTimeZoneConf()));
    EXPECT_NE(encerramento.find("<dtEnc>" + dia + "</dtEnc>"), std::string::npos) << encerramento;
    EXPECT_NE(encerramento.find("<dhEvento>" + dia + "T"), std::string::npos) << encerramento;
    EXPECT_FALSE(dm->PodeAlterar());

    emitido();
    const std::string id = C("ID").AsString();
    // A No at the confirmation sends nothing.
    dialogs->ExpectInput("Justificativa para o cancelamento:", std::string("MANIFESTO EMITIDO COM ERRO"));
    dialogs->ExpectMessage("Você informou a justificativa: MANIFESTO EMITIDO COM ERRO", ui::mrNo);
    const int eventos = autoridade.Requisicoes("MDFeRecepcaoEvento");
    dm->CancelarMDFe();
    EXPECT_EQ(autoridade.Requisicoes("MDFeRecepcaoEvento"), eventos);
    dialogs->ExpectInput("Justificativa para o cancelamento:", std::string("MANIFESTO EMITIDO COM ERRO"));
    dialogs->ExpectMessage("Confirma o cancelamento do MDF-e?", ui::mrYes);
    dialogs->ExpectMessage("135-", ui::mrOk);
    dm->CancelarMDFe();
    EXPECT_EQ(coluna("SITUACAO"), "1");
    EXPECT_FALSE(coluna("MDFE_PROTOCOLO_CANCELAMENTO").empty());
    EXPECT_EQ(dm->ConsultarSituacaoMDFe(false, false), 101);
    EXPECT_NE(autoridade.Pedidos("MDFeRecepcaoEvento").back().find("MANIFESTO EMITIDO COM ERRO"), std::string::npos);
    semErros();
}

// The carrier moved to Rio Branco (Acre, five hours behind UTC; its
// manifests are answered by the virtual authority, on Brasília's clock) for
// as long as the test lives.
class ManifestoNoAcre : public EnvioManifestoTeste {
protected:
    void SetUp() override {
        Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 1200401), "
                      "CEP = '69900-000' where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)",
                      "update PARAMETROS set INSCEST = '0100482300112' where EMPRESA = 1"});
        LiberarParametros();
        EnvioManifestoTeste::SetUp();
    }
    void TearDown() override {
        EnvioManifestoTeste::TearDown();
        Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 3550308), "
                      "CEP = '01310-100' where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)",
                      "update PARAMETROS set INSCEST = '110042490114' where EMPRESA = 1"});
        LiberarParametros();
    }
    // An instant some seconds ago as an authority writes it, on the clock of
    // the offset given in minutes ("Z" for UTC when `z`).
    static std::string instante(long segundosAtras, int minutos, bool z = false) {
        const std::time_t t = std::time(nullptr) - segundosAtras + minutos * 60;
        std::tm tm{};
        gmtime_r(&t, &tm);
        char b[40];
        std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S", &tm);
        if (z) return std::string(b) + "Z";
        return std::string(b) + rtl::Format("%s%.2d:%.2d", {minutos < 0 ? "-" : "+", std::abs(minutos) / 60,
                                                             std::abs(minutos) % 60});
    }
    // The manifest saved and sent, the authority answering that it was
    // authorised at the instant written `dhRecbto`.
    void autorizadoEm(const std::string& dhRecbto) {
        rodoviario();
        TAutoridadeFalsaMDFe::TPasso envio;
        envio.Servico = "MDFeRecepcaoSinc";
        envio.Resposta = [this, dhRecbto](const std::string&) {
            const auto& m = dm->MDFe().Manifestos()[0];
            const auto t = [](const std::string& tag, const std::string& v) { return "<" + tag + ">" + v + "</" + tag + ">"; };
            const std::string ret =
                "<retMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">" + t("tpAmb", "2") +
                t("cUF", "12") + t("verAplic", "SVRS-MDFe") + t("cStat", "100") +
                t("xMotivo", "Autorizado o uso do MDF-e") + "<protMDFe versao=\"3.00\"><infProt>" + t("tpAmb", "2") +
                t("verAplic", "SVRS-MDFe") + t("chMDFe", m.NumID()) + t("dhRecbto", dhRecbto) +
                t("nProt", "912270000054321") + t("digVal", m.MDFe().signature.DigestValue) + t("cStat", "100") +
                t("xMotivo", "Autorizado o uso do MDF-e") + "</infProt></protMDFe></retMDFe>";
            return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/"
                   "soap-envelope\"><soap:Body><mdfeRecepcaoResult xmlns=\"http://www.portalfiscal.inf.br/mdfe/wsdl/"
                   "MDFeRecepcaoSinc\">" + ret + "</mdfeRecepcaoResult></soap:Body></soap:Envelope>";
        };
        autoridade.Roteiro(envio);
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        dm->EmitirEImprimir();
        ASSERT_EQ(coluna("SITUACAO || '/' || MDFE_PROTOCOLO_AUTORIZACAO"), "0/912270000054321") << dhRecbto;
        ASSERT_EQ(C("MDFE_CHAVE").AsString().substr(0, 2), "12") << "the issuer's state";
    }
    // A column's date-time as stored.
    rtl::TDateTime guardado(const char* c) {
        rtl::TDateTime d = 0;
        EXPECT_TRUE(rtl::TryStrToDateTime(coluna(c), d)) << c << ": " << coluna(c);
        return d;
    }
};

// The 24 hours of the closing's warning count from the instant the
// authority wrote, whatever clock it wrote it on: a manifest of Acre
// authorised 23 h 55 min ago is warned of, one authorised 24 h 05 min ago is
// not, its authorisation written on Brasília's clock or in UTC (kept on the
// clock it was written on, it was warned of up to 26 hours, or 29 in UTC).
// The closing sent is dated, and kept, on Acre's day and clock.
TEST_F(ManifestoNoAcre, TheClosingsWarningCountsTheDayFromTheInstantTheAuthorityWrote) {
    const double minuto = 1.0 / (24 * 60);
    struct Caso {
        long segundosAtras;
        int minutos;
        bool z;
        bool avisado;
    };
    const long antes = 23 * 3600 + 55 * 60, depois = 24 * 3600 + 5 * 60;
    for (const Caso& c : {Caso{antes, -180, false, true}, Caso{depois, -180, false, false},
                          Caso{depois, 0, true, false}, Caso{antes, 0, true, true},
                          Caso{depois, -300, false, false}, Caso{antes, -240, false, true}}) {
        const std::string dhRecbto = instante(c.segundosAtras, c.minutos, c.z);
        SCOPED_TRACE(dhRecbto);
        autorizadoEm(dhRecbto);
        const rtl::TDateTime autorizado = AgoraNoFuso("AC", TTimeZoneConf()) - c.segundosAtras / 86400.0;
        EXPECT_NEAR(guardado("MDFE_DATAHORA_AUTORIZACAO"), autorizado, 2 * minuto) << "on Acre's clock";
        const int eventos = autoridade.Requisicoes("MDFeRecepcaoEvento");
        dialogs->ExpectMessage("Confirma o encerramento do MDF-e?", ui::mrYes);
        if (c.avisado) dialogs->ExpectMessage("MDF-e autorizado há menos de 24 horas", ui::mrNo);
        else dialogs->ExpectMessage("Resultado do processamento do evento obtido:\r\n\r\n135-", ui::mrOk);
        try {
            dm->EncerrarMDFe();
        } catch (const ui::EUnexpectedDialog& e) {
            ADD_FAILURE() << e.what();
        }
        if (dialogs->Pending() != 0) {
            ADD_FAILURE() << (c.avisado ? "not warned" : "warned") << ": " << dialogs->PendingDescription();
            dialogs->Clear();
        }
        if (c.avisado) {
            EXPECT_EQ(autoridade.Requisicoes("MDFeRecepcaoEvento"), eventos) << "a No sends nothing";
            EXPECT_EQ(coluna("SITUACAO"), "0");
            continue;
        }
        if (coluna("SITUACAO") != "5") {
            ADD_FAILURE() << "not closed";
            continue;
        }
        const rtl::TDateTime agora = AgoraNoFuso("AC", TTimeZoneConf());
        EXPECT_NEAR(guardado("MDFE_DATAHORA_ENCERRAMENTO"), agora, 2 * minuto) << "on Acre's clock";
        const std::string dia = rtl::FormatDateTime("yyyy-mm-dd", guardado("MDFE_DATAHORA_ENCERRAMENTO"));
        const std::string pedido = autoridade.Pedidos("MDFeRecepcaoEvento").back();
        EXPECT_NE(pedido.find("<dtEnc>" + dia + "</dtEnc>"), std::string::npos) << pedido;
        EXPECT_NE(pedido.find("<dhEvento>" + dia + "T"), std::string::npos) << pedido;
        EXPECT_NE(pedido.find("-05:00</dhEvento>"), std::string::npos) << pedido;
        rtl::teste::GuardarAmostra("transport", "eventoMDFe-encerramento-acre.xml", pedido);
    }
    semErros();
}

// A manifest of Acre cancelled: the authority registers it on Brasília's
// clock, the manifest keeps it on Acre's (also at 23:50 of a month's last
// day in Acre, when Brasília is on the next month's first).
TEST_F(ManifestoNoAcre, ACancellationIsKeptOnAcresClock) {
    const double minuto = 1.0 / (24 * 60);
    rodoviario();
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirEImprimir();
    ASSERT_EQ(C("MDFE_CHAVE").AsString().substr(0, 2), "12");
    EXPECT_NEAR(guardado("MDFE_DATAHORA_AUTORIZACAO"), AgoraNoFuso("AC", TTimeZoneConf()), 2 * minuto);
    dialogs->ExpectInput("Justificativa para o cancelamento:", std::string("MANIFESTO EMITIDO COM ERRO"));
    dialogs->ExpectMessage("Confirma o cancelamento do MDF-e?", ui::mrYes);
    dialogs->ExpectMessage("135-", ui::mrOk);
    dm->CancelarMDFe();
    ASSERT_EQ(coluna("SITUACAO"), "1");
    const rtl::TDateTime agora = AgoraNoFuso("AC", TTimeZoneConf());
    EXPECT_NEAR(guardado("MDFE_DATAHORA_CANCELAMENTO"), agora, 2 * minuto) << "on Acre's clock";
    EXPECT_EQ(std::floor(guardado("MDFE_DATAHORA_CANCELAMENTO")), std::floor(agora)) << "on Acre's day";
    const std::string pedido = autoridade.Pedidos("MDFeRecepcaoEvento").back();
    EXPECT_NE(pedido.find("<cOrgao>12</cOrgao>"), std::string::npos) << pedido;
    EXPECT_NE(pedido.find("-05:00</dhEvento>"), std::string::npos) << pedido;
    rtl::teste::GuardarAmostra("transport", "eventoMDFe-cancelamento-acre.xml", pedido);
    semErros();
}

// On its last day, a minute after the certificate's end (the station in São
// Paulo), no road of the manifest signs with it: sent, kept signed in
// contingency, closed or cancelled by event. Each tells when it ended, on
// the state's clock, and to load a new one; nothing is signed, sent or
// kept. A minute before its end the manifest was authorised.
TEST_F(EnvioManifestoTeste, NadaSeAssinaComOCertificadoVencidoHaUmMinuto) {
    const rtl::test::TZonaDefinida estacao("America/Sao_Paulo");
    rtl::TDateTime agora = 0;
    auto relogio = [&] { dm->MDFe().SSL().Agora = [&agora] { return agora; }; };
    relogio();
    const rtl::TDateTime fim = dm->MDFe().SSL().CertDataVenc();
    const rtl::TDateTime minuto = 1.0 / (24 * 60);
    agora = fim - minuto;
    rodoviario();
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirEImprimir();
    const std::string autorizado = C("ID").AsString();
    ASSERT_EQ(coluna("SITUACAO"), "0");
    previstas.clear();

    agora = fim + minuto;
    const int envios = autoridade.Requisicoes("MDFeRecepcaoSinc");
    const int eventos = autoridade.Requisicoes("MDFeRecepcaoEvento");
    auto noAutorizado = [&] {
        novoModulo();
        relogio();
        ASSERT_TRUE(dm->Localizar("ID", autorizado));
    };
    const std::vector<teste::TCaminhoAssinado> casos = {
        {"enviado", [&] { rodoviario(); dm->EmitirEImprimir(); }},
        {"contingência", [&] { rodoviario(2); dm->EmitirEImprimir(); }},
        {"encerramento",
         [&] {
             noAutorizado();
             dialogs->ExpectMessage("Confirma o encerramento do MDF-e?", ui::mrYes)
                 .ExpectMessage("MDF-e autorizado há menos de 24 horas", ui::mrYes);
             dm->EncerrarMDFe();
         }},
        {"cancelamento",
         [&] {
             noAutorizado();
             dialogs->ExpectInput("Justificativa para o cancelamento:", std::string("MANIFESTO EMITIDO COM ERRO"))
                 .ExpectMessage("Confirma o cancelamento do MDF-e?", ui::mrYes);
             dm->CancelarMDFe();
         }},
    };
    teste::ConferirRecusados(casos, fim);
    EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO where ID <> " + autorizado + " and MDFE_XML is not null"), "0");
    EXPECT_EQ(autoridade.Requisicoes("MDFeRecepcaoSinc"), envios);
    EXPECT_EQ(autoridade.Requisicoes("MDFeRecepcaoEvento"), eventos);
    EXPECT_EQ(Valor(bd, "select SITUACAO from MANIFESTO where ID = " + autorizado), "0");
    EXPECT_TRUE(previstas.empty()) << "nothing printed";
    semErros();
}

TEST_F(EnvioManifestoTeste, SemChaveNaoCancela) {
    rodoviario(2);
    dialogs->ExpectMessage("168 horas", ui::mrYes);
    dm->EmitirEImprimir();
    // The authority does not know it: the query answers 217 and there is
    // still no key.
    dialogs->ExpectMessage("Deseja fazer a consulta da situação do MDF-e?", ui::mrYes);
    try {
        dm->CancelarMDFe();
        ADD_FAILURE() << "cancelled without a key";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("MDF-e sem chave de acesso"), std::string::npos) << e.what();
    }
    EXPECT_EQ(autoridade.Requisicoes("MDFeRecepcaoEvento"), 0);
}

// Three manifests signed in contingency: the first authorised, the second
// refused (an error, not an authorisation), the third authorised; then a
// run stopped at once by the answer 656.
TEST_F(EnvioManifestoTeste, PendentesDeContingenciaAutorizadosContandoRecusaComoErro) {
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        rodoviario(2);
        dialogs->ExpectMessage("168 horas", ui::mrYes);
        dm->EmitirEImprimir();
        ids.push_back(C("ID").AsString());
    }
    novoModulo();
    autoridade.Roteiro({"MDFeRecepcaoSinc", 0});
    autoridade.Roteiro({"MDFeRecepcaoSinc", 539});
    dialogs->ExpectMessage("2 manifestos autorizados\r\n1 manifestos com erro na autorização", ui::mrOk);
    dm->AutorizarMDFePendentes();
    auto situacao = [&](const std::string& id) {
        return Valor(bd, "select SITUACAO || '/' || coalesce(MDFE_PROTOCOLO_AUTORIZACAO, '') from MANIFESTO where ID = " + id);
    };
    EXPECT_EQ(situacao(ids[1]), "0/") << "refused: left to be sent again";
    for (const std::string& id : {ids[0], ids[2]}) {
        const std::string chave = rtl::Trim(Valor(bd, "select MDFE_CHAVE from MANIFESTO where ID = " + id));
        EXPECT_EQ(situacao(id), "0/" + autoridade.ProtocoloDe(chave));
        std::string erros;
        EXPECT_TRUE(xml::ValidarXml(Valor(bd, "select MDFE_XML from MANIFESTO where ID = " + id),
                                    SchemasMDFe + "/procMDFe_v3.00.xsd", erros))
            << erros;
    }
    EXPECT_EQ(autoridade.Requisicoes("MDFeConsulta"), 3) << "each queried before its sending";
    // 656 stops the run with its message and no summary.
    novoModulo();
    autoridade.Roteiro({"MDFeConsulta", 656});
    try {
        dm->AutorizarMDFePendentes();
        ADD_FAILURE() << "went on";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Consumo indevido detectado. Tente novamente em 1 hora");
    }
    EXPECT_EQ(situacao(ids[1]), "0/");
    // Nothing left: said so.
    novoModulo();
    Executar(bd, {"update MANIFESTO set SITUACAO = 1 where ID = " + ids[1]});
    dialogs->ExpectMessage("Nenhum MDF-e pendente de autorização", ui::mrOk);
    dm->AutorizarMDFePendentes();
}

// Through their dialogs a driver, two documents of one inclusion and a
// payment are recorded for sending by event, then sent (135), their XML
// kept in the repository, and printed.
TEST_F(EnvioManifestoTeste, CondutorDocumentosEPagamentoPelosDialogosEnviadosPorEvento) {
    rodoviario(1, 2);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirEImprimir();
    const std::string id = C("ID").AsString();
    const std::string chave = rtl::Trim(C("MDFE_CHAVE").AsString());
    ASSERT_EQ(chave.size(), 44u);
    // The manifest of a shop carrying its own goods carries its NF-e keys.
    {
        const std::string xml = coluna("MDFE_XML");
        std::string erros;
        EXPECT_TRUE(xml::ValidarXml(xml, SchemasMDFe + "/procMDFe_v3.00.xsd", erros)) << erros;
        rtl::teste::GuardarAmostra("transport", "mdfeProc-carga-propria.xml", xml);
        for (int n : {1, 2})
            EXPECT_NE(xml.find("<infNFe><chNFe>" + ChaveDocumento(55, n) + "</chNFe>"), std::string::npos) << xml;
        EXPECT_EQ(xml.find("<infCTe>"), std::string::npos);
    }

    // A refused CPF shows the dialog again with what was typed.
    int vezes = 0;
    auto condutor = [&](const char* cpf) {
        return [&, cpf](ui::TCustomForm& f) {
            auto& d = dynamic_cast<TdlgInclusaoCondutorMDFe&>(f);
            ++vezes;
            if (vezes == 1) d.edNome->SetText("SEGUNDO MOTORISTA");
            d.edCpf->SetText(cpf);
            f.SetModalResult(ui::mrOk);
        };
    };
    dialogs->ExpectModal("dlgInclusaoCondutorMDFe", condutor("11144477700"));
    dialogs->ExpectMessage("CPF inválido", ui::mrOk);
    dialogs->ExpectModal("dlgInclusaoCondutorMDFe", condutor("11144477735"));
    dm->IncluirCondutor();
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(Valor(bd, "select NOME || '/' || TIPO_ENVIO || '/' || SEQUENCIAL_EVENTO from MANIFESTO_MOTORISTAS where "
                        "CPF = '11144477735' and ID = " + id),
              "SEGUNDO MOTORISTA/2/1");

    // Each new line's name typed is sought in the cities register.
    dialogs->ExpectModal("dlgInclusaoDFeMDFe", [&](ui::TCustomForm& f) {
        for (int i = 0; i < 2; ++i) dialogs->ExpectModal("FormPesquisar", EscolherNaPesquisa("IBGE", "3304557"));
        auto& d = dynamic_cast<TdlgInclusaoDFeMDFe&>(f);
        EXPECT_EQ(d.MunicipioCarregamento(), Valor(bd, "select CIDADE from CIDADES where IBGE = 3550308"));
        EXPECT_EQ(d.UFCarregamento(), "SP");
        const std::string rio = Valor(bd, "select CIDADE from CIDADES where IBGE = 3304557");
        for (int n : {7, 8}) {
            dm->cdsInclusaoDFe.Append();
            dm->cdsInclusaoDFe.FieldByName("UF_DESCARREGAMENTO")->SetAsString("RJ");
            dm->cdsInclusaoDFe.FieldByName("MUNICIPIO_DESCARREGAMENTO")->SetAsString(rio);
            dm->cdsInclusaoDFe.FieldByName("CHAVE_DFE")->SetAsString(ChaveDocumento(55, n));
            dm->cdsInclusaoDFe.Post();
        }
        f.SetModalResult(ui::mrOk);
    });
    dm->IncluirDFe();
    EXPECT_EQ(Valor(bd, "select count(*) || '/' || min(SEQUENCIAL_EVENTO) || '/' || max(MODELO) from MANIFESTO_DFE "
                        "where TIPO_ENVIO = 2 and ID = " + id),
              "2/1/55");

    dialogs->ExpectModal("dlgPagamentoMDFe", [&](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgPagamentoMDFe&>(f);
        EXPECT_EQ(d.QuantidadeViagens(), 1);
        d.SetNumeroViagem(3);
        d.BotoesPagamento->btnNovo->Click();
        db::TDataSet& p = dm->cdsPagamento;
        p.FieldByName("CPF_CNPJ")->SetAsString("33.000.167/0001-01");
        p.FieldByName("NOME")->SetAsString("REMETENTE INDUSTRIA SA");
        p.FieldByName("VALOR_CONTRATO")->SetAsFloat(900);
        p.FieldByName("TIPO_PAGAMENTO")->SetAsInteger(1);
        EXPECT_TRUE(d.edAdiantamento->Enabled()) << "in instalments";
        p.FieldByName("VALOR_ADIANTAMENTO")->SetAsFloat(100);
        p.Post();
        linha(dm->cdsComponentePagamento, {{"TIPO", "01"}, {"VALOR", 900}});
        linha(dm->cdsParcelaPagamento, {{"DATA_VENCIMENTO", rtl::Date() + 15}, {"VALOR", 800}});
        linha(dm->cdsBancoPagamento, {{"CHAVE_PIX", "pix@transportes.com.br"}, {"AGENCIA", "1234"}});
        f.SetModalResult(ui::mrOk);
    });
    dm->GerarPagamentoMDFe();
    EXPECT_EQ(coluna("MDFE_TIPO_ENVIO_PAGAMENTO || '/' || MDFE_NUMERO_VIAGEM"), "2/3");
    EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO_PAGAMENTO where ID = " + id), "2") << "added to the one it had";
    EXPECT_EQ(Valor(bd, "select trim(coalesce(NUMBANCO, '-')) || '/' || AGENCIA from MANIFESTO_PAGAMENTO_BANCO where "
                        "ITEM = 2 and ID = " + id),
              "-/1234")
        << "no bank number: agency and PIX key kept";

    ASSERT_TRUE(dm->dstMotoristas.Locate("TIPO_ENVIO", rtl::Variant(2)));
    dialogs->ExpectMessage("135-", ui::mrOk);
    dm->EnviarInclusaoCondutor();
    ASSERT_TRUE(dm->dstMotoristas.Locate("TIPO_ENVIO", rtl::Variant(2)));
    EXPECT_FALSE(dm->dstMotoristas.FieldByName("PROTOCOLO_AUTORIZACAO")->AsString().empty());
    ASSERT_TRUE(dm->TabelaDetalhe.Locate("DFE_CHAVE", rtl::Variant(ChaveDocumento(55, 7))));
    dialogs->ExpectMessage("135-", ui::mrOk);
    dm->EnviarInclusaoDFe();
    const std::string dfe = autoridade.Pedidos("MDFeRecepcaoEvento").back();
    EXPECT_NE(dfe.find(ChaveDocumento(55, 8)), std::string::npos) << "one event for both documents";
    EXPECT_EQ(Valor(bd, "select count(distinct PROTOCOLO_AUTORIZACAO) || '/' || count(*) from MANIFESTO_DFE where "
                        "TIPO_ENVIO = 2 and REPOSITORIO_ID is not null and ID = " + id),
              "1/2");
    dialogs->ExpectMessage("135-", ui::mrOk);
    dm->EnviarPagamentoMDFe();
    EXPECT_FALSE(coluna("MDFE_PROTOCOLO_PAGAMENTO").empty());
    const std::string pagamento = autoridade.Pedidos("MDFeRecepcaoEvento").back();
    EXPECT_NE(pagamento.find("<PIX>pix@transportes.com.br</PIX>"), std::string::npos);
    EXPECT_NE(pagamento.find("<nroViagem>00003</nroViagem>"), std::string::npos);
    EXPECT_EQ(Valor(bd, "select count(*) from REPOSITORIO_XML r where r.ID in (select REPOSITORIO_ID from "
                        "MANIFESTO_MOTORISTAS union select REPOSITORIO_ID from MANIFESTO_DFE union select "
                        "MDFE_PAGAMENTO_XML_ID from MANIFESTO) and r.ARQUIVO_XML containing '" + chave + "'"),
              "3");
    semErros();
    // Printed from the repository.
    previstas.clear();
    ASSERT_TRUE(dm->dstMotoristas.Locate("TIPO_ENVIO", rtl::Variant(2)));
    dm->ImprimirInclusaoCondutor();
    ASSERT_TRUE(dm->TabelaDetalhe.Locate("DFE_CHAVE", rtl::Variant(ChaveDocumento(55, 7))));
    dm->ImprimirInclusaoDFe();
    dm->ImprimirPagamento();
    EXPECT_EQ(previstas.size(), 3u);
    // A row that travels inside the manifest is no event.
    ASSERT_TRUE(dm->dstMotoristas.Locate("TIPO_ENVIO", rtl::Variant(1)));
    EXPECT_THROW(dm->EnviarInclusaoCondutor(), rtl::Exception);
}

// The register's window from the main menu, as a user opens it.
constexpr char kItemManifesto[] = "ManifestodeDocumentosFiscais1";
using ImportacaoCorpusManifesto =
    TImportacaoPelaJanela<EnvioManifestoTeste, TFormManifesto, RegistrarTelasManifesto, kItemManifesto>;

// MDF-e of each modal of every shape their layouts allow, made by a walk of
// the official schemas (every optional group taken and left, every
// choice's branch, repeated elements at their least, a few and their most)
// in UTF-8, ISO-8859-1 and UTF-16, judged by xmllint against the manifest's
// schema and the modal's, not by the build's tables, each in its
// authorisation, chosen at once in the register's "Importar XML": every
// manifest is recorded (one without its protocol and those of another
// company, of an alphanumeric CNPJ, after their questions, a Yes each; a No
// to one of them stores nothing), the keys of its documents as written
// (their issuers' CNPJs of letters or digits alike), each city new to the register asked about once and registered
// on a Yes, found at the next manifests; its number, modal, cargo's value
// and weight, cities, documents and route what the file says, read apart.
// A manifest whose new city is declined is refused naming it, nothing
// stored. Each single mutation xmllint refuses, chosen alone, is refused
// naming what it changed, and no table changes. Seeded.
TEST_F(ImportacaoCorpusManifesto, EverySoundManifestOfEachModalIsRecordedAndEachForbiddenMutationRefusedByName) {
    ASSERT_NE(form, nullptr);
    const std::vector<std::pair<std::string, std::string>> modais = {{"rodo", "mdfeModalRodoviario_v3.00.xsd"},
                                                                     {"aereo", "mdfeModalAereo_v3.00.xsd"},
                                                                     {"aquav", "mdfeModalAquaviario_v3.00.xsd"},
                                                                     {"ferrov", "mdfeModalFerroviario_v3.00.xsd"}};
    const auto corpus = GerarCorpusRecebido(
        {.Fonte = QUARV_SOURCE_DIR,
         .Pasta = SchemasMDFe,
         .Esquema = "mdfe_v3.00.xsd",
         .Raiz = "MDFe",
         .Tipo = &DocumentoMDFe,
         .Modais = modais,
         .VersaoModal = "3.00",
         .Quantos = 24,
         .Saida = pastas.raiz + "/corpus",
         .Mais = {},
         .Acerto = std::string(QUARV_SOURCE_DIR) + "/business/transport/testdata/acerto_transporte_registro.py"});
    const auto [sons, mutacoes, foraDoEsquema] = xml::teste::Separar(corpus);
    ASSERT_EQ(foraDoEsquema, "");
    // The cities a manifest names, unloading ones first, each with its state.
    const auto cidades = [](const xml::TXmlNode& inf) {
        std::vector<std::string> r;
        const xml::TXmlNode ide = inf.Child("ide");
        for (const xml::TXmlNode& u : inf.Child("infDoc").Children("infMunDescarga"))
            r.push_back(u.Child("xMunDescarga").Text() + " - " + ide.Child("UFFim").Text());
        for (const xml::TXmlNode& c : ide.Children("infMunCarrega"))
            r.push_back(c.Child("xMunCarrega").Text() + " - " + ide.Child("UFIni").Text());
        return r;
    };
    const auto vazia = LinhasDasTabelas(bd);

    // New cities, the unloading ones registered on a Yes and then the first
    // loading one (renamed) declined: the manifest refused, and none of them
    // registered.
    {
        const std::string novo = pastas.raiz + "/corpus/cidade-recusada.xml";
        bool escrito = false;
        for (size_t i = 0; i < sons.size() && !escrito; ++i)
            escrito = i % 5 != 3 && Trocado(sons[i].Arquivo, novo, "<xMunCarrega>", "<xMunCarrega>CIDADE RECUSADA ", "MDFe");
        ASSERT_TRUE(escrito);
        const std::string a = NoProtocolo(novo, ProtocoloMDFe, true);
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(rtl::ReadFileBytes(a));
        importar({a}, [&] {
            std::set<std::string> perguntadas;
            for (const std::string& c : cidades(doc.Root().Find("infMDFe"))) {
                if (!perguntadas.insert(c).second) continue;
                const bool recusada = c.rfind("CIDADE RECUSADA ", 0) == 0;
                dialogs->ExpectMessage("Cidade " + c + " não encontrada. Cadastrar agora?", recusada ? ui::mrNo : ui::mrYes);
                if (recusada) break;
            }
            dialogs->ExpectMessage("Ocorreu um erro ao carregar o arquivo " + a + "\r\rMensagem: Cidade CIDADE RECUSADA ", ui::mrYes)
                .ExpectMessage("Importação concluída. 0 registros importados", ui::mrOk);
        });
        size_t perguntas = 0;
        for (const auto& m : dialogs->Shown()) perguntas += m.Text.find("Cadastrar agora?") != std::string::npos;
        EXPECT_GT(perguntas, 1u) << "no city was answered Yes before the one declined";
        // Every table as it was, the settings' too: the defaults a setting
        // writes at its first read are written as the register's module
        // starts, before any file is chosen, and a refused manifest writes none.
        EXPECT_EQ(TabelasMudadas(vazia, LinhasDasTabelas(bd)), "");
    }

    std::vector<std::string> arquivos;
    for (size_t i = 0; i < sons.size(); ++i) arquivos.push_back(NoProtocolo(sons[i].Arquivo, ProtocoloMDFe, i != 4));
    std::set<std::string> conhecidas;
    importar(arquivos, [&] {
        int esperados = 0;
        for (size_t i = 0; i < sons.size(); ++i) {
            if (i == 4)
                dialogs->ExpectMessage("Arquivo é um MDF-ee não processado. Não consta chave do MDF-e", ui::mrYes);
            if (i % 5 == 3)
                dialogs->ExpectMessage("CNPJ do Emitente do MDF-e (TR.4NS.P0R/T001-88 - ", i == 8 ? ui::mrNo : ui::mrYes);
            if (i == 8) continue;
            ++esperados;
            const xml::TXmlDocument doc = xml::TXmlDocument::Parse(rtl::ReadFileBytes(arquivos[i]));
            for (const std::string& c : cidades(doc.Root().Find("infMDFe")))
                if (conhecidas.insert(c).second)
                    dialogs->ExpectMessage("Cidade " + c + " não encontrada. Cadastrar agora?", ui::mrYes);
        }
        dialogs->ExpectMessage("Importação concluída. " + std::to_string(esperados) + " registros importados", ui::mrOk);
    });
    const auto depois = LinhasDasTabelas(bd);
    std::set<std::string> vistos;
    int chavesAlfanumericas = 0;
    for (size_t i = 0; i < sons.size(); ++i) {
        SCOPED_TRACE(arquivos[i]);
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(rtl::ReadFileBytes(arquivos[i]));
        const xml::TXmlNode inf = doc.Root().Find("infMDFe"), ide = inf.Child("ide");
        const std::string id = LinhaDoImportado(bd, "MANIFESTO", "MDFE_CHAVE", inf.Attribute("Id").substr(4),
                                                 ide.Child("nMDF").Text(), i == 4, i == 8);
        if (id.empty()) continue;
        const std::string onde = " where ID = " + id;
        EXPECT_EQ(Valor(bd, "select NUMERO || '|' || trim(SERIE) || '|' || trim(MODELO) || '|' || MODALIDADE from MANIFESTO" + onde),
                  ide.Child("nMDF").Text() + "|" + ide.Child("serie").Text() + "|" + ide.Child("mod").Text() + "|" +
                      ide.Child("modal").Text());
        const xml::TXmlNode tot = inf.Child("tot");
        EXPECT_DOUBLE_EQ(NumeroDoBanco(Valor(bd, "select VALOR_TOTAL_CARGA from MANIFESTO" + onde)), NumeroDoTexto(tot.Child("vCarga")));
        EXPECT_NEAR(NumeroDoBanco(Valor(bd, "select PESOB_TOTAL from MANIFESTO" + onde)), NumeroDoTexto(tot.Child("qCarga")), 1e-4);
        size_t documentos = 0;
        for (const xml::TXmlNode& u : inf.Child("infDoc").Children("infMunDescarga"))
            documentos += u.Children("infCTe").size() + u.Children("infNFe").size() + u.Children("infMDFeTransp").size();
        EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO_DFE" + onde), std::to_string(documentos));
        // Each document's key as the file wrote it: its issuer's CNPJ of
        // letters or digits alike.
        for (const xml::TXmlNode& u : inf.Child("infDoc").Children("infMunDescarga"))
            for (const auto& [grupo, chave] : {std::pair{"infCTe", "chCTe"}, {"infNFe", "chNFe"}, {"infMDFeTransp", "chMDFe"}})
                for (const xml::TXmlNode& d : u.Children(grupo)) {
                    const std::string k = d.ChildText(chave);
                    EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO_DFE" + onde + " and DFE_CHAVE = '" + k + "'"), "1") << k;
                    chavesAlfanumericas += k.find_first_not_of("0123456789") != std::string::npos;
                }
        EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO_MUNICIPIOS" + onde + " and TIPO = 1"),
                  std::to_string(inf.Child("infDoc").Children("infMunDescarga").size()));
        EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO_MUNICIPIOS" + onde + " and TIPO = 0"),
                  std::to_string(ide.Children("infMunCarrega").size()));
        EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO_PERCURSO" + onde), std::to_string(ide.Children("infPercurso").size()));
        if (const xml::TXmlNode m = inf.Find("infModal")) vistos.insert(m.FirstChild().LocalName());
    }
    for (const auto& [elemento, arquivo] : modais) EXPECT_TRUE(vistos.count(elemento)) << elemento << " never recorded";
    EXPECT_GE(chavesAlfanumericas, 10) << "few keys of an alphanumeric CNPJ recorded";
    for (const std::string& c : conhecidas)
        EXPECT_EQ(Valor(bd, "select count(*) from CIDADES where CIDADE || ' - ' || UF = '" + c + "'"), "1") << c;

    const std::string escritas = TabelasMudadas(vazia, depois);
    EXPECT_NE(escritas.find("MANIFESTO:"), std::string::npos) << escritas;
    EXPECT_GE(RecusarMutacoes(mutacoes, ProtocoloMDFe, depois), 48);
}

// An issued manifest's file imported into a register without it builds the
// same document again; a stored key, a file that is no MDF-e and a city
// the user does not register stop the import.
TEST_F(EnvioManifestoTeste, ImportadoConstroiOMesmoDocumento) {
    rodoviario();
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirEImprimir();
    const std::string chave = rtl::Trim(C("MDFE_CHAVE").AsString());
    const std::string xml = coluna("MDFE_XML");
    const std::string arquivo = pastas.raiz + "/" + chave + "-mdfe.xml";
    rtl::WriteFileBytes(arquivo, xml);
    auto erroDe = [&](const std::string& f) {
        try {
            dm->ImportarMDFe(f);
        } catch (const rtl::Exception& e) {
            return std::string(e.what());
        }
        return std::string("importado");
    };
    EXPECT_EQ(erroDe(arquivo), "MDF-e '" + chave + "' já está cadastrada");
    rtl::WriteFileBytes(pastas.raiz + "/outro.xml", "<nfeProc><NFe/></nfeProc>");
    EXPECT_EQ(erroDe(pastas.raiz + "/outro.xml"), "Este não é um arquivo de MDF-e válido");
    EXPECT_EQ(erroDe(pastas.raiz + "/nenhum.xml"), "Arquivo " + pastas.raiz + "/nenhum.xml não existe");

    Executar(bd, {"delete from MANIFESTO", "delete from NFE_CODIGO where MODELO = '58'"});
    novoModulo();
    // The second unloading city renamed.
    std::string outraCidade = xml;
    const size_t i = outraCidade.find("<xMunDescarga>", outraCidade.find("<xMunDescarga>") + 1) + 14;
    outraCidade.replace(i, outraCidade.find('<', i) - i, "CIDADE NOVA");
    rtl::WriteFileBytes(pastas.raiz + "/cidade.xml", outraCidade);
    dialogs->ExpectMessage("Cidade CIDADE NOVA - RJ não encontrada. Cadastrar agora?", ui::mrNo);
    EXPECT_EQ(erroDe(pastas.raiz + "/cidade.xml"), "Cidade CIDADE NOVA - RJ não encontrada");
    EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO"), "0");

    ASSERT_TRUE(dm->ImportarMDFe(arquivo));
    EXPECT_EQ(C("SITUACAO").AsInteger(), 0);
    EXPECT_EQ(rtl::Trim(C("MDFE_CHAVE").AsString()), chave);
    EXPECT_EQ(coluna("MDFE_PROTOCOLO_AUTORIZACAO"), autoridade.ProtocoloDe(chave));
    EXPECT_EQ(Valor(bd, "select list(TIPO || ':' || trim(PLACA), ' ') from (select TIPO, PLACA from MANIFESTO_VEICULOS "
                        "order by ITEM)"),
              "0:ABC1D23 1:DEF4G56")
        << "the trailer kept as a trailer";
    EXPECT_EQ(Valor(bd, "select CHAVE_PIX from MANIFESTO_PAGAMENTO_BANCO"), "pix@transportes.com.br");
    // Built again from the imported rows: the same manifest, under the same key.
    dm->GerarMDFe();
    auto infMDFe = [](const std::string& x) {
        const size_t i = x.find("<infMDFe");
        return x.substr(i, x.find("</infMDFe>") + 10 - i);
    };
    EXPECT_EQ(infMDFe(dm->MDFe().Manifestos()[0].XMLOriginal()), infMDFe(xml));
}

// Every decimal and group the MDF-e layout requires (as the build's tables
// of its schema say), taken out of the company's own issued manifest in turn
// and the manifest signed again, and an empty total: the import refuses each
// naming the field, before any question, and stores nothing; the manifest
// itself is imported.
TEST_F(EnvioManifestoTeste, ImportacaoRecusaCadaCampoObrigatorioAusente) {
    rodoviario();
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirEImprimir();
    const std::string emitido = coluna("MDFE_XML");
    Executar(bd, {"delete from MANIFESTO", "delete from NFE_CODIGO where MODELO = '58'"});
    novoModulo();
    const std::vector<xml::teste::TSemCampo> casos = xml::teste::SemCadaCampoObrigatorio(
        emitido, xml::TLeiaute::MDFe300, SchemasMDFe + "/mdfe_v3.00.xsd", "MDFe", [](const std::string& x) {
            return xml::teste::Reassinar(x, CertificadoEmitenteMDFe(), "MDFe", "infMDFe");
        });
    // The road modal's own (its layout's) among them.
    for (const char* c : {"ide", "infMunCarrega", "emit", "enderEmit", "infModal", "infDoc", "tot", "vCarga", "qCarga",
                          "rodo", "veicTracao", "placa", "tara", "condutor", "tpRod", "tpCar"}) {
        bool achado = false;
        for (const auto& k : casos) achado = achado || k.Campo == c;
        EXPECT_TRUE(achado) << c << " is not among the required fields found";
    }
    const std::string arquivo = pastas.raiz + "/sem-campo-mdfe.xml";
    const size_t mostrados = dialogs->Shown().size();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caminho);
        rtl::WriteFileBytes(arquivo, c.Texto);
        std::string erro = "importado";
        try {
            dm->ImportarMDFe(arquivo);
        } catch (const rtl::Exception& e) {
            erro = e.what();
        }
        EXPECT_TRUE(erro.starts_with("Documento fiscal recusado: ") && xml::teste::Nomeia(erro, c.Campo)) << erro;
        EXPECT_NE(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
    }
    // An empty total, named as well.
    rtl::WriteFileBytes(arquivo, xml::teste::Reassinar(xml::teste::ComValor(emitido, "vCarga", ""),
                                                       CertificadoEmitenteMDFe(), "MDFe", "infMDFe"));
    try {
        dm->ImportarMDFe(arquivo);
        ADD_FAILURE() << "imported";
    } catch (const rtl::Exception& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Documento fiscal recusado: Valor inválido em vCarga: ''"))
            << e.what();
    }
    // A modal's value not of its form, and a file of the layout before (1.00).
    const std::string antigo = rtl::StringReplace(
        rtl::StringReplace(emitido, "versao=\"3.00\"", "versao=\"1.00\"", rtl::rfReplaceAll), "versaoModal=\"3.00\"",
        "versaoModal=\"1.00\"", rtl::rfReplaceAll);
    const std::string tara = emitido.substr(emitido.find("<tara>") + 6, emitido.find("</tara>") - emitido.find("<tara>") - 6);
    for (const auto& [texto, esperado] : std::vector<std::pair<std::string, std::string>>{
             {xml::teste::ComValor(emitido, "tara", tara + ".5"),
              "Documento fiscal recusado: Valor inválido em tara: '" + tara + ".5'"},
             {antigo, "Documento fiscal recusado: Versão 1.00 do leiaute do MDF-e não é aceita: o sistema lê somente a "
                      "versão 3.00 (em /MDFe/infMDFe/@versao)"}}) {
        rtl::WriteFileBytes(arquivo, xml::teste::Reassinar(texto, CertificadoEmitenteMDFe(), "MDFe", "infMDFe"));
        std::string erro = "importado";
        try {
            dm->ImportarMDFe(arquivo);
        } catch (const rtl::Exception& e) {
            erro = e.what();
        }
        EXPECT_TRUE(erro.starts_with(esperado)) << erro;
    }
    EXPECT_EQ(dialogs->Shown().size(), mostrados);
    EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO"), "0");
    rtl::WriteFileBytes(arquivo, emitido);
    ASSERT_TRUE(dm->ImportarMDFe(arquivo));
}

// The DAMDFE by e-mail: the first address the recipient, the next ones
// copies, a last part without "@" dropped; the XML and the PDF attached.
TEST_F(EnvioManifestoTeste, EmailComXMLEPDF) {
    rodoviario();
    dm->Desistir(true);
    try {
        dm->EnviarEmailMDFe("a@b.com.br");
        ADD_FAILURE() << "sent without XML";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "MDF-e não foi gerado");
    }
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirEImprimir();
    const std::string chave = rtl::Trim(C("MDFE_CHAVE").AsString());
    dialogs->ExpectMessage("copia@cliente.com.br", ui::mrYes).ExpectInput("Senha do SMTP", std::string("segredo"));
    dm->EnviarEmailMDFe("compras@cliente.com.br; copia@cliente.com.br; obs");
    const auto recebidos = smtp.Recebidos();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_TRUE(recebidos[0].Tls);
    EXPECT_EQ(recebidos[0].Para, (std::vector<std::string>{"compras@cliente.com.br", "copia@cliente.com.br"}));
    EXPECT_NE(recebidos[0].Dados.find(chave + "-mdfe.xml"), std::string::npos);
    EXPECT_NE(recebidos[0].Dados.find(chave + "-mdfe.pdf"), std::string::npos);
    EXPECT_NE(recebidos[0].Dados.find("MDF-e: " + chave), std::string::npos);
}

// What an imported file's groups become, as a table: the situation by the
// protocol, a vehicle's owner, insurance by the contracting party, a CEP
// with a leading zero, a city made on request.
TEST_F(EnvioManifestoTeste, ImportacaoPorCasos) {
    rodoviario();
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dm->EmitirEImprimir();
    const std::string xml = coluna("MDFE_XML");
    auto trocar = [](std::string x, const std::string& de, const std::string& para) {
        const size_t i = x.find(de);
        if (i != std::string::npos) x.replace(i, de.size(), para);
        return x;
    };
    std::string sem = xml;
    sem.erase(sem.find("<protMDFe"), sem.find("</protMDFe>") + 11 - sem.find("<protMDFe"));
    std::string rico = trocar(xml, "<condutor>",
                              "<prop><CNPJ>33000167000101</CNPJ><RNTRC>87654321</RNTRC><xNome>DONO DO CAVALO</xNome>"
                              "<IE>ISENTO</IE><UF>SP</UF><tpProp>2</tpProp></prop><condutor>");
    rico = trocar(rico, "<prodPred>",
                  "<seg><infResp><respSeg>2</respSeg><CNPJ>33000167000101</CNPJ></infResp><infSeg><xSeg>SEGURADORA "
                  "TESTE</xSeg><CNPJ>33000167000101</CNPJ></infSeg><nApol>APOLICE1</nApol><nAver>AVERB1</nAver></seg>"
                  "<prodPred>");
    rico = trocar(rico, "</prodPred>",
                  "<infLotacao><infLocalCarrega><CEP>01310100</CEP></infLocalCarrega><infLocalDescarrega><CEP>20010000"
                  "</CEP></infLocalDescarrega></infLotacao></prodPred>");
    const size_t i = rico.find("<xMunDescarga>", rico.find("<xMunDescarga>") + 1) + 14;
    rico.replace(i, rico.find('<', i) - i, "CIDADE DO TESTE");
    rico = trocar(rico, "<cStat>100</cStat><xMotivo>Autorizado", "<cStat>132</cStat><xMotivo>Autorizado");
    // A bank code of the 5 characters the layout allows.
    rico = trocar(rico, "<infBanc><PIX>pix@transportes.com.br</PIX></infBanc>",
                  "<infBanc><codBanco>12345</codBanco><codAgencia>0001</codAgencia></infBanc>");
    ASSERT_NE(rico.find("<codBanco>12345</codBanco>"), std::string::npos);
    struct Caso {
        const char* nome;
        std::string texto;
        std::vector<std::pair<const char*, ui::TModalResult>> perguntas;
        const char* situacaoEChave;   // "SITUACAO/key length"
    };
    const std::vector<Caso> casos = {
        {"authorised", xml, {}, "0/44"},
        {"cancelled", trocar(xml, "<cStat>100</cStat><xMotivo>Autorizado", "<cStat>101</cStat><xMotivo>Autorizado"), {},
         "1/44"},
        {"without protocol", sem, {{"Arquivo é um MDF-ee não processado", ui::mrYes}}, "4/0"},
        {"closed, with owner, insurance, CEPs, a bank code of 5 and a new city", rico,
         {{"Cidade CIDADE DO TESTE - RJ não encontrada. Cadastrar agora?", ui::mrYes}}, "5/44"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Executar(bd, {"delete from MANIFESTO"});
        dm.reset();
        novoModulo();
        const std::string arquivo = pastas.raiz + "/caso-mdfe.xml";
        rtl::WriteFileBytes(arquivo, c.texto);
        for (const auto& [texto, resposta] : c.perguntas) dialogs->ExpectMessage(texto, resposta);
        ASSERT_TRUE(dm->ImportarMDFe(arquivo));
        EXPECT_EQ(coluna("SITUACAO || '/' || char_length(trim(coalesce(MDFE_CHAVE, '')))"), c.situacaoEChave);
    }
    // The last, rich case.
    const std::string id = C("ID").AsString();
    EXPECT_EQ(Valor(bd, "select PROP_EMITENTE || '/' || PROP_CPFCNPJ || '/' || PROP_TIPO || '/' || PROP_NOME from "
                        "MANIFESTO_VEICULOS where TIPO = 0 and ID = " + id),
              "0/33.000.167/0001-01/2/DONO DO CAVALO");
    EXPECT_EQ(Valor(bd, "select PROP_EMITENTE || '/' || coalesce(PROP_CPFCNPJ, '-') from MANIFESTO_VEICULOS where "
                        "TIPO = 1 and ID = " + id),
              "1/-");
    EXPECT_EQ(Valor(bd, "select s.RESPONSAVEL || '/' || a.NUMERO_AVERBACAO from MANIFESTO_SEGURO s join "
                        "MANIFESTO_SEGURO_AVERBACAO a on a.ID = s.ID and a.SEGURO_ITEM = s.ITEM where s.ID = " + id),
              "2/AVERB1");
    EXPECT_EQ(coluna("trim(CEP_CARREGAMENTO) || ' ' || trim(CEP_DESCARREGAMENTO)"), "01.310-100 20.010-000");
    EXPECT_EQ(Valor(bd, "select NUMBANCO || '/' || AGENCIA from MANIFESTO_PAGAMENTO_BANCO where ID = " + id),
              "12345/0001");
    EXPECT_EQ(Valor(bd, "select PAIS || '/' || IBGE from CIDADES where CIDADE = 'CIDADE DO TESTE'"), "1058/3303302");
    Executar(bd, {"delete from MANIFESTO", "delete from CIDADES where CIDADE = 'CIDADE DO TESTE'"});
}

// A key the authority holds under the other emission type (216): without
// the correction nothing changes; with it the type is swapped once, the
// manifest rebuilt and signed, and queried again without a second swap.
TEST_F(EnvioManifestoTeste, Consulta216TrocaOTipoDeEmissaoUmaVez) {
    rodoviario(2);
    dialogs->ExpectMessage("168 horas", ui::mrYes);
    dm->EmitirEImprimir();
    autoridade.Roteiro({"MDFeConsulta", 216});
    EXPECT_EQ(dm->ConsultarSituacaoMDFe(false, false), 216);
    EXPECT_EQ(coluna("TIPO_EMISSAO"), "2");
    autoridade.Roteiro({"MDFeConsulta", 216});
    autoridade.Roteiro({"MDFeConsulta", 216});
    EXPECT_EQ(dm->ConsultarSituacaoMDFe(false, true), 216) << "the second answer is taken as it is";
    EXPECT_EQ(coluna("TIPO_EMISSAO"), "1");
    EXPECT_NE(coluna("MDFE_XML").find("<tpEmis>1</tpEmis>"), std::string::npos);
    EXPECT_NE(coluna("MDFE_XML").find("<Signature"), std::string::npos);
    EXPECT_EQ(autoridade.Requisicoes("MDFeConsulta"), 3);
}

// ---- Issuing killed at any moment ----

// One start of the program ("database|folder|manifest" in
// QUARV_MDFE_PARTIDA): what an earlier start left is settled, then the
// manifest is issued, every question answered Yes. Runs only as the child.
TEST(EmissaoManifestoInterrompida, UmaPartida) {
    const char* pedido = std::getenv("QUARV_MDFE_PARTIDA");
    if (!pedido) GTEST_SKIP() << "runs as the child process of the interrupted issuing only";
    const std::vector<std::string> p = rtl::SplitString(pedido, "|");
    ASSERT_EQ(p.size(), 3u);
    class TSim : public ui::IInteraction {
    public:
        ui::TModalResult MessageBox(const ui::TMessageRequest& r) override {
            return (r.Buttons & ui::mbYes) ? ui::mrYes : ui::mrOk;
        }
        bool Input(const ui::TInputRequest&, std::string&) override { return false; }
        bool FileDialog(const ui::TFileRequest&, std::vector<std::string>&) override { return false; }
        void ModalStarted(ui::TCustomForm&) override {}
    };
    ui::ResetApplication();
    ui::Application().SetInteraction(std::make_shared<TSim>());
    TREZoMDFeDAMDFEFR::MostrarPreview = [](report::TFormVisualizaRelatorio&) {};
    db::TIBDatabase banco;
    banco.DatabaseName = p[0];
    db::test::SetTestParams(banco);
    banco.Open();
    auto m = NovoModulo<TDMManifesto>(banco);
    TConfiguracoesMDFe& c = m->MDFe().Configuracoes();
    c.Arquivos().SetIniServicos(p[1] + "/servicos.ini");
    c.Certificados().SetArquivoCA(p[1] + "/ca.pem");
    m->MDFe().CarregarIniServicos(false);
    try {
        m->RetomarEnviosPendentes();
        if (m->Localizar("ID", p[2])) m->EmitirEImprimir();
    } catch (const std::exception&) {
    }
}

// Issuing killed at random moments, a new start after each: every manifest
// ends authorised with the authority's protocol on its row, and none was
// sent again once the authority held it.
TEST_F(EnvioManifestoTeste, EmissaoMortaAQualquerMomentoNaoPerdeNada) {
    ASSERT_TRUE(motorMDFeCompartilhado);
    const std::string banco = bd.DatabaseName;
    std::mt19937 sorte(20261219);
    std::vector<std::string> ids;
    auto novo = [&] {
        rodoviario();
        ids.push_back(C("ID").AsString());
        dm->Desistir();
    };
    auto autorizado = [&](const std::string& id) {
        return Valor(bd, "select SITUACAO || '/' || coalesce(MDFE_PROTOCOLO_AUTORIZACAO, '') from MANIFESTO where ID = " +
                             id) != "0/";
    };
    // One start, killed (SIGKILL) after the delay when it is not negative;
    // this process keeps no attachment meanwhile, and each start has an
    // engine lock folder of its own: a child killed inside the engine's
    // shared lock table leaves its mutex held, and this process reopening
    // through that table would wait on it for ever.
    int partidas = 0;
    auto partida = [&](const std::string& id, int matarApos) {
        dm.reset();
        bd.Close();
        const std::string programa = os::ProgramFileName();
        const std::string env = "QUARV_MDFE_PARTIDA=" + banco + "|" + pastas.raiz + "|" + id;
        const std::string travas = pastas.raiz + "/travas-partida-" + std::to_string(++partidas);
        std::filesystem::create_directories(travas);
        std::vector<std::string> ambiente;
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("FIREBIRD_LOCK=", 0) != 0) ambiente.emplace_back(*e);
        ambiente.push_back("FIREBIRD_LOCK=" + travas);
        ambiente.push_back(env);
        std::vector<char*> envp;
        for (auto& a : ambiente) envp.push_back(a.data());
        envp.push_back(nullptr);
        std::string filtro = "--gtest_filter=EmissaoManifestoInterrompida.UmaPartida";
        char* argv[] = {const_cast<char*>(programa.c_str()), filtro.data(), nullptr};
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int r = posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&acoes);
        const auto inicio = std::chrono::steady_clock::now();
        int duracao = 0;
        if (r == 0) {
            for (int status = 0;;) {
                if (::waitpid(pid, &status, WNOHANG) == pid) break;
                duracao = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - inicio)
                                               .count());
                if ((matarApos >= 0 && duracao >= matarApos) || duracao > 120000) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &status, 0);
                    break;
                }
                ::usleep(2000);
            }
        }
        bd.Open();
        novoModulo();
        return duracao;
    };
    novo();
    // A start left alone shows how long one takes.
    const int inteira = std::max(partida(ids.back(), -1), 100);
    ASSERT_TRUE(autorizado(ids.back())) << "a start without a kill issues the manifest";
    // The kills fall in the later two thirds of a start (the first is the
    // program starting up).
    int mortes = 0;
    for (int rodada = 0; rodada < 14; ++rodada) {
        if (autorizado(ids.back())) novo();
        const int momento = inteira / 3 + static_cast<int>(sorte() % static_cast<unsigned>(2 * inteira / 3 + 1));
        mortes += partida(ids.back(), momento) >= momento;
    }
    for (const std::string& id : ids)
        for (int i = 0; i < 3 && !autorizado(id); ++i) partida(id, -1);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const std::string chave = rtl::Trim(Valor(bd, "select coalesce(MDFE_CHAVE, '') from MANIFESTO where ID = " + id));
        ASSERT_EQ(chave.size(), 44u);
        EXPECT_EQ(Valor(bd, "select SITUACAO || '/' || MDFE_PROTOCOLO_AUTORIZACAO || '/' || coalesce(MDFE_XML_ENVIO, '') "
                            "from MANIFESTO where ID = " + id),
                  "0/" + autoridade.ProtocoloDe(chave) + "/");
    }
    std::cout << "[ kill loop ] one start " << inteira << " ms, " << mortes << " killed, " << ids.size() << " manifests, "
              << autoridade.Requisicoes("MDFeRecepcaoSinc") << " sendings, " << autoridade.Requisicoes("MDFeConsulta")
              << " queries" << std::endl;
    for (const auto& e : autoridade.Erros()) EXPECT_EQ(e.find("204"), std::string::npos) << e;
}

}  // namespace
}  // namespace quarv::teste

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "business/transport/ManifestoForm.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Tabs.h"

namespace quarv::teste {
namespace {

class DialogosManifestoJanela : public ui::qt::QtUiTest {};

// The register's window from the main menu, in a real (offscreen) Qt window.
class JanelaManifestoTeste : public EnvioManifestoTeste {
protected:
    TUsuario antes;
    void SetUp() override {
        EnvioManifestoTeste::SetUp();
        static int argc = 1;
        static char nome[] = "quarv_business_transport_test";
        static char* argv[] = {nome, nullptr};
        ui::qt::InstallQtBackend(argc, argv);
        ui::Application().SetInteraction(dialogs);
        RegistrarBancoPrincipal([b = &bd] { return b; });
        antes = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        Usuario = antes;
        EnvioManifestoTeste::TearDown();
    }
    void foto(ui::TCustomForm& f, const std::string& nome) {
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(f), std::vector<std::string>{}) << nome;
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, ui::qt::QtUiTest::OutputDir() + "/" + nome + ".png")) << nome;
    }
};

// A road manifest typed in the window, saved with its next number, issued
// from "Imprimir"; a picture of each page; the rules of the buttons, the
// modal, the places and the payment.
TEST_F(JanelaManifestoTeste, RodoviarioGravadoEEmitidoPelaJanela) {
    auto* menu = NovoMenuPrincipal([] { RegistrarTelasManifesto(); });
    menu->Item("ManifestodeDocumentosFiscais1")->Click();
    auto* f = ui::Screen().FindForm<TFormManifesto>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Manifesto de Documentos Fiscais");
    ASSERT_EQ(f->PCEdicao->PageCount(), 4);
    TDMManifesto& m = f->DMManifesto();
    apontar(m);
    f->BtNovo->Click();
    db::TDataSet& t = m.TabelaPrincipal;
    ASSERT_EQ(t.State(), db::TDataSetState::dsInsert);
    const int numero = t.FieldByName("NUMERO")->AsInteger();
    preencher(m);
    // An issued CT-e of the company picked by its key through the document menu.
    const std::string cte = ChaveDocumento(57, 90);
    Executar(bd, {"delete from CONHECIMENTO where NUMERO = 990",
                  "insert into CONHECIMENTO (ID, MODELO, SERIE, NUMERO, SITUACAO, CTE_CHAVE, CIDADE_TERMINO, UF_TERMINO) "
                  "values (gen_id(GEN_CONHECIMENTO_ID, 1), '57', '1', 990, 0, '" + cte + "', '" +
                      Valor(bd, "select CIDADE from CIDADES where IBGE = 3304557") + "', 'RJ')"});
    const std::string idCTe = Valor(bd, "select ID from CONHECIMENTO where NUMERO = 990");
    m.TabelaDetalhe.Append();
    dialogs->ExpectModal("FormPesquisar", EscolherNaPesquisa("ID", idCTe));
    dynamic_cast<ui::TMenuItem*>(f->FindComponent("mnuDocumento2"))->Click();
    EXPECT_EQ(m.TabelaDetalhe.FieldByName("DFE_CHAVE")->AsString(), cte);
    EXPECT_EQ(m.TabelaDetalhe.FieldByName("CIDADE")->AsInteger(), cidade(3304557));
    m.TabelaDetalhe.Post();
    // A place by CEP or by coordinates.
    f->tsCarga->SetTabIndex(1);
    f->edLatitudeCarregamento->SetText("-23,55");
    EXPECT_FALSE(f->edCEPCarregamento->Enabled());
    f->edLatitudeCarregamento->SetText("");
    EXPECT_TRUE(f->edCEPCarregamento->Enabled());
    f->edCEPDescarregamento->SetText("20010-000");
    EXPECT_FALSE(f->edLatitudeDescarregamento->Enabled());
    EXPECT_FALSE(f->edLongitudeDescarregamento->Enabled());
    f->edCEPDescarregamento->SetText("");
    f->tsCarga->SetTabIndex(0);
    const char* paginas[] = {"Principal", "Transporte", "Seguro", "Pagamento"};
    for (int i = 0; i < 4; ++i) {
        f->PCEdicao->SetActivePageIndex(i);
        foto(*f, std::string("FormManifesto_") + paginas[i]);
    }
    // The waterway panel in place of the road one.
    f->PCEdicao->SetActivePageIndex(1);
    f->rgModalMDFe->SetItemIndex(1);
    f->rgModalMDFe->Click();
    EXPECT_FALSE(f->SBModalRodoviario->Visible());
    EXPECT_TRUE(f->pnAquaviario->Visible());
    foto(*f, "FormManifesto_Aquaviario");
    f->rgModalMDFe->SetItemIndex(0);
    f->rgModalMDFe->Click();
    EXPECT_TRUE(f->SBModalRodoviario->Visible());
    f->PCEdicao->SetActivePageIndex(0);
    f->BtGravar->Click();
    ASSERT_EQ(t.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(t.FieldByName("NUMERO")->AsInteger(), numero);
    EXPECT_TRUE(f->btnImprimir->Enabled());
    EXPECT_TRUE(f->BtAlterar->Enabled());
    EXPECT_TRUE(f->btnGerarPagamento->Enabled()) << "no payment event yet";
    EXPECT_FALSE(f->btnEnviarPagamento->Enabled());
    EXPECT_FALSE(f->btnIncluirDFe->Enabled()) << "no later loading";

    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    f->btnImprimir->Click();
    semErros();
    const std::string chave = rtl::Trim(t.FieldByName("MDFE_CHAVE")->AsString());
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(t.FieldByName("MDFE_PROTOCOLO_AUTORIZACAO")->AsString(), autoridade.ProtocoloDe(chave));
    const std::string xml = Valor(bd, "select MDFE_XML from MANIFESTO where ID = " + t.FieldByName("ID")->AsString());
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(xml, SchemasMDFe + "/procMDFe_v3.00.xsd", erros)) << erros;
    EXPECT_NE(xml.find("<chCTe>" + cte + "</chCTe>"), std::string::npos);
    EXPECT_EQ(m.MDFe().Manifestos()[0].MDFe().tot.qCTe, 3);
    ASSERT_EQ(previstas.size(), 1u);
    EXPECT_FALSE(f->BtAlterar->Enabled()) << "an issued manifest is not edited";
    EXPECT_FALSE(f->BtExcluir->Enabled());
    EXPECT_EQ(f->edChaveMDFe->Text(), chave);
    EXPECT_TRUE(f->btnIncluirCondutor->Enabled());
    foto(*f, "FormManifesto_Autorizado");
    // The status query from the window.
    f->btnConsultarNFe->Click();
    EXPECT_EQ(t.FieldByName("SITUACAO")->AsInteger(), 0);
    ui::Free(f);
}



// The three event dialogs as real windows, with what a user types in them
// (screenshots and layout checks kept under the build folder).
TEST_F(DialogosManifestoJanela, Screenshots) {
    // (The test program's folders: the installation whose key sealed the
    // database's certificate password.)
    TPastasTemporarias pastas;
    db::TIBDatabase& bd = BaseEnvioManifesto();
    Executar(bd, {"delete from MANIFESTO"});
    auto dm = NovoModulo<TDMManifesto>(bd);
    dm->Novo();
    ASSERT_TRUE(dm->Gravar());
    auto* condutor = ui::New<TdlgInclusaoCondutorMDFe>(nullptr);
    condutor->edNome->SetText("SEGUNDO MOTORISTA");
    condutor->edCpf->SetText("11144477735");
    MostrarConferirELiberar(condutor, "dlgInclusaoCondutorMDFe");

    dm->cdsInclusaoDFe.EmptyDataSet();
    {
        // The rows as the grid leaves them (the city's search is the rule's).
        TRegrasDesligadas regras;
        regras.desligar(dm->cdsInclusaoDFe.FieldByName("MUNICIPIO_DESCARREGAMENTO"), true, true);
        dm->cdsInclusaoDFe.Append();
        dm->cdsInclusaoDFe.FieldByName("UF_DESCARREGAMENTO")->SetAsString("RJ");
        dm->cdsInclusaoDFe.FieldByName("MUNICIPIO_DESCARREGAMENTO")->SetAsString("Rio de Janeiro");
        dm->cdsInclusaoDFe.FieldByName("CHAVE_DFE")->SetAsString(ChaveDocumento(55, 7));
        dm->cdsInclusaoDFe.Post();
    }
    auto* dfe = ui::New<TdlgInclusaoDFeMDFe>(nullptr, *dm);
    dfe->SetMunicipioCarregamento("Sao Paulo");
    dfe->SetUFCarregamento("SP");
    MostrarConferirELiberar(dfe, "dlgInclusaoDFeMDFe");

    auto* pagamento = ui::New<TdlgPagamentoMDFe>(nullptr, *dm);
    pagamento->NovoPagamento();
    db::TDataSet& p = dm->cdsPagamento;
    p.FieldByName("CPF_CNPJ")->SetAsString("33.000.167/0001-01");
    p.FieldByName("NOME")->SetAsString("REMETENTE INDUSTRIA SA");
    p.FieldByName("VALOR_CONTRATO")->SetAsFloat(1500);
    p.FieldByName("TIPO_PAGAMENTO")->SetAsInteger(1);
    p.Post();
    MostrarConferirELiberar(pagamento, "dlgPagamentoMDFe");
    dm->Desistir();
}

}  // namespace
}  // namespace quarv::teste
#endif
