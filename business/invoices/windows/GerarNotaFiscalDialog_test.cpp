/*
 * Drives the note generation dialog through its controls and handlers and checks what the user
 * would see, what reaches the database and what the INI files and company settings remember. The
 * fixture opens the dialog without a modal loop, so a test sets controls, calls a step such as
 * AplicarVisibilidade or Gerar, and reads the result at once. Message boxes and nested windows are
 * scripted through "dialogs", and an expectation has to be registered before the call that opens
 * the window. The smaller entry dialogs and the order and document list frames are also exercised
 * on their own.
 */
#include "business/purchases/filtroCompra.h"
#include "business/purchases/filtroDevolucaoFornecedor.h"
#include "business/invoices/windows/GerarNotaFiscalDialog.h"
#include "business/purchases/filtroCompra.h"
#include "business/purchases/filtroCompras.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/Parametro.h"
#include "business/invoices/windows/FiltrosOrigem.h"
#include "business/invoices/windows/ProcessosDlg.h"
#include "business/sales/FiltrosEntregaTroca.h"
#include "business/sales/UnitTransf.h"
#include "business/invoices/windows/TelasNotasTeste.h"
#include "framework/EdicaoData.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiroCombo.h"
#include "business/sales/filtroPedido.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/TypedDate.h"
#include "platform/rtl/testing/DatasDigitadas.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/testing/Digitar.h"

using namespace quarv;
using teste::Executar;
using teste::Valor;

namespace {

// The helpers shared by the tests below. The database "bd", the scripted "dialogs", Notas() and
// Cfg() are not declared here but come from the base fixture.
class DialogoGeracao : public teste::TelasNotasTeste {
protected:
    // Opens the dialog with Show rather than as a modal window, so control returns to the test.
    // The test owns the result and releases it with ui::Free. The two arguments are the source
    // number and the origin kind, an index into TiposNFOrigem.
    TdlgGerarNotaFiscal* Novo(int numero = 0, int tipo = 0) {
        auto* d = ui::New<TdlgGerarNotaFiscal>(nullptr, numero, tipo);
        d->Show();
        return d;
    }
    // Chooses a model by the start of its caption, since rfind(m, 0) == 0 holds only for a prefix:
    // "55" finds "55 - Nota Fiscal Eletrônica". UserSelect stands for the user's own choice, so
    // the change of model takes effect. A prefix that matches nothing leaves the selection as it
    // was, without an error.
    static void Modelo(TdlgGerarNotaFiscal& d, const std::string& m) {
        for (int i = 0; i < d.cbModelo->Items().Count(); ++i)
            if (d.cbModelo->Items()[i].rfind(m, 0) == 0) d.cbModelo->UserSelect(i);
    }
    // Returns the captions in list order, so a comparison checks the order of the entries as well
    // as their presence.
    static std::vector<std::string> Presencas(TdlgGerarNotaFiscal& d) {
        std::vector<std::string> r;
        for (int i = 0; i < d.cbPresenca->Items().Count(); ++i) r.push_back(d.cbPresenca->Items()[i]);
        return r;
    }
};

// Exactly the selector of the kind shows (the list one when composing),
// with the kind's date label, destination and compose box.
TEST_F(DialogoGeracao, KindsShowTheirSelectorDateAndDestination) {
    // The dialog has to exist before the table below, because the table's rows point at its
    // frames.
    auto* d = Novo();
    struct Caso {
        int tipo;
        bool compor;
        ui::TControl* seletor;
        const char* data;
        bool destinacao, compoe;
    };
    // One row per situation, the first number being the index into TiposNFOrigem. Kinds share
    // selectors: 1 and 2 use the return frame, 3 and 4 the transfer frame, 5 to 7 the purchase
    // frames. The last two flags are whether the destination shows and whether composing is
    // offered.
    const Caso casos[] = {
        {0, false, d->framePedido, "Saída", true, true},
        {0, true, d->framePedidos2, "Saída", true, true},
        {1, false, d->frameDevolucao, "Saída", true, false},
        {2, false, d->frameDevolucao, "Saída", true, false},
        {3, false, d->frameTransferencia, "Saída", true, false},
        {4, false, d->frameTransferencia, "Saída", false, false},
        {5, false, d->frameCompra, "Entrada", false, true},
        {7, false, d->frameCompra, "Entrada", false, true},
        {6, true, d->frameCompras, "Entrada", false, true},
        {8, false, d->frameDocumento, "Saída", false, true},
        {8, true, d->frameDocumentos, "Saída", false, true},
        {9, false, d->frameTroca, "Entrada", false, false},
        {10, false, d->frameEntrega, "Saída", true, false},
    };
    // The ten selectors, so that the loop can also prove the other nine hidden, not just the
    // expected one shown.
    ui::TControl* todos[] = {d->framePedido, d->framePedidos2, d->frameDocumento, d->frameDocumentos,
                             d->frameDevolucao, d->frameTransferencia, d->frameCompra, d->frameCompras, d->frameTroca,
                             d->frameEntrega};
    for (const Caso& c : casos) {
        d->cbTipoNF->UserSelect(c.tipo);
        // The kind is set first because it decides whether the compose box is enabled at all.
        // Visibility is then applied explicitly, so the checks see the result of both settings
        // together.
        d->chkComporNF->SetChecked(c.compor);
        d->AplicarVisibilidade();
        // The equality works both ways: the row's selector has to be visible and the rest hidden.
        // With kind 6 composed, frameCompras must show while frameCompra, the selector of the
        // single purchase, must not.
        for (ui::TControl* s : todos) EXPECT_EQ(s->Visible(), s == c.seletor) << c.tipo << " " << s->Name();
        EXPECT_EQ(d->lbDataSaida->Caption(), c.data) << c.tipo;
        EXPECT_EQ(d->cbDestinacao->Visible(), c.destinacao) << c.tipo;
        EXPECT_EQ(d->chkComporNF->Enabled(), c.compoe) << c.tipo;
        // Items 1 (control number) and 3 (seller's name) are offered for sales alone, kind 0.
        EXPECT_EQ(d->chkDadosAdicionais[1]->Enabled(), c.tipo == 0);
        EXPECT_EQ(d->chkDadosAdicionais[3]->Enabled(), c.tipo == 0);
    }
    d->cbTipoNF->UserSelect(8);
    // The caption names what is being composed: documents for receivables, orders for sales.
    EXPECT_EQ(d->chkComporNF->Caption(), "Compor nota fiscal (vários documentos em uma nota)");
    d->cbTipoNF->UserSelect(3);
    EXPECT_FALSE(d->chkComporNF->Checked()) << "unchecked when disabled";
    d->cbTipoNF->UserSelect(0);
    EXPECT_EQ(d->chkComporNF->Caption(), "Compor nota fiscal (vários pedidos em uma nota)");
    ui::Free(d);
}

// Composing an entry note: the purchases added to the list are the note's
// origins, each once; unticked, the single entry's number is.
TEST_F(DialogoGeracao, ComposedPurchasesAreTheNotesOrigins) {
    auto* d = Novo();
    d->cbTipoNF->UserSelect(5);
    d->chkComporNF->SetChecked(true);
    d->AplicarVisibilidade();
    // 701 comes twice on purpose. On the first pass the list is empty, so no message is expected;
    // on the third it already holds 701 and 702, and the repeat has to end in the error box with
    // the list unchanged.
    for (int n : {701, 702, 701}) {
        d->frameCompras->FrameCompra->SetNumero(n);
        if (n == 701 && d->Compras.size() == 2) dialogs->ExpectMessage("Item já está na lista", ui::mrOk, ui::mtError);
        d->frameCompras->Adicionar();
    }
    EXPECT_EQ(d->Origens(), (std::vector<std::string>{"701", "702"}));
    // With composing off, Origens has to take the number from the single selector, 703, and not
    // from the list filled above.
    d->chkComporNF->SetChecked(false);
    d->AplicarVisibilidade();
    d->frameCompra->SetNumero(703);
    EXPECT_EQ(d->Origens(), std::vector<std::string>{"703"});
    // An expected message that never appeared would still be pending here, so this also proves
    // that the duplicate was reported.
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ui::Free(d);
}

// The service models force the services in; the presence list follows the
// model, a choice no longer offered falling back to "Presencial"; the
// instalments option only for the NF-e.
TEST_F(DialogoGeracao, ModelsDecideOptionsAndPresences) {
    auto* d = Novo();
    // With nothing remembered, the dialog starts on the electronic note, whose presence list is
    // the longer of the two compared here.
    EXPECT_EQ(d->Modelo(), "55");
    EXPECT_EQ(Presencas(*d), (std::vector<std::string>{"(não se aplica)", "Presencial", "Internet", "Teleatendimento",
                                                       "Presencial externa", "Outros"}));
    EXPECT_EQ(d->CodigoPresenca(), "1");
    EXPECT_TRUE(d->chkAtualizarParcelas->Visible());
    d->cbPresenca->UserSelect(2);
    EXPECT_EQ(d->CodigoPresenca(), "2");
    // Model 01 offers two presences. Internet, chosen just before, is not among them, so the
    // choice has to move to code 1 and not stay at the old list position.
    Modelo(*d, "01");
    EXPECT_EQ(Presencas(*d), (std::vector<std::string>{"Presencial", "Presencial externa"}));
    EXPECT_EQ(d->CodigoPresenca(), "1") << "Internet falls back to Presencial";
    EXPECT_FALSE(d->chkAtualizarParcelas->Visible());
    EXPECT_FALSE(d->chkAtualizarParcelas->Checked());
    // The code is not the list position. "Presencial externa" is entry 1 under model 01 and entry
    // 4 under model 55, and its code is 5 in both, so the choice has to be carried across models
    // by code.
    d->cbPresenca->UserSelect(1);
    Modelo(*d, "55");
    EXPECT_EQ(d->CodigoPresenca(), "5") << "kept while offered";
    // A service model ticks the services and locks the box, so the user can't untick them. The
    // option to aggregate the specific service is locked as well.
    Modelo(*d, "3A");
    EXPECT_TRUE(d->chkIncluirServicos->Checked());
    EXPECT_FALSE(d->chkIncluirServicos->Enabled());
    EXPECT_FALSE(d->chkAgregarServicoEspecifico->Enabled());
    Modelo(*d, "55");
    // Aggregating becomes available once the services are left out under a model that allows it.
    // Choosing receivables, kind 8, locks it again even though the services are still unticked.
    d->chkIncluirServicos->SetChecked(false);
    d->AplicarVisibilidade();
    EXPECT_TRUE(d->chkAgregarServicoEspecifico->Enabled());
    d->cbTipoNF->UserSelect(8);
    EXPECT_FALSE(d->chkAgregarServicoEspecifico->Enabled());
    // The boarding place only for exports.
    d->frameCFOP->SetCodigo(6102);
    // The handler is called directly because the code was set by the test and not by a user. The
    // first digit decides: 6102 is an interstate operation and 7101 an export, so the boarding
    // place opens for the second alone.
    d->CFOPChange();
    EXPECT_FALSE(d->btnLocalEmbarque->Enabled());
    d->frameCFOP->SetCodigo(7101);
    d->CFOPChange();
    EXPECT_TRUE(d->btnLocalEmbarque->Enabled());
    ui::Free(d);
}

// The number goes no lower than 1. A series of digits steps as a number, so "9" goes up to "10",
// and it stops at "0" going down. A letter moves to its neighbour, and an empty series counts as
// "0", so one step up gives "1".
TEST_F(DialogoGeracao, NumberAndSeriesStepping) {
    auto* d = Novo();
    EXPECT_EQ(d->edNumero->Valor(), 1);
    d->PassoNumero(false);
    EXPECT_EQ(d->edNumero->Valor(), 1) << "never below 1";
    ui::TKey cima = ui::VK_UP;
    // The arrow key has to reach the same step as PassoNumero(true), taking the number from 1 to
    // 2.
    d->edNumero->OnKeyDown(d->edNumero, cima, 0);
    EXPECT_EQ(d->edNumero->Valor(), 2);
    const std::tuple<const char*, bool, const char*> series[] = {
        {"1", true, "2"}, {"1", false, "0"}, {"0", false, "0"}, {"A", true, "B"}, {"B", false, "A"}, {"", true, "1"},
        {"9", true, "10"}};
    for (const auto& [antes, subir, depois] : series) EXPECT_EQ(PassoSerie(antes, subir), depois) << antes;
    // A new series is remembered at once.
    d->edSerie->SetText("7");
    // Changing the text is enough to store the series, without generating a note. The key carries
    // the model, "Serie_55", so the models keep separate series.
    EXPECT_EQ(GetIniFile().ReadString(d->Secao(), "Serie_55", ""), "7");
    ui::Free(d);
}

// Each remembered choice is read down its chain, the last place found
// winning: machine-wide INI, per-user INI [NotaFiscal], the dialog's section.
TEST_F(DialogoGeracao, RememberedChoicesFollowTheirChains) {
    // Values are planted at different levels so that the level that wins can be told. Item 0 is
    // true machine-wide but false in the dialog's section and ends false; items 1 and 5 are set at
    // one level each and end true. The CFOP is 5102 machine-wide and 5405 per user, and ends 5405.
    const std::string secao = "NotaFiscal_" + NomeBaseDados();
    GetIniFile2().WriteBool("NotaFiscal", "DadosAd_0", true);
    GetIniFile2().WriteBool("NotaFiscal", "DadosAd_5", true);
    GetIniFile2().WriteInteger("NotaFiscal", "CFOP", 5102);
    GetIniFile().WriteBool("NotaFiscal", "DadosAd_1", true);
    GetIniFile().WriteBool(secao, "DadosAd_0", false);
    GetIniFile().WriteInteger("NotaFiscal", "CFOP", 5405);
    // The company setting picks model 01, and that model then decides which series key is read.
    // The general series is "2", but the per-user "Serie_01" is "3" and comes later in the chain,
    // so "3" is expected.
    GravarConfiguracao("notafiscal.modelo", TipoConfigTexto, rtl::Variant(std::string("01")), bd);
    GravarConfiguracao("notafiscal.serie", TipoConfigTexto, rtl::Variant(std::string("2")), bd);
    GetIniFile().WriteString("NotaFiscal", "Serie_01", "3");
    // The two options are linked: the aggregate option is taken from its setting here because the
    // services were read as 0.
    GravarConfiguracao("notafiscal.incluir_servicos", TipoConfigBooleano, rtl::Variant(0), bd);
    GravarConfiguracao("notafiscal.agregar_servico_especifico", TipoConfigBooleano, rtl::Variant(1), bd);
    auto* d = Novo();
    const bool esperado[] = {false, true, false, false, false, true, false, false};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(d->chkDadosAdicionais[i]->Checked(), esperado[i]) << i;
    EXPECT_EQ(d->frameCFOP->GetCodigo(), 5405);
    EXPECT_EQ(d->Modelo(), "01");
    EXPECT_EQ(d->edSerie->Text(), "3");
    EXPECT_FALSE(d->chkIncluirServicos->Checked());
    EXPECT_TRUE(d->chkAgregarServicoEspecifico->Checked()) << "read because the services came out unchecked";
    // A change of model starts from the model's own series setting.
    GravarConfiguracao("notafiscal.serie_55", TipoConfigTexto, rtl::Variant(std::string("9")), bd);
    // The series 3 shown for model 01 must not carry over. The setting stored for model 55 a line
    // above is picked up when the model changes, though the dialog is already open.
    Modelo(*d, "55");
    EXPECT_EQ(d->edSerie->Text(), "9");
    ui::Free(d);
    // Missing company options are stored with their defaults.
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'notafiscal.'"});
    // Opening and closing the dialog is enough to write the missing settings, with no note
    // generated. The services option was 0 before the delete, so reading "1" now shows the default
    // and not a leftover.
    ui::Free(Novo());
    EXPECT_EQ(Cfg("notafiscal.incluir_servicos"), "1");
    EXPECT_EQ(Cfg("notafiscal.atualizar_parcelas"), "1");
}

// "Gerar" makes the note of the sale and remembers the choices and the
// fixed items; the next dialog starts with them. A second note for the same
// sale is refused in the error box, the dialog staying as it was and
// nothing being remembered.
TEST_F(DialogoGeracao, GeneratesRemembersFixedItemsAndRefusesASecondNote) {
    // The sale the note is made from. The same number, 7301, is used again further down to provoke
    // the refusal of a second note.
    teste::VendaTeste(*bd, 7301, 9201, {{"NF1", "UN", 1, 2, "10"}});
    // Two texts of TIPO 0 and one of TIPO 1. The complementary list has to offer exactly two,
    // which proves that it filters by kind.
    Executar(*bd, {"insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO) values (9801, 0, 'A', 'Texto A', 1)",
                   "insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO) values (9802, 0, 'B', 'Texto B', 1)",
                   "insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO) values (9803, 1, 'OBS', 'Obs', 1)"});
    auto* d = Novo(7301, 0);
    EXPECT_EQ(d->framePedido->EDNumero->Valor(), 7301);
    EXPECT_EQ(d->cbTipoNF->ItemIndex(), 0);
    ASSERT_EQ(d->cbInfComplementar->Items().Count(), 2);
    d->cbInfComplementar->SetItemIndex(0);
    d->AdicionarTexto(0);
    d->cbInfComplementar->SetItemIndex(1);
    // The box is read at the moment of adding, so B becomes a fixed item while A, added before the
    // tick, stays an ordinary one.
    d->chkFixarInfComplementar->SetChecked(true);
    d->AdicionarTexto(0);
    d->cbInfComplementar->SetItemIndex(-1);
    d->AdicionarTexto(0);   // nothing chosen: nothing added
    // Cells takes the column first and then the row, row 0 being the header. Column 0 holds the
    // title and column 1 the fixed mark, so Cells(1, 2) is the mark of the second text, B.
    EXPECT_EQ(d->grdInfComplementar->Cells(0, 1), "A");
    EXPECT_EQ(d->grdInfComplementar->Cells(1, 2), "1");
    EXPECT_EQ(d->grdInfComplementar->Cells(1, 0), "Fixa");
    d->chkDadosAdicionais[0]->SetChecked(true);
    d->mmObservacoes->SetText("ENTREGAR NA PORTARIA");
    d->Gerar();
    EXPECT_EQ(d->ModalResult(), ui::mrOk);
    ASSERT_GT(d->IdNotaFiscal(), 0);
    const std::string id = std::to_string(d->IdNotaFiscal());
    EXPECT_EQ(Valor(*bd, "select MODELO || '/' || NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = " + id), "55/1");
    // Both texts go into the note, whereas the INI checks below find B alone. Fixing an item
    // affects what returns next time, not what this note contains.
    EXPECT_EQ(Valor(*bd, "select count(*) from NOTASFISCAIS_TEXTOS where ID_NOTAFISCAL = " + id), "2");
    const std::string secao = d->Secao();
    // Fixed items are stored as a count plus keys numbered from 1. With one fixed text there is a
    // count of 1 and "InfComplementar_1" = 9802; A, code 9801, takes no key.
    EXPECT_EQ(GetIniFile().ReadInteger(secao, "InfComplementar_QtdFixa", -1), 1);
    EXPECT_EQ(GetIniFile().ReadInteger(secao, "InfComplementar_1", 0), 9802);
    EXPECT_TRUE(GetIniFile().ReadBool(secao, "DadosAd_0", false));
    EXPECT_EQ(Cfg("notafiscal.incluir_servicos"), "1");
    ui::Free(d);

    d = Novo(7301, 0);
    // B returns because it was fixed, A does not, and the observations typed last time are
    // restored.
    ASSERT_EQ(d->InfComplementares, std::vector<int>{9802});
    EXPECT_EQ(d->grdInfComplementar->Cells(0, 1), "B");
    EXPECT_EQ(d->mmObservacoes->Text(), "ENTREGAR NA PORTARIA");
    // Ticked so that a wrongly stored choice would show: after the refusal the INI must still hold
    // no true value for this item.
    d->chkDadosAdicionais[2]->SetChecked(true);
    dialogs->ExpectMessage("Erro na geração da nota fiscal.\r\rMensagem: Já existe nota fiscal autorizada ou em "
                           "edição para a origem selecionada",
                           ui::mrOk, ui::mtError);
    d->Gerar();
    // A refusal must leave the dialog usable: no modal result, the button enabled again and the
    // choices intact. The number is 2 because the first note took 1.
    EXPECT_EQ(d->ModalResult(), ui::mrNone);
    EXPECT_TRUE(d->btnGerar->Enabled());
    EXPECT_TRUE(d->chkDadosAdicionais[2]->Checked());
    EXPECT_EQ(d->edNumero->Valor(), 2);
    EXPECT_FALSE(GetIniFile().ReadBool(secao, "DadosAd_2", false)) << "nothing remembered";
    EXPECT_EQ(Notas(), 1);
    // An unknown order is the selector's own refusal.
    d->framePedido->SetNumero(99999);
    dialogs->ExpectMessage("Pedido 99999 não localizado", ui::mrOk, ui::mtError);
    d->Gerar();
    ui::Free(d);

    // A fixed text that left the register stops the dialog.
    GetIniFile().WriteInteger(secao, "ObsFiscal_QtdFixa", 1);
    // Code 9877 has no row in TEXTOS. The count above says there is one fixed observation, so the
    // dialog has to look it up while opening and fail there with an exception, not a message box.
    GetIniFile().WriteInteger(secao, "ObsFiscal_1", 9877);
    try {
        ui::Free(Novo());
        // Reached only when opening raised nothing, which is the failure this block looks for.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Observação fiscal '9877' não encontrado");
    }
}

// The issue and exit dates typed key by key or pasted are the days they
// name, and so are the note's as stored (a day and month without zeros
// reached the note as 0 or a year 0027); a date that is none is refused
// naming the field, and no note is made.
TEST_F(DialogoGeracao, TheDatesTypedOrPastedAreTheDaysTheyName) {
    // Raised before each use, because a sale that already has a note would be refused and every
    // valid date here makes one.
    int venda = 7310;
    for (const bool colado : {false, true})
        for (const rtl::teste::TDataExemplar& c : rtl::teste::DatasExemplares()) {
            SCOPED_TRACE(std::string(c.Texto) + (colado ? " colado" : " digitado"));
            teste::VendaTeste(*bd, ++venda, 9201, {{"NF1", "UN", 1, 1, "10"}});
            auto* d = Novo(venda, 0);
            ui::teste::Digitar(d->edDataEmissao, c.Texto, colado);
            // The exit date is entered the opposite way to the issue date, so a single pass covers
            // typing in one field and pasting in the other.
            ui::teste::Digitar(d->edDataSaida, c.Texto, !colado);
            d->Gerar();
            ASSERT_EQ(d->ModalResult(), ui::mrOk);
            const std::string dia = rtl::FormatDateTime("yyyy-mm-dd", rtl::EncodeDate(c.Ano, c.Mes, c.Dia));
            // Reads the stored dates back from the note itself, since a date could look right in
            // the control and still be stored wrongly.
            EXPECT_EQ(Valor(*bd, "select DATAEMISSAO || ' ' || DATASAIDA from NOTASFISCAIS where ID_NOTAFISCAL = " +
                                     std::to_string(d->IdNotaFiscal())),
                      dia + " " + dia);
            ui::Free(d);
        }
    // The count is taken after the valid dates have made their notes, so any later difference
    // would come from a refused date. One sale serves all the refused cases because none of them
    // may use it up.
    const int notas = Notas();
    teste::VendaTeste(*bd, ++venda, 9201, {{"NF1", "UN", 1, 1, "10"}});
    for (const char* recusada : rtl::teste::DatasRecusadas)
        for (const bool saida : {false, true}) {
            SCOPED_TRACE(std::string(recusada) + (saida ? " saída" : " emissão"));
            auto* d = Novo(venda, 0);
            ui::teste::Digitar(saida ? d->edDataSaida : d->edDataEmissao, recusada, false);
            dialogs->ExpectMessage(saida ? "Data de saída inválida" : "Data de emissão inválida", ui::mrOk,
                                   ui::mtError);
            d->Gerar();
            EXPECT_EQ(d->ModalResult(), ui::mrNone);
            EXPECT_EQ(Notas(), notas);
            ui::Free(d);
        }
}

// A collection document's due and payment dates, typed key by key or
// pasted, are the days they name; a form that is none is refused naming its
// field, with the dialog open and the entry as it was (never 1899 nor 2001).
TEST_F(DialogoGeracao, TheCollectionDocumentsDatesAreReadAsTyped) {
    // The full year meant by "27" depends on today's date, so it is computed with the library's
    // own century rule and not written into the table.
    const int ano27 = rtl::CenturyYear(27, rtl::Date());
    const struct {
        const char* Texto;
        rtl::TDateTime Dia;   // 0: refused
    } formas[] = {{"01102027", rtl::EncodeDate(2027, 10, 1)}, {"011027", rtl::EncodeDate(ano27, 10, 1)},
                  {"2/10/27", rtl::EncodeDate(ano27, 10, 2)}, {"31/02/2027", 0},
                  {"0/0/0", 0},                               {"1/1/1", 0}};
    // A recognizable valid date put in both fields beforehand. After a refusal the field must
    // still hold it; a zero or another day would mean the entry was touched.
    const rtl::TDateTime antes = rtl::EncodeDate(2026, 5, 4);
    for (const auto& x : formas)
        for (const bool colado : {false, true})
            for (const bool pagamento : {false, true}) {
                SCOPED_TRACE(std::string(x.Texto) + (colado ? " colado" : " digitado") +
                             (pagamento ? " no pagamento" : " no vencimento"));
                TDocArrecadacao da;
                da.DataVencimento = da.DataPagamento = antes;
                // The dialog works on "da" itself, which is why the result is read from it after
                // OK. The entry has to outlive the dialog.
                auto* dlg = ui::New<TdlgDA>(nullptr, da);
                ui::teste::Digitar(pagamento ? dlg->edPagamento : dlg->edVencimento, x.Texto, colado);
                std::string erro;
                try {
                    // A refused date leaves the click as an exception, caught here so that the
                    // entry and the dialog's state can be examined afterwards.
                    dlg->btnOk->Click();
                } catch (const std::exception& e) {
                    erro = e.what();
                }
                const rtl::TDateTime lido = pagamento ? da.DataPagamento : da.DataVencimento;
                if (x.Dia > 0) {
                    EXPECT_EQ(erro, "");
                    EXPECT_EQ(dlg->ModalResult(), ui::mrOk);
                    // Compared as formatted days, which keeps the check to the calendar date.
                    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", lido), rtl::FormatDateTime("dd/mm/yyyy", x.Dia));
                } else {
                    EXPECT_NE(erro.find(pagamento ? "'Pagamento'" : "'Vencimento'"), std::string::npos) << erro;
                    EXPECT_NE(dlg->ModalResult(), ui::mrOk);
                    EXPECT_EQ(lido, antes) << "the entry changed";
                }
                ui::Free(dlg);
            }
}

// A declined sequence warning leaves the dialog open and nothing made.
TEST_F(DialogoGeracao, DeclinedSequenceWarningStops) {
    teste::VendaTeste(*bd, 7302, 9201, {{"NF1", "UN", 1, 1, "10"}});
    auto* d = Novo(7302, 0);
    // There are no notes yet, so the next number is 1 and 5 leaves a gap. Answering No must stop
    // the generation before a note is written.
    d->edNumero->SetValor(5);
    dialogs->ExpectMessage("fora da sequência", ui::mrNo);
    d->Gerar();
    EXPECT_EQ(d->ModalResult(), ui::mrNone);
    EXPECT_EQ(Notas(), 0);
    ui::Free(d);
}

// From the note window opened through the menu, "Novo" and, on the dialog's
// page of additional information, its "Novo": the texts register opens on a
// new text of that kind, and the text saved there is offered in the page's
// list. (The register makes its module when first shown: made from the
// menu's screen and used before that, it had none, and opened on no new
// text.)
TEST_F(DialogoGeracao, ANewTextFromTheDialogIsOfItsPagesKindAndOffered) {
    auto* notas = teste::AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(notas, nullptr);
    // The process id makes the title unique, so a text left by another run can't satisfy the
    // checks by accident.
    const std::string titulo = "GARANTIA DE NOVENTA DIAS " + std::to_string(::getpid());
    // Declared outside the handler because the dialog is gone by the time the test checks it.
    bool oferecido = false;
    dialogs->ExpectModal("dlgGerarNotaFiscal", [&](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgGerarNotaFiscal&>(f);
        // Found by component name, as the dialog has no public member for this button.
        auto* novo = dynamic_cast<ui::TButton*>(d.FindComponent("btnNovoInf"));
        ASSERT_NE(novo, nullptr);
        // Registered inside the outer handler and before the click, since the register opens
        // modally and the click returns only after it is closed.
        dialogs->ExpectModal("FormTextos", [&](ui::TCustomForm& t) {
            auto& textos = dynamic_cast<TFormTextos&>(t);
            ASSERT_NE(textos.GetDM(), nullptr);
            ASSERT_TRUE(textos.GetDM()->EmEdicao()) << "the register opened on no new text";
            // The register has to start on the kind of the page it was opened from; 0 is
            // complementary information.
            EXPECT_EQ(textos.GetDM()->TabelaPrincipal.FieldByName("TIPO")->AsString(), "0");
            ui::TypeText(textos.edTitulo, titulo);
            ui::TypeText(textos.edTexto, "Garantia de 90 dias contra defeitos de fabricacao.");
            textos.BtGravar->Click();
            EXPECT_FALSE(textos.GetDM()->EmEdicao());
            t.SetModalResult(ui::mrCancel);
        });
        novo->Click();
        // Looked up right after the click returns: the page's list has to be refilled on the way
        // back from the register, without reopening the dialog.
        oferecido = d.cbInfComplementar->Items().IndexOf(titulo) >= 0;
        d.SetModalResult(ui::mrCancel);
    });
    notas->BtNovo->Click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    EXPECT_TRUE(oferecido) << "the text saved is not in the page's list";
    EXPECT_EQ(Valor(*bd, "select count(*) from TEXTOS where TIPO = 0 and TITULO = '" + titulo + "'"), "1");
    // Deletes the saved text, so that it doesn't remain in the register for whatever uses the
    // database next.
    Executar(*bd, {"delete from TEXTOS where TITULO = '" + titulo + "'"});
    ui::Free(notas);
}

// The three entry dialogs: OK copies the controls into the entry, Cancel
// leaves it as it was; a new entry whose dialog is cancelled is dropped.
TEST_F(DialogoGeracao, ReferencedDocumentDialogs) {
    // Declared outside the blocks, because one entry passes through three dialogs in turn and each
    // starts from what the one before left in it.
    TDocFiscal df;
    {
        auto* dlg = ui::New<TdlgDF>(nullptr, df);
        EXPECT_EQ(dlg->cbOperacao->Text(), "Saída / Prestação");
        EXPECT_EQ(dlg->cbEmissao->Text(), "Emissão própria");
        EXPECT_EQ(dlg->cbModelo->Text(), "");
        dlg->edNumero->SetText("000123");
        dlg->edSerie->SetText("1");
        // The models of the table, a CT-e's among them.
        auto indice = [&](const std::string& inicio) {
            // Returns the first caption with the given start, or -1 when there is none.
            for (int i = 0; i < dlg->cbModelo->Items().Count(); ++i)
                if (dlg->cbModelo->Items()[i].rfind(inicio, 0) == 0) return i;
            return -1;
        };
        EXPECT_GT(indice("57 - "), 0);
        dlg->cbModelo->SetItemIndex(indice("55 - "));
        // A sub-series typed or pasted that is no number is refused naming
        // the box, the entry left as it was; a digit is taken.
        struct Caso {
            const char* texto;
            bool colado;
        };
        for (const Caso& c : {Caso{"a", false}, Caso{"-", true}}) {
            ui::teste::Digitar(dlg->edSubserie, c.texto, c.colado);
            try {
                dlg->btnOk->Click();
                ADD_FAILURE() << c.texto << " taken";
            } catch (const rtl::EConvertError& e) {
                EXPECT_EQ(e.what(), std::string("'") + c.texto + "' não é um valor válido para o campo 'Subsérie'");
            }
            EXPECT_EQ(dlg->ModalResult(), ui::mrNone);
            // The number box already holds "000123", yet the entry's number is still empty: one
            // bad field must keep the others from being copied as well.
            EXPECT_EQ(df.Numero, "") << c.texto;
        }
        dlg->edSubserie->SelectAll();
        dlg->edSubserie->SetSelText("3");
        dlg->btnOk->Click();
        EXPECT_EQ(dlg->ModalResult(), ui::mrOk);
        ui::Free(dlg);
    }
    // The leading zeros typed in the box are dropped when the entry is stored.
    EXPECT_EQ(df.Numero, "123");
    EXPECT_EQ(df.Subserie, 3);
    // A sub-series of 0 stands for none, so the next dialog has to show an empty box and not "0".
    df.Subserie = 0;
    EXPECT_EQ(df.Modelo, "55");
    {
        auto* dlg = ui::New<TdlgDF>(nullptr, df);
        EXPECT_EQ(dlg->edSubserie->Text(), "");
        EXPECT_EQ(dlg->cbModelo->Text().substr(0, 5), "55 - ");
        // Four controls are changed before cancelling, so the checks after the block can tell a
        // partial copy from none.
        dlg->cbOperacao->SetItemIndex(0);
        dlg->edSerie->SetText("9");
        dlg->edNumero->SetText("77");
        dlg->chkFixar->SetChecked(true);
        dlg->btnCancelar->Click();
        ui::Free(dlg);
    }
    EXPECT_EQ(df.TipoOperacao, 1);
    EXPECT_EQ(df.Serie, "1");
    EXPECT_EQ(df.Numero, "123");
    EXPECT_FALSE(df.Fixa);
    // A model stored that the table does not list stays through OK.
    df.Modelo = "2B";
    {
        // A model outside the table is shown as its bare code and written back unchanged, so an OK
        // without edits doesn't lose it.
        auto* dlg = ui::New<TdlgDF>(nullptr, df);
        EXPECT_EQ(dlg->cbModelo->Text(), "2B");
        dlg->btnOk->Click();
        ui::Free(dlg);
    }
    EXPECT_EQ(df.Modelo, "2B");
    TDocArrecadacao da;
    {
        auto* dlg = ui::New<TdlgDA>(nullptr, da);
        dlg->edValor->SetText("12,34567");
        dlg->edUF->SetText("SP");
        dlg->btnOk->Click();
        ui::Free(dlg);
    }
    // The amount keeps four decimals and its raw form counts ten-thousandths: 12,34567 rounds to
    // 12,3457, which is 123457.
    EXPECT_EQ(da.Valor, rtl::Currency::FromRaw(123457));
    EXPECT_EQ(da.UF, "SP");

    auto* d = Novo();
    // The number is typed before cancelling, so the new entry is dropped even though something had
    // been filled in.
    dialogs->ExpectModal("dlgProcesso", [](ui::TCustomForm& f) {
        auto& p = dynamic_cast<TdlgProcesso&>(f);
        p.edNumero->SetText("123");
        p.btnCancelar->Click();
    });
    d->NovoDocumento(0);
    EXPECT_TRUE(d->Processos.empty()) << "a cancelled new process is dropped";
    dialogs->ExpectModal("dlgProcesso", [](ui::TCustomForm& f) {
        auto& p = dynamic_cast<TdlgProcesso&>(f);
        p.edNumero->SetText("0001/2026");
        p.cbOrigem->SetItemIndex(1);
        p.btnOk->Click();
    });
    d->NovoDocumento(0);
    ASSERT_EQ(d->Processos.size(), 1u);
    // Row 1 is the first entry, below the header. Column 0 shows the number and column 1 the
    // caption of the origin, not its index.
    EXPECT_EQ(d->grdProcessos->Cells(0, 1), "0001/2026");
    EXPECT_EQ(d->grdProcessos->Cells(1, 1), "Justiça Federal");
    d->RemoverDocumento(0);
    EXPECT_TRUE(d->Processos.empty());
    EXPECT_EQ(d->grdProcessos->RowCount(), 2) << "a header row and one body row";
    ui::Free(d);
}

// The order list keeps one entry per order, shown with seven digits.
TEST_F(DialogoGeracao, OrderListFrame) {
    teste::VendaTeste(*bd, 45, 9201, {{"NF1", "UN", 1, 1, "10"}});
    teste::VendaTeste(*bd, 46, 9201, {{"NF1", "UN", 1, 1, "10"}});
    teste::VendaTeste(*bd, 47, 9201, {{"NF1", "UN", 1, 1, "10"}});
    // A bare form is enough to host the frames. It owns both of them, so freeing it at the end
    // releases them too.
    auto* f = ui::New<ui::TForm>(nullptr);
    auto* l = new TframeFiltroPedidos2(f);
    l->SetParent(f);
    for (int n : {45, 46, 47}) {
        l->framePedido->SetNumero(n);
        l->Adicionar();
    }
    // This frame reports a duplicate by raising an exception, whereas the document frame further
    // down shows a message box, so the two repeats are checked differently.
    l->framePedido->SetNumero(45);
    try {
        l->Adicionar();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Item já está na lista");
    }
    // The padding belongs to the display: the list box shows "0000045" while Pedidos holds the
    // plain 45.
    EXPECT_EQ(l->lbPedidos->Items()[0], "0000045");
    // Index 1 is order 46. Removing it has to take out the matching number in Pedidos, leaving 45
    // and 47 in their order.
    l->lbPedidos->SetItemIndex(1);
    l->Remover();
    EXPECT_EQ(l->Pedidos, (std::vector<int>{45, 47}));
    auto* docs = new TFrameFiltroDocumentos(f);
    docs->SetParent(f);
    // Documents are identified by text, so letters and a dash are accepted and a duplicate is
    // found by comparing the text.
    docs->frameDocumento->SetNumDoc("A-1");
    docs->Adicionar();
    docs->frameDocumento->SetNumDoc("A-1");
    dialogs->ExpectMessage("Item já está na lista", ui::mrOk, ui::mtError);
    docs->Adicionar();
    EXPECT_EQ(docs->Documentos, std::vector<std::string>{"A-1"});
    ui::Free(f);
}

}  // namespace
