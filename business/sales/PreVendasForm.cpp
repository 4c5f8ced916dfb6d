#include "business/sales/PreVendasForm.h"

#include <filesystem>
#include <thread>

#include "business/sales/VendasDados.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesVendas.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFinH.h"
#include "framework/filtroVendedor.h"
#include "framework/EdicaoData.h"
#include "platform/db/IBSQL.h"
#include "platform/os/OSError.h"
#include "platform/os/Process.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/WaitCursor.h"

namespace quarv {

namespace {

// The list's columns, in order, with their titles.
struct TColunaPreVenda {
    const char* Campo;
    const char* Titulo;
    int Largura;
};
const TColunaPreVenda kColunas[] = {
    {"NUMERO", "Pedido nº", 64},        {"DATA", "Data", 72},
    {"HORA", "Hora", 50},               {"CLIENTE", "Cliente", 52},
    {"NOME_RAZAOSOCIAL", "Nome do cliente", 180}, {"DESCRICAO_FORMA", "Forma de pagamento", 120},
    {"PRAZO", "Prazo", 44},             {"DESCPRAZO", "Descrição do prazo", 110},
    {"PRECO", "Preço", 44},             {"DESCPRECO", "Tabela de preço", 100},
    {"FUNCIONARIO", "Vendedor", 56},    {"NOMEFUNCIONARIO", "Nome do vendedor", 140},
    {"CUPOM_FISCAL", "Cupom fiscal", 72}, {"PV_PEDIDO", "Pré-venda nº", 80},
    {"PV_SITUACAO", "Situação", 56},    {"PV_FATURADOPOR", "Faturado por", 76}};

ui::TColor corSituacao(int situacao) {
    switch (situacao) {
    case 0: return ui::clOlive;
    case 2: return ui::clRed;
    case 3: return ui::clGray;
    default: return ui::clBlack;
    }
}

ui::TCheckBox* situacao(ui::TForm* f, const char* nome, const char* texto, int x) {
    auto* c = ui::Place<ui::TCheckBox>(f, f, nome, x, 70, 90, 17, texto);
    c->SetChecked(true);
    c->SetVisible(false);
    return c;
}

}  // namespace

bool ExecutarShellEAguardar(const std::string& Arquivo, const std::vector<std::string>& Parametros) {
    os::TProcess p;
    try {
        p.Start(Arquivo, Parametros, rtl::ExtractFilePath(Arquivo));
    } catch (const os::EOSError& e) {
        throw rtl::Exception("Não foi possível executar " + Arquivo + ": " + e.what());
    }
    // The windows keep painting while the program works.
    while (!p.Wait(50)) {
        ui::Application().ProcessMessages();
        if (ui::Application().Terminated()) break;
    }
    return true;
}

TFormPreVendas::TFormPreVendas(ui::TComponent* AOwner, TDMVendas* Vendas, db::TIBDatabase* bd)
    : ui::TForm(AOwner), FVendas(Vendas), FProprio(Vendas == nullptr) {
    SetName("FormPreVendas");
    SetCaption("Pré-vendas");
    SetClientWidth(800);
    SetClientHeight(500);
    KeyPreview = true;
    if (FProprio) {
        FVendas = ui::New<TDMVendas>(nullptr, bd);
    }
    frmVendedor = ColocarFrame<TFrameFiltroVendedor>(this, this, "frmVendedor", 8, 8);
    frmVendedor->SetDisplayFormat("00000");
    if (frmVendedor->DataModule()) frmVendedor->DataModule()->SetBancoDados(FVendas->FBancoDados);
    // Wider than its own size: room for the caption before the two dates.
    frmData = new TframeFiltroDataIniFinH(this);
    frmData->SetName("frmData");
    frmData->SetParent(this);
    // Room for the caption before the two dates.
    frmData->SetBounds(8, 38, frmData->Width() + 40, frmData->Height());
    frmData->SetCaption("Data da Venda");
    frmData->lblData->SetWidth(92);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{frmData->edDataINI, frmData->edDataFIN})
        c->SetLeft(c->Left() + 40);
    for (int i = 0; i < frmData->ControlCount(); ++i)
        if (auto* l = dynamic_cast<ui::TLabel*>(frmData->Controls(i)); l && l != frmData->lblData && l->Left() > 100)
            l->SetLeft(l->Left() + 40);
    frmData->SetPermitirVazio(true);
    // Wider than their own size, for the longer captions.
    frmCidade = new TframeFiltroCampo(this);
    frmCidade->SetName("frmCidade");
    frmCidade->SetParent(this);
    frmCidade->SetBounds(420, 8, frmCidade->Width() + 60, frmCidade->Height());
    frmCidade->Inicializar("Cidade", "CIDADES", "CIDADE", 250);
    frmRegiao = new TframeFiltroCampo(this);
    frmRegiao->SetName("frmRegiao");
    frmRegiao->SetParent(this);
    frmRegiao->SetBounds(420, 38, frmRegiao->Width() + 60, frmRegiao->Height());
    frmRegiao->Inicializar("Região", "CLIENTES", "REGIAO", 250);
    if (bd) {
        frmCidade->SetBancoDados(bd);
        frmRegiao->SetBancoDados(bd);
    }
    // Every situation is listed.
    chkPendentes = situacao(this, "chkPendentes", "Pendentes", 8);
    chkBloqueadas = situacao(this, "chkBloqueadas", "Bloqueadas", 104);
    chkFinalizadas = situacao(this, "chkFinalizadas", "Finalizadas", 200);
    chkCanceladas = situacao(this, "chkCanceladas", "Canceladas", 296);

    btnFiltrar = ui::Place<ui::TButton>(this, this, "btnFiltrar", 8, 70, 90, 25, "Filtrar");
    btnFiltrar->OnClick = [this](ui::TObject*) { Filtrar(); };
    btnNovaConsulta = ui::Place<ui::TButton>(this, this, "btnNovaConsulta", 104, 70, 100, 25, "Nova consulta");
    btnNovaConsulta->OnClick = [this](ui::TObject*) { NovaConsulta(); };
    btnCapturar = ui::Place<ui::TButton>(this, this, "btnCapturar", 210, 70, 120, 25, "Capturar pedidos");
    btnCapturar->OnClick = [this](ui::TObject*) { CapturarPedidos(); };

    dsPreVendas.SetDataSet(&FVendas->QyPreVendas);
    grdPreVendas = ui::Place<ui::TDBGrid>(this, this, "grdPreVendas", 8, 104, 784, 350);
    grdPreVendas->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    grdPreVendas->SetDataSource(&dsPreVendas);
    grdPreVendas->SetReadOnly(true);
    grdPreVendas->SetOptions((grdPreVendas->Options() | ui::dgRowSelect) & ~ui::dgEditing);
    for (const TColunaPreVenda& c : kColunas) {
        ui::TColumn* col = grdPreVendas->Columns().Add();
        col->SetFieldName(c.Campo);
        col->Title.Caption = c.Titulo;
        col->SetWidth(c.Largura);
    }
    grdPreVendas->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                           ui::TFont& fonte) {
        db::TDataSet& q = FVendas->QyPreVendas;
        if (!q.Active() || q.IsEmpty()) return;
        const ui::TColor cor = corSituacao(q.FieldByName("PV_SITUACAO")->AsInteger());
        if (estado & ui::gdSelected) {
            fundo = cor;
            fonte.Color = ui::clWhite;
        } else {
            fonte.Color = cor;
        }
    };
    grdPreVendas->OnTitleClick = [this](ui::TObject*, ui::TColumn* c) {
        if (c) Ordenar(c->FieldName());
    };
    grdPreVendas->OnDblClick = [this](ui::TObject*) { AbrirPreVenda(); };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 702, 464, 90, 28, "&Fechar");
    btnFechar->SetAnchors(ui::akRight | ui::akBottom);
    btnFechar->ModalResult = ui::mrCancel;
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN && ActiveControl() != grdPreVendas && ActiveControl() != nullptr) {
            Key = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
    OnShow = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
    estado();
}

TFormPreVendas::~TFormPreVendas() {
    if (FProprio) ui::Free(FVendas);
}

void TFormPreVendas::estado() {
    const bool aberta = FVendas->QyPreVendas.Active();
    btnFiltrar->SetEnabled(!aberta);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{frmVendedor, frmData, frmCidade, frmRegiao})
        c->SetEnabled(!aberta);
    btnNovaConsulta->SetEnabled(aberta);
}

void TFormPreVendas::abrir() {
    FVendas->AbrirPreVendas(FFiltro.Vendedor, FFiltro.Cidade, FFiltro.Inicial, FFiltro.Final, FFiltro.Regiao,
                            FFiltro.Pendentes, FFiltro.Finalizadas, FFiltro.Bloqueadas, FFiltro.Canceladas);
    estado();
}

void TFormPreVendas::Filtrar() {
    rtl::TDateTime inicial = 0, final = 0;
    frmData->DataInicial = &inicial;
    frmData->DataFinal = &final;
    // Unreadable dates are shown by the frame and read as no limit.
    if (!frmData->Validar(false, true)) inicial = final = 0;
    frmData->DataInicial = frmData->DataFinal = nullptr;
    FFiltro.Vendedor = frmVendedor->GetCodigo();
    FFiltro.Inicial = inicial;
    FFiltro.Final = final;
    FFiltro.Cidade = frmCidade->Text();
    FFiltro.Regiao = frmRegiao->Text();
    FFiltro.Pendentes = chkPendentes->Checked();
    FFiltro.Finalizadas = chkFinalizadas->Checked();
    FFiltro.Bloqueadas = chkBloqueadas->Checked();
    FFiltro.Canceladas = chkCanceladas->Checked();
    abrir();
}

void TFormPreVendas::NovaConsulta() {
    FVendas->FecharPreVendas();
    estado();
    frmVendedor->SetFocus();
}

void TFormPreVendas::Ordenar(const std::string& Campo) {
    if (!FVendas->QyPreVendas.Active() || !FVendas->QyPreVendas.FindField(Campo)) return;
    ValidarIdentificador(Campo);
    const std::string linha = "order by " + Campo;
    FVendas->OrdemPreVendas = FVendas->OrdemPreVendas == linha ? linha + " desc" : linha;
    abrir();
}

void TFormPreVendas::AbrirPreVenda() {
    db::TDataSet& q = FVendas->QyPreVendas;
    if (!q.Active() || q.IsEmpty()) return;
    const int numero = q.FieldByName("NUMERO")->AsInteger();
    FVendas->AbrirPreVendaSelecionada();
    abrir();
    q.Locate("NUMERO", rtl::Variant(numero));
}

void TFormPreVendas::CapturarPedidos() {
    std::string caminho;
    LerConfiguracao("mobile.caminho", "{app}\\Vendalink.exe", true, caminho, FVendas->FBancoDados);
    caminho = rtl::ToNativePath(ExpandirCaminho(caminho));
    const int validade = LerConfiguracaoInt("mobile.validade_arquivo_acesso", 50000, true, FVendas->FBancoDados);
    ui::TWaitCursor espera;
    btnCapturar->SetEnabled(false);
    struct TRestaurar {
        ui::TButton* b;
        ~TRestaurar() { b->SetEnabled(true); }
    } restaurar{btnCapturar};
    FVendas->FecharPreVendas();
    estado();
    if (!rtl::FileExists(caminho))
        throw rtl::Exception("Aplicação \"QUARV Mobile\" não encontrada neste terminal\r\nContate o administrador do sistema");
    // Only the companion program of the system's own folder is started.
    std::error_code erro;
    const auto programa = std::filesystem::weakly_canonical(caminho, erro);
    const auto pasta = std::filesystem::weakly_canonical(rtl::ExcludeTrailingPathDelimiter(PastaAplicacao()), erro);
    if (programa.parent_path() != pasta)
        throw rtl::Exception("Aplicação \"QUARV Mobile\" deve estar na pasta do sistema (" + PastaAplicacao() +
                             ")\r\nContate o administrador do sistema");
    TFProgresso* progresso = TFProgresso::Inicializar("Capturando pedidos", 0, false);
    std::string arquivo;
    try {
        TInfoAcesso info;
        info.SetSessao(NumeroAcesso);
        info.SetUsuario(Usuario.Codigo);
        ConsultarLinhas(
            "select MATRICULA, SENHA from FUNCIONARIOS where CODIGO = :CODIGO",
            [](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Usuario.Codigo); },
            [&](db::TIBSQL& q) {
                info.SetMatricula(q.Fields(0)->AsString());
                info.SetSenha(q.Fields(1)->AsString());
            },
            FVendas->FBancoDados);
        // station's clock: an expiry the capture program of this station reads on its own
        info.SetDataHora(rtl::Now() + validade / 86400000.0);
        arquivo = info.GravarArquivo();
        ExecutarShellEAguardar(caminho, {"/capturar", "/s", std::to_string(NumeroAcesso)});
    } catch (...) {
        if (!arquivo.empty()) rtl::DeleteFile(arquivo);
        ui::Free(progresso);
        throw;
    }
    // The credentials serve this capture only.
    rtl::DeleteFile(arquivo);
    ui::Free(progresso);
    FFiltro = TFiltro();
    FFiltro.Finalizadas = FFiltro.Bloqueadas = FFiltro.Canceladas = false;
    abrir();
}

void RegistrarTelaPreVendas() {
    RegistrarTela("PrVendas1", TTela{&typeid(TFormPreVendas),
                                     [](ui::TComponent* dono) -> ui::TCustomForm* {
                                         return ui::New<TFormPreVendas>(dono, nullptr, nullptr);
                                     },
                                     {}});
}

}  // namespace quarv
