#include "business/products/ConferenciaMovimentoEstoqueLista.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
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

TFormConferenciaMovimentoEstoqueListaPendentes::TFormConferenciaMovimentoEstoqueListaPendentes(ui::TComponent* AOwner,
                                                                                               db::TIBDatabase* bd)
    : ui::TForm(AOwner), FBancoDados(bd ? bd : GetBancoDados()) {
    SetName("FormConferenciaMovimentoEstoqueListaPendentes");
    SetCaption("Conferência de movimento");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(980);
    SetClientHeight(460);
    KeyPreview = true;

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
    AdicionarCampo(c, "SITUACAO_CONFERENCIA", TFieldType::ftInteger, 0, "Situação");
    c.CreateDataSet();
    dsPendentes.SetDataSet(&cdsPendentes);

    ui::Place<ui::TLabel>(this, this, "lblData", 8, 12, 34, 16, "Data:");
    edData = ui::Place<ui::TDateTimePicker>(this, this, "edData", 44, 8, 110, 23);
    edData->SetDate(std::floor(DataHoraServidor(FBancoDados)));
    btnAnterior = ui::Place<ui::TButton>(this, this, "btnAnterior", 160, 7, 150, 25, "Agendamento anterior");
    btnProximo = ui::Place<ui::TButton>(this, this, "btnProximo", 316, 7, 150, 25, "Próximo agendamento");
    ui::Place<ui::TLabel>(this, this, "lblNumero", 476, 12, 50, 16, "Número:");
    edNumero = ui::Place<ui::TEdit>(this, this, "edNumero", 530, 8, 90, 23);
    btnAtualizar = ui::Place<ui::TButton>(this, this, "btnAtualizar", 628, 7, 90, 25, "Atualizar");
    chkVenda = ui::Place<ui::TCheckBox>(this, this, "chkVenda", 8, 40, 80, 17, "Venda");
    chkTransferencia = ui::Place<ui::TCheckBox>(this, this, "chkTransferencia", 92, 40, 130, 17, "Transf./remessa");
    chkDevolucao = ui::Place<ui::TCheckBox>(this, this, "chkDevolucao", 226, 40, 90, 17, "Devolução");
    chkEntrega = ui::Place<ui::TCheckBox>(this, this, "chkEntrega", 320, 40, 80, 17, "Entrega");
    chkEntrada = ui::Place<ui::TCheckBox>(this, this, "chkEntrada", 404, 40, 80, 17, "Entrada");
    chkExibirEncerradas =
        ui::Place<ui::TCheckBox>(this, this, "chkExibirEncerradas", 500, 40, 140, 17, "Exibir encerradas");
    rtl::TCustomIniFile& ini = GetIniFile();
    for (auto [caixa, chave, padrao] :
         {std::tuple{chkVenda, "chkVenda", true}, std::tuple{chkTransferencia, "chkTransferencia", true},
          std::tuple{chkDevolucao, "chkDevolucao", true}, std::tuple{chkEntrega, "chkEntrega", true},
          std::tuple{chkEntrada, "chkEntrada", false}})
        caixa->SetChecked(ini.ReadBool(secaoIni(), chave, padrao));

    grdPendentes = ui::Place<ui::TDBGrid>(this, this, "grdPendentes", 8, 64, 964, 350);
    grdPendentes->SetDataSource(&dsPendentes);
    grdPendentes->SetReadOnly(true);
    grdPendentes->SetOptions((grdPendentes->Options() | ui::dgRowSelect) & ~ui::dgEditing);
    for (auto [campo, largura] :
         {std::pair{"NUMERO", 70}, std::pair{"DATA", 80}, std::pair{"HORA_FMT", 50}, std::pair{"CLIENTE", 60},
          std::pair{"NOME_RAZAOSOCIAL", 200}, std::pair{"ENDERECO", 180}, std::pair{"BAIRRO", 100},
          std::pair{"CEP", 76}, std::pair{"CIDADE", 100}, std::pair{"UF", 30}, std::pair{"VALOR_TOTAL", 80}}) {
        ui::TColumn* col = grdPendentes->Columns().Add();
        col->SetFieldName(campo);
        col->SetWidth(largura);
    }
    // Closed checks in silver, the others by their origin.
    grdPendentes->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                           ui::TFont& fonte) {
        if (cdsPendentes.IsEmpty()) return;
        const std::string origem = cdsPendentes.FieldByName("ORIGEM")->AsString();
        const ui::TColor cor = cdsPendentes.FieldByName("SITUACAO_CONFERENCIA")->AsInteger() == 1 ? ui::clSilver
                               : origem == "VENDA"                                               ? ui::clGreen
                               : origem == "TRANSFERENCIA" || origem == "REMESSA"                 ? ui::clBlack
                               : origem == "DEVOLUCAO"                                           ? ui::clPurple
                               : origem == "ENTREGA"                                             ? ui::clNavy
                               : origem == "ENTRADA"                                             ? ui::clTeal
                                                                                                 : ui::clSilver;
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
        tecla = 0;
        ConferirMovimentoSelecionado();
    };
    btnAtualizar->OnClick = [this](ui::TObject*) { AtualizarLista(); };
    chkExibirEncerradas->OnClick = [this](ui::TObject*) { AtualizarLista(); };
    btnAnterior->OnClick = [this](ui::TObject*) { MoverData(false); };
    btnProximo->OnClick = [this](ui::TObject*) { MoverData(true); };

    tmrPendentes = new ui::TTimer(this);
    tmrPendentes->SetName("tmrPendentes");
    tmrPendentes->SetInterval(30000);
    tmrPendentes->SetOnTimer([this](ui::TObject*) { AtualizarLista(); });
    OnKeyDown = [this](ui::TObject*, ui::TKey& tecla, ui::TShiftState) {
        if (tecla != ui::VK_ESCAPE) return;
        tecla = 0;
        Close();
    };
    OnShow = [this](ui::TObject*) {
        RestaurarLayoutForm(*this);
        AtualizarLista();
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        tmrPendentes->SetEnabled(false);
        SalvarLayoutForm(*this);
    };
}

std::string TFormConferenciaMovimentoEstoqueListaPendentes::secaoIni() const {
    return "TFormConferenciaMovimentoEstoqueListaPendentes." + NomeBaseDadosDe(FBancoDados->DatabaseName) + ".";
}

TFiltroPendentes TFormConferenciaMovimentoEstoqueListaPendentes::filtro() const {
    TFiltroPendentes f;
    f.Data = std::floor(edData->Date());
    int numero = 0;
    f.Numero = rtl::TryStrToInt(rtl::Trim(edNumero->Text()), numero) ? numero : 0;
    f.Venda = chkVenda->Checked();
    f.Transferencia = chkTransferencia->Checked();
    f.Devolucao = chkDevolucao->Checked();
    f.Entrega = chkEntrega->Checked();
    f.Entrada = chkEntrada->Checked();
    f.Encerradas = chkExibirEncerradas->Checked();
    return f;
}

void TFormConferenciaMovimentoEstoqueListaPendentes::AtualizarLista() {
    btnAtualizar->SetEnabled(false);
    tmrPendentes->SetEnabled(false);
    struct Reabilitar {
        TFormConferenciaMovimentoEstoqueListaPendentes& f;
        ~Reabilitar() {
            f.btnAtualizar->SetEnabled(true);
            f.tmrPendentes->SetEnabled(true);
        }
    } reabilitar{*this};
    const TFiltroPendentes f = filtro();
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
        cdsPendentes.FieldByName("ENDERECO")->SetAsString(
            m.Logradouro + (m.NumeroEndereco.empty() ? "" : ", " + m.NumeroEndereco));
        cdsPendentes.FieldByName("BAIRRO")->SetAsString(m.Bairro);
        cdsPendentes.FieldByName("CEP")->SetAsString(m.CEP);
        cdsPendentes.FieldByName("CIDADE")->SetAsString(m.Cidade);
        cdsPendentes.FieldByName("UF")->SetAsString(m.UF);
        cdsPendentes.FieldByName("VALOR_TOTAL")->SetAsCurrency(rtl::Currency::FromDouble(m.ValorTotal));
        cdsPendentes.FieldByName("SITUACAO_CONFERENCIA")->SetAsInteger(m.SituacaoConferencia);
        cdsPendentes.Post();
    }
    // The row that was current stays current.
    cdsPendentes.First();
    for (; !cdsPendentes.Eof(); cdsPendentes.Next())
        if (cdsPendentes.FieldByName("NUMERO")->AsInteger() == atual &&
            cdsPendentes.FieldByName("TIPO_MOVIMENTO")->AsInteger() == tipoAtual)
            break;
    if (cdsPendentes.Eof()) cdsPendentes.First();
    rtl::TCustomIniFile& ini = GetIniFile();
    for (auto [caixa, chave] : {std::pair{chkVenda, "chkVenda"}, std::pair{chkTransferencia, "chkTransferencia"},
                                std::pair{chkDevolucao, "chkDevolucao"}, std::pair{chkEntrega, "chkEntrega"},
                                std::pair{chkEntrada, "chkEntrada"}})
        ini.WriteBool(secaoIni(), chave, caixa->Checked());
}

void TFormConferenciaMovimentoEstoqueListaPendentes::MoverData(bool Posterior) {
    const TFiltroPendentes f = filtro();
    edData->SetDate(Posterior ? DataPendentePosterior(f, f.Data, FBancoDados) : DataPendenteAnterior(f, f.Data, FBancoDados));
    AtualizarLista();
}

void TFormConferenciaMovimentoEstoqueListaPendentes::ConferirMovimentoSelecionado() {
    if (cdsPendentes.IsEmpty()) return;
    tmrPendentes->SetEnabled(false);
    struct Religar {
        ui::TTimer* t;
        ~Religar() { t->SetEnabled(true); }
    } religar{tmrPendentes};
    const int numero = cdsPendentes.FieldByName("NUMERO")->AsInteger();
    TDMConferenciaMovimentoEstoque dm(FBancoDados);
    if (!dm.IniciarConferencia(cdsPendentes.FieldByName("TIPO_MOVIMENTO")->AsInteger(), numero)) return;
    auto* dlg = ui::New<TdlgConferenciaMovimentoEstoque>(this);
    dlg->SetDM(dm);
    dlg->SetNumeroMovimento(numero);
    dlg->ShowModal();
    ui::Free(dlg);
    AtualizarLista();
}

TdlgConferenciaMovimentoEstoque::TdlgConferenciaMovimentoEstoque(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("dlgConferenciaMovimentoEstoque");
    SetCaption("Conferência de movimento de estoque");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(860);
    SetClientHeight(470);
    KeyPreview = true;
    db::TClientDataSet& c = cdsItens;
    AdicionarCampo(c, "ITEM", TFieldType::ftInteger, 0, "ITEM");
    AdicionarCampo(c, "PRODUTO", TFieldType::ftString, 16, "CÓDIGO");
    AdicionarCampo(c, "DESCRICAO", TFieldType::ftString, 120, "DESCRIÇÃO");
    AdicionarCampo(c, "QUANT_PREVISTA", TFieldType::ftFloat, 0, "QUANTIDADE PREVISTA")->DisplayFormat = ",0.####";
    AdicionarCampo(c, "UNIDADE", TFieldType::ftString, 6, "UNIDADE");
    AdicionarCampo(c, "QUANT_AFERIDA", TFieldType::ftFloat, 0, "QUANTIDADE AFERIDA")->DisplayFormat = ",0.####";
    c.CreateDataSet();
    dsItens.SetDataSet(&cdsItens);
    lblID = ui::Place<ui::TLabel>(this, this, "lblID", 8, 10, 200, 16, "");
    lblPedido = ui::Place<ui::TLabel>(this, this, "lblPedido", 216, 10, 200, 16, "");
    lblSituacao = ui::Place<ui::TLabel>(this, this, "lblSituacao", 424, 10, 200, 16, "");
    ui::Place<ui::TLabel>(this, this, "lblVolumes", 632, 10, 120, 16, "Volumes:");
    edQuantidadeVolumes = ui::Place<ui::TSpinEdit>(this, this, "edQuantidadeVolumes", 760, 6, 90, 23);
    edQuantidadeVolumes->SetMinValue(0);
    edQuantidadeVolumes->SetMaxValue(99999);
    edQuantidadeVolumes->OnChange = [this](ui::TObject*) {
        if (FDM && FDM->ConferenciaAberta()) FDM->SetQuantidadeVolumes(edQuantidadeVolumes->Value());
    };
    grdItens = ui::Place<ui::TDBGrid>(this, this, "grdItens", 8, 36, 844, 300);
    grdItens->SetDataSource(&dsItens);
    grdItens->SetReadOnly(true);
    grdItens->SetOptions((grdItens->Options() | ui::dgRowSelect) & ~ui::dgEditing);
    for (auto [campo, largura] : {std::pair{"ITEM", 50}, std::pair{"PRODUTO", 100}, std::pair{"DESCRICAO", 300},
                                  std::pair{"QUANT_PREVISTA", 140}, std::pair{"UNIDADE", 70},
                                  std::pair{"QUANT_AFERIDA", 140}}) {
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
    lblProduto = ui::Place<ui::TLabel>(this, this, "lblProduto", 8, 346, 600, 16,
                                       "Informe o item a processar ou leia o código de barras");
    edProduto = ui::Place<ui::TEdit>(this, this, "edProduto", 8, 366, 600, 30);
    edProduto->OnKeyPress = [this](ui::TObject*, char32_t& tecla) {
        if (tecla != 13) return;
        tecla = 0;
        LerProduto();
    };
    chkRemoverItem = ui::Place<ui::TCheckBox>(this, this, "chkRemoverItem", 620, 372, 140, 17, "&Remover item");
    btnFinalizar = ui::Place<ui::TButton>(this, this, "btnFinalizar", 8, 434, 160, 25, "Finali&zar conferência");
    btnFinalizar->OnClick = [this](ui::TObject*) {
        FDM->FinalizarConferencia();
        Atualizar();
    };
    btnCancelarConferencia =
        ui::Place<ui::TButton>(this, this, "btnCancelarConferencia", 176, 434, 160, 25, "&Cancelar conferência");
    btnCancelarConferencia->OnClick = [this](ui::TObject*) {
        FDM->CancelarConferencia();
        Atualizar();
    };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 762, 434, 90, 25, "&Fechar");
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    OnShow = [this](ui::TObject*) { RestaurarLayoutForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarLayoutForm(*this); };
}

void TdlgConferenciaMovimentoEstoque::SetDM(TDMConferenciaMovimentoEstoque& DM) {
    FDM = &DM;
    Atualizar();
}

void TdlgConferenciaMovimentoEstoque::SetNumeroMovimento(int Numero) {
    FNumero = Numero;
    lblPedido->SetCaption(rtl::Format("PEDIDO Nº %7.7d", {Numero}));
}

void TdlgConferenciaMovimentoEstoque::Atualizar() {
    if (!FDM) return;
    lblID->SetCaption(rtl::Format("ID: %d", {FDM->ID()}));
    const int s = FDM->Situacao();
    lblSituacao->SetCaption(std::string("SITUAÇÃO: ") + (s == 0 ? "ABERTA" : s == 1 ? "ENCERRADA" : "CANCELADA"));
    ui::TFont fonte = lblSituacao->Font();
    fonte.Color = s == 0 ? ui::clOlive : s == 1 ? ui::clGreen : ui::clGray;
    lblSituacao->SetFont(fonte);
    const bool aberta = FDM->ConferenciaAberta();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edQuantidadeVolumes, edProduto, chkRemoverItem, btnFinalizar})
        c->SetEnabled(aberta);
    btnCancelarConferencia->SetEnabled(s != 2);
    if (edQuantidadeVolumes->Value() != FDM->Volumes()) edQuantidadeVolumes->SetValue(FDM->Volumes());
    const int item = cdsItens.IsEmpty() ? 0 : cdsItens.FieldByName("ITEM")->AsInteger();
    cdsItens.EmptyDataSet();
    for (const TLinhaConferencia& l : FDM->Linhas()) {
        cdsItens.Append();
        cdsItens.FieldByName("ITEM")->SetAsInteger(l.Item);
        cdsItens.FieldByName("PRODUTO")->SetAsString(l.Produto);
        cdsItens.FieldByName("DESCRICAO")->SetAsString(l.Descricao);
        cdsItens.FieldByName("QUANT_PREVISTA")->SetAsFloat(l.Prevista);
        cdsItens.FieldByName("UNIDADE")->SetAsString(l.Unidade);
        cdsItens.FieldByName("QUANT_AFERIDA")->SetAsFloat(l.Aferida);
        cdsItens.Post();
    }
    cdsItens.First();
    while (!cdsItens.Eof() && cdsItens.FieldByName("ITEM")->AsInteger() != item) cdsItens.Next();
    if (cdsItens.Eof()) cdsItens.First();
}

void TdlgConferenciaMovimentoEstoque::LerProduto() {
    const std::string texto = rtl::Trim(edProduto->Text());
    struct Limpar {
        TdlgConferenciaMovimentoEstoque& d;
        ~Limpar() {
            d.edProduto->SetText("");
            d.chkRemoverItem->SetChecked(false);
            d.Atualizar();
        }
    } limpar{*this};
    if (texto.empty()) return;
    FDM->RegistrarLeitura(texto, chkRemoverItem->Checked());
}

void RegistrarConferenciaMovimentoEstoque() {
    RegistrarTela<TFormConferenciaMovimentoEstoqueListaPendentes>("Confernciademovimentodeestoque1");
}

}  // namespace quarv
