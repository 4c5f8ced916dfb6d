/*
 * Drives the invoice window against a data module on a test database: a note is created and
 * opened, fields are set or controls are used, and captions, enabled states, stored rows and
 * printed text are checked. The data module is the state shared by test and form, so a value
 * written through it must show up in the form's controls, and a choice made in the form must show
 * up in it. Dialogs are answered by expectations queued before the action that opens them, and a
 * pending count of zero afterwards shows that they were used. The tests that need real windows are
 * compiled only with QUARV_TESTE_QT and reuse the same fixtures.
 */
#include "business/invoices/windows/NotasFiscais.h"

#include <gtest/gtest.h>

#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/Menus.h"

#include <tuple>

#include <functional>
#include <memory>

#include "common/Parametro.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/windows/CartaCorrecaoFrame.h"
#include "business/invoices/windows/InutilizarNfeDialog.h"
#include "business/invoices/windows/ModeloNotaFiscal.h"
#include "business/invoices/windows/NotaFiscalPapel.h"
#include "business/invoices/windows/TelasNotasTeste.h"
#include "business/invoices/windows/UnidadeTributavelNotaFiscalDialogo.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportTest.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "framework/PaginaTexto.h"
#include "common/Parametro.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"
#include "framework/CadastroTeste.h"
#include "framework/DialogosEdicao.h"
#include "framework/UnitMCadastro.h"
#include "common/MenuPrincipalTeste.h"
#include "registers/Cidades.h"
#include "framework/UnitPesquisar.h"
#include "registers/TextosForm.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using teste::Executar;
using teste::Valor;

namespace {

// Gives each test a fresh data module and a form already shown on it. The two pointers are owned
// here: both objects are created without an owner or parent object, so TearDown has to free them.
class FormNotas : public teste::TelasNotasTeste {
protected:
    // The base class goes first because abrir hands its database to the new data module.
    void SetUp() override {
        teste::TelasNotasTeste::SetUp();
        abrir();
    }
    // Kept apart from SetUp so that a derived fixture can do more preparation between the base
    // class's SetUp and the creation of the form. The module comes before the form, which is built
    // on it.
    void abrir() {
        dm = ui::New<TDMNotasFiscais>(nullptr, bd);
        form = CreateComDM<TFormNotasFiscais>(nullptr, dm, false);
        form->Show();
    }
    // The order matters. An edit left open by a test, for example after a failed ASSERT, is
    // abandoned first; the form goes before the module it reads from; the base class, which
    // supplies the database, is torn down last.
    void TearDown() override {
        if (dm->EmEdicao()) dm->Desistir();
        ui::Free(form);
        ui::Free(dm);
        teste::TelasNotasTeste::TearDown();
    }
    // Creates a sale's note with one item and leaves it open in the data module, so a second call
    // changes which note the form shows. Model 65 gets customer 9202, any other model 9201. The
    // item is worth 20 in total, which the taxable-unit test relies on when it expects a unit
    // value of 20 for a quantity of 1. The returned id is the key for direct SQL on the note.
    int Nota(const std::string& modelo, int venda, int numero) {
        const int cliente = modelo == "65" ? 9202 : 9201;
        const int id = teste::NotaDeVenda(*bd, modelo, venda, cliente, {{"NF1", "UN", 1, 2, "10"}}, numero);
        teste::AbrirNota(*dm, id);
        return id;
    }
    // Looks the header field up by name on every call, so it follows whichever note is open. The
    // tests that write through it put the note in edit first.
    db::TField& Cab(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    TDMNotasFiscais* dm = nullptr;
    TFormNotasFiscais* form = nullptr;
};

// The direction decides the captions; the freight chosen stays.
TEST_F(FormNotas, CaptionsFollowTheDirection) {
    Nota("55", 7401, 1);
    dm->Alterar();
    // Chosen before the loop so that entry 2 is already selected when the direction changes its
    // caption from "Remetente (CIF)" to "Destinatário (FOB)". The selected index must remain 2
    // although the list's texts are replaced.
    Cab("FRETE_POR_CONTA").SetAsInteger(2);
    struct Caso {
        const char *tipo, *data, *grupo, *frete1, *frete2, *aba0, *aba1, *local;
    };
    // Both directions in one table. The freight entries swap their terms: entry 1 is the issuer in
    // both rows, FOB on an entry and CIF on an exit. Starting with "E" and ending with "S" makes
    // the captions change at least once while the form is open.
    const Caso casos[] = {
        {"E", "Entrada", "Remetente", "Emitente (FOB)", "Remetente (CIF)", "Remetente", "Local de retirada",
         "Local de retirada é diferente do endereço do remetente"},
        {"S", "Saída", "Destinatário", "Emitente (CIF)", "Destinatário (FOB)", "Destinatário", "Local de entrega",
         "Local de entrega é diferente do endereço do destinatário"},
    };
    for (const Caso& c : casos) {
        Cab("TIPO").SetAsString(c.tipo);
        EXPECT_EQ(form->lbDataSaida->Caption(), c.data);
        EXPECT_EQ(form->gbDestinatario->Caption(), c.grupo);
        EXPECT_EQ(form->cbFrete->Items()[1], c.frete1);
        EXPECT_EQ(form->cbFrete->Items()[2], c.frete2);
        EXPECT_EQ(form->cbFrete->ItemIndex(), 2) << "the freight stays";
        EXPECT_EQ(form->tsEndereco->Tabs()[0], c.aba0);
        EXPECT_EQ(form->tsEndereco->Tabs()[1], c.aba1);
        EXPECT_EQ(form->chkLocalEntrega->Caption(), c.local);
    }
    // The combos show the captions of the stored values.
    Cab("SITUACAO").SetAsInteger(4);
    EXPECT_EQ(form->cbSituacao->Text(), "Em edição");
    Cab("NFE_TIPO_EMISSAO").SetAsInteger(6);
    EXPECT_EQ(form->cbTipoEmissao->Text(), "SVC-AN");
    // The list index counts from zero while the stored codes start at 1, so picking index 2 must
    // store "3".
    form->cbRegime->UserSelect(2);
    EXPECT_EQ(Cab("CRT").AsString(), "3");
}

// The model decides what may be typed; the regime the item columns; the
// volume quantity the volume fields.
TEST_F(FormNotas, ModelRegimeAndVolumesDecideTheFields) {
    Nota("55", 7402, 1);
    dm->Alterar();
    struct Caso {
        const char* modelo;
        bool situacao, finalidade, tipoEmissao, serieLeitura, itens;
    };
    // Columns follow the struct's order: status may be typed, purpose enabled, emission type
    // enabled, series read-only, goods tab visible. Model 55, for instance, locks the status but
    // opens purpose and emission type, while 01 does the reverse. 3R is the one case here with a
    // read-only series, a number skipped by the Tab key and no goods tab.
    const Caso casos[] = {{"55", false, true, true, false, true},
                          {"01", true, false, false, false, true},
                          {"65", false, false, true, false, true},
                          {"3R", true, false, false, true, false}};
    for (const Caso& c : casos) {
        Cab("MODELO").SetAsString(c.modelo);
        // The rules are applied explicitly after the model is set, so the checks below see the
        // form as it stands for this model and not for the previous one.
        form->AplicarRegrasCabecalho(nullptr);
        EXPECT_EQ(!form->cbSituacao->ReadOnly(), c.situacao) << c.modelo;
        EXPECT_EQ(form->cbFinalidade->Enabled(), c.finalidade) << c.modelo;
        EXPECT_EQ(form->cbTipoEmissao->Enabled(), c.tipoEmissao) << c.modelo;
        EXPECT_EQ(form->edSerie->ReadOnly(), c.serieLeitura) << c.modelo;
        EXPECT_EQ(form->edNumero->TabStop, !c.serieLeitura) << c.modelo;
        EXPECT_EQ(form->tsItens->Visible(), c.itens) << c.modelo;
    }
    // The loop ends on 3R, which hides the goods tab. The grid checks that follow need a model
    // with goods, hence the return to 55.
    Cab("MODELO").SetAsString("55");
    // Reports whether the column bound to this field is visible. A field without a column also
    // gives false, so a false result means "not shown" and does not tell a hidden column from an
    // absent one.
    auto coluna = [&](const char* n) {
        for (int i = 0; i < form->GrdDetalhe->Columns().Count(); ++i)
            if (form->GrdDetalhe->Columns()[i]->FieldName() == n) return form->GrdDetalhe->Columns()[i]->Visible();
        return false;
    };
    // Codes 1 and 4 show the Simples Nacional columns, 2 and 3 the ICMS one. The first entry is
    // spelled out as a std::pair because the element type is deduced from it; the braces after it
    // then convert to that type.
    for (const auto& [crt, simples] : {std::pair{1, true}, {2, false}, {3, false}, {4, true}}) {
        Cab("CRT").SetAsInteger(crt);
        EXPECT_EQ(coluna("CST_CSOSN"), simples) << crt;
        EXPECT_EQ(coluna("VALOR_CREDITO_SN"), simples) << crt;
        EXPECT_EQ(coluna("ICMS_CST"), !simples) << crt;
    }
    // The goods grid shows the item's columns in the regime's order: for the
    // Simples Nacional the CSOSN/CST, CEST and SN credit next to the
    // classification and the discount, for the normal regime the ICMS group
    // after COFINS; the marks of the side rows are not shown.
    auto seguinte = [&](const char* n) {
        // Names the column that comes right after the given one, hidden columns included. The loop
        // stops one short of the end so that i + 1 stays in range; the last column, like an absent
        // one, therefore yields "-".
        for (int i = 0; i + 1 < form->GrdDetalhe->Columns().Count(); ++i)
            if (form->GrdDetalhe->Columns()[i]->FieldName() == n) return form->GrdDetalhe->Columns()[i + 1]->FieldName();
        return std::string("-");
    };
    Cab("CRT").SetAsInteger(1);
    EXPECT_EQ(seguinte("EX_IPI"), "CST_CSOSN");
    EXPECT_EQ(seguinte("CSOSN"), "CEST");
    EXPECT_EQ(seguinte("VALOR_DESCONTO"), "CREDITO_SN");
    Cab("CRT").SetAsInteger(3);
    EXPECT_EQ(seguinte("EX_IPI"), "ICMS_CST");
    EXPECT_EQ(seguinte("COFINS"), "ICMS_MODALIDADE_BC");
    EXPECT_EQ(seguinte("ICMS_MODALIDADE_BC"), "ICMS_REDUCAO_BC");
    // Regime 3 hides VALOR_CREDITO_SN, as the loop over the regimes showed, yet it sits at
    // position 0. Hidden columns keep a place in the collection, so positions here are not
    // positions on the screen.
    EXPECT_EQ(form->GrdDetalhe->Columns()[0]->FieldName(), "VALOR_CREDITO_SN");
    // The dash means that no column follows this one.
    EXPECT_EQ(seguinte("TEM_TRIBUTAVEL"), "-");
    EXPECT_FALSE(coluna("ID_NOTAFISCAL"));
    // The tax code columns offer their codes.
    auto escolhas = [&](const char* n) {
        // Returns a pointer into the column's own pick list, or null when no column has that name.
        // The list belongs to the column, so callers neither free it nor keep it beyond the grid's
        // life, and they check for null before reading entries.
        for (int i = 0; i < form->GrdDetalhe->Columns().Count(); ++i)
            if (form->GrdDetalhe->Columns()[i]->FieldName() == n) return &form->GrdDetalhe->Columns()[i]->PickList;
        return static_cast<rtl::TStringList*>(nullptr);
    };
    for (const auto& [n, quantos, primeiro] :
         {std::tuple{"ICMS_CST", 135, "000 - Nacional"}, std::tuple{"PIS_CST", 33, "01 - Operação Tributável"},
          std::tuple{"IPI_CST", 14, "00 - Entrada com"}}) {
        const rtl::TStringList* l = escolhas(n);
        ASSERT_NE(l, nullptr) << n;
        ASSERT_EQ(l->Count(), quantos) << n;
        // With a start position of 0, rfind can match only at the very beginning, so a result of 0
        // means the entry starts with the text. The same idiom serves for the other prefix checks
        // in these tests.
        EXPECT_EQ((*l)[0].rfind(primeiro, 0), 0u) << n << ": " << (*l)[0];
    }
    Cab("CRT").SetAsInteger(1);
    ASSERT_NE(escolhas("CSOSN"), nullptr);
    EXPECT_EQ((*escolhas("CSOSN"))[0], "") << "an empty choice first";
    EXPECT_EQ(escolhas("CST_CSOSN")->Count(), 90 + 36);
    Cab("CRT").SetAsInteger(3);
    // Zero volumes must disable the five fields that describe them. The value 3 set afterwards has
    // to bring them back, which is sampled on the first and the last of the five.
    Cab("QUANT_VOLUMES_TRANSP").SetAsInteger(0);
    for (ui::TDBEdit* e : {form->edEspecie, form->edMarca, form->edNumeracao, form->edPesoBruto, form->edPesoLiquido})
        EXPECT_FALSE(e->Enabled());
    Cab("QUANT_VOLUMES_TRANSP").SetAsInteger(3);
    EXPECT_TRUE(form->edEspecie->Enabled());
    EXPECT_TRUE(form->edPesoLiquido->Enabled());
}

// The instalments total is green when it equals the note's total.
TEST_F(FormNotas, InstalmentsTotalColour) {
    Nota("55", 7403, 1);
    dm->Alterar();
    const rtl::Currency total = Cab("VALOR_TOTAL_NOTA").AsCurrency();
    while (!dm->dstParcelas.IsEmpty()) dm->dstParcelas.Delete();
    // Instalments are never added on the screen: the test writes its own.
    dm->dstParcelas.BeforeInsert = nullptr;
    // The first pass writes one instalment equal to the note's total, the second one that is 1
    // higher. With a total of 20.00 the label would read 20.00 in green and then 21.00 in red. The
    // rows are deleted at the start of each pass, since otherwise the second sum would include the
    // first instalment.
    for (const auto& [valor, cor] : {std::pair{total, ui::clGreen}, {total + rtl::Currency(1), ui::clRed}}) {
        while (!dm->dstParcelas.IsEmpty()) dm->dstParcelas.Delete();
        dm->dstParcelas.Append();
        dm->dstParcelas.FieldByName("NUM_PARCELA")->SetAsInteger(1);
        dm->dstParcelas.FieldByName("VALOR")->SetAsCurrency(valor);
        dm->dstParcelas.Post();
        EXPECT_EQ(form->lbTotalParcelas->Font().Color, cor);
        EXPECT_EQ(form->lbTotalParcelas->Caption(), rtl::FormatCurr(",0.00", valor));
    }
}

// "Offline" asks the contingency reason; cancelling it puts the list back on
// "Normal", confirming stores the reason and the time.
TEST_F(FormNotas, OfflineAsksTheReason) {
    Nota("65", 7404, 1);
    dm->Alterar();
    // UserSelect takes a position, so the entry is found by its caption and the test does not
    // depend on the order of the list.
    const int offline = form->cbTipoEmissao->Items().IndexOf("Offline");
    // std::nullopt answers the question as a cancel, unlike a string, which confirms it. After the
    // cancel the stored type must be back at 1 and no contingency time may have been written.
    dialogs->ExpectInput("Informe o motivo da entrada em contingência", std::nullopt);
    form->cbTipoEmissao->UserSelect(offline);
    EXPECT_EQ(Cab("NFE_TIPO_EMISSAO").AsInteger(), 1);
    EXPECT_EQ(form->cbTipoEmissao->Text(), "Normal");
    EXPECT_EQ(Cfg("nfce.datahora_contingencia"), "");
    dialogs->ExpectInput("Informe o motivo da entrada em contingência", std::string("SEM INTERNET"));
    form->cbTipoEmissao->UserSelect(offline);
    // "Offline" is stored as 9, and only after the reason was given. The reason and the time go to
    // the configuration, not to the note, which is why they are read with Cfg.
    EXPECT_EQ(Cab("NFE_TIPO_EMISSAO").AsInteger(), 9);
    EXPECT_EQ(Cfg("nfce.motivo_contingencia"), "SEM INTERNET");
    EXPECT_NE(Cfg("nfce.datahora_contingencia"), "");
}

// A note with its XML may not be changed: "&Alterar" and "&Excluir" off,
// "Editar observações" on, refused while the setting is off.
TEST_F(FormNotas, ButtonsFollowWhetherTheNoteMayChange) {
    Nota("55", 7405, 1);
    form->AtualizaBotoes();
    EXPECT_TRUE(form->BtAlterar->Enabled());
    EXPECT_TRUE(form->btnImprimir->Enabled());
    EXPECT_FALSE(form->btnEditarObservacoes->Enabled());
    EXPECT_TRUE(form->btnNovaCC->Enabled());
    EXPECT_FALSE(form->btnEnviarCC->Enabled()) << "no letter";
    dm->Alterar();
    form->AtualizaBotoes();
    EXPECT_FALSE(form->btnImprimir->Enabled());
    EXPECT_FALSE(form->btnNovaCC->Enabled());
    EXPECT_FALSE(form->BtNovo->Enabled());
    // The XML is set while the note is in edit and then saved. Saving leaves edit mode, so the
    // buttons checked next are disabled by the stored XML and not by an edit still open.
    dm->SetXMLNota("<nfeProc/>");
    ASSERT_TRUE(dm->Gravar());
    form->AtualizaBotoes();
    EXPECT_FALSE(form->BtAlterar->Enabled());
    EXPECT_FALSE(form->BtExcluir->Enabled());
    EXPECT_TRUE(form->btnEditarObservacoes->Enabled());
    dialogs->ExpectMessage("Edição das observações após a autorização da nota desativada pelo administrador do sistema",
                           ui::mrOk, ui::mtError);
    // The handler is called directly, so a refusal raised as an exception arrives here instead of
    // at the application's own handling. Showing its text with MessageDlg meets the message queued
    // above, and a refusal that the form shows by itself meets it as well.
    try {
        form->EditarObservacoesClick();
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
    // The refusal must come before the note enters edit: the module is still browsing.
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(Cfg("notasfiscais.permitir_editar_observacoes"), "0");
}

// Every column of the register's grids shows a column of its data set.
TEST_F(FormNotas, GridColumnsShowColumnsOfTheirSets) {
    Nota("55", 7407, 1);
    int grades = 0;
    // Walks the form's components. The cast gives null for anything that is not a grid, and grids
    // without a data set are skipped because there is nothing to look their columns up in.
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* g = dynamic_cast<ui::TDBGrid*>(form->Components(i));
        if (!g || !g->DataSet()) continue;
        ++grades;
        for (int c = 0; c < g->Columns().Count(); ++c)
            EXPECT_NE(g->DataSet()->FindField(g->Columns()[c]->FieldName()), nullptr)
                << g->Name() << ": " << g->Columns()[c]->FieldName();
    }
    // Guards against a loop that checked nothing: if grids lost their data sets they would be
    // skipped silently, and this minimum would then fail.
    EXPECT_GE(grades, 10);
}

// "Importar XML de Nota Fiscal" offers the three kinds of file, the NFS-e of
// the company's provider by its name.
TEST_F(FormNotas, TheImportMenuOffersTheThreeKinds) {
    Nota("01", 7406, 1);
    form->btnImportarXML->Click();
    ui::TMenuItem& raiz = form->MenuImportarXML->Items();
    // Stops the test here if the count differs, since the entries are then read by position.
    ASSERT_EQ(raiz.Count(), 3);
    EXPECT_EQ(raiz.Items(0)->Caption(), "Nota Fiscal Eletrônica (NF-e) e Nota Fiscal de Consumidor Eletrônica (NFC-e)...");
    // Compared as a prefix because the provider's name follows the opening parenthesis and depends
    // on the company's configuration.
    EXPECT_EQ(raiz.Items(1)->Caption().rfind("Nota Fiscal de Serviços Eletrônica (NFS-e) - Padrão atual (", 0), 0u);
    EXPECT_EQ(raiz.Items(2)->Caption(), "Nota Fiscal de Serviços Eletrônica (NFS-e) - Padrão Agili...");
}

// A paper note prints and previews on its pre-printed form: the form model
// of "Padrao" (built-in 2 here), the note alone.
TEST_F(FormNotas, PaperNotePrintsOnItsForm) {
    Nota("01", 7407, 1);
    // This second note is the one left open, so it is the one that must be printed. The first
    // exists to show that other notes stay out of the printout.
    const int id = Nota("01", 7408, 2);
    // The setting counts from zero and ModeloNFPadrao from one: 1 here selects the same form as
    // ModeloNFPadrao(2), as the comparison with the layout file further down confirms.
    GetIniFile().WriteInteger("Padrao", "ModeloFormNF", 1);
    std::vector<std::pair<std::string, bool>> impressos;
    // Replaces the printer with a sink that keeps the text of a page and its flag, false for
    // printing and true for previewing. The lambda refers to a local vector, so the sink is
    // cleared again with an empty registration before the results are examined.
    RegistrarSaidaPaginaTexto({[&](const TPaginaTexto& p, const std::string&, bool v) { impressos.emplace_back(p.Texto(), v); }});
    form->btnImprimir->Click();
    form->btnVisualizar->Click();
    RegistrarSaidaPaginaTexto({});
    ASSERT_EQ(impressos.size(), 2u);
    EXPECT_FALSE(impressos[0].second);
    EXPECT_TRUE(impressos[1].second);
    // The form prints the number with seven digits, padded with zeros: 2 becomes 0000002.
    // Searching for the padded text avoids a match on a stray digit elsewhere on the page.
    const std::string numero = rtl::Format("%7.7d", {std::stoi(Valor(*bd, "select NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id)))});
    EXPECT_EQ(impressos[1].first.find(numero), 72u) << impressos[1].first;   // line 3, column 71 of layout 2
    // A single page must not carry a form feed, which would eject a further sheet.
    EXPECT_EQ(impressos[1].first.find('\f'), std::string::npos);

    // A form model above 3 prints through the layout file of "LayoutNF":
    // here built-in form 1 written out as a file, which then prints the same.
    const std::string arquivo = pastas->programa + "/FormularioNF.lnf";
    // The file is created inside the program's folder, so the write is done in the administrator's
    // role. The settings that name the file are the user's own and are written outside this block.
    quarv::vigia::ComoAdministrador([&] {
        ModeloNFPadrao(2).Gravar(arquivo);
    });
    GetIniFile().WriteInteger("Padrao", "ModeloFormNF", 5);
    GetIniFile().WriteString("Padrao", "LayoutNF", arquivo);
    RegistrarSaidaPaginaTexto({[&](const TPaginaTexto& p, const std::string&, bool v) { impressos.emplace_back(p.Texto(), v); }});
    form->btnVisualizar->Click();
    RegistrarSaidaPaginaTexto({});
    // Both keys have to go. If LayoutNF stayed behind, form 5 in the next step would still find a
    // file, and the refusal expected there could not happen.
    GetIniFile().DeleteKey("Padrao", "ModeloFormNF");
    GetIniFile().DeleteKey("Padrao", "LayoutNF");
    ASSERT_EQ(impressos.size(), 3u);
    EXPECT_EQ(impressos[2].first, impressos[1].first);

    // Form 5 with no layout file named and none delivered: refused, naming
    // the file it looked for, rather than a blank page.
    GetIniFile().WriteInteger("Padrao", "ModeloFormNF", 5);
    // Getting past the click means that something was printed without a layout, which is recorded
    // as a failure. The expected text builds its path with ArquivoLayoutNF, so it follows the
    // folder that the form itself searches.
    try {
        form->btnVisualizar->Click();
        ADD_FAILURE() << "a missing layout printed";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Arquivo de layout da nota fiscal não encontrado: " + ArquivoLayoutNF("Modelo001.lnf"));
    }
    GetIniFile().DeleteKey("Padrao", "ModeloFormNF");
    ASSERT_EQ(impressos.size(), 3u);

    // Built-in form 0 printed by the user, then the administrator's layout
    // for the station (form 5 in the machine-wide settings, on the file
    // delivered with the programs, its number moved): the printout follows
    // that layout.
    TModeloNF entregue = ModeloNFPadrao(2);
    // Y is the column. At 60 the number is expected at offset 61 of the text: two line breaks for
    // the two lines above it plus the 59 characters to its left. At column 71 the same sum gives 2
    // + 70 = 72.
    entregue.NumeroNF.Y = 60;
    quarv::vigia::ComoAdministrador([&] {
        rtl::ForceDirectories(pastas->programa + "/Layouts");
        entregue.Gravar(pastas->programa + "/Layouts/Modelo001.lnf");
    });
    GetIniFile().WriteInteger("Padrao", "ModeloFormNF", 0);
    RegistrarSaidaPaginaTexto({[&](const TPaginaTexto& p, const std::string&, bool v) { impressos.emplace_back(p.Texto(), v); }});
    form->btnVisualizar->Click();
    // The user's own choice is removed before the second preview, which leaves the machine-wide
    // value written next as the one in force.
    GetIniFile().DeleteKey("Padrao", "ModeloFormNF");
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteInteger("Padrao", "ModeloFormNF", 5);
    form->btnVisualizar->Click();
    RegistrarSaidaPaginaTexto({});
    // The common settings outlive this form, so the key is taken out again before the assertions:
    // an ASSERT that fails returns at once and would leave it there.
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).DeleteKey("Padrao", "ModeloFormNF");
    ASSERT_EQ(impressos.size(), 5u);
    EXPECT_NE(impressos[4].first, impressos[3].first) << "form 0 again";
    EXPECT_EQ(impressos[4].first.find(numero), 61u) << "line 3, column 60 of the delivered layout: " << impressos[4].first;
}

// A service note mails only as an NFS-e: an RPS not yet converted is sent to
// nobody.
TEST_F(FormNotas, AnRPSIsNotMailed) {
    const int id = Nota("55", 7413, 1);
    // The note is created as a 55 and turned into an RPS by SQL, behind the data module's back. It
    // has to be opened again for the module and the form to see the new model.
    Executar(*bd, {"update NOTASFISCAIS set MODELO = '3R' where ID_NOTAFISCAL = " + std::to_string(id)});
    teste::AbrirNota(*dm, id);
    dialogs->ExpectInput("Informe os e-mails dos destinatários separados por ;", std::string("cliente@exemplo.com.br"));
    form->btnEmail->Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    // A single dialog means that after the addresses were given neither a result nor an error was
    // shown.
    EXPECT_EQ(dialogs->Shown().size(), 1u) << "only the question of the addresses";
}

// A stored NFS-e of São Paulo's provider, the city table naming it, the
// DANFSe template beside the program; the note reopened as the window shows it.
void GuardarNFSe(db::TIBDatabase& bd, TDMNotasFiscais& dm, int id, const std::string& pasta) {
    nfse::RegistrarProvedoresNFSe();
    // Three things are put beside the program: the printout's template, copied from the source
    // tree, the folder for the NFS-e settings, and an ini that ties city 3550308 to its provider.
    // The database is pointed at that same folder further down.
    quarv::vigia::ComoAdministrador([&] {
        rtl::ForceDirectories(pasta + "/Report");
        rtl::WriteFileBytes(pasta + "/Report/DANFSE.fr3",
                            rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + "/fiscal/nfse/printouts/Report/DANFSE.fr3"));
        rtl::ForceDirectories(pasta + "/NFSe");
        rtl::WriteFileBytes(pasta + "/NFSe/REZoNFSeXServicos.ini",
                            "[ISSSaoPaulo]\nProLinkURL=https://nfe.teste/%NumeroNFSe%\n[3550308]\nNome=São Paulo\nUF=SP\n"
                            "Provedor=ISSSaoPaulo\n");
    });
    // The verification code in this XML is what the preview test looks for. The provider's CNPJ
    // differs on purpose of the check from the company's, so the printed one tells where the data
    // came from.
    const std::string xml =
        "<NFe xmlns=\"http://www.prefeitura.sp.gov.br/nfe\"><ChaveNFe><InscricaoPrestador>12345678"
        "</InscricaoPrestador><NumeroNFe>4471</NumeroNFe><CodigoVerificacao>QX7R-22KD</CodigoVerificacao></ChaveNFe>"
        "<DataEmissaoNFe>2026-12-15T10:11:12</DataEmissaoNFe><ChaveRPS><InscricaoPrestador>12345678"
        "</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>31</NumeroRPS></ChaveRPS><TipoRPS>RPS</TipoRPS>"
        "<CPFCNPJPrestador><CNPJ>12345678000195</CNPJ></CPFCNPJPrestador><RazaoSocialPrestador>Empresa Teste"
        "</RazaoSocialPrestador><EnderecoPrestador><Cidade>3550308</Cidade></EnderecoPrestador><StatusNFe>N"
        "</StatusNFe><TributacaoNFe>T</TributacaoNFe><ValorServicos>1000</ValorServicos><CodigoServico>2919"
        "</CodigoServico><AliquotaServicos>0.05</AliquotaServicos><ValorISS>50</ValorISS><ISSRetido>false"
        "</ISSRetido><CPFCNPJTomador><CPF>52998224725</CPF></CPFCNPJTomador><RazaoSocialTomador>Cliente"
        "</RazaoSocialTomador><Discriminacao>Consultoria</Discriminacao></NFe>";
    // The statements build on each other: the repository table is created if missing, the settings
    // folder is named, the XML is stored, and the note is pointed at it. The repository key is
    // 900000 plus the note's id, so note 12 would use 900012, and the matching clauses let the
    // same rows be written again without a duplicate key.
    Executar(bd, {"execute procedure SP_CRIAR_TABELA_AUSENTE 'REPOSITORIO_XML', 'create table REPOSITORIO_XML "
                  "(ID integer not null primary key, NOME_ARQUIVO varchar(260), TIPO_ARMAZENAMENTO integer, "
                  "TIPO_SCHEMA integer, ARQUIVO_XML blob sub_type text, CRC char(15))'",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfse.path_config', 4, '" + pasta +
                      "/NFSe') matching (NOME)",
                  "update or insert into REPOSITORIO_XML (ID, TIPO_ARMAZENAMENTO, ARQUIVO_XML) values (" +
                      std::to_string(900000 + id) + ", 0, '" + xml + "') matching (ID)",
                  "update NOTASFISCAIS set MODELO = '3E', REPOSITORIO_ID = " + std::to_string(900000 + id) +
                      " where ID_NOTAFISCAL = " + std::to_string(id)});
    // The model and the repository link were changed by SQL, so the note is reopened to bring them
    // into the data module.
    teste::AbrirNota(dm, id);
}

// "Visualizar" of a stored NFS-e shows its DANFSe, the provider being the
// company.
TEST_F(FormNotas, StoredNFSeShowsItsDANFSe) {
    const int id = Nota("55", 7409, 1);
    GuardarNFSe(*bd, *dm, id, pastas->programa);
    ASSERT_TRUE(form->btnVisualizar->Enabled());
    std::string texto;
    // The handler runs while the preview is open, inside the click below. It must copy the text
    // out there, because the report belongs to the dialog, and set a modal result, without which
    // the dialog would not close.
    dialogs->ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& f) {
        texto = report::teste::TextosDasPaginas(dynamic_cast<report::TFormVisualizaRelatorio&>(f).Relatorio());
        f.SetModalResult(ui::mrOk);
    });
    form->btnVisualizar->Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_NE(texto.find("QX7R-22KD"), std::string::npos) << texto;
    // This is the company's number and not the one in the stored XML, which shows that the
    // provider's block is printed from the company's register.
    EXPECT_NE(texto.find("CPF/CNPJ: 11.222.333/0001-81"), std::string::npos) << texto;
}

// The pending notes' chain runs to its end on a module of its own and
// gives the button back.
TEST_F(FormNotas, PendingNotesAreSettledInTurn) {
    Nota("01", 7407, 1);
    // One message is queued for each stage of the chain: authorise, cancel, consult. The open note
    // is a paper one of model 01, so no stage finds anything to do, and the chain must still go on
    // to the next after an empty one.
    dialogs->ExpectMessage("Nenhuma NFC-e pendente de autorização", ui::mrOk);
    dialogs->ExpectMessage("Nenhuma NF-e a cancelar encontrada", ui::mrOk);
    dialogs->ExpectMessage("Nenhuma NF-e a consultar encontrada", ui::mrOk);
    form->btnAutorizarPendentes->Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_TRUE(form->btnAutorizarPendentes->Enabled());
}

// The counter of a correction letter's text: red below 15 characters and
// above the limit (1000 unless set; a limit that is not a number leaves every
// text red).
TEST_F(FormNotas, CorrectionLetterCounter) {
    TFrameCartaCorrecao* f = form->FrameCartaCorrecao;
    // Detached from its data so that texts can be put into the memo without a correction letter
    // existing.
    f->SetDataSource(nullptr);
    // The values sit on both sides of each limit: 14 and 15 at the minimum, 1000 and 1001 at the
    // maximum. The limits themselves are accepted.
    const std::pair<int, ui::TColor> casos[] = {{14, ui::clRed}, {15, ui::clWindowText}, {1000, ui::clWindowText},
                                                {1001, ui::clRed}};
    for (const auto& [n, cor] : casos) {
        f->mmTexto->SetText(std::string(static_cast<size_t>(n), 'a'));
        EXPECT_EQ(f->lblContador->Caption(), std::to_string(n));
        EXPECT_EQ(f->lblContador->Font().Color, cor) << n;
    }
    EXPECT_EQ(Cfg("notafiscal.cc.limite_texto"), "1000");
    // Five accented letters, a carriage return, a line feed and three more letters make 10.
    // Counted as UTF-8 bytes the same text would give 17, so this tells characters from bytes.
    f->mmTexto->SetText("ÁÉÍÓÚ\r\nção");
    EXPECT_EQ(f->lblContador->Caption(), "10") << "characters, line breaks included";
    // Twenty characters would be accepted under a numeric limit. With a word in the setting the
    // same length must turn red.
    GravarConfiguracao("notafiscal.cc.limite_texto", TipoConfigTexto, rtl::Variant(std::string("mil")), bd);
    f->mmTexto->SetText(std::string(20, 'a'));
    EXPECT_EQ(f->lblContador->Font().Color, ui::clRed);
}

// The taxable unit: its description from the units register, the unit value
// from the total and the taxable quantity.
TEST_F(FormNotas, TaxableUnitDialog) {
    auto* d = ui::New<TdlgUnidadeTributavelNotaFiscal>(nullptr);
    d->SetUnidadeComercial("CX");
    EXPECT_EQ(d->edDescricaoComercial->Text(), "CAIXA");
    d->SetValorTotal(rtl::Currency(30));
    d->SetValorUnitTributavel(7);
    // A quantity of zero cannot divide the total, so the unit value given earlier, 7, has to be
    // returned unchanged. With 12 the value is computed instead: 30 / 12 = 2.5.
    d->edQtdTributavel->SetText("0");
    EXPECT_DOUBLE_EQ(d->GetValorUnitTributavel(), 7);
    d->edQtdTributavel->SetText("12");
    EXPECT_DOUBLE_EQ(d->GetValorUnitTributavel(), 2.5);
    // A unit missing from the register empties the description but is kept as typed. Setting a
    // known one afterwards fills the description again.
    d->edUnidadeTributavel->SetText("ZZ");
    EXPECT_EQ(d->edDescricaoTributavel->Text(), "");
    EXPECT_EQ(d->GetUnidadeTributavel(), "ZZ");
    d->SetUnidadeTributavel("UN");
    EXPECT_EQ(d->edDescricaoTributavel->Text(), "UNIDADE");
    ui::Free(d);
}

// F4 on the item's quantity opens the taxable-unit dialog; a taxable unit
// other than the commercial one is stored as its own row. The key comes
// from the model headless, from the window system in a Qt window.
class FormNotasParaF4 : public FormNotas {
protected:
    // The keystroke is a parameter so that the same steps and checks serve a simulated key and one
    // that passes through a real window.
    void AbrirUnidadeTributavelComF4(const std::function<void()>& F4);
};

void FormNotasParaF4::AbrirUnidadeTributavelComF4(const std::function<void()>& F4) {
    Nota("55", 7407, 1);
    dm->Alterar();
    dm->TabelaDetalhe.First();
    // Entering the grid selects its first column; the user then moves to
    // the quantity.
    form->GrdDetalhe->SetFocus();
    // The editor that F4 opens depends on the selected column, so the quantity must be selected
    // before the key is sent. Positions vary with the regime, hence the search by field name.
    for (int i = 0; i < form->GrdDetalhe->Columns().Count(); ++i)
        if (form->GrdDetalhe->Columns()[i]->FieldName() == "QUANTIDADE") form->GrdDetalhe->SetSelectedIndex(i);
    // One CX is declared as the taxable equivalent of the item sold in UN. The item's total of 20
    // spread over a taxable quantity of 1 gives the unit value of 20 checked at the end.
    dialogs->ExpectModal("dlgUnidadeTributavelNotaFiscal", [](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgUnidadeTributavelNotaFiscal&>(f);
        EXPECT_EQ(d.GetUnidadeComercial(), "UN");
        d.edUnidadeTributavel->SetText("CX");
        d.edQtdTributavel->SetText("1");
        d.btnOk->Click();
    });
    F4();
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("TEM_TRIBUTAVEL")->AsInteger(), 1);
    // Moves the taxable-units data set to the row that belongs to the current item. The two reads
    // after it depend on that position, so the test stops if no such row exists.
    ASSERT_TRUE(dm->LocalizarItemTributavel());
    EXPECT_EQ(dm->dstItensTributavel.FieldByName("UNIDADE")->AsString(), "CX");
    EXPECT_DOUBLE_EQ(dm->dstItensTributavel.FieldByName("VALOR_UNITARIO")->AsFloat(), 20);
}

TEST_F(FormNotasParaF4, ItemGridOpensTheTaxableUnit) {
    AbrirUnidadeTributavelComF4([this] { ui::SendKey(form->GrdDetalhe, ui::VK_F4); });
}

#ifdef QUARV_TESTE_QT
// Runs the inherited steps in real Qt windows. TearDown is inherited unchanged, since the form and
// the module are created by the same abrir.
class FormNotasJanela : public FormNotasParaF4 {
protected:
    // Calls the base of FormNotas directly and skips FormNotas::SetUp, which would already create
    // the form. The Qt backend and the real clock have to be in place before abrir makes any
    // window.
    void SetUp() override {
        teste::TelasNotasTeste::SetUp();
        ui::qt::InstallForTest(dialogs, "notas");
        ui::Application().SetClock(std::make_shared<ui::TRealClock>());
        abrir();
    }
};

TEST_F(FormNotasJanela, StoredNFSePreviewPictured) {
    const int id = Nota("55", 7410, 1);
    GuardarNFSe(*bd, *dm, id, pastas->programa);
    const std::string pasta = rtl::amostras::PastaAmostras("nfse/danfse");
    dialogs->ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& f) {
        // Lets the window handle its waiting events, painting among them, before the picture is
        // taken. The other pictured dialogs do the same.
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, pasta + "/FormVisualizaRelatorio_DANFSe.png"));
        f.SetModalResult(ui::mrOk);
    });
    form->btnVisualizar->Click();
    EXPECT_TRUE(rtl::FileExists(pasta + "/FormVisualizaRelatorio_DANFSe.png"));
}

TEST_F(FormNotasJanela, VoidingDialogPictured) {
    Nota("55", 7411, 1);
    dialogs->ExpectModal("dlgInutilizarNfe", [&](ui::TCustomForm& f) {
        ui::Application().ProcessMessages();
        // The model is for the user to choose.
        auto& d = dynamic_cast<TdlgInutilizarNfe&>(f);
        EXPECT_EQ(d.cbModelo->ItemIndex(), -1);
        EXPECT_EQ(d.edModelo->Text(), "");
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(f), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, rtl::amostras::PastaAmostras("notas") + "/dlgInutilizarNfe.png"));
        // Cancelled once pictured, so the dialog closes without confirming a voiding.
        f.SetModalResult(ui::mrCancel);
    });
    form->btnInutilizar->Click();
}

// The interested transporter's dialog of an issued NF-e, as it opens.
TEST_F(FormNotasJanela, InterestedTransporterDialogPictured) {
    const int id = Nota("55", 7412, 1);
    // The access key is written straight to the table to make the note count as issued, and
    // reopening the note then loads it into the module.
    Executar(*bd, {"update NOTASFISCAIS set NFE_CHAVE = '35260311222333000181550010000000011000000017' where "
                   "ID_NOTAFISCAL = " + std::to_string(id)});
    teste::AbrirNota(*dm, id);
    dialogs->ExpectModal("dlgInclusaoAutorizacaoTransportadorNFe", [&](ui::TCustomForm& f) {
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(f), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, rtl::amostras::PastaAmostras("notas") + "/dlgInclusaoAutorizacaoTransportadorNFe.png"));
        f.SetModalResult(ui::mrCancel);
    });
    form->btnIncluirAutorizacaoTransportador->Click();
}

TEST_F(FormNotasJanela, ItemGridOpensTheTaxableUnit) {
    // The helper reports whether the key could be delivered, so a failure to press it is told
    // apart from a dialog that did not open.
    AbrirUnidadeTributavelComF4([this] { EXPECT_TRUE(ui::qt::PressFunctionKey(*form->GrdDetalhe, 4)); });
}
#endif

}  // namespace

namespace {

// The texts of the note in edit: "Incluir" attaches the text chosen in the
// lookup (once), "Remover" takes the current one off, "Limpar" all after the
// question, "Novo" registers a text of the group's kind that the lookup then
// offers; out of edition the buttons and lookups are disabled.
TEST_F(FormNotas, TheTextsGroupsAttachAndRegisterTexts) {
    // The two texts differ in TIPO: 1 for the observations and 0 for the complementary
    // information. Each is then looked up in its own group, and the register opened from the
    // observations must propose 1 for a new text.
    Executar(*bd, {"insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO) values (9801, 1, 'OBS DO TESTE', "
                   "'Observação do teste', 1)",
                   "insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO) values (9802, 0, 'INF DO TESTE', "
                   "'Informação do teste', 1)"});
    Nota("55", 7408, 1);
    EXPECT_FALSE(form->Observacoes.Incluir->Enabled());
    EXPECT_FALSE(form->InfComplementar.Lookup->Enabled());
    form->BtAlterar->Click();
    ASSERT_TRUE(form->Observacoes.Incluir->Enabled());
    form->Observacoes.Lookup->SetKeyValue(rtl::Variant(9801));
    form->Observacoes.Incluir->Click();
    ASSERT_TRUE(dm->dstObservacoes.Locate("TEXTO", rtl::Variant(9801)));
    // The lookup still holds text 9801, so a second click tries to attach the same one. It is
    // refused with a message, and the single removal that follows must leave the list empty, which
    // proves that no second row was added.
    EXPECT_EQ(teste::Erro([&] { form->Observacoes.Incluir->Click(); }), "Observação já está adicionada à lista");
    form->Observacoes.Remover->Click();
    EXPECT_TRUE(dm->dstObservacoes.IsEmpty());
    form->InfComplementar.Lookup->SetKeyValue(rtl::Variant(9802));
    form->InfComplementar.Incluir->Click();
    EXPECT_FALSE(dm->dstInfoComplementar.IsEmpty());
    dialogs->ExpectMessage("Confirma a retirada de todas as informações complementares?", ui::mrYes);
    form->InfComplementar.Limpar->Click();
    EXPECT_TRUE(dm->dstInfoComplementar.IsEmpty());

    // The texts register opens on the right of its menu item.
    TMenuPrincipal* menu = teste::MenuDasNotas();
    // The handler acts as the user in the texts register: the form opens with a new text whose
    // kind is already filled in, and the handler adds title and body and saves. It is queued
    // before "Novo" is clicked because that click does not return until the register closes.
    dialogs->ExpectModal("FormTextos", [](ui::TCustomForm& f) {
        auto& textos = dynamic_cast<TFormTextos&>(f);
        db::TDataSet& t = textos.GetDM()->TabelaPrincipal;
        EXPECT_EQ(t.FieldByName("TIPO")->AsInteger(), 1);
        t.FieldByName("TITULO")->SetAsString("OBS NOVA DO TESTE");
        textos.edTexto->SetText("Texto novo");
        textos.BtGravar->Click();
    });
    form->Observacoes.Novo->Click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    // The code is assigned when the text is saved, so it is read back by title before it can be
    // selected in the lookup.
    const std::string nova = Valor(*bd, "select CODIGO from TEXTOS where TITULO = 'OBS NOVA DO TESTE'");
    ASSERT_FALSE(nova.empty());
    form->Observacoes.Lookup->SetKeyValue(rtl::Variant(std::stoi(nova)));
    EXPECT_EQ(form->Observacoes.Lookup->Text(), "OBS NOVA DO TESTE") << "offered at once";
    dm->Desistir();
    Executar(*bd, {"delete from TEXTOS where TITULO = 'OBS NOVA DO TESTE'"});
    // The menu was created for this test: its form is freed and the registered screens are
    // cleared, so that later tests do not find them.
    ui::Free(&menu->Form());
    LimparRegistrosMenu();
}

// A carrier row shows its vehicle; an interested transporter's row shows
// the permission in its place.
TEST_F(FormNotas, TheCarrierRowShowsItsVehicle) {
    const int id = Nota("55", 7409, 1);
    // Any carrier the note already has is removed first, which leaves the row inserted here as the
    // only one and so the current one when the note opens.
    Executar(*bd, {"delete from NF_TRANSPORTADOR where ID_NOTAFISCAL = " + std::to_string(id),
                   "insert into NF_TRANSPORTADOR (ID_NOTAFISCAL, ITEM, NOME, TIPO_ENVIO, PLACA_VEICULO) values (" +
                       std::to_string(id) + ", 1, 'PROPRIA', 1, 'ABC1D23')"});
    teste::AbrirNota(*dm, id);
    form->BtAlterar->Click();
    EXPECT_TRUE(form->pnlVeiculo->Visible());
    EXPECT_FALSE(form->chkPermitirAutorizar->Visible());
    dm->dstTransportador.Edit();
    // The panels must swap as soon as the field changes, before the row is posted. The edit is
    // then abandoned, so the change is not saved.
    dm->dstTransportador.FieldByName("TIPO_ENVIO")->SetAsInteger(2);
    EXPECT_FALSE(form->pnlVeiculo->Visible());
    EXPECT_TRUE(form->chkPermitirAutorizar->Visible());
    dm->Desistir();
}

// F5 in the item's CEST and NCM opens their searches; the referenced NF-e
// grid's "Emissão Própria" takes the chosen note's key, and a note without
// a key is refused.
TEST_F(FormNotas, TheItemSearchesAndTheReferencedKeyMenu) {
    Executar(*bd, {"update or insert into CEST (CODIGO, DESCRICAO) values ('0300100', 'CEST DO TESTE') matching (CODIGO)"});
    // This note receives a key by SQL and will be referenced. The one created after it stays open
    // and has no key, which lets it serve later as the note that must be refused.
    const int referenciada = Nota("55", 7410, 2);
    const std::string chave = "35260111222333000181550010000000021000000020";
    Executar(*bd, {"update NOTASFISCAIS set NFE_CHAVE = '" + chave + "' where ID_NOTAFISCAL = " +
                   std::to_string(referenciada)});
    const int id = Nota("55", 7411, 3);
    form->BtAlterar->Click();
    // Queues the answer to the next search: run it, go to the row with the given value, confirm.
    // It must be called before the action that opens the search. The arguments are captured by
    // value because the handler runs after this function has returned.
    auto escolher = [this](const char* campo, const rtl::Variant& valor) {
        dialogs->ExpectModal("FormPesquisar", [campo, valor](ui::TCustomForm& p) {
            auto& pesquisa = dynamic_cast<TFormPesquisar&>(p);
            pesquisa.Pesquisar();
            ASSERT_TRUE(pesquisa.QyPesquisa().Locate(campo, valor)) << campo;
            pesquisa.BtnOKClick();
        });
    };
    dm->TabelaDetalhe.First();
    for (int i = 0; i < form->GrdDetalhe->Columns().Count(); ++i)
        if (form->GrdDetalhe->Columns()[i]->FieldName() == "CEST") form->GrdDetalhe->SetSelectedIndex(i);
    escolher("CODIGO", rtl::Variant("0300100"));
    // Acts on the grid's selected column, which is why CEST was selected first. The chosen code
    // must land in the current item.
    form->GrdDetalheEditButtonClick();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("CEST")->AsString(), "0300100");

    ui::TMenuItem& menu = form->MenuChaveReferenciada->Items();
    ASSERT_EQ(menu.Count(), 2);
    EXPECT_EQ(menu.Items(0)->Caption(), "Emissão &Própria...");
    EXPECT_EQ(menu.Items(1)->Caption(), "Emissão por &Terceiros...");
    escolher("ID_NOTAFISCAL", rtl::Variant(referenciada));
    menu.Items(0)->Click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ASSERT_FALSE(dm->dstNFNFe.IsEmpty());
    EXPECT_EQ(dm->dstNFNFe.FieldByName("CHAVE_NFE")->AsString(), chave);
    // The note picked here is the one being edited, which has no key. The refusal must leave the
    // reference added before intact, and saving the note then proves it with the key read from the
    // table.
    escolher("ID_NOTAFISCAL", rtl::Variant(id));
    EXPECT_EQ(teste::Erro([&] { menu.Items(0)->Click(); }), "Não há chave associada à nota selecionada");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select CHAVE_NFE from NF_NFE where ID_NOTAFISCAL = " + std::to_string(id)), chave);
    Executar(*bd, {"delete from CEST where CODIGO = '0300100'"});
}

// Every search the window offers a note in edit, from its box (F5 with the
// focus there) or its button: the row chosen fills what the search fills.
// Browsing, the buttons are off and F5 opens nothing.
TEST_F(FormNotas, EachSearchOfTheNoteFromItsBoxOrButton) {
    Executar(*bd, {"update PESSOAS set CPF_CNPJ = '529.982.247-25' where CODIGO = 9202",   // others clear it
                   "update or insert into PESSOA_ENDERECO (PESSOA_CODIGO, ENDERECO_ID, ORDEM) values (9201, 9201, 1) "
                   "matching (PESSOA_CODIGO, ENDERECO_ID, ORDEM)",
                   "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, COBRADOR, INTERMEDIADOR) "
                   "values (9201, 'MB9201', 'N', 'N', 'N', 1) matching (CODIGO)"});
    // The register's own code for the city is looked up by its IBGE number, since the searches
    // return rows by that code.
    const int saoPaulo = std::stoi(Valor(*bd, "select first 1 CODIGO from CIDADES where IBGE = 3550308"));
    const int id = Nota("55", 7412, 4);
    auto cab = [this](const char* c) { return Cab(c).AsString(); };
    // Takes a pointer to a member, so one lambda can read any of the module's data sets. The field
    // is read when the lambda is called, after the search has filled it.
    auto de = [this](db::TIBDataSet TDMNotasFiscais::*d, const char* c) { return (dm->*d).FieldByName(c)->AsString(); };
    // Prepares the cases on the delivery address: shows the second address tab and marks the place
    // as different from the recipient's.
    auto entrega = [this] {
        form->tsEndereco->SetTabIndex(1);
        form->chkLocalEntrega->SetChecked(true);
    };
    auto frete = [this] { form->PCEdicao->SetActivePage(form->tsFrete); };
    // The services grid needs a row to receive the city. One is appended and posted, and then the
    // tab with that grid is shown so that it can take the focus.
    auto servico = [this] {
        db::TDataSet& s = dm->dstServicos;
        s.Append();
        s.FieldByName("DESCRICAO")->SetAsString("MONTAGEM");
        s.FieldByName("QUANTIDADE")->SetAsInteger(1);
        s.FieldByName("VALOR_UNITARIO")->SetText("10");
        s.Post();
        form->tsItens->SetTabIndex(1);
    };
    struct TPesquisa {
        const char* Controle;   // a box (F5 there) or a button (clicked)
        const char* Coluna;     // the services grid's column, for the grid
        std::function<void()> Preparar;
        const char* Chave;      // the row chosen in the search
        int Valor;
        std::function<std::string()> Preenchido;
        const char* Esperado;
    };
    // A no-op rather than an empty std::function, because the loop calls Preparar without a test
    // and calling an empty one throws std::bad_function_call.
    const std::function<void()> nada = [] {};
    // Several cases choose the same row and read a different field, so together they show that a
    // search fills a whole group of fields. Customer 9202, for example, is checked through its
    // number in one case and its name in the next. A column name is given just for the grid, null
    // elsewhere.
    const TPesquisa pesquisas[] = {
        {"edCPFCNPJ", nullptr, nada, "CODIGO", 9202, [&] { return cab("CPFCNPJ_DESTINATARIO"); }, "529.982.247-25"},
        {"btnPesqDestinatario", nullptr, nada, "CODIGO", 9202, [&] { return cab("NOME_DESTINATARIO"); },
         "JOAO DA SILVA"},
        {"edLogradouro", nullptr, nada, "ID", 9201, [&] { return cab("LOGRADOURO_DESTINATARIO"); }, "AV. PAULISTA"},
        {"edCEP", nullptr, nada, "ID", 9201, [&] { return cab("MUNICIPIO_DESTINATARIO"); }, "São Paulo"},
        {"edCPFCNPJLocal", nullptr, entrega, "CODIGO", 9202,
         [&] { return de(&TDMNotasFiscais::dstLocalEntrega, "NOME"); }, "JOAO DA SILVA"},
        {"edNomeLocal", nullptr, entrega, "CODIGO", 9202,
         [&] { return de(&TDMNotasFiscais::dstLocalEntrega, "CPF_CNPJ"); }, "529.982.247-25"},
        {"btnPesqLocalEntrega", nullptr, entrega, "CODIGO", 9202,
         [&] { return de(&TDMNotasFiscais::dstLocalEntrega, "UF"); }, "MG"},
        {"edLogradouroLocal", nullptr, entrega, "ID", 9201,
         [&] { return de(&TDMNotasFiscais::dstLocalEntrega, "LOGRADOURO"); }, "AV. PAULISTA"},
        {"edCEPLocal", nullptr, entrega, "ID", 9201,
         [&] { return de(&TDMNotasFiscais::dstLocalEntrega, "CEP"); }, "01310100"},
        {"btnPesqEnderecoEntrega", nullptr, entrega, "ID", 9201,
         [&] { return de(&TDMNotasFiscais::dstLocalEntrega, "CIDADE"); }, "São Paulo"},
        {"edNomeIntermediador", nullptr, frete, "CODIGO", 9201,
         [&] { return de(&TDMNotasFiscais::dstIntermediador, "CPF_CNPJ"); }, "11.444.777/0001-61"},
        {"edLocalEmbarque", nullptr, frete, "CODIGO", saoPaulo, [&] { return cab("LOCAL_EMBARQUE"); }, "São Paulo"},
        {"edUFEmbarque", nullptr, frete, "CODIGO", saoPaulo, [&] { return cab("UF_EMBARQUE"); }, "SP"},
        {"btnPesqLocalEmbarque", nullptr, frete, "CODIGO", saoPaulo, [&] { return cab("LOCAL_EMBARQUE"); },
         "São Paulo"},
        {"grdServicos", "CIDADE_OCORRENCIA", servico, "CODIGO", saoPaulo,
         [&] { return de(&TDMNotasFiscais::dstServicos, "CIDADE_OCORRENCIA"); }, "São Paulo"},
        {"grdServicos", "UF_OCORRENCIA", servico, "CODIGO", saoPaulo,
         [&] { return de(&TDMNotasFiscais::dstServicos, "UF_OCORRENCIA"); }, "SP"},
    };
    for (const TPesquisa& p : pesquisas) {
        SCOPED_TRACE(std::string(p.Controle) + (p.Coluna ? std::string(" ") + p.Coluna : ""));
        // Abandons the previous case's edit and reloads the note, so a value filled by an earlier
        // search cannot satisfy this one.
        if (dm->EmEdicao()) dm->Desistir();
        teste::AbrirNota(*dm, id);
        // The tabs are put back as well, since the preparations of the delivery, freight and
        // service cases leave others in front.
        form->PCEdicao->SetActivePage(form->TSPrincipal);
        form->tsEndereco->SetTabIndex(0);
        form->tsItens->SetTabIndex(0);
        auto* controle = dynamic_cast<ui::TControl*>(form->FindComponent(p.Controle));
        ASSERT_NE(controle, nullptr);
        // The note enters edit before Preparar runs, because some preparations tick a box or
        // append a row, which browsing does not allow.
        form->BtAlterar->Click();
        p.Preparar();
        dialogs->ExpectModal("FormPesquisar", [&p](ui::TCustomForm& j) {
            auto& pesquisa = dynamic_cast<TFormPesquisar&>(j);
            // Clears whatever text the search opened with, so the list is not narrowed to it and
            // the wanted row can be found.
            pesquisa.edPesquisa->SetText("");
            pesquisa.Pesquisar();
            ASSERT_TRUE(pesquisa.QyPesquisa().Locate(p.Chave, rtl::Variant(p.Valor))) << p.Valor;
            pesquisa.BtnOKClick();
        });
        // A button is clicked; anything else must be able to take the focus and receives F5. In a
        // grid the column is selected too, because it decides which search opens and which field
        // is filled.
        if (auto* b = dynamic_cast<ui::TSpeedButton*>(controle)) {
            ASSERT_TRUE(b->Enabled());
            b->Click();
        } else {
            auto* caixa = dynamic_cast<ui::TWinControl*>(controle);
            ASSERT_TRUE(caixa && caixa->CanFocus());
            caixa->SetFocus();
            if (auto* g = dynamic_cast<ui::TDBGrid*>(controle))
                for (int i = 0; i < g->Columns().Count(); ++i)
                    if (g->Columns()[i]->FieldName() == p.Coluna) g->SetSelectedIndex(i);
            ui::SendKey(form, ui::VK_F5);
        }
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        // If the search did not open, its answer is still queued. Dropping it keeps one failed
        // case from answering the dialog of the next.
        dialogs->Clear();
        EXPECT_EQ(p.Preenchido(), p.Esperado);
    }
    dm->Desistir();
    teste::AbrirNota(*dm, id);
    EXPECT_FALSE(form->btnPesqDestinatario->Enabled());
    EXPECT_FALSE(form->btnPesqLocalEmbarque->Enabled());
    form->edCPFCNPJ->SetFocus();
    ui::SendKey(form, ui::VK_F5);
    EXPECT_EQ(dialogs->Pending(), 0u) << "browsing, no search";
}

// F4 in the note's discount asks for a percentage of the items' total.
// F4 (or the ellipsis) in a goods or a service row's description opens the
// memo editor, captioned with the field's name, on that row's additional
// information; what is typed stays in the row and is saved with the note.
TEST_F(FormNotas, F4InADescriptionEditsTheRowsAdditionalInformation) {
    const int id = Nota("55", 7414, 1);
    form->BtAlterar->Click();
    db::TDataSet& servicos = dm->dstServicos;
    servicos.Append();
    servicos.FieldByName("DESCRICAO")->SetAsString("MONTAGEM");
    servicos.FieldByName("QUANTIDADE")->SetAsInteger(1);
    servicos.FieldByName("VALOR_UNITARIO")->SetText("10");
    servicos.Post();
    struct TCaso {
        ui::TDBGrid* Grade;
        db::TDataSet* Linhas;
        std::function<void()> Mostrar;
        const char* Texto;
    };
    // One case for the goods and one for the services, with different texts so that a text written
    // to the wrong row would show. Mostrar brings up the tab that holds the grid, which must be
    // visible before it can take the focus.
    const TCaso casos[] = {
        {form->GrdDetalhe, &dm->TabelaDetalhe, [this] { form->tsItens->SetTabIndex(0); }, "LOTE 12 VALIDADE 03/2031"},
        {form->grdServicos, &dm->dstServicos, [this] { form->tsItens->SetTabIndex(1); }, "INSTALADO NO LOCAL"},
    };
    for (const TCaso& c : casos) {
        c.Mostrar();
        c.Linhas->First();
        c.Grade->SetFocus();
        for (int i = 0; i < c.Grade->Columns().Count(); ++i)
            if (c.Grade->Columns()[i]->FieldName() == "DESCRICAO") c.Grade->SetSelectedIndex(i);
        dialogs->ExpectModal("FormEditarMemo", [&](ui::TCustomForm& f) {
            auto& m = dynamic_cast<TFormEditarMemo&>(f);
            EXPECT_EQ(f.Caption(), "Informações adicionais");
            EXPECT_EQ(f.ActiveControl(), m.edMemo);
            // Typed through the control that has the focus, which is why the memo is checked as
            // the active one just before.
            ui::TypeText(m.edMemo, c.Texto);
            m.btnOk->Click();
        });
        ui::SendKey(c.Grade, ui::VK_F4);
        EXPECT_EQ(dialogs->Pending(), 0u) << c.Grade->Name() << ": " << dialogs->PendingDescription();
        EXPECT_EQ(c.Linhas->FieldByName("INFORMACOES_ADICIONAIS")->AsString(), c.Texto) << c.Grade->Name();
    }
    ASSERT_TRUE(dm->Gravar());
    const std::string nota = std::to_string(id);
    // Until here the texts were seen only in the module's rows. These queries read the two tables
    // and prove that saving the note stored them.
    for (const auto& [tabela, texto] : {std::pair{"ITENS_NOTAFISCAL", "LOTE 12 VALIDADE 03/2031"},
                                        std::pair{"SERVICOS_NOTAFISCAL", "INSTALADO NO LOCAL"}})
        EXPECT_EQ(Valor(*bd, std::string("select first 1 INFORMACOES_ADICIONAIS from ") + tabela +
                                 " where INFORMACOES_ADICIONAIS is not null and ID_NOTAFISCAL = " + nota),
                  texto)
            << tabela;
}

// F6 in the boarding place's city or state opens the cities register on
// what is typed there: the cities starting with the name, of that state.
TEST_F(FormNotas, F6InTheBoardingPlaceOpensTheCitiesTyped) {
    // The cities register has to be known to a main menu before F6 can open it, so a menu with
    // just that screen is made.
    teste::NovoMenuPrincipal([] { RegistrarTela<TFormCidades>("Cidades1"); });
    Nota("55", 7415, 1);
    form->BtAlterar->Click();
    form->PCEdicao->SetActivePage(form->tsFrete);
    auto* local = form->Find<ui::TDBEdit>("edLocalEmbarque");
    auto* uf = form->Find<ui::TDBEdit>("edUFEmbarque");
    ASSERT_TRUE(local && uf);
    struct TCaso {
        ui::TDBEdit* Caixa;
        const char* Cidade;
        const char* UF;
    };
    // Both boxes are filled in both cases; what differs is the one that has the focus when F6 is
    // sent. Selecting the old text first makes the typing replace it, so "Campinas" does not end
    // up appended to "São Paulo".
    for (const TCaso& c : {TCaso{local, "São Paulo", "SP"}, TCaso{uf, "Campinas", "SP"}}) {
        SCOPED_TRACE(c.Cidade);
        local->SetFocus();
        local->SelectAll();
        ui::TypeText(local, c.Cidade);
        uf->SetFocus();
        uf->SelectAll();
        ui::TypeText(uf, c.UF);
        c.Caixa->SetFocus();
        ui::SendKey(c.Caixa, ui::VK_F6);
        // The register opens as an ordinary window and not as a modal dialog, so it is found as
        // the active form instead of being answered through a queued expectation.
        auto* cidades = dynamic_cast<TFormMCadastro*>(ui::Screen().ActiveForm());
        ASSERT_TRUE(cidades && cidades->Name() == "FormCidades");
        db::TDataSet& t = cidades->GetDM()->TabelaPrincipal;
        int linhas = 0;
        // The filter is checked on the rows themselves: each city must start with the typed name
        // and belong to the typed state. The count is needed because an empty result would pass
        // the loop unnoticed.
        for (t.First(); !t.Eof(); t.Next(), ++linhas) {
            EXPECT_EQ(t.FieldByName("CIDADE")->AsString().rfind(c.Cidade, 0), 0u) << t.FieldByName("CIDADE")->AsString();
            EXPECT_EQ(t.FieldByName("UF")->AsString(), c.UF);
        }
        EXPECT_GE(linhas, 1);
        // Closed before the next case, so that the active form found there is a newly opened
        // register and not this one.
        ui::Free(cidades);
        ui::Application().ProcessMessages();
    }
    dm->Desistir();
}

TEST_F(FormNotas, F4InTheDiscountIsAPercentageOfTheItems) {
    Nota("55", 7413, 5);
    form->BtAlterar->Click();
    // Starts at zero and adds up the item totals, the base on which the percentage is expected to
    // be taken.
    rtl::Currency itens;
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
        itens += dm->TabelaDetalhe.FieldByName("VALOR_TOTAL")->AsCurrency();
    // With a total of zero a discount that was not applied would also match the expected value, so
    // a positive base is required.
    ASSERT_GT(itens, rtl::Currency());
    auto* desconto = form->Find<ui::TDBEdit>("edDesconto");
    ASSERT_TRUE(desconto && desconto->CanFocus());
    desconto->SetFocus();
    dialogs->ExpectModal("FormCalcula", [](ui::TCustomForm& j) {
        auto& c = dynamic_cast<TFormCalcula&>(j);
        ui::TypeText(c.edPercentual, "10");
        c.btnOk->Click();
    });
    ui::SendKey(form, ui::VK_F4);
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    // Ten per cent of the items: the single item worth 20 gives a discount of 2.
    EXPECT_EQ(Cab("VALOR_DESCONTO").AsCurrency(), rtl::Currency::FromDouble(itens.ToDouble() / 10));
    dm->Desistir();
}

}  // namespace
