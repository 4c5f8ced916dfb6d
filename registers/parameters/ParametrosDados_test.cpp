/*
 * Tests the company-parameters module against a database, with scripted dialogs in place of a
 * user. A test queues the dialogs it expects, in order, before the call that opens them, then
 * checks the module's data sets and reads the tables back by SQL or through a new module. The base
 * fixture empties the parameter tables, so the first edit in a test opens an insert; the
 * certificate fixture adds a generated PKCS#12 file. CNPJ look-ups go to a fake server whose
 * addresses are stored as configuration before the module is created.
 */
#include "registers/parameters/ParametrosDados.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "common/BinarioDados.h"
#include "common/CertificadosUsuario.h"
#include "common/CamposComprovante.h"
#include "common/Credenciais.h"
#include "common/Parametro.h"
#include "common/Senhas.h"
#include "common/UnitDados.h"
#include "framework/Interfaces.h"
#include "framework/JanelasCadastro.h"
#include "framework/UnitSenha.h"
#include "platform/net/ConsultaCNPJ.h"
#include "platform/net/Http.h"
#include "platform/net/testing/ConsultaCNPJFalsa.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/testing/TestCertificates.h"
#include "registers/CidadesDados.h"
#include "registers/PessoasTeste.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class Parametros : public quarv::teste::CadastroPessoas {
protected:
    void SetUp() override {
        // The base fixture comes first: the lines below use the database it provides.
        CadastroPessoas::SetUp();
        // The access-code window, as the program registers it.
        InstalarJanelasCadastro();
        // Codes are hashed when a row is saved and again when verified; the minimum iteration
        // count keeps both short.
        DefinirIteracoesSenha(IteracoesSenhaMinimo);
        // What a test leaves here would change the next one: a PARAMETROS row turns the insert
        // into an edit, a "parametros." key carries over provider addresses or commission counts,
        // and a CERT_A1 entry stands as a stored certificate.
        Executar(*bd, {"delete from PARAMETROS", "delete from CONFIGURACAO where NOME starting with 'parametros.'",
                       "delete from BINARIO where DESCRICAO = 'CERT_A1'"});
        // DMBinario() holds this pointer beyond a single call, so TearDown must clear it.
        DMBinario().SetDatabase(bd);
    }
    void TearDown() override {
        // Detached before the base fixture tears down, so the shared object keeps no pointer to
        // this test's database.
        DMBinario().SetDatabase(nullptr);
        CadastroPessoas::TearDown();
    }
    // The access-code dialog answered with the code and its confirmation.
    void Codigo(const std::string& codigo, const std::string& confirmacao, ui::TModalResult r = ui::mrOk) {
        // The lambda runs later, when Gravar opens the window and Codigo has already returned, so
        // it captures by value; references to the arguments would dangle.
        dialogs->ExpectModal("FormSenha", [=](ui::TCustomForm& f) {
            auto& s = static_cast<TFormSenha&>(f);
            s.edCodigoAcesso->SetText(codigo);
            s.edConfirmacao->SetText(confirmacao);
            // The edits are filled even when r is mrCancel, so a cancelled case shows that the
            // dialog's result decides, not its text.
            f.SetModalResult(r);
        });
    }
    // A new company row with its address, ready to be saved.
    void PreencherNovo(TDMParametros& dm) {
        // Gives an insert while PARAMETROS is empty. Nothing is posted here: the caller must
        // finish with Gravar or Desistir.
        dm.Alterar();
        dm.TabelaPrincipal.FieldByName("RAZAOSOCIAL")->SetAsString("EMPRESA TESTE");
        // SetText goes through the field's input handling, which checks the number and masks it:
        // 11222333000181 reads back as 11.222.333/0001-81.
        dm.TabelaPrincipal.FieldByName("CNPJ")->SetText("11222333000181");
        dm.dstEnderecos.FieldByName("LOGRADOURO")->SetAsString("RUA A");
        dm.dstEnderecos.FieldByName("CEP")->SetAsString("76.801-000");
        // Setting the city code also fills the address's UF; the first test reads "RO" without
        // having set it.
        dm.dstEnderecos.FieldByName("CIDADE")->SetAsInteger(Cidade("Porto Velho", "RO"));
    }
};

// Follows a new row through two refused saves and one accepted, then edits the stored row from a
// second module while a third object holds earlier readings.
TEST_F(Parametros, NovaLinhaPedeCodigoDeAcessoEGravaEnderecoECodigo) {
    auto dm = Modulo<TDMParametros>();
    PreencherNovo(*dm);
    db::TDataSet& t = dm->TabelaPrincipal;
    ASSERT_EQ(t.State(), db::TDataSetState::dsInsert);
    // PreencherNovo sets none of these three, so they are the defaults the module gives a new row.
    EXPECT_EQ(t.FieldByName("EMPRESA")->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("RAMOCOML")->AsString(), "V");
    EXPECT_EQ(t.FieldByName("VALORC")->AsInteger(), 10);
    EXPECT_EQ(t.FieldByName("CNPJ")->AsString(), "11.222.333/0001-81");
    // The address key is in the row before the save; the join further down relies on it.
    EXPECT_FALSE(t.FieldByName("ENDERECO")->IsNull());
    EXPECT_EQ(dm->dstEnderecos.FieldByName("UF")->AsString(), "RO");

    // A cancelled dialog posts nothing; a differing confirmation neither.
    Codigo("123", "123", ui::mrCancel);
    // A refused Gravar leaves the insert open with its values, so the same module can try again
    // without being refilled.
    EXPECT_FALSE(dm->Gravar());
    Codigo("123", "124");
    dialogs->ExpectMessage("Confirmação de senha não confere", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select count(*) from PARAMETROS"), "0");

    Codigo("4321", "4321");
    ASSERT_TRUE(dm->Gravar());
    // The stored value is checked with VerificarSenha, not compared with the text "4321".
    EXPECT_TRUE(VerificarSenha("4321", Valor(*bd, "select SENHAAJUSTE from PARAMETROS")));
    // The join returns a row only if the address was saved too and PARAMETROS points to it.
    EXPECT_EQ(Valor(*bd, "select EN.LOGRADOURO from PARAMETROS PA join ENDERECOS EN on EN.ID = PA.ENDERECO"),
              "RUA A");
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'balanca.1.permitir_venda_unidade_maior_1'"),
              "1");

    // Editing the stored row asks no code; a module that keeps the
    // parameters it read (as the issuing module does from build to build)
    // reads the saved ones.
    TParametros mantido(bd);
    // Must come before the first GetNome, so that the empty name is a kept reading. If Gravar in
    // the other module did not make it stale, the last check would still see "".
    mantido.ManterLeituras();
    EXPECT_EQ(mantido.GetNome(), "");
    auto outro = Modulo<TDMParametros>();
    outro->Alterar();
    // No code dialog is queued from here on, so this save has to go through without one.
    EXPECT_EQ(outro->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    outro->TabelaPrincipal.FieldByName("NOMEEMPRESA")->SetAsString("FANTASIA");
    EXPECT_TRUE(outro->Gravar());
    EXPECT_EQ(Valor(*bd, "select NOMEEMPRESA from PARAMETROS"), "FANTASIA");
    EXPECT_EQ(mantido.GetNome(), "FANTASIA");
}

// These rules act when a value is assigned, so the tests expect the exception from the setter,
// with no Gravar involved.
TEST_F(Parametros, CNPJInvalidoETipoDeComissao) {
    auto dm = Modulo<TDMParametros>();
    dm->Alterar();
    db::TDataSet& t = dm->TabelaPrincipal;
    try {
        // The check digits of 112223330001 are 81. The first weighted sum is 102, remainder 3 by
        // 11, giving 8; the second is 120, remainder 10, giving 1. Ending in 82, the number fails
        // on its last digit.
        t.FieldByName("CNPJ")->SetText("11222333000182");
        // Reached only when the setter did not throw, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "CNPJ/CPF inválido");
    }
    // The order matters: 2 is accepted while TIPOCOMI is not yet "P". Setting "P" turns it into 1,
    // and from then on 2 is refused.
    t.FieldByName("TIPO_COMISSAO_SERVICOS")->SetAsInteger(2);
    t.FieldByName("TIPOCOMI")->SetAsString("P");
    EXPECT_EQ(t.FieldByName("TIPO_COMISSAO_SERVICOS")->AsInteger(), 1) << "team becomes employee";
    EXPECT_THROW(t.FieldByName("TIPO_COMISSAO_SERVICOS")->SetAsInteger(2), rtl::Exception);
    // A code that names nothing is refused; an empty one clears the name.
    try {
        t.FieldByName("PADTRANSPVENDA")->SetAsInteger(99999);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Transportador '99999' não encontrado");
    }
    dm->Desistir();
}

// The quantity commissions are kept as configuration keys, apart from the PARAMETROS row, yet they
// must be stored and dropped together with it. Three modules in turn write, shorten and read the
// list, so each later one sees what the database holds.
TEST_F(Parametros, ComissaoPorQuantidadeSoDepoisDaLinhaGravada) {
    {
        auto dm = Modulo<TDMParametros>();
        PreencherNovo(*dm);
        // Gives the rows 10/0.5, 20/1.0, 30/1.5, 40/2.0 and 50/2.5.
        for (int i = 1; i <= 5; ++i) {
            dm->cdsComissaoQtd.Append();
            dm->cdsComissaoQtd.FieldByName("QUANTIDADE")->SetAsFloat(i * 10);
            dm->cdsComissaoQtd.FieldByName("COMISSAO")->SetAsFloat(i * 0.5);
            dm->cdsComissaoQtd.Post();
        }
        // The row fails to save (cancelled code): no key is written.
        Codigo("1", "1", ui::mrCancel);
        // The five rows are posted in the data set, yet the stored count reads 0. They stay in
        // memory, and the second Gravar stores them.
        EXPECT_FALSE(dm->Gravar());
        EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'parametros.comissao.comissaoqtd.reccount'"),
                  "0");
        Codigo("1", "1");
        ASSERT_TRUE(dm->Gravar());
    }
    auto dm = Modulo<TDMParametros>();
    EXPECT_EQ(dm->cdsComissaoQtd.RecordCount(), 5);
    dm->Alterar();
    // Deleting the last record moves the cursor to the one before it, so three deletions from the
    // end take 50, 40 and 30 and leave 10 and 20.
    dm->cdsComissaoQtd.Last();
    for (int i = 0; i < 3; ++i) dm->cdsComissaoQtd.Delete();
    ASSERT_TRUE(dm->Gravar());
    auto lido = Modulo<TDMParametros>();
    // A count still at 5, or old entries read past the new count, would bring deleted rows back.
    ASSERT_EQ(lido->cdsComissaoQtd.RecordCount(), 2);
    lido->cdsComissaoQtd.Last();
    EXPECT_DOUBLE_EQ(lido->cdsComissaoQtd.FieldByName("QUANTIDADE")->AsFloat(), 20);
    EXPECT_DOUBLE_EQ(lido->cdsComissaoQtd.FieldByName("COMISSAO")->AsFloat(), 1.0);
}

TEST_F(Parametros, LayoutDoComprovante) {
    auto dm = Modulo<TDMParametros>();
    dm->Alterar();
    // Loads an entry whose origin, the third piece, is not among the fields the module offers.
    // Such an entry must stay in the layout untouched.
    dm->CamposComprovante().Carrega("*|Obs|OUTRA.COLUNA|COLUNA||10|0|");
    rtl::TStringList imprimir, disponiveis;
    dm->ListarCamposDisponiveis(disponiveis, 0);
    EXPECT_EQ(disponiveis.Count(), 17);
    dm->ListarCamposDisponiveis(disponiveis, 1);
    EXPECT_EQ(disponiveis.Count(), 53);
    dm->ListarCamposComprovante(imprimir);
    ASSERT_EQ(imprimir.Count(), 1);
    EXPECT_EQ(imprimir[0], "OUTRA.COLUNA") << "an unknown origin is listed raw";
    EXPECT_FALSE(dm->CampoComprovanteTotalizado(imprimir, 0));
    // The return value is the state after the call, not success: asked for true, it gives false
    // because this entry cannot be totalled.
    EXPECT_FALSE(dm->SetCampoComprovanteTotalizado(imprimir, 0, true)) << "springs back";
    dm->RemoverCampoComprovante(imprimir, 0);
    EXPECT_EQ(imprimir.Count(), 1) << "cannot be removed";

    // The string list and the module's layout are changed together, and the calls below name an
    // entry by its index in that list. A known field appears as group and caption, "Itens de
    // Venda:Total R$".
    dm->AdicionarCampoComprovante("Total R$", imprimir, 0, "Itens de Venda");
    ASSERT_EQ(imprimir.Count(), 2);
    EXPECT_EQ(imprimir[1], "Itens de Venda:Total R$");
    EXPECT_TRUE(dm->SetCampoComprovanteTotalizado(imprimir, 1, true));
    EXPECT_TRUE(dm->CampoComprovanteTotalizado(imprimir, 1));
    // An index of -1, as when nothing is selected, is an error rather than a call without effect.
    EXPECT_THROW(dm->SetCampoComprovanteTotalizado(imprimir, -1, true), rtl::Exception);
    // The search goes by column name without its table: "VALORTOTAL" finds the origin
    // ITVENDA.VALORTOTAL. The display mask came with the field, as the test gave none.
    const RCamposComprovante* item = dm->CamposComprovante().Pesquisa("VALORTOTAL");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Origin, "ITVENDA.VALORTOTAL");
    EXPECT_EQ(item->Mascara, "#,###,##0.00");
    dm->RemoverCampoComprovante(imprimir, 1);
    // The lookup is made again because the pointer in item must not be used once the entry is
    // removed.
    EXPECT_EQ(dm->CamposComprovante().Pesquisa("VALORTOTAL"), nullptr);
    dm->Desistir();
}

// One module gives all three answers, so the tables have to be looked at on each call; a
// remembered answer would miss the inserted document.
TEST_F(Parametros, CNPJSoSeAlteraSemDocumentoFiscal) {
    auto dm = Modulo<TDMParametros>();
    // NOTASFISCAIS exists (empty here); the transport and coupon tables may
    // not exist yet: neither holds a document.
    Executar(*bd, {"delete from NOTASFISCAIS"});
    EXPECT_TRUE(dm->PermiteAlterarCNPJ()) << "empty tables and tables not created yet hold no document";
    Executar(*bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL) values (990001)"});
    EXPECT_FALSE(dm->PermiteAlterarCNPJ());
    Executar(*bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL = 990001"});
    EXPECT_TRUE(dm->PermiteAlterarCNPJ());
}

TEST_F(Parametros, ConsultaDoCNPJPeloSegundoProvedor) {
    // Declared before the module, so the server is destroyed after it and is there for every
    // look-up.
    net::teste::TConsultaCNPJFalsa falsa;
    falsa.FalharCNPJWS = true;
    GravarConfiguracao("parametros.consulta_cnpj.url_cnpjws", TipoConfigTexto, rtl::Variant(falsa.UrlCNPJWS()), bd);
    GravarConfiguracao("parametros.consulta_cnpj.url_receitaws", TipoConfigTexto,
                       rtl::Variant(falsa.UrlReceitaWS()), bd);
    auto dm = Modulo<TDMParametros>();
    // The fake server's certificate comes from a test authority that the HTTP client does not know
    // by itself, so it is added before the first request.
    dm->InfoCNPJ().Http().AddTrustedAuthorities(net::teste::TServidorTeste::Autoridade().CertPem);
    // Eleven digits are the length of a CPF. The request counts below stay at 1 each, so this
    // refused call reached neither provider.
    EXPECT_THROW(dm->ConsultarCNPJ("112.223.330-00"), rtl::Exception) << "11 digits";
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("EMAIL")->SetAsString("CONTATO@EMPRESATESTE.COM.BR");
    dialogs->ExpectMessage("Data da última atualização informada: 15/03/2024", ui::mrYes);
    dm->ConsultarCNPJ("11.222.333/0001-81");
    // One request each: the failing provider is asked once, without a retry, and then the second
    // one answers.
    EXPECT_EQ(falsa.RequisicoesCNPJWS(), 1);
    EXPECT_EQ(falsa.RequisicoesReceitaWS(), 1);
    db::TDataSet& t = dm->TabelaPrincipal;
    EXPECT_EQ(t.FieldByName("RAZAOSOCIAL")->AsString(), "EMPRESA DE TESTE LTDA");
    EXPECT_EQ(t.FieldByName("NOMEEMPRESA")->AsString(), "LOJA TESTE");
    EXPECT_EQ(t.FieldByName("EMAIL")->AsString(), "CONTATO@EMPRESATESTE.COM.BR") << "already there in another case";
    EXPECT_EQ(rtl::OnlyDigits(t.FieldByName("TELEFONE")->AsString()), "6932221234");
    EXPECT_EQ(dm->dstEnderecos.FieldByName("CEP")->AsString(), "76.801-000");
    EXPECT_EQ(dm->dstEnderecos.FieldByName("CIDADE")->AsInteger(), Cidade("Porto Velho", "RO"));
    EXPECT_EQ(dm->dstEnderecos.FieldByName("NUMERO")->AsString(), "120");
    // The row is still unsaved here, yet a separate TParametros already reads the CNAE: the
    // look-up stores it without waiting for Gravar.
    TParametros par(bd);
    EXPECT_EQ(par.GetCNAE(), "4751201");

    // A city the register lacks: its message, the rest still filled.
    falsa.Empresa.Cidade = "Cidade Inexistente";
    // The first provider answers from here on. The question comes first, then the error about the
    // city, and the dialogs are queued in that order.
    falsa.FalharCNPJWS = false;
    dialogs->ExpectMessage("ATENÇÃO!", ui::mrYes);
    dialogs->ExpectMessage("Cidade 'Cidade Inexistente-RO' não cadastrado", ui::mrOk, ui::mtError);
    dm->ConsultarCNPJ("11222333000181");
    // The unknown city does not clear the field: the one set by the earlier look-up stays.
    EXPECT_EQ(dm->dstEnderecos.FieldByName("CIDADE")->AsInteger(), Cidade("Porto Velho", "RO"));
    EXPECT_EQ(t.FieldByName("INSCEST")->AsString(), "00000000123455");
    // No: nothing changes.
    t.FieldByName("RAZAOSOCIAL")->SetAsString("OUTRA");
    dialogs->ExpectMessage("ATENÇÃO!", ui::mrNo);
    // Answering No ends the call without an exception, and the name typed by hand is kept.
    dm->ConsultarCNPJ("11222333000181");
    EXPECT_EQ(t.FieldByName("RAZAOSOCIAL")->AsString(), "OUTRA");
    dm->Desistir();
}

// An answer in Latin-1 read as the company's data; one with fields left out
// (null) empties nothing the register holds; a number the service does not
// know and its limit of look-ups are told.
TEST_F(Parametros, ConsultaDoCNPJEmLatin1ComCamposAusentes) {
    net::teste::TConsultaCNPJFalsa falsa;
    GravarConfiguracao("parametros.consulta_cnpj.url_cnpjws", TipoConfigTexto, rtl::Variant(falsa.UrlCNPJWS()), bd);
    GravarConfiguracao("parametros.consulta_cnpj.url_receitaws", TipoConfigTexto,
                       rtl::Variant(falsa.UrlReceitaWS()), bd);
    auto dm = Modulo<TDMParametros>();
    dm->InfoCNPJ().Http().AddTrustedAuthorities(net::teste::TServidorTeste::Autoridade().CertPem);
    db::TDataSet& t = dm->TabelaPrincipal;
    db::TDataSet& e = dm->dstEnderecos;
    dm->Alterar();
    // "Ã" is one byte in Latin-1 and two in UTF-8, so the accented names below match only if the
    // answer was converted by its own character set.
    falsa.Latin1 = true;
    falsa.Empresa.RazaoSocial = "AÇOUGUE SÃO JOSÉ LTDA";
    falsa.Empresa.Bairro = "JARDIM AMÉRICA";
    dialogs->ExpectMessage("ATENÇÃO!", ui::mrYes);
    dm->ConsultarCNPJ("11222333000181");
    EXPECT_EQ(t.FieldByName("RAZAOSOCIAL")->AsString(), "AÇOUGUE SÃO JOSÉ LTDA");
    EXPECT_EQ(e.FieldByName("BAIRRO")->AsString(), "JARDIM AMÉRICA");
    EXPECT_EQ(e.FieldByName("CIDADE")->AsInteger(), Cidade("Porto Velho", "RO"));

    // The values expected below were filled by the first look-up. The changed company name is the
    // proof that the second answer was applied at all.
    falsa.Empresa.Fantasia = falsa.Empresa.Logradouro = falsa.Empresa.Numero = falsa.Empresa.Complemento = "";
    falsa.Empresa.Bairro = falsa.Empresa.CEP = falsa.Empresa.DDD = falsa.Empresa.Telefone = "";
    falsa.Empresa.Cidade = "";
    falsa.Empresa.RazaoSocial = "AÇOUGUE SÃO JOSÉ EIRELI";
    dialogs->ExpectMessage("ATENÇÃO!", ui::mrYes);
    dm->ConsultarCNPJ("11222333000181");
    EXPECT_EQ(t.FieldByName("RAZAOSOCIAL")->AsString(), "AÇOUGUE SÃO JOSÉ EIRELI");
    EXPECT_EQ(t.FieldByName("NOMEEMPRESA")->AsString(), "LOJA TESTE");
    EXPECT_EQ(e.FieldByName("LOGRADOURO")->AsString(), "RUA DAS FLORES");
    EXPECT_EQ(e.FieldByName("NUMERO")->AsString(), "120");
    EXPECT_EQ(e.FieldByName("COMPLEMENTO")->AsString(), "SALA 2");
    EXPECT_EQ(e.FieldByName("BAIRRO")->AsString(), "JARDIM AMÉRICA");
    EXPECT_EQ(e.FieldByName("CEP")->AsString(), "76.801-000");
    EXPECT_EQ(rtl::OnlyDigits(t.FieldByName("TELEFONE")->AsString()), "6932221234");
    EXPECT_EQ(e.FieldByName("CIDADE")->AsInteger(), Cidade("Porto Velho", "RO"));

    // Returns the exception's message, or an empty string when nothing was thrown; an empty string
    // fails both checks below.
    auto erro = [&](const char* cnpj) {
        try {
            dm->ConsultarCNPJ(cnpj);
        } catch (const std::exception& x) {
            return std::string(x.what());
        }
        return std::string();
    };
    // The check digits of this number are right, so the refusal comes from the service. No
    // question is queued: the error arrives before the user is asked.
    EXPECT_EQ(erro("11444777000161"), "CNPJ 11.444.777/0001-61 não encontrado pelo serviço de consulta de CNPJ");
    falsa.Limitar = true;
    EXPECT_NE(erro("11222333000181").find("excesso de consultas (HTTP 429)"), std::string::npos);
    EXPECT_EQ(t.FieldByName("RAZAOSOCIAL")->AsString(), "AÇOUGUE SÃO JOSÉ EIRELI");
    dm->Desistir();
}

// The PKCS#12 files of the certificate tests: one of the current kind and
// one with the older RC2-40 encryption (when the openssl command exists).
class Certificado : public Parametros {
protected:
    void SetUp() override {
        Parametros::SetUp();
        pasta = xml::teste::PastaTeste("parametros-cert");
        xml::teste::TOpcoesCertificadoTeste o;
        // 4660 is 0x1234, and serial numbers are shown and looked up in hexadecimal, hence "1234"
        // in the tests. Likewise 4661 is "1235".
        o.Serial = 4660;
        o.Senha = "segredo";
        cert = xml::teste::GerarCertificadoTeste(o);
        arquivo = pasta + "/empresa.pfx";
        xml::teste::GravarArquivo(arquivo, cert.Pkcs12);
    }
    // Queues the file and password dialogs in the order they open. The confirmation is left to
    // each test, since its answer varies and a wrong password does not get that far.
    void Escolher(const std::string& arquivoPfx, const std::string& senha) {
        dialogs->ExpectFile(ui::TDialogKind::OpenFile, {arquivoPfx});
        dialogs->ExpectInput("Informe a senha", senha);
    }
    std::string pasta, arquivo;
    // Keeps the exact PKCS#12 bytes, which the tests compare with what was stored.
    xml::teste::TCertificadoTeste cert;
};

// A certificate ends at an instant in UTC, and its summary shows it on the
// shop's clock: the company's state's (one five hours behind UTC here, as
// Acre is), the station's zone's where no shop's clock is known.
TEST_F(Certificado, ItsEndIsShownOnTheShopsClock) {
    auto dm = Modulo<TDMParametros>();
    Escolher(arquivo, "segredo");
    dialogs->ExpectMessage("Confirma o carregamento do arquivo?", ui::mrYes);
    ASSERT_EQ(dm->EscolherCertificado(biOpenSSL), "1234|segredo");
    // The end is read straight from the certificate's bytes, in UTC, so the expected texts do not
    // depend on the summary under test.
    const rtl::TDateTime fim = xml::TCertificado::CarregarDados(cert.Pkcs12, "segredo").ValidoAte();
    // Cuts the text between the label, 10 characters long, and the end of its line: with the label
    // at 50 and the line end at 79, it takes 19 characters from 60. Without the label it returns
    // the whole summary, so the failed comparison shows it.
    auto validade = [&] {
        const std::string r = dm->ResumoCertificado(biOpenSSL, "1234", "segredo");
        const size_t i = r.find("Validade: ");
        return i == std::string::npos ? r : r.substr(i + 10, r.find("\r\n", i) - i - 10);
    };
    EXPECT_EQ(validade(), rtl::DateTimeToStr(rtl::UTCToLocal(fim)));
    // The registered clock is shared by the whole program. This guard removes it when the test
    // ends, so later tests go back to the station's zone.
    struct TVolta {
        ~TVolta() { RegistrarRelogioLoja({}); }
    } volta;
    RegistrarRelogioLoja([](db::TIBDatabase&) {
        // A TDateTime counts days, so 5.0 / 24 is five hours. The function gives the present time
        // in the shop, not an offset; the summary has to work out the difference from UTC.
        return rtl::UnixToDateTime(static_cast<int64_t>(std::time(nullptr))) - 5.0 / 24;
    });
    // The same module now shows another time, so the clock is consulted for each summary. An end
    // at 02:00 UTC would show as 21:00 of the day before.
    EXPECT_EQ(validade(), rtl::DateTimeToStr(fim - 5.0 / 24));
}

TEST_F(Certificado, EscolhidoResumidoGuardadoUmaVez) {
    auto dm = Modulo<TDMParametros>();
    Escolher(arquivo, "segredo");
    dialogs->ExpectMessage("Confirma o carregamento do arquivo?", ui::mrYes);
    // The row is not being edited, so the certificate is stored at once, with no Gravar. The
    // result joins serial number and password with a bar.
    EXPECT_EQ(dm->EscolherCertificado(biOpenSSL), "1234|segredo");
    EXPECT_EQ(LerCertificadoA1(), cert.Pkcs12);
    const std::string resumo = dm->ResumoCertificado(biOpenSSL, "1234", "segredo");
    EXPECT_NE(resumo.find("Nº de série: 1234\r\nCN: EMPRESA TESTE LTDA:12345678000195\r\nCNPJ: 12.345.678/0001-95"),
              std::string::npos)
        << resumo;
    TParametros par(bd);
    EXPECT_GT(par.GetValidadeCertificadoDigitalNfe(), rtl::Now());

    // The same file again: "Arquivo já carregado" ends it.
    Escolher(arquivo, "segredo");
    dialogs->ExpectMessage("Confirma o carregamento do arquivo?", ui::mrYes);
    // The duplicate is found after the user has confirmed, which is why the Yes is queued here
    // too.
    EXPECT_THROW(dm->EscolherCertificado(biOpenSSL), rtl::Exception);
    // No: nothing.
    Escolher(arquivo, "segredo");
    dialogs->ExpectMessage("Confirma o carregamento do arquivo?", ui::mrNo);
    // A refused confirmation gives an empty string, while a duplicate or a wrong password throws.
    EXPECT_EQ(dm->EscolherCertificado(biOpenSSL), "");
}

// A producer's e-CPF: the summary the user confirms names its holder's CPF,
// read from the certificate's person data.
TEST_F(Certificado, UmECPFMostraOCPFDoTitular) {
    xml::teste::TOpcoesCertificadoTeste o;
    o.CommonName = "JOSE DA SILVA:12345678909";
    // The CPF is the eleven digits after the first eight: 12345678909, shown as 123.456.789-09.
    o.AltNames = {"otherName:2.16.76.1.3.1;OCTETSTRING:150319701234567890900000000000000000001234567SSPSP"};
    o.Serial = 4661;
    o.Senha = "segredo";
    const auto ecpf = xml::teste::GerarCertificadoTeste(o);
    const std::string pfx = pasta + "/produtor.pfx";
    xml::teste::GravarArquivo(pfx, ecpf.Pkcs12);
    auto dm = Modulo<TDMParametros>();
    Escolher(pfx, "segredo");
    // The check lies in the expected text: the summary must carry the CPF line right after the CN.
    // The No then leaves nothing stored.
    dialogs->ExpectMessage("CN: JOSE DA SILVA:12345678909\r\nCPF: 123.456.789-09\r\n", ui::mrNo);
    EXPECT_EQ(dm->EscolherCertificado(biOpenSSL), "");
}

// Chosen while the row is edited, the file goes with the row's save: a
// cancel leaves the stored certificate and its expiry as they were (the
// form stores the password only with a saved row).
TEST_F(Certificado, EscolhidoNaEdicaoVaiComAGravacaoDaLinha) {
    auto dm = Modulo<TDMParametros>();
    Escolher(arquivo, "segredo");
    dialogs->ExpectMessage("Confirma o carregamento do arquivo?", ui::mrYes);
    // Chosen outside an edit, this certificate is stored at once and is what a cancel must leave
    // in place.
    ASSERT_EQ(dm->EscolherCertificado(biOpenSSL), "1234|segredo");
    const rtl::TDateTime validade = TParametros(bd).GetValidadeCertificadoDigitalNfe();
    xml::teste::TOpcoesCertificadoTeste o;
    o.Serial = 4661;
    o.Senha = "segredo";
    // Thirty days make it end before the first certificate, so the stored expiry visibly moves
    // back when this one replaces it.
    o.DiasValidade = 30;
    const xml::teste::TCertificadoTeste outro = xml::teste::GerarCertificadoTeste(o);
    const std::string arquivoOutro = pasta + "/outro.pfx";
    xml::teste::GravarArquivo(arquivoOutro, outro.Pkcs12);
    // The cancelled pass goes first: it must leave the table empty and the old certificate in
    // place, which the saving pass then starts from.
    for (const bool gravar : {false, true}) {
        PreencherNovo(*dm);
        Escolher(arquivoOutro, "segredo");
        dialogs->ExpectMessage("Confirma o carregamento do arquivo?", ui::mrYes);
        EXPECT_EQ(dm->EscolherCertificado(biOpenSSL), "1235|segredo");
        EXPECT_EQ(LerCertificadoA1(), cert.Pkcs12) << "not before the row is saved";
        // While the edit is open the summary describes the pending file, although the stored one
        // is still the old certificate.
        EXPECT_NE(dm->ResumoCertificado(biOpenSSL, "1235", "segredo").find("Nº de série: 1235"), std::string::npos)
            << "the chosen one is shown";
        if (!gravar) {
            dm->Desistir();
            EXPECT_EQ(LerCertificadoA1(), cert.Pkcs12);
            EXPECT_EQ(TParametros(bd).GetValidadeCertificadoDigitalNfe(), validade);
            continue;
        }
        Codigo("4321", "4321");
        ASSERT_TRUE(dm->Gravar());
        EXPECT_EQ(LerCertificadoA1(), outro.Pkcs12);
        EXPECT_LT(TParametros(bd).GetValidadeCertificadoDigitalNfe(), validade) << "its expiry came with it";
    }
}

TEST_F(Certificado, SenhaErradaNaoGuardaNada) {
    auto dm = Modulo<TDMParametros>();
    Escolher(arquivo, "errada");
    // No confirmation is queued: the password is tested by opening the file, before the user is
    // asked anything.
    EXPECT_THROW(dm->EscolherCertificado(biOpenSSL), rtl::Exception);
    EXPECT_EQ(Valor(*bd, "select count(*) from BINARIO where DESCRICAO = 'CERT_A1'"), "0");
    // An empty list stands for a file dialog closed without a choice; no password may be asked
    // after it.
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {});
    EXPECT_EQ(dm->EscolherCertificado(biOpenSSL), "") << "cancelled";
}

// With "WinCrypt" the certificate goes into the station's store, sealed
// with the installation's key and the programs' group's to read and
// replace, where every account of the group finds it: the one that chose it
// and the next.
TEST_F(Certificado, LegadoEArquivoDaEstacao) {
    const std::string legado = xml::teste::Pkcs12Legado(cert, "segredo");
    // Without the command there is no legacy file to work on, so the test fails and ends here
    // rather than passing unseen.
    if (legado.empty()) GTEST_FAIL() << "no openssl command (package openssl)";
    const std::string arquivoLegado = pasta + "/legado.pfx";
    xml::teste::GravarArquivo(arquivoLegado, legado);
    auto dm = Modulo<TDMParametros>();
    Escolher(arquivoLegado, "segredo");
    dialogs->ExpectMessage("Confirma o carregamento do arquivo?", ui::mrYes);
    // The station's administrator, an account of the group, at the fiscal page.
    quarv::vigia::ComoAdministradorDaEstacao(
        [&] { EXPECT_EQ(dm->EscolherCertificado(biWinCrypt), "1234|segredo"); });
    const std::string instalado = PastaCertificadosEstacao() + "1234.pfx";
    ASSERT_TRUE(rtl::FileExists(instalado));
    EXPECT_TRUE(SegredoSelado(rtl::ReadFileBytes(instalado))) << "the private key never lies there in clear";
    // The group's to read and, by a new file renamed over it, to replace.
    EXPECT_EQ(std::filesystem::status(instalado).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::group_write);
    // The mask keeps just the bits of other accounts, so this says that they have no access to the
    // folder and nothing about its owner or group.
    EXPECT_EQ(std::filesystem::status(PastaCertificadosEstacao()).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);
    // With the chosen file gone, the bytes can come only from a stored copy. They equal the
    // original, so reading undoes the sealing.
    rtl::DeleteFile(arquivoLegado);
    EXPECT_EQ(DadosCertificado("1234"), legado);
    TParametros par(bd);
    EXPECT_TRUE(par.GetArquivoCertificadoEstacao().empty());
    // No file path is recorded; the company's certificate is found in the station's store by this
    // serial number.
    par.SetNumeroSerieCertificado("1234");
    // Another account of the station, whose own folders hold nothing.
    {
        // Acts as another account by pointing its configuration and data folders elsewhere. The
        // members take the old values before the constructor's body sets the new ones, and the
        // destructor puts them back.
        struct TOutraConta {
            std::string config = std::getenv("XDG_CONFIG_HOME"), dados = std::getenv("XDG_DATA_HOME");
            explicit TOutraConta(const std::string& raiz) {
                ::setenv("XDG_CONFIG_HOME", (raiz + "/config").c_str(), 1);
                ::setenv("XDG_DATA_HOME", (raiz + "/dados").c_str(), 1);
            }
            ~TOutraConta() {
                ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
                ::setenv("XDG_DATA_HOME", dados.c_str(), 1);
            }
        } joana(pasta + "/joana");
        EXPECT_EQ(DadosCertificadoEmpresa(par), legado);
        EXPECT_NE(dm->ResumoCertificado(biWinCrypt, "1234", "segredo").find("1234"), std::string::npos);
    }
    // A station's file of before is still read, and one that is not the
    // serial number's is refused.
    xml::teste::GravarArquivo(arquivoLegado, legado);
    // Now a path is recorded as well. The file it names has serial number 1234, so asking for 9999
    // must be refused instead of showing a different certificate.
    par.SetArquivoCertificadoEstacao(arquivoLegado);
    try {
        dm->ResumoCertificado(biWinCrypt, "9999", "segredo");
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("não é o certificado informado"), std::string::npos);
    }
    // A store this account cannot write says so plainly, naming the folder
    // and what the administrator does; the certificate is kept in this
    // account's own store alone, where this account still finds it.
    const std::string pastaCertificados = rtl::ExcludeTrailingPathDelimiter(PastaCertificadosEstacao());
    Escolher(arquivoLegado, "segredo");
    dialogs->ExpectMessage("Confirma o carregamento do arquivo?", ui::mrYes);
    // The queued text is just a piece of the message; the folder and the command are checked
    // further down in the text that was shown.
    dialogs->ExpectMessage("não pode guardá-lo ali: ele fica só para esta conta", ui::mrOk, ui::mtWarning);
    quarv::vigia::ComoAdministradorDaEstacao([&] {
        // A plain file takes the folder's name, so nothing can be written inside it. This also
        // removes the 1234.pfx stored earlier, so that copy cannot satisfy the checks that follow.
        std::filesystem::remove_all(pastaCertificados);
        rtl::WriteFileBytes(pastaCertificados, "");
        // Failing to write the shared store is a warning, not an error: the choice still returns
        // the serial number and password.
        EXPECT_EQ(dm->EscolherCertificado(biWinCrypt), "1234|segredo");
        const std::string texto = dialogs->Shown().back().Text;
        EXPECT_NE(texto.find(PastaCertificadosEstacao()), std::string::npos) << texto;
        EXPECT_NE(texto.find("adduser "), std::string::npos) << texto;
        // The account's own copy holds the PKCS#12 bytes as they are, unlike the sealed one in the
        // station's store, and is readable and writable by its owner alone.
        EXPECT_EQ(rtl::ReadFileBytes(CertificadoUsuario("1234")), legado);
        EXPECT_EQ(std::filesystem::status(CertificadoUsuario("1234")).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        rtl::DeleteFile(pastaCertificados);
    });
    EXPECT_TRUE(dialogs->Failures().empty());
    // Without the fiscal services the check says it is not available.
    EXPECT_THROW(dm->ConsultarServicoCTe(biWinCrypt, 5, true, "SP", "segredo", "1234"), EServicoIndisponivel);
}

// Both lists depend on the city of the address being edited: the row is not saved, and changing
// the city changes the next answer.
TEST_F(Parametros, ListasNFSeSoComCidadeComIBGE) {
    auto dm = Modulo<TDMParametros>();
    PreencherNovo(*dm);
    EXPECT_EQ(dm->ListarRegimesEspeciaisNFSe()->Count(), 24);
    auto naturezas = dm->ListarNaturezasOperacaoNFSe();
    // Asserted because the next line reads index 102, the last of the 103 entries.
    ASSERT_EQ(naturezas->Count(), 103);
    EXPECT_EQ((*naturezas)[102], "102");
    // The city is inserted without an IBGE code, the one thing that sets it apart for the lists.
    Executar(*bd, {"insert into CIDADES (CODIGO, CIDADE, UF) values (999001, 'SEM IBGE', 'RO')"});
    dm->dstEnderecos.FieldByName("CIDADE")->SetAsInteger(999001);
    // Without the code the lists come back empty but not null, so a caller can use them without a
    // check.
    EXPECT_EQ(dm->ListarRegimesEspeciaisNFSe()->Count(), 0);
    EXPECT_EQ(dm->ListarNaturezasOperacaoNFSe()->Count(), 0);
    // The edit is dropped before the city is deleted, so no open row still refers to it.
    dm->Desistir();
    Executar(*bd, {"delete from CIDADES where CODIGO = 999001"});
}

}  // namespace
