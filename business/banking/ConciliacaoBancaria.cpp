/*
 * Shows a bank statement beside an account's movements and passes the user's actions to
 * TDMConciliacaoBancaria, which holds the two sets and the marks. Loading a file selects the
 * account, loads its movements and the statement and runs the matching; the menu on the statement
 * grid opens the movement or settlement forms filled from the selected line, then brings the new
 * movements into the list. The form is an observer of the module, so its totals are redrawn
 * through Atualizar whenever the marks change. Marks stay in memory until btnGravarClick, and
 * reloading the movements before that drops them.
 */
#include "business/banking/ConciliacaoBancaria.h"

#include <filesystem>

#include "business/banking/MovContasDados.h"
#include "business/banking/OFXReader.h"
#include "business/banking/UnitMovContas.h"
#include "business/banking/UnitQtPagar.h"
#include "business/banking/ValoresBanco.h"
#include "business/finance/UnitQtReceber.h"
#include "business/finance/filtroConta.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/Interfaces.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

using rtl::Currency;

namespace {

// The button off and the hourglass shown while the work runs.
class TEsperando {
public:
    explicit TEsperando(ui::TButton& Botao) : botao_(Botao), antes_(ui::Screen().Cursor()) {
        botao_.SetEnabled(false);
        ui::Screen().SetCursor(ui::crHourGlass);
    }
    // Runs on an exception as well, so a failed operation does not leave the button off or the
    // hourglass on.
    ~TEsperando() {
        ui::Screen().SetCursor(antes_);
        botao_.SetEnabled(true);
    }
    TEsperando(const TEsperando&) = delete;
    TEsperando& operator=(const TEsperando&) = delete;

private:
    ui::TButton& botao_;
    ui::TCursor antes_;
};

// The frame gets pointers to the form's own date fields, which therefore have to live as long as
// the frame does.
TframeFiltroDataIniFin* periodo(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* titulo,
                                int x, int y, rtl::TDateTime* inicial, rtl::TDateTime* final) {
    auto* f = ColocarFrame<TframeFiltroDataIniFin>(pai, dono, nome, x, y);
    f->SetCaption(titulo);
    f->DataInicial = inicial;
    f->DataFinal = final;
    return f;
}
}  // namespace

// The order matters: montar ties grids and filters to FDM, so the module comes first, and the form
// registers as an observer only after montar has made the labels that Atualizar writes to.
TFormConciliacaoBancaria::TFormConciliacaoBancaria(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TForm(AOwner) {
    SetName("FormConciliacaoBancaria");
    SetCaption("Conciliação Bancária");
    SetClientWidth(1000);
    SetClientHeight(620);
    FDM = ui::New<TDMConciliacaoBancaria>(this, BancoDados ? BancoDados : GetBancoDados());
    montar();
    FDM->RegistrarObservador(this);
    RestaurarPosicaoForm(*this);
    Atualizar();
    OnClose = [this](ui::TObject*, ui::TCloseAction& acao) {
        FDM->RemoverObservador(this);
        SalvarPosicaoForm(*this);
        acao = ui::caFree;
    };
}

// The data sources are cut from the sets inside FDM before anything is taken down. Removing the
// observer a second time after OnClose does nothing, but it is needed when the form is destroyed
// without being closed.
TFormConciliacaoBancaria::~TFormConciliacaoBancaria() {
    FDSExtrato.SetDataSet(nullptr);
    FDSMovimento.SetDataSet(nullptr);
    if (FDM) FDM->RemoverObservador(this);
}

void TFormConciliacaoBancaria::montar() {
    FrameConta = ColocarFrame<TframeFiltroConta>(this, this, "FrameConta", 8, 8);
    FrameConta->BancoDados = FDM->BancoDados();
    FrameConta->SetIncluirContaCaixa(false);
    FrameConta->OnAlterar = [this] { ContaChange(); };
    const int x = 16 + FrameConta->Width();
    ui::Place<ui::TLabel>(this, this, {}, x, 8, 120, 13, "Extrato (OFX):");
    edArquivo = ui::Place<ui::TEdit>(this, this, "edArquivo", x, 24, 360, 21);
    edArquivo->SetReadOnly(true);
    edArquivo->TabStop = false;
    btnProcurar = ui::Place<ui::TButton>(this, this, "btnProcurar", x + 368, 22, 90, 25, "Carregar ");
    btnProcurar->OnClick = [this](ui::TObject*) { btnProcurarClick(); };
    FramePeriodoExtrato =
        periodo(this, this, "FramePeriodoExtrato", "Extrato", 8, 56, &FExtratoInicial, &FExtratoFinal);
    // Display only: the period comes from the statement file, not from the user.
    FramePeriodoExtrato->SetEnabled(false);
    FramePeriodoMovimento = periodo(this, this, "FramePeriodoMovimento", "Movimentos",
                                    16 + FramePeriodoExtrato->Width(), 56, &FMovimentoInicial, &FMovimentoFinal);
    // An empty date is allowed here because the movement query reads it as no limit on that side.
    FramePeriodoMovimento->SetPermitirVazio(true);
    FramePeriodoMovimento->SetOnChange([this](ui::TObject*) { ContaChange(); });

    const int yGrade = 64 + FramePeriodoExtrato->Height();
    FDSExtrato.SetDataSet(&FDM->cdsExtrato);
    grdExtrato = ui::Place<ui::TDBGrid>(this, this, "grdExtrato", 8, yGrade, 440, 520 - yGrade);
    grdExtrato->SetDataSource(&FDSExtrato);
    grdExtrato->SetReadOnly(true);
    ColunasCadastro(*grdExtrato, {{"DATA", 70}, {"NUMDOC", 70}, {"HISTORICO", 150}, {"DC", 30}, {"VALOR", 80}});
    // Zero asks for the movement matched to the selected statement line instead of a given
    // movement number.
    grdExtrato->OnCellClick = [this](ui::TObject*, ui::TColumn*) { FDM->LocalizarMovimento(0); };
    grdExtrato->OnTitleClick = [this](ui::TObject*, ui::TColumn* c) {
        if (c) FDM->OrdenarExtrato(c->FieldName());
    };
    FDSMovimento.SetDataSet(&FDM->cdsMovimento);
    grdMovimento = ui::Place<ui::TDBGrid>(this, this, "grdMovimento", 456, yGrade, 536, 520 - yGrade);
    grdMovimento->SetDataSource(&FDSMovimento);
    grdMovimento->SetReadOnly(true);
    ColunasCadastro(*grdMovimento, {{"CONCILIADO", 24},
                                    {"NUMLANCTO", 60},
                                    {"DATA", 70},
                                    {"NUMDOC", 70},
                                    {"HISTORICO", 150},
                                    {"DC", 30},
                                    {"VALOR", 80},
                                    {"DATA_CONCILIACAO", 70},
                                    {"NUMCHEQUE", 60},
                                    {"NOME_PESSOA", 160}});
    // The mark drawn as a check box: a cross when reconciled.
    FDM->cdsMovimento.FieldByName("CONCILIADO")->OnGetText = [](db::TField& f, std::string& t, bool) {
        t = !f.IsNull() && f.AsInteger() != 0 ? "[X]" : "[  ]";
    };
    // The other way round: selects the statement line that the clicked movement was matched to, if
    // it has one.
    grdMovimento->OnCellClick = [this](ui::TObject*, ui::TColumn*) { FDM->LocalizarLinhaExtrato(); };
    grdMovimento->OnDblClick = [this](ui::TObject*) { FDM->AlternarConciliacao(); };
    grdMovimento->OnTitleClick = [this](ui::TObject*, ui::TColumn* c) {
        if (c) FDM->OrdenarMovimentos(c->FieldName());
    };

    MenuExtrato = new ui::TPopupMenu(this);
    MenuExtrato->SetName("MenuExtrato");
    // Each item wraps a function without arguments, is owned by the form and is added to
    // MenuExtrato in the order of the calls.
    auto item = [&](const char* nome, const char* texto, std::function<void()> f) {
        auto* m = new ui::TMenuItem(this);
        m->SetName(nome);
        m->SetCaption(texto);
        m->OnClick = [f = std::move(f)](ui::TObject*) { f(); };
        MenuExtrato->Items().Add(m);
        return m;
    };
    Lanarmovimento1 = item("Lanarmovimento1", "Lançar movimento...", [this] { Lanarmovimento1Click(); });
    Iniciarquitaodecontasapagar1 = item("Iniciarquitaodecontasapagar1", "Iniciar quitação de contas a pagar...",
                                        [this] { Iniciarquitaodecontasapagar1Click(); });
    Iniciarquitaodecontasareceber1 = item("Iniciarquitaodecontasareceber1",
                                          "Iniciar quitação de contas a receber...",
                                          [this] { Iniciarquitaodecontasareceber1Click(); });
    grdExtrato->SetPopupMenu(MenuExtrato);

    lbConciliado = ui::Place<ui::TLabel>(this, this, "lbConciliado", 8, 532, 440, 13, "");
    lbAConciliar = ui::Place<ui::TLabel>(this, this, "lbAConciliar", 8, 552, 440, 13, "");
    btnConciliar = ui::Place<ui::TButton>(this, this, "btnConciliar", 700, 580, 90, 27, "C&onciliar");
    btnConciliar->OnClick = [this](ui::TObject*) { btnConciliarClick(); };
    btnGravar = ui::Place<ui::TButton>(this, this, "btnGravar", 800, 580, 90, 27, "&Gravar");
    btnGravar->OnClick = [this](ui::TObject*) { btnGravarClick(); };
    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", 900, 580, 90, 27, "Cancelar");
    btnCancelar->OnClick = [this](ui::TObject*) { Close(); };
}

// Called by the module after each load, matching or change of mark, and once by the constructor to
// fill the labels before anything is loaded.
void TFormConciliacaoBancaria::Atualizar() {
    lbConciliado->SetCaption(rtl::Format("Conciliado: %d lançamento(s), R$ %s",
                                         {FDM->QtdConciliado(), MoedaTexto(FDM->TotalConciliado())}));
    lbAConciliar->SetCaption(rtl::Format("A conciliar: %d lançamento(s), R$ %s",
                                         {FDM->QtdAConciliar(), MoedaTexto(FDM->TotalAConciliar())}));
}

// Reloads the list from the database, so marks not yet written are lost. CarregarMovimentos takes
// the end date before the start date; both have the same type, and the compiler would not notice a
// swap.
void TFormConciliacaoBancaria::ContaChange() {
    FDM->CarregarMovimentos(FrameConta->CodigoConta, false, FramePeriodoMovimento->GetDataFinal(),
                            FramePeriodoMovimento->GetDataInicial());
}

void TFormConciliacaoBancaria::btnProcurarClick() {
    ui::TOpenDialog d(this);
    d.Title = "Abrir";
    d.Filter = "Arquivo OFX (*.ofx)|*.ofx|Todos os arquivos (*.*)|*.*";
    d.DefaultExt = "ofx";
    d.InitialDir = TParametros(FDM->BancoDados()).GetDiretorioConciliacao();
    d.FileName = edArquivo->Text();
    if (!d.Execute()) return;
    CarregarArquivo(d.FileName);
}

void TFormConciliacaoBancaria::CarregarArquivo(const std::string& Arquivo) {
    // Read first: a statement that does not read changes nothing.
    TOFXReader leitor;
    leitor.OFXFile = Arquivo;
    if (!leitor.Ler()) throw rtl::Exception("Arquivo não é um extrato OFX: " + Arquivo);
    if (leitor.Quantidade() == 0) throw rtl::Exception("Extrato sem lançamentos");
    // The warnings do not stop the load: the user is told and the lines are used as they were
    // read.
    if (!leitor.Avisos.empty()) {
        std::string texto = "Lançamentos do extrato lidos como o banco os escreveu:";
        for (const std::string& a : leitor.Avisos) texto += "\r\n" + a;
        ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    }
    edArquivo->SetText(Arquivo);
    // Some statements list the newest line first. One running from 31/03 down to 01/03 gives
    // primeira 31/03 and ultima 01/03, which are swapped here.
    rtl::TDateTime primeira = leitor.Item(0).Data, ultima = leitor.Item(leitor.Quantidade() - 1).Data;
    if (primeira > ultima) std::swap(primeira, ultima);
    FramePeriodoExtrato->SetDataInicial(primeira);
    FramePeriodoExtrato->SetDataFinal(ultima);
    const std::string numero = NumeroContaExtrato(leitor.Banco, leitor.Conta);
    // The handler is taken off while the account is chosen, because ContaChange would load
    // movements with the period of the former statement. It is put back once the account is set.
    auto evento = std::move(FrameConta->OnAlterar);
    FrameConta->OnAlterar = nullptr;
    FrameConta->edNumConta->SetText(numero);
    FrameConta->edNumContaChange();
    FrameConta->OnAlterar = std::move(evento);
    rtl::TDateTime inicio = primeira;
    // Starts at the account's oldest movement still open, so that a cheque issued long before the
    // statement can be matched when it clears. With no account found the statement's first day
    // stays, and the movement list comes out empty.
    if (FrameConta->CodigoConta > 0) inicio = FDM->PrimeiraDataNaoConciliada(FrameConta->CodigoConta);
    FramePeriodoMovimento->SetDataInicial(inicio);
    FramePeriodoMovimento->SetDataFinal(ultima);
    // Loading the movements anew along with the statement also clears their ID, which would
    // otherwise point at line numbers of the former file. Conciliar comes last because it needs
    // both sets.
    FDM->CarregarMovimentos(FrameConta->CodigoConta, false, ultima, inicio);
    FDM->CarregarExtrato(leitor);
    FDM->Conciliar();
    // Reached only when the whole load went through, so the folder of a file that failed is not
    // remembered.
    TParametros(FDM->BancoDados()).SetDiretorioConciliacao(std::filesystem::path(Arquivo).parent_path().string());
}

void TFormConciliacaoBancaria::btnConciliarClick() {
    TEsperando esperando(*btnConciliar);
    FDM->Conciliar();
}

void TFormConciliacaoBancaria::btnGravarClick() {
    // The error text is kept until the inner block has ended, so that the cursor and the button
    // are back to normal before the message box opens.
    std::string erro;
    {
        TEsperando esperando(*btnGravar);
        try {
            FDM->GravarConciliacao();
        } catch (const std::exception& e) {
            erro = e.what();
        }
    }
    // On a failure the list is not reloaded, and the user's marks are still there for another try.
    if (!erro.empty()) {
        ui::MessageDlg(erro, ui::mtError, ui::mbOK);
        return;
    }
    // Reading again drops the movements just reconciled from the list and gives the remaining rows
    // a fresh CONCILIADO_ORIGINAL, which the next write compares against.
    FDM->CarregarMovimentos(FrameConta->CodigoConta, false, FramePeriodoMovimento->GetDataFinal(),
                            FramePeriodoMovimento->GetDataInicial());
}

std::string TFormConciliacaoBancaria::linhaDC() { return FDM->cdsExtrato.FieldByName("DC")->AsString(); }

void TFormConciliacaoBancaria::Lanarmovimento1Click() {
    if (FDM->ExtratoVazio()) return;
    ExigirTelaDoMenu("ControleBancrio1");
    TDMMovContas& mov = *FDM->DMMovContas;
    db::TDataSet& e = FDM->cdsExtrato;
    mov.Novo();
    db::TDataSet& t = mov.TabelaPrincipal;
    t.FieldByName("DATA")->SetAsDateTime(e.FieldByName("DATA")->AsDateTime());
    t.FieldByName("NUMDOC")->SetAsString(e.FieldByName("NUMDOC")->AsString());
    // A movement's history holds 65 characters in this module, a statement line's up to 120, so
    // the text is cut.
    t.FieldByName("HISTORICO")->SetAsString(rtl::Copy(e.FieldByName("HISTORICO")->AsString(), 1, 65));
    t.FieldByName("VALOR")->SetAsCurrency(Moeda(*e.FieldByName("VALOR")));
    // The account goes on the side the statement shows: a line marked C fills CONTA_CREDITO, any
    // other CONTA_DEBITO.
    t.FieldByName(linhaDC() == "C" ? "CONTA_CREDITO" : "CONTA_DEBITO")->SetAsInteger(FrameConta->CodigoConta);
    // Read before the form opens, as this number is the only way to find the new movement
    // afterwards.
    const int numero = t.FieldByName("NUMLANCTO")->AsInteger();
    auto* f = ui::New<TFormMovContas>(this, &mov, false);
    f->SetFecharAoGravar(true);
    try {
        f->ShowModal();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    FDM->IncluirNovosMovimentos();
    // A cancelled movement, or one saved outside the loaded period or account, is not in the list,
    // so nothing is marked. Otherwise the new row is current and takes the date and line of the
    // statement line still selected.
    if (FDM->LocalizarMovimento(numero)) FDM->AlternarConciliacao();
}

void TFormConciliacaoBancaria::Iniciarquitaodecontasapagar1Click() {
    if (FDM->ExtratoVazio()) return;
    // Payables take money out of the account, so only a debit line can start their settlement.
    if (linhaDC() != "D") throw rtl::Exception("Esta opção exige que o lançamento seja um débito (D)");
    ExigirTelaDoMenu("Quitao1");
    db::TDataSet& e = FDM->cdsExtrato;
    auto* f = ui::New<TFormQtPagar>(this, FDM->BancoDados());
    try {
        f->edDataQuitacao->SetData(e.FieldByName("DATA")->AsDateTime());
        f->FrameConta->SetConta(FrameConta->CodigoConta);
        f->FrameContaCodigoChange();
        // The amount of the statement line goes into the limit field of the settlement form.
        f->edLimite->SetValor(Moeda(*e.FieldByName("VALOR")));
        f->edDataQuitacaoChange();
        f->ShowModal();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    // Several movements may have come out of the settlement, or none. They are listed unmarked,
    // and the user marks them by a double click or runs the matching again.
    FDM->IncluirNovosMovimentos();
}

void TFormConciliacaoBancaria::Iniciarquitaodecontasareceber1Click() {
    if (FDM->ExtratoVazio()) return;
    // The counterpart of the payables check: money received can only come from a credit line.
    if (linhaDC() != "C") throw rtl::Exception("Esta opção exige que o lançamento seja um crédito (C)");
    ExigirTelaDoMenu("Quitao2");
    db::TDataSet& e = FDM->cdsExtrato;
    auto* f = ui::New<TFormQtReceber>(this);
    try {
        f->edDataQuitacao->SetData(e.FieldByName("DATA")->AsDateTime());
        f->FrameConta->SetConta(FrameConta->CodigoConta);
        f->edLimite->SetValor(Moeda(*e.FieldByName("VALOR")));
        f->edDataQuitacaoChange();
        f->ShowModal();
    } catch (...) {
        // The form is freed by hand on both ways out, after ShowModal returns and when something
        // throws while it is filled or shown.
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    FDM->IncluirNovosMovimentos();
}

void RegistrarConciliacaoBancaria() { RegistrarTela<TFormConciliacaoBancaria>("ConciliaoBancria1"); }

}  // namespace quarv
