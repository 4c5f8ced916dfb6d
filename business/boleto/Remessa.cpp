/*
 * Builds the batch window and turns its filter box into a bulk search for boletos. montar creates
 * the controls and binds the register fields to DSLocal, while the filters stay outside the
 * record, in boxes and in the date arrays of the form. btnAdicionarClick gathers those filters
 * into a TFiltroBoletosRemessa and hands it to the TDMRemessa behind the form, which does the
 * searching and adding. In the other direction, DSLocalDataChange and DSLocalStateChange follow
 * the record and adjust the wallet list, the batch number and the CNAB444 box.
 * RegistrarTelasBoleto stands apart from the window: it registers the boleto screens and hooks
 * boletos into the sale and the invoice e-mail.
 */
#include "business/boleto/Remessa.h"

#include "business/boleto/Boleto.h"
#include "business/boleto/BoletoDados.h"
#include "business/boleto/FuncoesCobranca.h"
#include "business/boleto/GerarBoleto.h"
#include "business/boleto/RemessaDados.h"
#include "business/boleto/TratarRetorno.h"
#include "business/boleto/UnitSEBoleto.h"
#include "business/finance/ContasDados.h"
#include "business/finance/UnitContas.h"
#include "business/invoices/windows/FiltrosOrigem.h"
#include "business/invoices/issuing/NotasFiscaisAcoes.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/sales/VendasDados.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroDataIniFinH.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"
#include "registers/DadosClientes.h"

namespace quarv {

using cobranca::Controle;
using cobranca::Periodo;
using cobranca::Quadro;

namespace {

// The filter bounds are 32-bit integers, hence the narrowing. A result of 0 counts as no bound,
// both in the test for an empty filter and in the query that AdicionarBoletos builds.
int32_t inteiro(const ui::TEdit& e) { return static_cast<int32_t>(cobranca::NumeroDigitado(e.Text(), 9)); }

}  // namespace

namespace cobranca {

// The frame is given the addresses of the caller's two dates, so they have to live as long as the
// frame does. TFormRemessa passes its own member arrays, which is why btnAdicionarClick can read
// FEmissao and the others directly.
TframeFiltroDataIniFinH* Periodo(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* titulo,
                                 int x, int y, rtl::TDateTime* de, rtl::TDateTime* ate) {
    auto* f = ui::Place<TframeFiltroDataIniFinH>(pai, dono, nome, x, y, 303, 21);
    f->SetCaption(titulo);
    // These positions line up the periods stacked in the box and fit the width of 303: the label
    // takes 80, the first date starts at 84, the joining label at 190 and the second date at 202.
    // Two frames fit side by side, since 8 + 303 = 311 and the right-hand ones start at 318.
    f->lblData->SetWidth(80);
    f->edDataINI->SetLeft(84);
    f->lblA->SetLeft(190);
    f->edDataFIN->SetLeft(202);
    f->DataInicial = de;
    f->DataFinal = ate;
    return f;
}

}  // namespace cobranca

// Both constructors call montar from the body, after the base is built, because montar places its
// controls on the base's SBEdicao, PnBotoes and GrdDetalhe.
TFormRemessa::TFormRemessa(ui::TComponent* AOwner) : TFormMCadastro1xNQUARV(AOwner) { montar(); }

TFormRemessa::TFormRemessa(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xNQUARV(AOwner, DM, Liberar) {
    montar();
}

TFormRemessa::~TFormRemessa() = default;

// Runs once per form. The event handlers use the control pointers without testing them, so a
// control that a handler touches has to be created here.
void TFormRemessa::montar() {
    SetName("FormRemessa");
    SetCaption("Remessa");
    SetClientWidth(920);
    SetClientHeight(660);
    RestaurarPosicaoForm(*this);
    // Created before the payer filter, which receives it in Inicializar further down. The form is
    // its owner, so no destructor code releases it.
    FDMClientes = ui::New<TDMClientes>(this, nullptr, true);
    auto* sb = SBEdicao;
    // Read-only because the key comes from the generator that TDMRemessa sets on its main table.
    CampoCadastro(*this, sb, "edID", "ID", "ID", 8, 8, 64)->SetReadOnly(true);
    CampoCadastro(*this, sb, "edData", "Data", "DATA", 80, 8, 96);
    FrameConta = QuadroLabelTop(this, sb, "FrameConta", 184, 8, 340);
    // The search callback asks for the module at each click instead of capturing it, so a form
    // without a TDMRemessa simply does nothing.
    FrameConta->Inicializar("Conta", &DSLocal, "CONTA", "NOME_BANCO",
                            [this](ui::TObject*) { if (TDMRemessa* dm = DMRemessa()) dm->PesquisarConta(); },
                            TFormRelacionado(ClasseFormContas()));
    RotuloCadastro(*this, sb, "lbCarteira", "Carteira", 532, 8);
    // No items are added here: the list depends on the account and is filled by DSLocalDataChange.
    cbCarteira = Controle<ui::TDBComboBox>(this, sb, "cbCarteira", 532, 24, 70, 21);
    cbCarteira->SetDataSource(&DSLocal);
    cbCarteira->SetDataField("CARTEIRA");
    edNumRemessa = CampoCadastro(*this, sb, "edNumRemessa", "Remessa Nº", "NUM_REMESSA", 610, 8, 90);
    RotuloCadastro(*this, sb, "lbTipoRemessa", "Tipo de ocorrência", 8, 52);
    cbTipoRemessa = Controle<ui::TDBValueComboBox>(this, sb, "cbTipoRemessa", 8, 68, 260, 21);
    // Items and Values run in parallel, so entry 1 shows "1 - Baixar" and stores "1". The upper
    // limit of 10 matches NomeTipoRemessa and the occurrence tables of both writers; a new type
    // has to be added in all of them, in the same position.
    for (int i = 0; i <= 10; ++i) {
        cbTipoRemessa->Items().Add(std::to_string(i) + " - " + NomeTipoRemessa(i));
        cbTipoRemessa->Values().Add(std::to_string(i));
    }
    cbTipoRemessa->SetDataSource(&DSLocal);
    cbTipoRemessa->SetDataField("TIPO_REMESSA");
    RotuloCadastro(*this, sb, "lbFormato", "Formato", 276, 52);
    cbFormato = Controle<ui::TDBValueComboBox>(this, sb, "cbFormato", 276, 68, 130, 21);
    // The stored values are 0 for automatic, 1 for CNAB240 and 2 for CNAB400, the numbers that
    // CnabDaRemessa translates.
    for (int i = 0; i <= 2; ++i) {
        cbFormato->Items().Add(NomeFormatoRemessa(i));
        cbFormato->Values().Add(std::to_string(i));
    }
    cbFormato->SetDataSource(&DSLocal);
    cbFormato->SetDataField("FORMATO_ARQUIVO");
    cbFormato->OnChange = [this](ui::TObject*) { cbFormatoChange(); };
    // "Protestar após [n] dias do vencimento" and its kin: the box, the
    // number, the rest of the sentence.
    auto dias = [&](const char* nome, const char* campo, int x, int y) {
        auto* e = Controle<ui::TDBEdit>(this, sb, nome, x, y, 40, 21);
        e->SetDataSource(&DSLocal);
        e->SetDataField(campo);
        return e;
    };
    chkProtestar = MarcaCadastro(*this, sb, "chkProtestar", "Protestar após", "PROTESTAR", "1", "0", 8, 102);
    chkProtestar->SetWidth(112);
    dias("edDiasProtesto", "DIAS_PROTESTO", 124, 100);
    RotuloCadastro(*this, sb, "lbDiasProtesto", "dias do vencimento", 170, 104);
    chkNegativar = MarcaCadastro(*this, sb, "chkNegativar", "Negativar após", "NEGATIVAR", "1", "0", 8, 130);
    chkNegativar->SetWidth(112);
    dias("edDiasNegativacao", "DIAS_NEGATIVACAO", 124, 128);
    RotuloCadastro(*this, sb, "lbDiasNegativacao", "dias do vencimento", 170, 132);
    RotuloCadastro(*this, sb, "lbBaixarApos", "Baixar/devolver após", 300, 104);
    dias("edDiasBaixa", "DIAS_BAIXA", 430, 100);
    RotuloCadastro(*this, sb, "lbDiasBaixa", "dias", 476, 104);
    // Whether this box can be ticked depends on the format and is decided in cbFormatoChange.
    chkGerarCNAB444 = MarcaCadastro(*this, sb, "chkGerarCNAB444",
                                    "Adicionar chave da NFe no arquivo de remessa (CNAB444)", "GERAR_CNAB444", "1", "0",
                                    300, 130);
    chkGerarCNAB444->SetWidth(420);

    gbBoletos = Controle<ui::TGroupBox>(this, sb, "gbBoletos", 8, 160, 790, 160);
    gbBoletos->SetCaption("Boletos");
    FrameSacado = Quadro<TFrameFiltroCampoEstrangeiro>(this, gbBoletos, "FrameSacado", 8, 22);
    FrameSacado->Inicializar("Pagador", FDMClientes, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    RotuloCadastro(*this, gbBoletos, "lbNossoNumero", "Nosso número:", 440, 26);
    edNossoNumeroInicial = Controle<ui::TEdit>(this, gbBoletos, "edNossoNumeroInicial", 534, 22, 90, 21);
    RotuloCadastro(*this, gbBoletos, "lbNossoNumeroA", "a", 632, 26);
    edNossoNumeroFinal = Controle<ui::TEdit>(this, gbBoletos, "edNossoNumeroFinal", 646, 22, 90, 21);
    // Each period writes into one pair of members: index 0 is the start and index 1 the end, and a
    // value of 0 means that the side is open.
    FrameEmissao = Periodo(this, gbBoletos, "FrameEmissao", "Processamento:", 8, 54, &FEmissao[0], &FEmissao[1]);
    FrameVencimento = Periodo(this, gbBoletos, "FrameVencimento", "Vencimento:", 318, 54, &FVencimento[0],
                              &FVencimento[1]);
    FrameBaixaManual = Periodo(this, gbBoletos, "FrameBaixaManual", "Baixa manual:", 8, 84, &FBaixa[0], &FBaixa[1]);
    FramePerdida = Periodo(this, gbBoletos, "FramePerdida", "Perdida em:", 318, 84, &FPerda[0], &FPerda[1]);
    FrameDocumento = Quadro<TframeFiltroDocumento>(this, gbBoletos, "FrameDocumento", 634, 52);
    chkIncluirTitulosRemessaGerada = Controle<ui::TCheckBox>(this, gbBoletos, "chkIncluirTitulosRemessaGerada", 8, 114,
                                                             520, 21);
    chkIncluirTitulosRemessaGerada->SetCaption("Incluir títulos com remessa do mesmo tipo de ocorrência já gerada");
    btnAdicionar = Controle<ui::TButton>(this, gbBoletos, "btnAdicionar", 634, 104, 100, 25);
    btnAdicionar->SetCaption("&Adicionar");
    btnAdicionar->OnClick = [this](ui::TObject*) { btnAdicionarClick(); };

    btnDirRemessa = Controle<ui::TSpeedButton>(this, PnBotoes, "btnDirRemessa", 9, 320, 28, 25);
    btnDirRemessa->Flat = true;
    btnDirRemessa->SetHint("Diretório de gravação");
    btnDirRemessa->ShowHint = true;
    ui::LoadStockGlyph(btnDirRemessa->Glyph(), "folder");
    btnDirRemessa->OnClick = [this](ui::TObject*) { btnDirRemessaClick(); };

    ColunasCadastro(*GrdDetalhe, {{"BOLETO_ID", 70},
                                  {"NUMERO_DOCUMENTO", 100},
                                  {"DATA_DOCUMENTO", 90},
                                  {"NOSSO_NUMERO", 110},
                                  {"SACADO", 60},
                                  {"NOME_SACADO", 220},
                                  {"DATA_VENCIMENTO", 90},
                                  {"VALOR_DOCUMENTO", 90},
                                  {"NUMERO_CONTA", 80},
                                  {"CARTEIRA", 50}});
    // Titles are matched by field name, not by position, so the columns above can be reordered
    // without touching this table.
    const std::pair<const char*, const char*> titulos[] = {
        {"BOLETO_ID", "Boleto"},        {"NUMERO_DOCUMENTO", "Documento"}, {"DATA_DOCUMENTO", "Data doc."},
        {"NOSSO_NUMERO", "Nosso número"}, {"SACADO", "Pagador"},           {"NOME_SACADO", "Nome do pagador"},
        {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR_DOCUMENTO", "Valor"},     {"NUMERO_CONTA", "Conta"},
        {"CARTEIRA", "Cart."}};
    // Only the boleto's ID can be typed in the grid. The other columns are read from the boleto
    // itself and are not stored with the batch, so they are closed to editing, as their fields are
    // in TDMRemessa.
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* c = GrdDetalhe->Columns()[i];
        if (c->FieldName() != "BOLETO_ID") c->ReadOnly = true;
        for (const auto& [campo, titulo] : titulos)
            if (c->FieldName() == campo) c->Title.Caption = titulo;
    }
}

// Gives null when the form has no module yet or has one of another type. The data source handlers
// test for that, since they can be called while the form is being put together.
TDMRemessa* TFormRemessa::DMRemessa() const { return dynamic_cast<TDMRemessa*>(FDM); }

TDMCadastro* TFormRemessa::CriarDM() { return ui::New<TDMRemessa>(this); }

// The account comes first because the wallet list, the batch number and the other defaults follow
// from it.
void TFormRemessa::AoEntrarEdicao() {
    if (FrameConta->edCodigo->CanFocus()) FrameConta->edCodigo->SetFocus();
}

void TFormRemessa::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xNQUARV::DSLocalDataChange(Sender, Field);
    TDMRemessa* dm = DMRemessa();
    if (!dm || !dm->TabelaPrincipal.Active()) return;
    // A null Field stands for a change of the whole record, such as a scroll, so it refreshes
    // everything; otherwise only the part that depends on the changed field is redone.
    if (!Field || Field->FieldName() == "CONTA") {
        db::TField* conta = dm->TabelaPrincipal.FieldByName("CONTA");
        auto carteiras = CarteirasBancarias(conta->IsNull() ? 0 : conta->AsInteger(), dm->FBancoDados);
        cbCarteira->Items().Clear();
        cbCarteira->Items().AddStrings(*carteiras);
        // A wallet that the new account does not have is cleared, but only while the record is
        // being edited. Switching from an account with wallet "17" to one without it empties the
        // field, whereas merely scrolling to an old batch leaves its stored wallet alone.
        db::TField* carteira = dm->TabelaPrincipal.FieldByName("CARTEIRA");
        if (!carteira->AsString().empty() && carteiras->IndexOf(carteira->AsString()) < 0 &&
            db::InEditModes(dm->TabelaPrincipal.State()))
            carteira->Clear();
    }
    if (!Field || Field->FieldName() == "FORMATO_ARQUIVO") cbFormatoChange();
}

// The batch number can be typed only while the batch is new. Once the record leaves insert, the
// box is closed and the number stays as it was saved.
void TFormRemessa::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xNQUARV::DSLocalStateChange(Sender);
    TDMRemessa* dm = DMRemessa();
    edNumRemessa->SetEnabled(dm && dm->TabelaPrincipal.State() == db::TDataSetState::dsInsert);
}

// Only an explicit CNAB400 (2) enables the key option; the automatic choice (0) does not. The
// value is read from the record, not from the combo, so a closed or empty table leaves the box
// disabled.
void TFormRemessa::cbFormatoChange() {
    TDMRemessa* dm = DMRemessa();
    const bool cnab400 = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty() &&
                         dm->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->AsInteger() == 2;
    chkGerarCNAB444->SetEnabled(cnab400);
}

// Leaves the box ready for another search, with the cursor on its first period. Account, wallet
// and type belong to the batch and are kept.
void TFormRemessa::limparFiltros() {
    for (auto* f : {FrameEmissao, FrameVencimento, FrameBaixaManual, FramePerdida}) f->Limpar();
    FrameSacado->Limpar();
    edNossoNumeroInicial->SetText("");
    edNossoNumeroFinal->SetText("");
    FrameDocumento->Limpar();
    chkIncluirTitulosRemessaGerada->SetChecked(false);
    FrameEmissao->SetFocus();
}

// Validates, collects, confirms and then searches. The filters are cleared only at the end, so any
// early return or exception leaves what the user typed on the screen.
void TFormRemessa::btnAdicionarClick() {
    for (auto* f : {FrameEmissao, FrameVencimento, FrameBaixaManual, FramePerdida})
        if (!f->Validar(false, true)) return;
    TFiltroBoletosRemessa filtro;
    filtro.Sacado = FrameSacado->GetCodigo();
    filtro.Documento = FrameDocumento->GetNumDoc();
    filtro.EmissaoDe = FEmissao[0];
    filtro.EmissaoAte = FEmissao[1];
    filtro.VencimentoDe = FVencimento[0];
    filtro.VencimentoAte = FVencimento[1];
    filtro.BaixaDe = FBaixa[0];
    filtro.BaixaAte = FBaixa[1];
    filtro.PerdaDe = FPerda[0];
    filtro.PerdaAte = FPerda[1];
    filtro.NossoNumeroDe = inteiro(*edNossoNumeroInicial);
    filtro.NossoNumeroAte = inteiro(*edNossoNumeroFinal);
    filtro.IncluirJaEnviados = chkIncluirTitulosRemessaGerada->Checked();
    // Neither the check box nor the batch's account and wallet count as a filter here, so the
    // warning about a long search appears even when those are set.
    const bool semFiltro = FEmissao[0] == 0 && FEmissao[1] == 0 && FVencimento[0] == 0 && FVencimento[1] == 0 &&
                           FBaixa[0] == 0 && FBaixa[1] == 0 && FPerda[0] == 0 && FPerda[1] == 0 && filtro.Sacado == 0 &&
                           filtro.NossoNumeroDe == 0 && filtro.NossoNumeroAte == 0 && rtl::Trim(filtro.Documento).empty();
    if (semFiltro && !Confirmar("ATENÇÃO!\r\n\r\nNenhum filtro de boletos a adicionar foi informado.\r\nEste processo "
                                "pode demorar bastante.\r\n\r\nContinuar?"))
        return;
    // The button is off during the search so that a second click cannot start another one. It
    // comes back on both paths: a refusal, such as the one for a batch without account or wallet,
    // enables it again before travelling on.
    btnAdicionar->SetEnabled(false);
    try {
        DMRemessa()->AdicionarBoletos(filtro);
    } catch (...) {
        btnAdicionar->SetEnabled(true);
        throw;
    }
    btnAdicionar->SetEnabled(true);
    limparFiltros();
}

// A stored folder that no longer exists is dropped, so the dialog opens without a starting point
// instead of with a dead path. The parameter changes only if the dialog is confirmed.
void TFormRemessa::btnDirRemessaClick() {
    std::string pasta = Parametros().GetDiretorioRemessa();
    if (!rtl::DirectoryExists(pasta)) pasta.clear();
    if (ui::SelectDirectory("Diretório de remessa", "", pasta)) Parametros().SetDiretorioRemessa(pasta);
}

// Has to run before the boleto windows are opened by name or a sale offers boletos, since both go
// through what is registered here.
void RegistrarTelasBoleto() {
    RegistrarTela<TFormRemessa>("Remessa1");
    RegistrarTelaTratarRetorno();
    RegistrarTelaBoleto();
    RegistrarSelecaoBoleto();
    // A sale paid by boleto offers the generation window; the NF-e e-mail
    // carries the note's boletos.
    OfertasAposVenda().GerarBoletos = MostrarGerarBoletoVenda;
    // The lambda adapts the signatures: the e-mail side knows the invoice module, while
    // AnexarBoletosDaNota needs only its database and the note's ID.
    RegistrarAnexosBoletos([](TDMNotasFiscais& Modulo, int IDNotaFiscal, TAnexosEmail& Anexos) {
        AnexarBoletosDaNota(Modulo.FBancoDados, IDNotaFiscal, Anexos);
    });
}

}  // namespace quarv
