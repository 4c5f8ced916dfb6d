// A CT-e whose sending was answered 204 (the authority holding it from a
// sending whose answer was lost) and settled by the situation query, issued
// through its register against the fake authority on 127.0.0.1, then taken
// by the month's SPED Fiscal block D.
#include <gtest/gtest.h>

#include <string>

#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/transport/ConhecimentoDados.h"
#include "business/transport/ConhecimentoTeste.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/REZoCTeWebServices.h"
#include "fiscal/cte/testing/CTeTeste.h"
#include "fiscal/dfe/testing/AutoridadeAParte.h"
#include "fiscal/dfe/testing/AutoridadeFalsaTransporte.h"
#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "fiscal/printouts/REZoCTeDACTEFR.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::teste {
namespace {

// The fake authority, the cte.path_schemas setting and the final xmllint check all take this one
// folder, so the three work from the same 4.00 layouts.
const std::string SchemasCTe = std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00";

// The situation answer as the authority writes it from the retConsSitCTe
// 4.00 layout: the CT-e authorised, its protocol.
std::string SituacaoAutorizada(const std::string& chave, const std::string& digVal, const std::string& nProt) {
    // Wraps a value in its tag with no escaping, so the values passed must hold no markup
    // characters such as & or <. The keys, digests, protocol numbers and fixed texts used here
    // have none.
    const auto t = [](const std::string& tag, const std::string& v) { return "<" + tag + ">" + v + "</" + tag + ">"; };
    const std::string ns = "http://www.portalfiscal.inf.br/cte";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><env:Envelope xmlns:env=\"http://www.w3.org/2003/05/"
           "soap-envelope\"><env:Body><cteConsultaCTResult xmlns=\"" + ns + "/wsdl/CTeConsultaV4\">"
           "<retConsSitCTe xmlns=\"" + ns + "\" versao=\"4.00\">" + t("tpAmb", "2") + t("verAplic", "SP-CTe-2024") +
           t("cStat", "100") + t("xMotivo", "Autorizado o uso do CT-e") + t("cUF", "35") +
           "<protCTe versao=\"4.00\"><infProt>" + t("tpAmb", "2") + t("verAplic", "SP-CTe-2024") +
           t("chCTe", chave) + t("dhRecbto", teste::Agora()) + t("nProt", nProt) + t("digVal", digVal) +
           t("cStat", "100") + t("xMotivo", "Autorizado o uso do CT-e") +
           "</infProt></protCTe></retConsSitCTe></cteConsultaCTResult></env:Body></env:Envelope>";
}

// Each test starts with an empty CONHECIMENTO table, its own temporary folders, a fake authority
// and a transport module pointed at it. The database is held by reference and outlives a test, so
// rows are deleted both before and after. The helpers reach the module through dm at each call,
// which lets a test replace it halfway and go on using them.
class ConhecimentoRecuperadoSPED : public ui::UiTest {
protected:
    TPastasTemporarias pastas;
    db::TIBDatabase& bd = BaseCadastro();
    TAutoridadeFalsaTransporte autoridade{SchemasCTe};
    TModulo<TDMConhecimento> dm;
    // Counts the DACTE previews asked for, through the hook set in SetUp; no preview window opens.
    int dactes = 0;

    void SetUp() override {
        ui::UiTest::SetUp();
        PrepararCadastrosTransporte(bd);
        Executar(bd, {"delete from CONHECIMENTO"});
        const std::string r = pastas.raiz;
        const std::string modelos = std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/";
        // The hook is static and captures this fixture, so TearDown has to clear it; left in place
        // it would call into a destroyed object in a later test.
        TREZoCTeDACTEFR::MostrarPreview = [this](report::TFormVisualizaRelatorio&) { ++dactes; };
        // The settings go to the database before the module is created further down, and each
        // output folder lies under the test's temporary root, so files written by one run do not
        // meet those of another.
        for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"cte.arquivos.pathcte", r + "/cte"},
                 {"cte.arquivos.pathinu", r + "/inu"},
                 {"cte.arquivos.pathevento", r + "/evento"},
                 {"cte.arquivos.pathws", r + "/ws"},
                 {"cte.arquivos.pathpdf", r + "/pdf"},
                 {"cte.path_schemas", SchemasCTe},
                 {"cte.dacte.path_arquivo_4.00_57", modelos + "DACTE_4.00.fr3"},
                 {"nfe.webservice.uf", "SP"}})
            ConfigurarChave(bd, chave, valor);
        ConfigurarChave(bd, "cte.ambiente", "2", 0);
        ConfigurarChave(bd, "parametros.biblioteca_dfe", "0", 0);
        // Removes the two e-mail settings that an earlier test may have left in the database, so
        // that they do not act on the issuing tested here.
        Executar(bd, {"delete from CONFIGURACAO where NOME in ('cte.email.auto', "
                      "'parametros.contabilista.incluir_email_dfe')"});
        // The client certificate is issued on the spot, written as a PKCS#12 file, and its path
        // and password recorded through TParametros. The inner block ends par's life before the
        // module is created.
        const auto certificado =
            net::teste::TServidorTeste::EmitirCertificadoCliente("TRANSPORTES TESTE LTDA:11222333000181");
        rtl::WriteFileBytes(r + "/certificado.pfx", certificado.Pkcs12);
        {
            TParametros par(&bd);
            par.SetArquivoCertificadoEstacao(r + "/certificado.pfx");
            par.SetSenhaCertificado(certificado.Senha);
        }
        // Both files must exist before CarregarIniServicos reads the first: it directs the CT-e
        // services to the fake authority, while ca.pem holds the certificate of the authority that
        // the test servers' certificates come from.
        xml::teste::GravarArquivo(r + "/servicos.ini", autoridade.IniServicosCTe());
        xml::teste::GravarArquivo(r + "/ca.pem", net::teste::TServidorTeste::Autoridade().CertPem);
        dm = NovoModulo<TDMConhecimento>(bd);
        TConfiguracoesCTe& c = dm->CTE().Configuracoes();
        c.Arquivos().SetIniServicos(r + "/servicos.ini");
        c.Certificados().SetArquivoCA(r + "/ca.pem");
        c.WebServices().SetTimeOut(3000);
        dm->CTE().CarregarIniServicos(false);
        // Replaces the wait of the Retorno service with one that returns at once, so the test
        // spends no time in it.
        dm->CTE().WebServices().Retorno.Aguardar = [](unsigned) {};
    }
    void TearDown() override {
        // The module is released before the hook is cleared, the rows are deleted and the base
        // class takes its own set-up down.
        dm.reset();
        TREZoCTeDACTEFR::MostrarPreview = nullptr;
        Executar(bd, {"delete from CONHECIMENTO"});
        ui::UiTest::TearDown();
    }
    // A road CT-e of São Paulo to Rio de Janeiro, of 1.234,50 with ICMS
    // 148,14, saved; its ID.
    std::string conhecimento() {
        // The cities are looked up by their IBGE numbers, because the CIDADE value that the
        // register stores belongs to this database.
        const std::string sp = Valor(bd, "select CIDADE from CIDADES where IBGE = 3550308");
        const std::string rj = Valor(bd, "select CIDADE from CIDADES where IBGE = 3304557");
        dm->Novo();
        C("CFOP").SetAsInteger(6353);
        C("NATUREZA_OPERACAO").SetAsString("PRESTACAO DE SERVICO DE TRANSPORTE");
        C("TIPO_IE_TOMADOR").SetAsInteger(9);
        parte("REMETENTE", "33.000.167/0001-01", "REMETENTE INDUSTRIA SA", sp, "SP");
        C("IE_REMETENTE").SetAsString("ISENTO");
        parte("DESTINATARIO", "111.444.777-35", "DESTINATARIO DA SILVA", rj, "RJ");
        C("CIDADE_TERMINO").SetAsString(rj);
        C("UF_TERMINO").SetAsString("RJ");
        // The amounts agree with each other: 1234.50 at 12 % gives exactly 148.14, and the single
        // component below carries the whole 1234.50.
        C("PRESTACAO_VALOR").SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        C("PRESTACAO_VALOR_RECEBER").SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        C("ICMS_BC").SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        C("ICMS").SetAsFloat(12);
        C("ICMS_VALOR").SetAsCurrency(rtl::Currency::FromDouble(148.14));
        // Only the rates of PIS and COFINS are given; their bases and values are left for the
        // module to fill, which the second test checks.
        C("PIS").SetAsFloat(0.65);
        C("COFINS").SetAsFloat(3);
        C("CARGA_PROD_PREDOM").SetAsString("PECAS AUTOMOTIVAS");
        C("RNTRC").SetAsString("12345678");
        dm->dstComponente.Append();
        dm->dstComponente.FieldByName("NOME")->SetAsString("FRETE PESO");
        dm->dstComponente.FieldByName("VALOR")->SetAsCurrency(rtl::Currency::FromDouble(1234.5));
        dm->dstComponente.Post();
        dm->dstCarga.Append();
        dm->dstCarga.FieldByName("UNIDADE")->SetAsString("01");
        dm->dstCarga.FieldByName("TIPO")->SetAsString("PESO BRUTO");
        dm->dstCarga.FieldByName("QUANTIDADE")->SetAsFloat(1234.5);
        dm->dstCarga.FieldByName("VALOR")->SetAsCurrency(25000);
        dm->dstCarga.Post();
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("NFE_CHAVE")->SetAsString(cte::teste::ChaveNFe(1));
        dm->TabelaDetalhe.Post();
        // A non-fatal check, since the ASSERT macros return without a value and do not compile in
        // a function that returns a string. The ID is read after saving.
        EXPECT_TRUE(dm->Gravar());
        return C("ID").AsString();
    }
    // The D100 line of the key in the month of the CT-e's emission (and the
    // month's ICMS debits).
    std::string d100(const std::string& id, const std::string& chave, rtl::Currency* debitos = nullptr) {
        // Year and month come from the stored EMISSAO and not from the clock, so a run that
        // crosses midnight at a month's end still asks for the month the CT-e belongs to.
        const auto emitido = [&](const char* parte) {
            return std::stoi(Valor(bd, std::string("select extract(") + parte + " from EMISSAO) from CONHECIMENTO "
                                       "where ID = " + id));
        };
        const int ano = emitido("year"), mes = emitido("month");
        TDMSPED sped(nullptr, &bd);
        sped.SetDataInicial(rtl::EncodeDate(ano, mes, 1));
        // The last day follows the month's length: February of a leap year runs from the 1st to
        // the 29th.
        sped.SetDataFinal(rtl::EncodeDate(ano, mes, rtl::DaysInAMonth(ano, mes)));
        auto declaracao = spedfiscal::TDeclaracaoSPED::Create();
        sped.GerarRegistrosD100(*declaracao);
        // Read only after GerarRegistrosD100 has run, as the total is taken from the same object
        // that produced the lines.
        if (debitos) *debitos = sped.TotalDebitosICMS;
        // The bars around the key make it match a whole field. The first matching line is
        // returned, or an empty string when there is none, which then fails the callers' checks.
        for (int i = 0; i < declaracao->QuantidadeLinhas(); ++i)
            if (declaracao->Linha(i).find("|" + chave + "|") != std::string::npos) return declaracao->Linha(i);
        return {};
    }
    db::TField& C(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    // Fills one party by joining its suffix to the column names: "REMETENTE" gives
    // CPFCNPJ_REMETENTE, NOME_REMETENTE and so on. Street, number, district and postal code are
    // the same for both parties; only document, name, city and state differ.
    void parte(const char* sufixo, const char* doc, const char* nome, const std::string& cidade, const char* uf) {
        const std::string s = sufixo;
        C(("CPFCNPJ_" + s).c_str()).SetAsString(doc);
        C(("NOME_" + s).c_str()).SetAsString(nome);
        C(("LOGRADOURO_" + s).c_str()).SetAsString("RUA DAS FLORES");
        C(("NUMERO_" + s).c_str()).SetAsString("100");
        C(("BAIRRO_" + s).c_str()).SetAsString("CENTRO");
        C(("CEP_" + s).c_str()).SetAsString("01001-000");
        C(("CIDADE_" + s).c_str()).SetAsString(cidade);
        C(("UF_" + s).c_str()).SetAsString(uf);
    }
};

TEST_F(ConhecimentoRecuperadoSPED, A204SettledByTheQueryIsInTheMonthsBlockD) {
    const std::string id = conhecimento();

    // Scripts the reception to answer 204 with no transport failure, which is what sends the
    // module on to the situation query scripted next.
    autoridade.Roteiro({"CTeRecepcaoSincV4", TAutoridadeFalsaTransporte::TFalha::Nenhuma, 204});
    const std::string nProt = "135270000054323";
    TAutoridadeFalsaTransporte::TPasso consulta;
    consulta.Servico = "CTeConsultaV4";
    // The answer is built when the query arrives, because the key and the signature's digest exist
    // only once the CT-e has been generated and signed inside EmitirCTe. The protocol has to carry
    // that same digest.
    consulta.Resposta = [&](const std::string&) {
        const cte::Conhecimento& c = dm->CTE().Conhecimentos()[0];
        return SituacaoAutorizada(c.NumID(), c.CTe().Signature.DigestValue, nProt);
    };
    autoridade.Roteiro(consulta);
    // The dialogs are queued before EmitirCTe, which opens them while it runs.
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dialogs->ExpectMessage("O CT-e está autorizado na SEFAZ.\r\rProtocolo de autorização: " + nProt, ui::mrOk);
    dm->EmitirCTe();
    for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;
    // A null key is read as an empty string, and the length check then stops the test. Going on
    // with an empty key would make d100 search for "||" and match a line with any empty field.
    const std::string chave = Valor(bd, "select trim(coalesce(CTE_CHAVE, '')) from CONHECIMENTO where ID = " + id);
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(dactes, 1) << "its DACTE shown as an authorised CT-e's";

    // The month of its emission, as the fiscal-files dialog asks for it.
    rtl::Currency debitos;
    const std::string linha = d100(id, chave, &debitos);
    // An issued CT-e (IND_OPER 1, IND_EMIT 0), regular (COD_SIT 00), with
    // its ICMS among the month's debits.
    EXPECT_EQ(linha.rfind("|D100|1|0|", 0), 0u) << linha;
    // Model 57 directly followed by situation 00.
    EXPECT_NE(linha.find("|57|00|"), std::string::npos) << linha;
    // The ICMS base and value stand side by side, with a decimal comma and no trailing zero:
    // 1234.50 is written 1234,5.
    EXPECT_NE(linha.find("|1234,5|148,14|"), std::string::npos) << linha;
    // The total equals this one CT-e's ICMS because SetUp emptied the table.
    EXPECT_EQ(debitos, rtl::Currency::FromDouble(148.14));
}

// The CT-e went out, the authority authorised it, and the program stopped
// before the answer was recorded. The clerk then corrects the CT-e and sends
// it again: the sending kept before it went out is settled first, by the
// authority's answer for it, and the CT-e is recorded as the authority holds
// it (its values, not the corrected ones, the clerk told which), nothing
// sent twice, and so the month's D100 takes it. The whole row is the
// document's: its PIS and COFINS on the value authorised (1.234,50 at
// 0,65 % and 3 %: 8,02 and 37,04, where the corrected 980,10 left 6,37 and
// 29,40), its components and its cargo as sent.
TEST_F(ConhecimentoRecuperadoSPED, ACTeSentWhoseAnswerWasLostAndThenEditedIsRecordedAsTheAuthorityHoldsIt) {
    // A type of its own, so that EXPECT_THROW cannot take some other error for the planned stop.
    struct Parada {};
    const std::string id = conhecimento();
    // The hook runs inside EmitirCTe and makes the sending itself, then throws. The authority has
    // therefore authorised the CT-e, while EmitirCTe is left before it can record the answer.
    dm->AntesDeEnviar = [&] {
        dm->CTE().WebServices().Envia(std::stoi(id), true);
        throw Parada{};
    };
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    EXPECT_THROW(dm->EmitirCTe(), Parada);
    ASSERT_EQ(autoridade.Requisicoes("CTeRecepcaoSincV4"), 1);
    // Key and protocol are noted now, since the key is read from a module that is about to be
    // destroyed.
    const std::string chave = dm->CTE().Conhecimentos()[0].NumID();
    const std::string nProt = autoridade.ProtocoloDe(chave);
    ASSERT_FALSE(nProt.empty());
    // The interrupted row is in situation 4 with no key. The coalesce matters because joining a
    // null with || would turn the whole result null.
    EXPECT_EQ(Valor(bd, "select SITUACAO || '/' || trim(coalesce(CTE_CHAVE, '')) from CONHECIMENTO where ID = " + id),
              "4/");

    // A new start; the clerk corrects the values and sends.
    dm.reset();
    // The database rows and the files in the temporary folder survive the restart. The service
    // file, CA and timeout were set on the old module's own configuration, so they are given
    // again; the AntesDeEnviar hook is gone with it.
    dm = NovoModulo<TDMConhecimento>(bd);
    TConfiguracoesCTe& c = dm->CTE().Configuracoes();
    c.Arquivos().SetIniServicos(pastas.raiz + "/servicos.ini");
    c.Certificados().SetArquivoCA(pastas.raiz + "/ca.pem");
    c.WebServices().SetTimeOut(3000);
    dm->CTE().CarregarIniServicos(false);
    ASSERT_TRUE(dm->Localizar("ID", id));
    dm->Alterar();
    // The corrected figures are consistent too: 980.10 at 12 % is 117.612, kept as 117.61, and the
    // components below add up as 970.10 + 10.00.
    C("PRESTACAO_VALOR").SetAsCurrency(rtl::Currency::FromDouble(980.1));
    C("PRESTACAO_VALOR_RECEBER").SetAsCurrency(rtl::Currency::FromDouble(980.1));
    C("ICMS_BC").SetAsCurrency(rtl::Currency::FromDouble(980.1));
    C("ICMS_VALOR").SetAsCurrency(rtl::Currency::FromDouble(117.61));
    // VALOR_PIS was not set by the test: 980.10 at 0.65 % is 6.37065, so 6.37 shows that the
    // module recalculated it on the change. The later check for 8.02 thus proves a real return to
    // the authorised value.
    EXPECT_EQ(rtl::CurrToDebugStr(C("VALOR_PIS").AsCurrency()), "6.3700") << "the correction's";
    dm->dstComponente.First();
    dm->dstComponente.Edit();
    dm->dstComponente.FieldByName("VALOR")->SetAsCurrency(rtl::Currency::FromDouble(970.1));
    dm->dstComponente.Post();
    dm->dstComponente.Append();
    dm->dstComponente.FieldByName("NOME")->SetAsString("PEDAGIO");
    dm->dstComponente.FieldByName("VALOR")->SetAsCurrency(rtl::Currency::FromDouble(10));
    dm->dstComponente.Post();
    dm->dstCarga.First();
    dm->dstCarga.Edit();
    dm->dstCarga.FieldByName("QUANTIDADE")->SetAsFloat(999);
    dm->dstCarga.Post();
    C("CARGA_PROD_PREDOM").SetAsString("PECAS DIVERSAS");
    // The only dialog expected in this run: the send confirmation is not asked again, since the
    // earlier sending is settled first. The edits above are still unsaved when EmitirCTe is
    // called.
    dialogs->ExpectMessage("O CT-e está autorizado na SEFAZ.\r\rProtocolo de autorização: " + nProt +
                               "\r\rO CT-e autorizado é o enviado antes das alterações do conhecimento, que fica com "
                               "os valores dele: prestação R$ 1.234,50, a receber R$ 1.234,50, base do ICMS R$ "
                               "1.234,50, ICMS R$ 148,14.",
                           ui::mrOk);
    dm->EmitirCTe();
    for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;
    // The fake authority lives through both modules, so its count covers the first sending and
    // this run together.
    EXPECT_EQ(autoridade.Requisicoes("CTeRecepcaoSincV4"), 1) << "nothing sent again";
    // The 'nada' at the end stands for a null CTE_XML_ENVIO, so the kept sending is no longer
    // there once it has been settled.
    EXPECT_EQ(Valor(bd, "select SITUACAO || '/' || CTE_CHAVE || '/' || CTE_PROTOCOLO_AUTORIZACAO || '/' || "
                        "PRESTACAO_VALOR || '/' || ICMS_VALOR || '/' || coalesce(CTE_XML_ENVIO, 'nada') from "
                        "CONHECIMENTO where ID = " + id),
              "0/" + chave + "/" + nProt + "/1234.50/148.14/nada");
    // The COFINS is cast to two decimals so that the text compared does not depend on the column's
    // scale: 1234.50 at 3 % is 37.035, shown as 37.04.
    EXPECT_EQ(Valor(bd, "select PIS_BC || '/' || VALOR_PIS || '/' || COFINS_BC || '/' || cast(VALOR_COFINS as numeric(18,2)) || '/' || "
                        "CARGA_PROD_PREDOM from CONHECIMENTO where ID = " + id),
              "1234.50/8.02/1234.50/37.04/PECAS AUTOMOTIVAS");
    // All components are joined in item order into one string, so a PEDAGIO row left over from the
    // correction would show as a second entry.
    EXPECT_EQ(Valor(bd, "select list(NOME || ':' || VALOR, ';') from (select NOME, VALOR from CONHECIMENTO_COMPONENTE "
                        "where ID = " + id + " order by ITEM)"),
              "FRETE PESO:1234.50");
    // The cargo is back at 1234.5 from the 999 typed in the correction.
    EXPECT_EQ(Valor(bd, "select list(UNIDADE || ':' || TIPO || ':' || cast(QUANTIDADE as numeric(18,4)), ';') from CONHECIMENTO_CARGA "
                        "where ID = " + id),
              "01:PESO BRUTO:1234.5000");
    // The recorded XML must be valid against the processed CT-e schema; an empty result from
    // Xmllint means that it found nothing to report.
    const std::string xml = Valor(bd, "select CTE_XML from CONHECIMENTO where ID = " + id);
    EXPECT_EQ(Xmllint(pastas.raiz, xml, SchemasCTe + "/procCTe_v4.00.xsd"), "") << xml.substr(0, 300);
    rtl::teste::GuardarAmostra("transporte", "cteProc-recuperado-do-envio.xml", xml);
    // One preview over both runs: the interrupted one stopped before showing any.
    EXPECT_EQ(dactes, 1) << "its DACTE shown as an authorised CT-e's";
    const std::string linha = d100(id, chave);
    EXPECT_NE(linha.find("|1234,5|148,14|"), std::string::npos) << linha;
}

}  // namespace
}  // namespace quarv::teste
