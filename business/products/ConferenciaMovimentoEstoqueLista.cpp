/*
 * Puts the stock-movement check on screen: a list of a day's movements, the dialog in which one
 * movement's products are read, and a dialog that marks and prints labels. The list opens a
 * TDMConferenciaMovimentoEstoque for the chosen row, and the check dialog sends each user action
 * to that object, then redraws itself from it. The label dialog works on a copy of the object's
 * totals and hands the marks back when OK is pressed. The dialogs hold a plain pointer to the
 * object, so SetDM must run before they are shown and the object must outlive them. A timer
 * refreshes the list and is held off while a refresh or a check is running.
 */
#include "business/products/ConferenciaMovimentoEstoqueLista.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "business/products/AjusteDados.h"
#include "business/products/filtroEtiqueta.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/rtl/Exception.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastro.h"
#include "framework/DialogosEdicao.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/filtroFuncionario.h"
#include "framework/LayoutForm.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

using db::TFieldType;

// Builds the controls and restores the saved filters, but loads no movements; the first load waits
// for OnShow. Without a database given, the form works on the one from GetBancoDados.
TFormConferenciaMovimentoEstoqueListaPendentes::TFormConferenciaMovimentoEstoqueListaPendentes(ui::TComponent* AOwner,
                                                                                               db::TIBDatabase* bd)
    : ui::TForm(AOwner), FBancoDados(bd ? bd : GetBancoDados()) {
    SetName("FormConferenciaMovimentoEstoqueListaPendentes");
    SetCaption("Conferência de movimento");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(980);
    SetClientHeight(460);
    // Lets the form's own OnKeyDown see Escape whichever control has the focus.
    KeyPreview = true;

    // The list lives in a memory dataset, whose fields are declared before CreateDataSet builds
    // it. AtualizarLista fills the fields by these names, so a renamed field must change there, in
    // the grid columns and in the colour handler.
    db::TClientDataSet& c = cdsPendentes;
    AdicionarCampo(c, "TIPO_MOVIMENTO", TFieldType::ftInteger, 0, "Tipo");
    AdicionarCampo(c, "ORIGEM", TFieldType::ftString, 20, "Origem");
    AdicionarCampo(c, "NUMERO", TFieldType::ftInteger, 0, "Número");
    AdicionarCampo(c, "DATA", TFieldType::ftDate, 0, "Data");
    AdicionarCampo(c, "HORA_FMT", TFieldType::ftString, 5, "Hora");
    AdicionarCampo(c, "CLIENTE", TFieldType::ftInteger, 0, "Código");
    AdicionarCampo(c, "NOME_RAZAOSOCIAL", TFieldType::ftString, 120, "Destinatário");
    AdicionarCampo(c, "ENDERECO", TFieldType::ftString, 80, "Endereço");
    AdicionarCampo(c, "BAIRRO", TFieldType::ftString, 60, "Bairro");
    AdicionarCampo(c, "CEP", TFieldType::ftString, 10, "CEP");
    AdicionarCampo(c, "CIDADE", TFieldType::ftString, 50, "Cidade");
    AdicionarCampo(c, "UF", TFieldType::ftString, 2, "UF");
    AdicionarCampo(c, "VALOR_TOTAL", TFieldType::ftCurrency, 0, "Valor")->DisplayFormat = ",0.00";
    // Has no grid column: it is kept in the row for the colour handler. -1 means that the movement
    // has no check.
    AdicionarCampo(c, "SITUACAO_CONFERENCIA", TFieldType::ftInteger, 0, "Situação");
    c.CreateDataSet();
    dsPendentes.SetDataSet(&cdsPendentes);

    ui::Place<ui::TLabel>(this, this, "lblData", 8, 12, 34, 16, "Data:");
    edData = ui::Place<ui::TDateTimePicker>(this, this, "edData", 44, 8, 110, 23);
    edData->SetDate(DiaLoja(FBancoDados));
    btnAnterior = ui::Place<ui::TButton>(this, this, "btnAnterior", 160, 7, 150, 25, "Agendamento anterior");
    btnProximo = ui::Place<ui::TButton>(this, this, "btnProximo", 316, 7, 150, 25, "Próximo agendamento");
    ui::Place<ui::TLabel>(this, this, "lblNumero", 476, 12, 50, 16, "Número:");
    // The movement's number, read as every number typed (0 when empty).
    edNumero = ui::Place<ui::TEditNumero>(this, this, "edNumero", 530, 8, 90, 23);
    edNumero->Campo = "Número";
    edNumero->Formato = "0";
    edNumero->Inteiro = true;
    btnAtualizar = ui::Place<ui::TButton>(this, this, "btnAtualizar", 628, 7, 90, 25, "Atualizar");
    chkVenda = ui::Place<ui::TCheckBox>(this, this, "chkVenda", 8, 40, 80, 17, "Venda");
    chkTransferencia = ui::Place<ui::TCheckBox>(this, this, "chkTransferencia", 92, 40, 130, 17, "Transf./remessa");
    chkDevolucao = ui::Place<ui::TCheckBox>(this, this, "chkDevolucao", 226, 40, 90, 17, "Devolução");
    chkEntrega = ui::Place<ui::TCheckBox>(this, this, "chkEntrega", 320, 40, 80, 17, "Entrega");
    chkEntrada = ui::Place<ui::TCheckBox>(this, this, "chkEntrada", 404, 40, 80, 17, "Entrada");
    chkExibirEncerradas =
        ui::Place<ui::TCheckBox>(this, this, "chkExibirEncerradas", 500, 40, 140, 17, "Exibir encerradas");
    // The kinds shown are restored from the section of this database; an absent key gives the same
    // defaults as TFiltroPendentes, with entries hidden. "Exibir encerradas" is neither read here
    // nor written by AtualizarLista, so it does not outlive the form.
    rtl::TCustomIniFile& ini = GetIniFile();
    for (auto [caixa, chave, padrao] :
         {std::tuple{chkVenda, "chkVenda", true}, std::tuple{chkTransferencia, "chkTransferencia", true},
          std::tuple{chkDevolucao, "chkDevolucao", true}, std::tuple{chkEntrega, "chkEntrega", true},
          std::tuple{chkEntrada, "chkEntrada", false}})
        caixa->SetChecked(ini.ReadBool(secaoIni(), chave, padrao));

    grdPendentes = ui::Place<ui::TDBGrid>(this, this, "grdPendentes", 8, 64, 964, 350);
    grdPendentes->SetDataSource(&dsPendentes);
    grdPendentes->SetReadOnly(true);
    // Whole rows are selected and cells are not edited, since Enter and a double click act on the
    // movement of the row.
    grdPendentes->SetOptions((grdPendentes->Options() | ui::dgRowSelect) & ~ui::dgEditing);
    for (auto [campo, largura] :
         {std::pair{"NUMERO", 70}, std::pair{"DATA", 80}, std::pair{"HORA_FMT", 50}, std::pair{"CLIENTE", 60},
          std::pair{"NOME_RAZAOSOCIAL", 170}, std::pair{"ENDERECO", 140}, std::pair{"BAIRRO", 90},
          std::pair{"CEP", 76}, std::pair{"CIDADE", 100}, std::pair{"UF", 30}, std::pair{"VALOR_TOTAL", 80}}) {
        ui::TColumn* col = grdPendentes->Columns().Add();
        col->SetFieldName(campo);
        col->SetWidth(largura);
    }
    // Closed checks in silver, the others by their origin.
    grdPendentes->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                           ui::TFont& fonte) {
        // An empty grid still paints cells, and there is no row to take an origin from.
        if (cdsPendentes.IsEmpty()) return;
        const std::string origem = cdsPendentes.FieldByName("ORIGEM")->AsString();
        // The situation is tested before the origin: a sale whose check has situation 1 is silver,
        // while the same sale with 0 or -1 is green. An origin outside the chain also ends in
        // silver.
        const ui::TColor cor = cdsPendentes.FieldByName("SITUACAO_CONFERENCIA")->AsInteger() == 1 ? ui::clSilver
                               : origem == "VENDA"                                               ? ui::clGreen
                               : origem == "TRANSFERENCIA" || origem == "REMESSA"                 ? ui::clBlack
                               : origem == "DEVOLUCAO"                                           ? ui::clPurple
                               : origem == "ENTREGA"                                             ? ui::clNavy
                               : origem == "ENTRADA"                                             ? ui::clTeal
                                                                                                 : ui::clSilver;
        // On the selected row the colour becomes the background under white text, so the kind can
        // still be told there.
        if (estado & ui::gdSelected) {
            fonte.Color = ui::clWhite;
            fundo = cor;
        } else {
            fonte.Color = cor;
        }
    };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 882, 426, 90, 25, "&Fechar");
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    grdPendentes->OnDblClick = [this](ui::TObject*) { ConferirMovimentoSelecionado(); };
    grdPendentes->OnKeyDown = [this](ui::TObject*, ui::TKey& tecla, ui::TShiftState) {
        if (tecla != ui::VK_RETURN) return;
        // Zeroing the key marks it as handled, so the grid does not act on Enter as well.
        tecla = 0;
        ConferirMovimentoSelecionado();
    };
    // The kind boxes have no handler of their own: a change in them takes effect at the next
    // refresh, by this button, a change of day or the timer. "Exibir encerradas" refreshes at
    // once.
    btnAtualizar->OnClick = [this](ui::TObject*) { AtualizarLista(); };
    chkExibirEncerradas->OnClick = [this](ui::TObject*) { AtualizarLista(); };
    btnAnterior->OnClick = [this](ui::TObject*) { MoverData(false); };
    btnProximo->OnClick = [this](ui::TObject*) { MoverData(true); };

    // The form is the timer's owner. The interval is in milliseconds, so the list refreshes about
    // every 30 seconds while it is left alone.
    tmrPendentes = new ui::TTimer(this);
    tmrPendentes->SetName("tmrPendentes");
    tmrPendentes->SetInterval(30000);
    // (A number the user is still typing is told when the user refreshes,
    // not at every turn of the timer.)
    tmrPendentes->SetOnTimer([this](ui::TObject*) {
        // Ler serves here just as a test of the text; the value is dropped, because AtualizarLista
        // reads the whole filter again.
        double numero = 0;
        if (edNumero->Ler(numero)) AtualizarLista();
    });
    OnKeyDown = [this](ui::TObject*, ui::TKey& tecla, ui::TShiftState) {
        if (tecla != ui::VK_ESCAPE) return;
        tecla = 0;
        Close();
    };
    // The layout is restored before the first load, so the rows appear in a form that already has
    // its size.
    OnShow = [this](ui::TObject*) {
        RestaurarLayoutForm(*this);
        AtualizarLista();
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        // Stopped first, so that no turn of the timer refreshes a list that is being closed.
        tmrPendentes->SetEnabled(false);
        SalvarLayoutForm(*this);
    };
}

// The section carries the database's name, so each database keeps its own choice of kinds. The
// final dot is part of the name: changing it would leave the saved settings unread.
std::string TFormConferenciaMovimentoEstoqueListaPendentes::secaoIni() const {
    return "TFormConferenciaMovimentoEstoqueListaPendentes." + NomeBaseDadosDe(FBancoDados->DatabaseName) + ".";
}

TFiltroPendentes TFormConferenciaMovimentoEstoqueListaPendentes::filtro() const {
    TFiltroPendentes f;
    // Drops the time of day, since a date is a number whose fraction is the time: 45000.75 becomes
    // 45000.
    f.Data = std::floor(edData->Date());
    // A text that is no number ends in EConvertError, which lerFiltro turns into a message; call
    // filtro through lerFiltro.
    f.Numero = static_cast<int>(edNumero->Valor());
    f.Venda = chkVenda->Checked();
    f.Transferencia = chkTransferencia->Checked();
    f.Devolucao = chkDevolucao->Checked();
    f.Entrega = chkEntrega->Checked();
    f.Entrada = chkEntrada->Checked();
    f.Encerradas = chkExibirEncerradas->Checked();
    return f;
}

// Reads the filter, rebuilds the dataset from MovimentosPendentes, goes back to the row that was
// current and saves the kinds shown. The timer, the buttons that move the date and the return from
// a check all come through here.
void TFormConferenciaMovimentoEstoqueListaPendentes::AtualizarLista() {
    btnAtualizar->SetEnabled(false);
    tmrPendentes->SetEnabled(false);
    // The destructor turns the button and the timer on again on each way out, including the early
    // return for a bad number and an exception from the query. The timer stays off while lerFiltro
    // shows its message, so no second refresh starts behind it.
    struct Reabilitar {
        TFormConferenciaMovimentoEstoqueListaPendentes& f;
        ~Reabilitar() {
            f.btnAtualizar->SetEnabled(true);
            f.tmrPendentes->SetEnabled(true);
        }
    } reabilitar{*this};
    TFiltroPendentes f;
    if (!lerFiltro(f)) return;
    // The row is remembered by number and kind together, because a sale and a transfer can carry
    // the same number. It has to be read before EmptyDataSet removes the rows.
    const int atual = cdsPendentes.IsEmpty() ? 0 : cdsPendentes.FieldByName("NUMERO")->AsInteger();
    const int tipoAtual = cdsPendentes.IsEmpty() ? 0 : cdsPendentes.FieldByName("TIPO_MOVIMENTO")->AsInteger();
    cdsPendentes.EmptyDataSet();
    for (const TMovimentoPendente& m : MovimentosPendentes(f, FBancoDados)) {
        cdsPendentes.Append();
        cdsPendentes.FieldByName("TIPO_MOVIMENTO")->SetAsInteger(m.Tipo);
        cdsPendentes.FieldByName("ORIGEM")->SetAsString(m.Origem);
        cdsPendentes.FieldByName("NUMERO")->SetAsInteger(m.Numero);
        cdsPendentes.FieldByName("DATA")->SetAsDateTime(m.Data);
        cdsPendentes.FieldByName("HORA_FMT")->SetAsString(m.HoraFmt);
        cdsPendentes.FieldByName("CLIENTE")->SetAsInteger(m.Destinatario);
        cdsPendentes.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(m.Nome);
        // The comma comes with the number: "Rua A" and "12" give "Rua A, 12", and without a number
        // the street stands alone.
        cdsPendentes.FieldByName("ENDERECO")->SetAsString(
            m.Logradouro + (m.NumeroEndereco.empty() ? "" : ", " + m.NumeroEndereco));
        cdsPendentes.FieldByName("BAIRRO")->SetAsString(m.Bairro);
        cdsPendentes.FieldByName("CEP")->SetAsString(m.CEP);
        cdsPendentes.FieldByName("CIDADE")->SetAsString(m.Cidade);
        cdsPendentes.FieldByName("UF")->SetAsString(m.UF);
        cdsPendentes.FieldByName("VALOR_TOTAL")->SetAsCurrency(m.ValorTotal);
        cdsPendentes.FieldByName("SITUACAO_CONFERENCIA")->SetAsInteger(m.SituacaoConferencia);
        cdsPendentes.Post();
    }
    // The row that was current stays current.
    cdsPendentes.First();
    // Stops on the remembered row. If that movement has left the list, for instance because its
    // check was closed, the loop runs to the end and the next step goes back to the first row.
    for (; !cdsPendentes.Eof(); cdsPendentes.Next())
        if (cdsPendentes.FieldByName("NUMERO")->AsInteger() == atual &&
            cdsPendentes.FieldByName("TIPO_MOVIMENTO")->AsInteger() == tipoAtual)
            break;
    if (cdsPendentes.Eof()) cdsPendentes.First();
    // Reached once the query has succeeded, so the kinds saved are those of a list that was really
    // shown. Each turn of the timer saves them too.
    rtl::TCustomIniFile& ini = GetIniFile();
    for (auto [caixa, chave] : {std::pair{chkVenda, "chkVenda"}, std::pair{chkTransferencia, "chkTransferencia"},
                                std::pair{chkDevolucao, "chkDevolucao"}, std::pair{chkEntrega, "chkEntrega"},
                                std::pair{chkEntrada, "chkEntrada"}})
        ini.WriteBool(secaoIni(), chave, caixa->Checked());
}

// Returns false after telling the user about a number that cannot be read and putting the focus
// back on it; f then keeps what it had. Just the conversion error is caught, and any other
// exception goes on to the caller.
bool TFormConferenciaMovimentoEstoqueListaPendentes::lerFiltro(TFiltroPendentes& f) {
    try {
        f = filtro();
        return true;
    } catch (const rtl::EConvertError& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        edNumero->SetFocus();
        return false;
    }
}

// Moves to the nearest date with a movement that passes the filter, counted from the date on
// screen. The date control changes after the search has returned, so a search that ends in an
// exception leaves the date as it was. AtualizarLista then reads the filter again with the new
// date.
void TFormConferenciaMovimentoEstoqueListaPendentes::MoverData(bool Posterior) {
    TFiltroPendentes f;
    if (!lerFiltro(f)) return;
    edData->SetDate(Posterior ? DataPendentePosterior(f, f.Data, FBancoDados) : DataPendenteAnterior(f, f.Data, FBancoDados));
    AtualizarLista();
}

// Opens or resumes the check of the current row and keeps the dialog up until the user closes it.
void TFormConferenciaMovimentoEstoqueListaPendentes::ConferirMovimentoSelecionado() {
    if (cdsPendentes.IsEmpty()) return;
    // A refresh during the check would empty the dataset under the row in use. Religar turns the
    // timer on again on each exit, also when the check is not confirmed or IniciarConferencia
    // throws.
    tmrPendentes->SetEnabled(false);
    struct Religar {
        ui::TTimer* t;
        ~Religar() { t->SetEnabled(true); }
    } religar{tmrPendentes};
    const int numero = cdsPendentes.FieldByName("NUMERO")->AsInteger();
    // Lives on the stack while the dialog points to it, which is why the dialog is freed below
    // before this function ends.
    TDMConferenciaMovimentoEstoque dm(FBancoDados);
    if (!dm.IniciarConferencia(cdsPendentes.FieldByName("TIPO_MOVIMENTO")->AsInteger(), numero)) return;
    auto* dlg = ui::New<TdlgConferenciaMovimentoEstoque>(this);
    // Must come before ShowModal: it gives the dialog its check and fills the controls, and
    // several buttons use the check without testing for null.
    dlg->SetDM(dm);
    dlg->SetNumeroMovimento(numero);
    dlg->ShowModal();
    ui::Free(dlg);
    // The check may have been closed or cancelled in the dialog, which changes the row's colour or
    // takes it off the list.
    AtualizarLista();
}

namespace {

// The parent and the owner are separate arguments, so a label can sit inside the address box and
// still belong to the form.
ui::TLabel* rotulo(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, int x, int y, int w,
                   const std::string& texto = "") {
    return ui::Place<ui::TLabel>(pai, dono, nome, x, y, w, 16, texto);
}

TFrameFiltroFuncionario* funcionario(ui::TForm* dono, const char* nome, const char* titulo, int x, int y, int w) {
    auto* f = new TFrameFiltroFuncionario(dono);
    f->SetLiberado(true);
    f->Dispor(dono, nome, x, y, w);
    f->SetCaption(titulo);
    return f;
}

// A frame that only shows: greyed, its code set without a search.
void somenteLeitura(TFrameFiltroFuncionario& f, int codigo) {
    f.SetEnabled(false);
    f.edCodigo->SetColor(ui::clBtnFace);
    f.edDescricao->SetColor(ui::clBtnFace);
    // Code 0 stands for nobody and clears the frame, as for a check without sellers.
    if (codigo > 0) f.SetCodigo(codigo);
    else f.Limpar();
}

}  // namespace

// Builds the dialog without a check: FDM comes later, through SetDM. The handlers for the
// collector, the remarks, the volumes and closing therefore test FDM before they use it.
TdlgConferenciaMovimentoEstoque::TdlgConferenciaMovimentoEstoque(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("dlgConferenciaMovimentoEstoque");
    SetCaption("Conferência de movimento de estoque");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(900);
    SetClientHeight(620);
    KeyPreview = true;
    db::TClientDataSet& c = cdsItens;
    AdicionarCampo(c, "ITEM", TFieldType::ftInteger, 0, "ITEM");
    AdicionarCampo(c, "PRODUTO", TFieldType::ftString, 16, "CÓDIGO");
    AdicionarCampo(c, "DESCRICAO", TFieldType::ftString, 120, "DESCRIÇÃO");
    AdicionarCampo(c, "CODIGO_BARRAS", TFieldType::ftString, 14, "CÓD. BARRAS");
    AdicionarCampo(c, "LOCACAO", TFieldType::ftString, 20, "LOCAÇÃO");
    AdicionarCampo(c, "QUANT_PREVISTA", TFieldType::ftFloat, 0, "QUANTIDADE PREVISTA")->DisplayFormat = ",0.####";
    AdicionarCampo(c, "UNIDADE", TFieldType::ftString, 6, "UNIDADE");
    AdicionarCampo(c, "QUANT_AFERIDA", TFieldType::ftFloat, 0, "QUANTIDADE AFERIDA")->DisplayFormat = ",0.####";
    c.CreateDataSet();
    dsItens.SetDataSet(&cdsItens);

    lblID = rotulo(this, this, "lblID", 8, 8, 110);
    lblData = rotulo(this, this, "lblData", 124, 8, 180);
    lblPedido = rotulo(this, this, "lblPedido", 310, 8, 190);
    lblSituacao = rotulo(this, this, "lblSituacao", 506, 8, 220);
    // The font is taken as a copy, changed and set back; the same bold copy is used again for the
    // code and description of the last reading.
    ui::TFont negrito = lblSituacao->Font();
    negrito.Style |= ui::fsBold;
    lblSituacao->SetFont(negrito);
    lblDestinatario = rotulo(this, this, "lblDestinatario", 8, 30, 884);

    gbEndereco = ui::Place<ui::TGroupBox>(this, this, "gbEndereco", 8, 52, 440, 90, "ENDEREÇO");
    lblLogradouro = rotulo(gbEndereco, this, "lblLogradouro", 8, 18, 424);
    lblBairro = rotulo(gbEndereco, this, "lblBairro", 8, 37, 424);
    lblCidade = rotulo(gbEndereco, this, "lblCidade", 8, 56, 424);

    frameVendedor = funcionario(this, "frameVendedor", "Vendedor", 456, 52, 436);
    frameColetador = funcionario(this, "frameColetador", "Coletado por", 456, 96, 436);
    frameConferente = funcionario(this, "frameConferente", "Conferido por", 456, 140, 436);
    frameColetador->SetOnAlterar([this](ui::TObject*) {
        // Atualizar also sets this frame, and without the FAtualizando test merely showing the
        // stored collector would write it to the check again.
        if (FAtualizando || !FDM || !FDM->ConferenciaAberta()) return;
        try {
            FDM->SetColetador(frameColetador->GetCodigo());
        } catch (const std::exception& e) {
            // A refused code is replaced by the collector the check still holds, before the
            // message, so the screen never keeps one that was not stored.
            frameColetador->SetCodigo(FDM->Cabecalho().Coletador);
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    });

    rotulo(this, this, "lblObservacoes", 8, 146, 200, "OBSERVAÇÕES:");
    memObservacoes = ui::Place<ui::TMemo>(this, this, "memObservacoes", 8, 164, 440, 40);
    memObservacoes->ScrollBars = ui::ssVertical;
    // Saved on leaving the box. Finalizing, previewing and closing the window save it again, for
    // text typed while the focus is still here.
    memObservacoes->OnExit = [this](ui::TObject*) {
        if (FDM && FDM->ConferenciaAberta()) FDM->SetObservacoes(memObservacoes->Text());
    };
    rotulo(this, this, "lblVolumes", 456, 186, 70, "Volumes:");
    edQuantidadeVolumes = ui::Place<ui::TSpinEdit>(this, this, "edQuantidadeVolumes", 530, 182, 90, 23);
    // Zero is allowed here because a new check has no volumes yet; FinalizarConferencia is what
    // asks for them.
    edQuantidadeVolumes->SetMinValue(0);
    edQuantidadeVolumes->SetMaxValue(99999);
    edQuantidadeVolumes->OnChange = [this](ui::TObject*) {
        // The same guard as for the collector: SetValue inside Atualizar must not come back as a
        // change made by the user.
        if (!FAtualizando && FDM && FDM->ConferenciaAberta()) FDM->SetQuantidadeVolumes(edQuantidadeVolumes->Value());
    };

    rotulo(this, this, "lblCodigoTitulo", 8, 212, 60, "CÓDIGO:");
    lblCodigoAtual = rotulo(this, this, "lblCodigoAtual", 72, 212, 140);
    rotulo(this, this, "lblDescricaoTitulo", 220, 212, 80, "DESCRIÇÃO:");
    lblDescricaoAtual = rotulo(this, this, "lblDescricaoAtual", 304, 212, 588);
    for (ui::TLabel* l : {lblCodigoAtual, lblDescricaoAtual}) l->SetFont(negrito);

    grdItens = ui::Place<ui::TDBGrid>(this, this, "grdItens", 8, 232, 884, 240);
    grdItens->SetDataSource(&dsItens);
    grdItens->SetReadOnly(true);
    grdItens->SetOptions((grdItens->Options() | ui::dgRowSelect) & ~ui::dgEditing);
    for (auto [campo, largura] :
         {std::pair{"ITEM", 40}, std::pair{"PRODUTO", 80}, std::pair{"DESCRICAO", 196}, std::pair{"CODIGO_BARRAS", 100},
          std::pair{"LOCACAO", 70}, std::pair{"QUANT_PREVISTA", 152}, std::pair{"UNIDADE", 64},
          std::pair{"QUANT_AFERIDA", 146}}) {
        ui::TColumn* col = grdItens->Columns().Add();
        col->SetFieldName(campo);
        col->SetWidth(largura);
    }
    // Nothing read olive, as expected green, short red, over navy.
    grdItens->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                       ui::TFont& fonte) {
        if (cdsItens.IsEmpty()) return;
        const double prevista = cdsItens.FieldByName("QUANT_PREVISTA")->AsFloat();
        const double aferida = cdsItens.FieldByName("QUANT_AFERIDA")->AsFloat();
        // The order of the tests matters: a line with nothing read is olive even if nothing was
        // expected. With 10 expected, 10 read is green, 7 red and 12 navy. The tolerance is there
        // because quantities are doubles: 0.1 + 0.2 is not exactly 0.3, yet it must count as
        // equal.
        const ui::TColor cor = aferida == 0 ? ui::clOlive
                               : std::fabs(aferida - prevista) < 1e-9 ? ui::clGreen
                               : prevista > aferida ? ui::clRed
                                                    : ui::clNavy;
        if (estado & ui::gdSelected) {
            fonte.Color = ui::clWindow;
            fundo = cor;
        } else {
            fonte.Color = cor;
        }
    };
    lblProduto = rotulo(this, this, "lblProduto", 8, 482, 560);
    lblMultiplicador = rotulo(this, this, "lblMultiplicador", 576, 482, 120);
    ui::TFont vermelho = lblMultiplicador->Font();
    vermelho.Color = ui::clRed;
    vermelho.Style |= ui::fsBold;
    lblMultiplicador->SetFont(vermelho);
    edProduto = ui::Place<ui::TEdit>(this, this, "edProduto", 8, 502, 688, 34);
    ui::TFont grande = edProduto->Font();
    grande.Size = 16;
    edProduto->SetFont(grande);
    // Enter ends a reading, typed or sent by a scanner. A line feed is swallowed, so a scanner
    // that sends carriage return and line feed still causes one reading and not two. Enter on a
    // blank field moves on to the next control.
    edProduto->OnKeyPress = [this](ui::TObject*, char32_t& tecla) {
        if (tecla == U'\n') {
            tecla = 0;
            return;
        }
        if (tecla != U'\r') return;
        tecla = 0;
        if (rtl::Trim(edProduto->Text()).empty()) {
            SelectNext(edProduto, true, true);
            return;
        }
        LerProduto();
    };
    edProduto->OnKeyDown = [this](ui::TObject*, ui::TKey& tecla, ui::TShiftState) {
        if (tecla != ui::VK_F3) return;
        tecla = 0;
        InformarMultiplicador();
    };
    chkRemoverItem = ui::Place<ui::TCheckBox>(this, this, "chkRemoverItem", 708, 510, 140, 17, "&Remover item");
    // The focus goes back to the product field so that the next scan lands there. CanFocus is
    // asked first because the field is disabled once the check is no longer open.
    chkRemoverItem->OnClick = [this](ui::TObject*) {
        AtualizarLabelProduto();
        if (edProduto->CanFocus()) edProduto->SetFocus();
    };
    btnFinalizar = ui::Place<ui::TButton>(this, this, "btnFinalizar", 8, 584, 160, 25, "Finali&zar conferência");
    btnFinalizar->OnClick = [this](ui::TObject*) {
        try {
            // The remarks go first: once the check is closed, ConferenciaAberta is false and the
            // other handlers no longer write them.
            FDM->SetObservacoes(memObservacoes->Text());
            FDM->FinalizarConferencia();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
        // Runs after success, refusal or error alike. The result of FinalizarConferencia is not
        // needed, since the redraw takes the situation from the check itself.
        Atualizar();
    };
    btnVisualizar = ui::Place<ui::TButton>(this, this, "btnVisualizar", 176, 584, 150, 25, "&Visualizar impressão");
    btnVisualizar->OnClick = [this](ui::TObject*) {
        try {
            // A closed or cancelled check can still be previewed, but its remarks are no longer
            // written.
            if (FDM->ConferenciaAberta()) FDM->SetObservacoes(memObservacoes->Text());
            FDM->ImprimirDemonstrativo(true);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    btnImprimirEtiquetas =
        ui::Place<ui::TButton>(this, this, "btnImprimirEtiquetas", 334, 584, 140, 25, "&Imprimir etiquetas");
    btnImprimirEtiquetas->OnClick = [this](ui::TObject*) { ImprimirEtiquetas(); };
    btnCancelarConferencia =
        ui::Place<ui::TButton>(this, this, "btnCancelarConferencia", 482, 584, 160, 25, "&Cancelar conferência");
    btnCancelarConferencia->OnClick = [this](ui::TObject*) {
        try {
            FDM->CancelarConferencia();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
        // As in finalizing, the redraw shows whether the check was cancelled, so the returned
        // value is not looked at.
        Atualizar();
    };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 802, 584, 90, 25, "&Fechar");
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    OnShow = [this](ui::TObject*) {
        RestaurarLayoutForm(*this);
        if (edProduto->CanFocus()) edProduto->SetFocus();
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        // Last chance to keep the remarks of an open check, which the same user can resume later.
        if (FDM && FDM->ConferenciaAberta()) FDM->SetObservacoes(memObservacoes->Text());
        SalvarLayoutForm(*this);
    };
    AtualizarLabelProduto();
}

// Keeps a pointer and takes no ownership. The employee frames get the check's database before
// Atualizar puts codes in them, so that those codes belong to that database.
void TdlgConferenciaMovimentoEstoque::SetDM(TDMConferenciaMovimentoEstoque& DM) {
    FDM = &DM;
    for (TFrameFiltroFuncionario* f : {frameVendedor, frameColetador, frameConferente})
        if (f->DataModule()) f->DataModule()->SetBancoDados(DM.BancoDados());
    Atualizar();
}

void TdlgConferenciaMovimentoEstoque::SetNumeroMovimento(int Numero) {
    FNumero = Numero;
    // The number is padded with zeros to seven digits: 42 is shown as 0000042.
    lblPedido->SetCaption(rtl::Format("PEDIDO Nº %7.7d", {Numero}));
}

// Makes removal hard to miss, with bold text and a red field, since the same scan then takes
// quantity away. The look follows the box alone, so this must run after each change to it.
void TdlgConferenciaMovimentoEstoque::AtualizarLabelProduto() {
    const bool remover = chkRemoverItem->Checked();
    lblProduto->SetCaption(std::string("Informe o item a ") + (remover ? "REMOVER" : "processar") +
                           " ou leia o código de barras");
    ui::TFont f = lblProduto->Font();
    if (remover) f.Style |= ui::fsBold;
    else f.Style &= ~ui::fsBold;
    lblProduto->SetFont(f);
    edProduto->SetColor(remover ? ui::clRed : ui::clWindow);
    ui::TFont fe = edProduto->Font();
    fe.Color = remover ? ui::clWhite : ui::clWindowText;
    edProduto->SetFont(fe);
}

// Anything that is not above zero, NaN included, becomes 1. The label stays blank at 1 and shows,
// for example, "x 12" for 12.
void TdlgConferenciaMovimentoEstoque::SetMultiplicador(double Fator) {
    FMultiplicador = Fator > 0 ? Fator : 1;
    lblMultiplicador->SetCaption(std::fabs(FMultiplicador - 1) < 1e-9 ? ""
                                                                       : "x " + rtl::FormatFloat(",0.####", FMultiplicador));
}

// The factor holds for the next reading only; LerProduto puts it back to 1.
void TdlgConferenciaMovimentoEstoque::InformarMultiplicador() {
    auto* dlg = ui::New<TFormQuant>(this);
    dlg->SetQuantidade(FMultiplicador);
    const bool ok = dlg->ShowModal() == ui::mrOk;
    // Read before the dialog is freed, whatever button closed it.
    const double q = dlg->GetQuantidade();
    ui::Free(dlg);
    if (ok) {
        // Written as a negation so that NaN is refused too; the previous factor then stays in
        // force.
        if (!(q > 0)) {
            ui::MessageDlg(MsgQuantidadeInvalida, ui::mtError, ui::mbOK);
            return;
        }
        SetMultiplicador(q);
    }
    if (edProduto->CanFocus()) edProduto->SetFocus();
}

// Copies the whole state of the check into the controls and decides what may be used. It runs
// after each action, so the handlers need not update the screen themselves.
void TdlgConferenciaMovimentoEstoque::Atualizar() {
    if (!FDM) return;
    FAtualizando = true;
    // Clears the flag even if a step below throws; a flag left set would make the collector and
    // volume handlers ignore the user from then on.
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{FAtualizando};
    const TCabecalhoConferencia& cab = FDM->Cabecalho();
    lblID->SetCaption(rtl::Format("ID: %d", {FDM->ID()}));
    lblData->SetCaption("DATA: " + (cab.Data > 0 ? rtl::FormatDateTime("dd/mm/yyyy", cab.Data) : std::string()) + " " +
                        cab.HoraFmt);
    lblDestinatario->SetCaption(rtl::Format("DESTINATÁRIO: %5.5d - %s", {cab.Destinatario, cab.NomeDestinatario}));
    std::string logradouro = cab.Logradouro;
    if (!cab.NumeroEndereco.empty()) logradouro += ", " + cab.NumeroEndereco;
    if (!cab.Complemento.empty()) logradouro += " - " + cab.Complemento;
    lblLogradouro->SetCaption(logradouro);
    lblBairro->SetCaption(cab.Bairro);
    // The separators belong to the parts that may be missing: CEP 12345-678, Santos and SP give
    // "CEP 12345-678 - Santos/SP", and without CEP and UF the city stands alone.
    lblCidade->SetCaption((cab.CEP.empty() ? "" : "CEP " + cab.CEP + " - ") + cab.Cidade +
                          (cab.UF.empty() ? "" : "/" + cab.UF));
    // The frame holds one code, so a check with several sellers shows the first.
    somenteLeitura(*frameVendedor, FDM->Vendedores().empty() ? 0 : FDM->Vendedores().front().Codigo);
    somenteLeitura(*frameConferente, FDM->Conferente());
    // Touched just when it differs from the check, so a redraw after a scan does not set the same
    // collector again. Code 0 means none and clears the frame.
    if (frameColetador->GetCodigo() != cab.Coletador) {
        if (cab.Coletador > 0) frameColetador->SetCodigo(cab.Coletador);
        else frameColetador->Limpar();
    }
    if (memObservacoes->Text() != cab.Observacoes) memObservacoes->SetText(cab.Observacoes);
    lblCodigoAtual->SetCaption(FDM->ProdutoAtual());
    lblDescricaoAtual->SetCaption(FDM->DescricaoProdutoAtual());

    const int s = FDM->Situacao();
    // 0 is open and 1 is closed; any other value is shown as cancelled.
    lblSituacao->SetCaption(std::string("SITUAÇÃO: ") + (s == 0 ? "ABERTA" : s == 1 ? "ENCERRADA" : "CANCELADA"));
    ui::TFont fonte = lblSituacao->Font();
    fonte.Color = s == 0 ? ui::clOlive : s == 1 ? ui::clGreen : ui::clGray;
    lblSituacao->SetFont(fonte);
    const bool aberta = FDM->ConferenciaAberta();
    // The list's type is spelled out because the pointers are of different classes and have no
    // common type to deduce.
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edQuantidadeVolumes, edProduto, chkRemoverItem,
                                                                memObservacoes, btnFinalizar})
        c->SetEnabled(aberta);
    frameColetador->SetEnabled(aberta);
    // A closed check can still be cancelled, while labels are offered for a closed check alone.
    btnCancelarConferencia->SetEnabled(s != 2);
    btnImprimirEtiquetas->SetEnabled(s == 1);
    if (edQuantidadeVolumes->Value() != FDM->Volumes()) edQuantidadeVolumes->SetValue(FDM->Volumes());
    // ITEM identifies the line, so the selection survives the rebuild below. 0 stands for an empty
    // grid; a line that is not found leads back to the first.
    const int item = cdsItens.IsEmpty() ? 0 : cdsItens.FieldByName("ITEM")->AsInteger();
    cdsItens.EmptyDataSet();
    for (const TLinhaConferencia& l : FDM->Linhas()) {
        cdsItens.Append();
        cdsItens.FieldByName("ITEM")->SetAsInteger(l.Item);
        cdsItens.FieldByName("PRODUTO")->SetAsString(l.Produto);
        cdsItens.FieldByName("DESCRICAO")->SetAsString(l.Descricao);
        cdsItens.FieldByName("CODIGO_BARRAS")->SetAsString(l.CodigoBarras);
        cdsItens.FieldByName("LOCACAO")->SetAsString(l.Locacao);
        cdsItens.FieldByName("QUANT_PREVISTA")->SetAsFloat(l.Prevista);
        cdsItens.FieldByName("UNIDADE")->SetAsString(l.Unidade);
        cdsItens.FieldByName("QUANT_AFERIDA")->SetAsFloat(l.Aferida);
        cdsItens.Post();
    }
    cdsItens.First();
    while (!cdsItens.Eof() && cdsItens.FieldByName("ITEM")->AsInteger() != item) cdsItens.Next();
    if (cdsItens.Eof()) cdsItens.First();
}

// Sends the text with the removal mark and the factor to the check, then resets the entry for the
// next scan.
void TdlgConferenciaMovimentoEstoque::LerProduto() {
    const std::string texto = rtl::Trim(edProduto->Text());
    // Runs on each exit, so the removal mark and the factor last for one reading even when it is
    // refused. Being declared outside the try, it acts after the error message, and the refused
    // code stays visible meanwhile. Atualizar comes before the focus because it may disable the
    // field.
    struct Limpar {
        TdlgConferenciaMovimentoEstoque& d;
        ~Limpar() {
            d.edProduto->SetText("");
            d.chkRemoverItem->SetChecked(false);
            d.AtualizarLabelProduto();
            d.SetMultiplicador(1);
            d.Atualizar();
            if (d.edProduto->CanFocus()) {
                d.edProduto->SetFocus();
                d.edProduto->SelectAll();
            }
        }
    } limpar{*this};
    if (texto.empty()) return;
    try {
        // EAbort ends the reading silently; any other error is shown to the user.
        FDM->RegistrarLeitura(texto, chkRemoverItem->Checked(), FMultiplicador);
    } catch (const rtl::EAbort&) {
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

// Asks for the authorisation before the dialog exists. The modal result is not examined, because
// the dialog's OK button stores the marks itself.
void TdlgConferenciaMovimentoEstoque::ImprimirEtiquetas() {
    try {
        if (!FDM->AutorizarReimpressaoEtiquetas()) return;
        auto* dlg = ui::New<TdlgConferenciaMovimentoEstoqueEtiquetas>(this);
        // The inner handler exists to free the dialog when filling or showing it fails; the error
        // then goes on to the outer one, which shows it.
        try {
            dlg->SetDM(*FDM);
            dlg->ShowModal();
        } catch (...) {
            ui::Free(dlg);
            throw;
        }
        ui::Free(dlg);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
    Atualizar();
}

TdlgConferenciaMovimentoEstoqueEtiquetas::TdlgConferenciaMovimentoEstoqueEtiquetas(ui::TComponent* AOwner)
    : ui::TForm(AOwner) {
    SetName("dlgConferenciaMovimentoEstoqueEtiquetas");
    SetCaption("Imprimir etiquetas");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(700);
    SetClientHeight(420);
    KeyPreview = true;
    db::TClientDataSet& c = cdsTotais;
    AdicionarCampo(c, "PRODUTO", TFieldType::ftString, 16, "CÓDIGO");
    AdicionarCampo(c, "DESCRICAO", TFieldType::ftString, 120, "DESCRIÇÃO");
    AdicionarCampo(c, "QUANT_AFERIDA", TFieldType::ftFloat, 0, "QUANTIDADE AFERIDA")->DisplayFormat = ",0.####";
    // The two marks are integers, 1 or 0, so that they match the checked and unchecked values of
    // the grid columns below.
    AdicionarCampo(c, "G_ETQ_PRODUTO", TFieldType::ftInteger, 0, "ETQ. PRODUTO");
    AdicionarCampo(c, "G_ETQ_VOLUME", TFieldType::ftInteger, 0, "ETQ. VOLUME");
    AdicionarCampo(c, "UNIDADE", TFieldType::ftString, 6, "UNIDADE");
    c.CreateDataSet();
    dsTotais.SetDataSet(&cdsTotais);
    grdTotais = ui::Place<ui::TDBGrid>(this, this, "grdTotais", 8, 8, 684, 300);
    grdTotais->SetDataSource(&dsTotais);
    grdTotais->SetReadOnly(true);
    grdTotais->SetOptions(grdTotais->Options() & ~ui::dgEditing);
    for (auto [campo, largura] : {std::pair{"PRODUTO", 90}, std::pair{"DESCRICAO", 200}, std::pair{"QUANT_AFERIDA", 130},
                                  std::pair{"G_ETQ_PRODUTO", 90}, std::pair{"G_ETQ_VOLUME", 90}, std::pair{"UNIDADE", 64}}) {
        ui::TColumn* col = grdTotais->Columns().Add();
        col->SetFieldName(campo);
        col->SetWidth(largura);
        // Tests for the prefix: rfind from position 0 can match only at the start, so
        // "G_ETQ_PRODUTO" becomes a check box and "PRODUTO" does not.
        if (std::string(campo).rfind("G_ETQ_", 0) == 0) {
            col->CheckBox = true;
            col->ValueChecked = "1";
            col->ValueUnchecked = "0";
        }
    }
    // The grid is read-only, so a click on a mark is turned into a change of the dataset here. The
    // column may be null.
    grdTotais->OnCellClick = [this](ui::TObject*, ui::TColumn* coluna) {
        if (coluna && coluna->FieldName().rfind("G_ETQ_", 0) == 0) AlternarMarca(coluna->FieldName());
    };
    frameEtiquetaProduto = ColocarFrame<TframeFiltroEtiqueta>(this, this, "frameEtiquetaProduto", 8, 318);
    frameEtiquetaProduto->SetCaption("Etiqueta produto");
    frameEtiquetaProduto->AlargarRotulo(30);
    frameEtiquetaVolume = ColocarFrame<TframeFiltroEtiqueta>(this, this, "frameEtiquetaVolume", 8, 362);
    frameEtiquetaVolume->SetCaption("Etiqueta volume");
    frameEtiquetaVolume->AlargarRotulo(30);
    btnImprimir = ui::Place<ui::TButton>(this, this, "btnImprimir", 440, 386, 80, 25, "&Imprimir");
    btnImprimir->OnClick = [this](ui::TObject*) {
        // An error is shown and the dialog stays open with its marks, so printing can be tried
        // again.
        try {
            Imprimir();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    btnOk = ui::Place<ui::TButton>(this, this, "btnOk", 528, 386, 80, 25, "OK");
    btnOk->OnClick = [this](ui::TObject*) {
        // A row still being edited is posted first, so that its value is in the dataset when
        // Totais walks it.
        if (cdsTotais.State() != db::TDataSetState::dsBrowse) cdsTotais.Post();
        FDM->ConsolidarEtiquetasGeradas(Totais());
        SetModalResult(ui::mrOk);
    };
    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", 612, 386, 80, 25, "Cancelar");
    // Makes Escape press this button. Marks changed in the dialog are then dropped, as they are in
    // cdsTotais alone until OK.
    btnCancelar->Cancel = true;
    btnCancelar->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrCancel); };
}

// Points the label frames at the check's database, rereads the check and copies its totals into
// the grid's own dataset.
void TdlgConferenciaMovimentoEstoqueEtiquetas::SetDM(TDMConferenciaMovimentoEstoque& DM) {
    FDM = &DM;
    for (TframeFiltroEtiqueta* f : {frameEtiquetaProduto, frameEtiquetaVolume})
        if (f->DataModule()) f->DataModule()->SetBancoDados(DM.BancoDados());
    // Comes before the copy, so that the marks start from what is stored now and not from an
    // earlier reading.
    FDM->Recarregar();
    cdsTotais.EmptyDataSet();
    for (const TTotalConferencia& t : FDM->Totais()) {
        cdsTotais.Append();
        cdsTotais.FieldByName("PRODUTO")->SetAsString(t.Produto);
        cdsTotais.FieldByName("DESCRICAO")->SetAsString(t.Descricao);
        cdsTotais.FieldByName("QUANT_AFERIDA")->SetAsFloat(t.Aferida);
        cdsTotais.FieldByName("G_ETQ_PRODUTO")->SetAsInteger(t.EtiquetaProduto ? 1 : 0);
        cdsTotais.FieldByName("G_ETQ_VOLUME")->SetAsInteger(t.EtiquetaVolume ? 1 : 0);
        cdsTotais.FieldByName("UNIDADE")->SetAsString(t.Unidade);
        cdsTotais.Post();
    }
    cdsTotais.First();
    // 0 means that no layout was used before, and the frame is left as it is. The frames already
    // have their database here, so the layout is set against the right one.
    if (FDM->FConfig.EtiquetaProduto > 0) frameEtiquetaProduto->SetEtiqueta(FDM->FConfig.EtiquetaProduto);
    if (FDM->FConfig.EtiquetaVolume > 0) frameEtiquetaVolume->SetEtiqueta(FDM->FConfig.EtiquetaVolume);
}

// Flips the mark of the current row and posts at once, so Totais sees it without waiting for the
// row to change. 0 becomes 1, and any other value becomes 0.
void TdlgConferenciaMovimentoEstoqueEtiquetas::AlternarMarca(const std::string& Campo) {
    if (cdsTotais.IsEmpty()) return;
    db::TField* f = cdsTotais.FieldByName(Campo);
    cdsTotais.Edit();
    f->SetAsInteger(f->AsInteger() != 0 ? 0 : 1);
    cdsTotais.Post();
}

// Rebuilds the totals from the grid with the marks as they are on screen. Fator, Prevista and
// Volumes are not in the dataset and keep their defaults of 1, 0 and 0, so a caller must not rely
// on them.
std::vector<TTotalConferencia> TdlgConferenciaMovimentoEstoqueEtiquetas::Totais() const {
    std::vector<TTotalConferencia> r;
    // Walking the dataset moves its cursor, which a const method could not do otherwise; the row
    // is put back at the end, so the user's selection does not move.
    auto& c = const_cast<db::TClientDataSet&>(cdsTotais);
    const int atual = c.RecNo();
    for (c.First(); !c.Eof(); c.Next()) {
        TTotalConferencia t;
        t.Produto = c.FieldByName("PRODUTO")->AsString();
        t.Descricao = c.FieldByName("DESCRICAO")->AsString();
        t.Unidade = c.FieldByName("UNIDADE")->AsString();
        t.Aferida = c.FieldByName("QUANT_AFERIDA")->AsFloat();
        t.EtiquetaProduto = c.FieldByName("G_ETQ_PRODUTO")->AsInteger() != 0;
        t.EtiquetaVolume = c.FieldByName("G_ETQ_VOLUME")->AsInteger() != 0;
        r.push_back(t);
    }
    if (atual > 0) c.SetRecNo(atual);
    return r;
}

// Prints with the marks on screen, even those not yet confirmed with OK, and leaves the dialog
// open. The measures go along for the product layout alone.
void TdlgConferenciaMovimentoEstoqueEtiquetas::Imprimir() {
    if (!Confirmar("Confirma a impressão?", true, this)) return;
    FDM->ImprimirEtiquetasConferencia(Totais(), frameEtiquetaProduto->GetEtiqueta(), frameEtiquetaProduto->Medidas(),
                                      frameEtiquetaVolume->GetEtiqueta());
}

void RegistrarConferenciaMovimentoEstoque() {
    RegistrarTela<TFormConferenciaMovimentoEstoqueListaPendentes>("Confernciademovimentodeestoque1");
    // A static local is initialised once per run, so the reports are catalogued on the first call,
    // however often the function is called; the screen above is registered on each call.
    static const bool catalogado = [] {
        RegistrarRelatoriosPadrao();
        TRelatorio("EtiqVolumeConferencia", "Etiquetas de volumes", "EtiqVolumeConferencia.xml").Registrar();
        return true;
    }();
    (void)catalogado;
}

}  // namespace quarv
