/*
 * Runs the dialog that exports data to one of seven targets, the index of CBSistema deciding which
 * options apply. CBSistemaChange shows the options of the target and its remembered folder;
 * BtExportarClick stores the choices in the user's ini file and calls exportar, which hands the
 * folder and options to the matching TDMExportar method. The dates live in the form and are shared
 * with FramePeriodo by address; the sections live in Secoes, their text box being a display alone.
 * The dialog closes with mrOk when the export returns, and stays open if the period is not
 * accepted.
 */
#include "business/declarations/UnitExportar.h"

#include <algorithm>

#include "business/declarations/ConfigDominioForm.h"
#include "business/declarations/ExportarDados.h"
#include "business/finance/AutorizacaoFinanceiro.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/SelecaoMultiplaDialog.h"
#include "framework/filtroCampoEstrangeiroLabelTop.h"
#include "framework/filtroDataIniFinH.h"
#include "platform/db/IBSQL.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/Pessoas2Dados.h"

using namespace rtl;

namespace quarv {

namespace {

// The position of a text is the number of its target: it is compared with the de... constants,
// stored as ExportarPara and appended to the PastaDestino key. An entry put in the middle would
// shift the constants against the list and give users the stored folder of another target.
const char* const destinos[] = {"Sistema ECF 1.0",
                                "TSC 2.1.0",
                                "MGV5",
                                "Domínio Contábil",
                                "YAMAHA - ADICION 2R",
                                "SCI - Rudaziza Contábeis",
                                "Documentos Fiscais Eletrônicos (NF-e, NFC-e, CT-e, MDF-e)"};
const char* const preferencias = "Preferencias";
const char* const secaoExportar = "Exportar";

std::string PastaPadrao() { return os::GetSpecialFolder(os::TSpecialFolder::Documents); }


}  // namespace

// Each code is followed by a semicolon, the last one too: {3, 12} gives "3;12;", and an empty list
// gives "".
std::string SecoesParaTexto(const std::vector<int>& Secoes) {
    std::string r;
    for (int s : Secoes) r += std::to_string(s) + ";";
    return r;
}

// The reverse of SecoesParaTexto: "3;12;" splits into "3", "12" and an empty end, which is dropped
// so that it does not become a section 0. A part that is not a number does become 0.
std::vector<int> TextoParaSecoes(const std::string& Texto) {
    std::vector<int> r;
    auto partes = SplitString(Texto, ";");
    if (!partes.empty() && partes.back().empty()) partes.pop_back();
    for (const auto& p : partes) r.push_back(StrToIntDef(Trim(p), 0));
    return r;
}

// Runs one query per code and joins the results as "00003:NAME; 00012:NAME". A code without a row
// keeps its number with an empty description. The table name is joined into the statement, as a
// parameter cannot stand for it, hence ValidarIdentificador before the first query.
std::string DescreverSecoes(const std::vector<int>& Codigos, const std::string& Tabela) {
    if (Codigos.empty()) return "(todas)";
    ValidarIdentificador(Tabela);
    std::string r;
    for (int c : Codigos) {
        std::string descricao;
        ConsultarLinhas(
            "select DESCRICAO from " + Tabela + " where CODIGO = :CODIGO",
            [c](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(c); },
            [&descricao](db::TIBSQL& q) { descricao = q.Fields(0)->AsString(); });
        if (!r.empty()) r += "; ";
        r += FormatFloat("00000", c) + ":" + descricao;
    }
    return r;
}

TFormExportar::TFormExportar(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormExportar");
    SetCaption("Exportar Dados");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    KeyPreview = true;
    EnterAsTab = true;
    SetClientWidth(456);

    ui::Place<ui::TLabel>(this, this, "lblSistema", 8, 8, 200, 13, "Exportar para:");
    CBSistema = ui::Place<ui::TComboBox>(this, this, "CBSistema", 8, 24, 440, 21);
    CBSistema->SetStyle(ui::csDropDownList);
    for (const char* d : destinos) CBSistema->Items().Add(d);
    ui::Place<ui::TLabel>(this, this, "lblDestino", 8, 50, 200, 13, "Destino:");
    edPastaDestino = ui::Place<ui::TDirectoryEdit>(this, this, "edPastaDestino", 8, 66, 440, 21);

    // The options, stacked below the folder in the order they show.
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFinH>(this, this, "FramePeriodo", 8, 96);
    // The frame gets the addresses of the form's own dates: exportar zeroes them, calls Validar
    // and then reads them, so both members must live as long as the frame.
    FramePeriodo->DataInicial = &DataInicial;
    FramePeriodo->DataFinal = &DataFinal;
    FramePeriodo->SetPermitirVazio(false);

    pnDominio = ui::Place<ui::TPanel>(this, this, "pnDominio", 8, 124, 440, 31);
    pnDominio->SetCaption("");
    pnDominio->SetBevelOuter(ui::bvNone);
    btnConfigurarDominio = ui::Place<ui::TButton>(pnDominio, this, "btnConfigurarDominio", 0, 3, 90, 25, "Configurar");
    btnConfigurarDominio->OnClick = [this](ui::TObject*) { btnConfigurarDominioClick(); };

    // Same top as the period, 96: the sections and SCI panels take its place, as no target shows
    // them together with it, while pnDominio and pnDFe start at 124, below it.
    pnlSecoes = ui::Place<ui::TPanel>(this, this, "pnlSecoes", 8, 96, 440, 31);
    pnlSecoes->SetCaption("");
    pnlSecoes->SetBevelOuter(ui::bvNone);
    btnSelecionarSecoes =
        ui::Place<ui::TButton>(pnlSecoes, this, "btnSelecionarSecoes", 0, 3, 110, 25, "Selecionar seções");
    btnSelecionarSecoes->OnClick = [this](ui::TObject*) { btnSelecionarSecoesClick(); };
    edSecoes = ui::Place<ui::TEdit>(pnlSecoes, this, "edSecoes", 116, 5, 324, 21);
    edSecoes->SetReadOnly(true);
    edSecoes->SetText("(todas)");

    pnSCI = ui::Place<ui::TGroupBox>(this, this, "pnSCI", 8, 96, 440, 142);
    pnSCI->SetCaption("SCI");
    chkSCIClientes = ui::Place<ui::TCheckBox>(pnSCI, this, "chkSCIClientes", 12, 20, 120, 17, "Clientes");
    chkSCIFornecedores = ui::Place<ui::TCheckBox>(pnSCI, this, "chkSCIFornecedores", 140, 20, 120, 17, "Fornecedores");
    chkSCIProdutos = ui::Place<ui::TCheckBox>(pnSCI, this, "chkSCIProdutos", 12, 44, 120, 17, "Produtos");
    ui::Place<ui::TLabel>(pnSCI, this, "lblSCISelecao", 140, 46, 60, 13, "Seleção");
    cbSCISelecaoProdutos = ui::Place<ui::TComboBox>(pnSCI, this, "cbSCISelecaoProdutos", 200, 42, 228, 21);
    cbSCISelecaoProdutos->SetStyle(ui::csDropDownList);
    for (const char* s : {"Todos", "Todos, exceto inativos", "Apenas produtos em estoque"})
        cbSCISelecaoProdutos->Items().Add(s);
    chkSCIInventario = ui::Place<ui::TCheckBox>(pnSCI, this, "chkSCIInventario", 12, 70, 120, 17, "Inventário");
    ui::Place<ui::TLabel>(pnSCI, this, "lblSCIData", 140, 72, 60, 13, "Data");
    edSCIDataInventario = ui::Place<ui::TDateTimePicker>(pnSCI, this, "edSCIDataInventario", 200, 68, 110, 21);
    ui::Place<ui::TLabel>(pnSCI, this, "lblSCIContaContabil", 12, 98, 150, 13, "Conta contábil (SPED)");
    edSCIContaContabil = ui::Place<ui::TEdit>(pnSCI, this, "edSCIContaContabil", 200, 94, 228, 21);

    pnDFe = ui::Place<ui::TPanel>(this, this, "pnDFe", 8, 124, 440, 136);
    pnDFe->SetCaption("");
    pnDFe->SetBevelOuter(ui::bvNone);
    struct TCaixa {
        // The address of the form's member, so that the loop below can create the box and store it
        // there in one step. A new box needs a line here and, to have an effect, its option in
        // exportar.
        ui::TCheckBox** Caixa;
        const char* Nome;
        const char* Texto;
        int X, Y;
        bool Marcada;
    };
    const TCaixa caixas[] = {
        {&chkNFe, "chkNFe", "NF-e", 0, 4, true},
        {&chkNFCe, "chkNFCe", "NFC-e", 110, 4, true},
        {&chkCTe, "chkCTe", "CT-e", 220, 4, true},
        {&chkMDFe, "chkMDFe", "MDF-e", 330, 4, true},
        {&chkNFSe, "chkNFSe", "NFS-e", 0, 26, true},
        {&chkDFeDestinados, "chkDFeDestinados", "DF-e destinados", 110, 26, true},
        {&chkEventos, "chkEventos", "Eventos", 330, 26, true},
        {&chkPDF, "chkPDF", "Gerar PDF", 0, 48, false},
        {&chkEmail, "chkEmail", "Enviar por e-mail", 110, 48, false},
    };
    for (const TCaixa& c : caixas) {
        *c.Caixa = ui::Place<ui::TCheckBox>(pnDFe, this, c.Nome, c.X, c.Y, (c.Caixa == &chkDFeDestinados || c.Caixa == &chkEmail) ? 200 : 100, 17, c.Texto);
        (*c.Caixa)->SetChecked(c.Marcada);
    }
    // Created ahead of the frame, which takes it in Inicializar as the source of the people to
    // choose from.
    FDMPessoas = ui::New<TDMPessoas2>(this, nullptr, true);
    FrameRemetenteDestinatario =
        ColocarFrame<TFrameFiltroCampoEstrangeiroLabelTop>(pnDFe, this, "FrameRemetenteDestinatario", 0, 72);
    FrameRemetenteDestinatario->Inicializar("Destinatário / Remetente", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL",
                                            "00000");

    // The top of 0 is provisional for both buttons; CBSistemaChange puts them below the options
    // shown.
    BtExportar = ui::Place<ui::TButton>(this, this, "BtExportar", 292, 0, 75, 25, "&Exportar");
    BtExportar->SetAnchors(ui::akRight | ui::akBottom);
    BtExportar->OnClick = [this](ui::TObject*) { BtExportarClick(); };
    BtCancelar = ui::Place<ui::TButton>(this, this, "BtCancelar", 373, 0, 75, 25, "Cancelar");
    BtCancelar->SetAnchors(ui::akRight | ui::akBottom);
    BtCancelar->ModalResult = ui::mrCancel;
    BtCancelar->Cancel = true;

    // FormCreate.
    TIniFile ini(ArquivoIniUsuario());
    CBSistema->SetItemIndex(ini.ReadInteger(preferencias, "ExportarPara", 0));
    // Called by hand because OnChange is connected at the end of the constructor; without it the
    // folder, the visible panels and the height would not match the stored target.
    CBSistemaChange();
    Secoes = TextoParaSecoes(ini.ReadString(secaoExportar, "Seções", ""));
    edSecoes->SetText(DescreverSecoes(Secoes, "SECOES"));
    chkSCIClientes->SetChecked(true);
    chkSCIFornecedores->SetChecked(true);
    chkSCIProdutos->SetChecked(true);
    chkSCIInventario->SetChecked(true);
    int ano, mes, dia;
    DecodeDate(DiaLojaPadrao(), ano, mes, dia);
    // The inventory is proposed for the last day of the previous year: with a store day in 2025,
    // 31/12/2024.
    edSCIDataInventario->SetDateTime(EncodeDate(ano - 1, 12, 31));
    std::string conta;
    LerConfiguracao("efd_icms_ipi.conta_analitica_H010", "", true, conta);
    // The configured H010 account is the default here; once an SCI export has stored an account
    // for the user, that one wins.
    edSCIContaContabil->SetText(ini.ReadString(secaoExportar, "SCI.ContaContabil", conta));
    cbSCISelecaoProdutos->SetItemIndex(ini.ReadInteger(secaoExportar, "SCI.SelecaoProdutos", 0));

    CBSistema->OnChange = [this](ui::TObject*) { CBSistemaChange(); };
}

TFormExportar::~TFormExportar() = default;

// Brings the dialog in line with the chosen target. The folder box is overwritten with the one
// stored for that target, so a folder typed for another is kept only if Exportar was pressed with
// it.
void TFormExportar::CBSistemaChange() {
    const int d = CBSistema->ItemIndex();
    TIniFile ini(ArquivoIniUsuario());
    edPastaDestino->SetText(ini.ReadString(preferencias, "PastaDestino" + std::to_string(d), PastaPadrao()));
    FramePeriodo->SetVisible(d == deDominio || d == deYamaha || d == deDFe);
    pnDominio->SetVisible(d == deDominio);
    pnlSecoes->SetVisible(d == deTSC || d == deMGV5);
    pnSCI->SetVisible(d == deSCI);
    pnDFe->SetVisible(d == deDFe);
    // Yamaha starts from yesterday, set in the form's dates and in the frame; the other targets
    // with a period keep what the frame shows.
    if (d == deYamaha) {
        DataInicial = DataFinal = DiaLojaPadrao() - 1;
        FramePeriodo->SetDataInicial(DataInicial);
        FramePeriodo->SetDataFinal(DataFinal);
    }
    // The buttons below the lowest option shown; no target selected keeps
    // the height.
    if (d < deSistemaECF || d > deDFe) return;
    int fundo = edPastaDestino->Top() + edPastaDestino->Height();
    for (ui::TControl* c : {static_cast<ui::TControl*>(FramePeriodo), static_cast<ui::TControl*>(pnDominio),
                            static_cast<ui::TControl*>(pnlSecoes), static_cast<ui::TControl*>(pnSCI),
                            static_cast<ui::TControl*>(pnDFe)})
        if (c->Visible()) fundo = std::max(fundo, c->Top() + c->Height());
    // 12 is the gap, 25 the button height and 8 the margin: for DF-e the panel ends at 124 + 136 =
    // 260, so the form is 305 high and the buttons sit at 272. The tops are set after the height,
    // which overrides a shift caused by their bottom anchors.
    SetClientHeight(fundo + 12 + 25 + 8);
    BtExportar->SetTop(fundo + 12);
    BtCancelar->SetTop(fundo + 12);
}

// Stores folder, target and sections before exporting, so they are remembered even when the export
// fails. The inner block ends the life of this ini object before exportar opens its own for SCI.
void TFormExportar::BtExportarClick() {
    const int d = CBSistema->ItemIndex();
    {
        TIniFile ini(ArquivoIniUsuario());
        ini.WriteString(preferencias, "PastaDestino" + std::to_string(d), edPastaDestino->Text());
        ini.WriteInteger(preferencias, "ExportarPara", d);
        ini.WriteString(secaoExportar, "Seções", SecoesParaTexto(Secoes));
        ini.UpdateFile();
    }
    BtExportar->SetEnabled(false);
    BtCancelar->SetEnabled(false);
    // The destructor gives the buttons back on each way out, including an exception from the
    // export or a period refused in exportar, after which the dialog is still open for another
    // try.
    struct TReabilitar {
        TFormExportar& f;
        ~TReabilitar() {
            f.BtExportar->SetEnabled(true);
            f.BtCancelar->SetEnabled(true);
        }
    } reabilitar{*this};
    // With no target selected there is nothing to run, and the dialog just closes with mrOk.
    if (d < deSistemaECF || d > deDFe) {
        SetModalResult(ui::mrOk);
        return;
    }
    exportar(d);
}

void TFormExportar::exportar(int d) {
    db::TIBDatabase* bd = GetBancoDados();
    const std::string pasta = edPastaDestino->Text();
    switch (d) {
    case deSistemaECF: TDMExportar::ExportarSistemaECF(bd, pasta); break;
    case deTSC: TDMExportar::ExportarTSC(bd, pasta, Secoes); break;
    case deMGV5: TDMExportar::ExportarMGV5(bd, pasta, Secoes); break;
    case deDominio:
    case deYamaha:
        // Zeroed first, so that dates left from an earlier attempt or from the Yamaha proposal
        // cannot pass for the period; the frame supplies them during Validar. A refusal returns
        // before SetModalResult and keeps the dialog open.
        DataInicial = DataFinal = 0;
        if (!FramePeriodo->Validar(false, true)) return;
        if (d == deDominio) TDMExportar::ExportarDominio(bd, pasta, DataInicial, DataFinal);
        else TDMExportar::ExportarYamaha(bd, pasta, DataInicial, DataFinal);
        break;
    case deSCI: {
        TDMExportar::ExportarSCI(bd, pasta, edSCIDataInventario->DateTime(), chkSCIClientes->Checked(),
                                 chkSCIFornecedores->Checked(), chkSCIProdutos->Checked(),
                                 cbSCISelecaoProdutos->ItemIndex(), chkSCIInventario->Checked(),
                                 edSCIContaContabil->Text());
        // Written after ExportarSCI returns: if it throws, the account and product selection
        // stored before remain.
        TIniFile ini(ArquivoIniUsuario());
        ini.WriteString(secaoExportar, "SCI.ContaContabil", edSCIContaContabil->Text());
        ini.WriteInteger(secaoExportar, "SCI.SelecaoProdutos", cbSCISelecaoProdutos->ItemIndex());
        ini.UpdateFile();
        break;
    }
    case deDFe: {
        DataInicial = DataFinal = 0;
        if (!FramePeriodo->Validar(false, true)) return;
        // Zero means that no date was given. The exception leaves through BtExportarClick, so the
        // dialog stays open with its buttons enabled again.
        if (DataInicial == 0) throw Exception("Informe a data inicial");
        if (DataFinal == 0) throw Exception("Informe a data final");
        TOpcoesExportarDFe o;
        o.Destinatario = FrameRemetenteDestinatario->GetCodigo();
        o.NFe = chkNFe->Checked();
        o.NFCe = chkNFCe->Checked();
        o.CTe = chkCTe->Checked();
        o.MDFe = chkMDFe->Checked();
        o.NFSe = chkNFSe->Checked();
        o.DFeDestinados = chkDFeDestinados->Checked();
        o.Eventos = chkEventos->Checked();
        o.PDF = chkPDF->Checked();
        o.Email = chkEmail->Checked();
        TDMExportar::ExportarDFe(bd, pasta, DataInicial, DataFinal, o);
        break;
    }
    }
    // Reached when the export came back without an exception; the early returns above skip it.
    SetModalResult(ui::mrOk);
}

// A user with Master 1 goes straight to the configuration. Others need an authorizer who has
// Master 1; a result of zero or less ends in the exception, before the form is created.
void TFormExportar::btnConfigurarDominioClick() {
    if (Usuario.Master != 1) {
        const int autorizador = AutorizarOperacao(
            this, nullptr, [](const TUsuario& u) { return u.Master == 1; },
            "Configurar exportação de dados para Domínio Contábil", false);
        if (autorizador <= 0) throw Exception("Autorizador sem permissões suficientes");
    }
    MostrarModalELiberar(ui::New<TFormConfigDominio>(this));
}

void TFormExportar::btnSelecionarSecoesClick() {
    auto* d = ui::New<TdlgSelecaoMultipla>(this, Secoes, smSecoes);
    // Frees the selection dialog on every exit: on cancel, after a confirmed choice, and when
    // ShowModal or the description query throws.
    struct TLiberar {
        TdlgSelecaoMultipla* d;
        ~TLiberar() { ui::Free(d); }
    } liberar{d};
    if (d->ShowModal() != ui::mrOk) return;
    // Replaced only on mrOk, so cancelling keeps the former choice. An empty selection shows as
    // "(todas)", and the new list reaches the ini file when Exportar is pressed.
    Secoes = d->GetSelecionados();
    edSecoes->SetText(DescreverSecoes(Secoes, "SECOES"));
}

void RegistrarExportarDados() { RegistrarTela<TFormExportar>("ExportarDados1"); }

}  // namespace quarv
