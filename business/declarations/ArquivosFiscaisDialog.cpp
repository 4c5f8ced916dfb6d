/*
 * Lets the user pick a layout, a month and a folder and generates that tax file. The constructor
 * builds one page per layout, proposes last month and restores the last choices from the user's
 * ini file. Generating runs in a fixed order: confirmation, pending notes, saving of the options,
 * the layout's own generator, then a search for purchases that were left out. Two layouts have
 * their frames and data modules here; the third takes its page and generator from registries,
 * which must be filled before the dialog is created for the page to appear.
 */
#include "business/declarations/ArquivosFiscaisDialog.h"

#include <algorithm>
#include <map>

#include "business/declarations/ApuracaoICMSDados.h"
#include "business/declarations/DadosSPED.h"
#include "business/declarations/DadosSintegra.h"
#include "business/declarations/SPEDFiscal0000Frame.h"
#include "business/declarations/Sintegra10Frame.h"
#include "business/declarations/VersoesLeiaute.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/db/IBQuery.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

using namespace rtl;

namespace quarv {

namespace {

// The same number is the position in the combo box, the index of the page, the key of both
// registries and the suffix of the saved destination in the ini file. A reordering has to be
// matched in layouts and in the page names of the constructor, and would give users the folder
// saved for another layout.
enum { layoutSintegra = 0, layoutSPEDFiscal = 1, layoutEFDContribuicoes = 2 };
const char* const secao = "ArquivosFiscais";
const char* const layouts[] = {"Sintegra", "EFD ICMS/IPI (SPED Fiscal)", "EFD Contribuições"};
const char* const meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                             "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
const char* const cancelada = "Operação cancelada pelo usuário";

// Built on the first call, so a generator can register during start-up whatever the order in which
// the units are initialized. PaginasRegistradas works the same way.
std::map<int, TGeradorArquivoFiscal>& Geradores() {
    static std::map<int, TGeradorArquivoFiscal> g;
    return g;
}

// The folder a layout proposes before the user chose one: the user's documents.
std::string PastaPadrao() {
    return IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::Documents));
}

// The period of a check's statement: :INICIO and :FIM.
void NoPeriodo(db::TIBSQL& q, TDateTime DataInicial, TDateTime DataFinal) {
    q.ParamByName("INICIO")->SetAsDateTime(DataInicial);
    q.ParamByName("FIM")->SetAsDateTime(DataFinal);
}

}  // namespace

std::map<int, TPaginaArquivoFiscal>& PaginasRegistradas() {
    static std::map<int, TPaginaArquivoFiscal> p;
    return p;
}

// An empty function withdraws the layout's page instead of being stored, so a page put in the map
// through here can be called without a test. RegistrarGeradorArquivoFiscal keeps the same rule.
void RegistrarPaginaArquivoFiscal(int Layout, TPaginaArquivoFiscal Pagina) {
    if (Pagina) PaginasRegistradas()[Layout] = std::move(Pagina);
    else PaginasRegistradas().erase(Layout);
}

void RegistrarGeradorArquivoFiscal(int Layout, TGeradorArquivoFiscal Gerador) {
    if (Gerador) Geradores()[Layout] = std::move(Gerador);
    else Geradores().erase(Layout);
}

// For January 2025, Sintegra's name ends in _012025.txt and the other two in _202501.txt, after
// the digits of the CNPJ. An empty folder gets no delimiter, so the result is then a bare file
// name.
std::string NomeArquivoFiscal(int Layout, const std::string& Pasta, const std::string& CNPJ, TDateTime DataInicial) {
    const std::string pasta = Pasta.empty() ? Pasta : IncludeTrailingPathDelimiter(Pasta);
    const std::string numeros = SomenteNumeros(CNPJ);
    switch (Layout) {
    case layoutSintegra: return pasta + "SINTEGRA_" + numeros + "_" + FormatDateTime("mmyyyy", DataInicial) + ".txt";
    case layoutEFDContribuicoes:
        return pasta + "EFDCONTRIBUICOES_" + numeros + "_" + FormatDateTime("yyyymm", DataInicial) + ".txt";
    default: return pasta + "SPEDFISCAL_" + numeros + "_" + FormatDateTime("yyyymm", DataInicial) + ".txt";
    }
}

// Gathers invoices and transport documents whose situation is 4, 5 or 6, one line of text for
// each, ordered by day, model, series and number. Both dates of an invoice count: one issued on
// 31/01 that leaves on 02/02 is listed for January and for February. A transport document has its
// issue day alone, cast to a date so that a time of day cannot push the last day's documents out
// of the period.
std::vector<std::string> NotasPendentes(TDateTime DataInicial, TDateTime DataFinal, db::TIBDatabase* Banco) {
    std::vector<std::string> r;
    // The day of either rule the files read a note by (its issue, or its
    // exit when it has one).
    ConsultarLinhas(
        "select trim(N.MODELO), trim(N.SERIE), N.NUMERO, N.DATAEMISSAO, N.SITUACAO, N.NFE_TIPO_EMISSAO from "
        "NOTASFISCAIS N where N.SITUACAO in (4, 5, 6) and (N.DATAEMISSAO between :INICIO and :FIM or "
        "coalesce(N.DATASAIDA, N.DATAEMISSAO) between :INICIO and :FIM) "
        "union all select trim(CT.MODELO), trim(CT.SERIE), CT.NUMERO, cast(CT.EMISSAO as date), CT.SITUACAO, "
        "CT.CTE_FORMA_EMISSAO from CONHECIMENTO CT where CT.SITUACAO in (4, 5, 6) and cast(CT.EMISSAO as date) "
        "between :INICIO and :FIM order by 4, 1, 2, 3",
        [&](db::TIBSQL& q) { NoPeriodo(q, DataInicial, DataFinal); },
        [&](db::TIBSQL& q) {
            const std::string modelo = q.Fields(0)->AsString();
            const std::string nome = modelo == "55"   ? "NF-e"
                                     : modelo == "65" ? "NFC-e"
                                     : modelo == "57" ? "CT-e"
                                     : modelo == "67" ? "CT-e OS"
                                                      : "Nota fiscal modelo " + modelo;
            const int situacao = q.Fields(4)->AsInteger();
            const std::string tipo = Trim(q.Fields(5)->AsString());
            // The statement returns no situation but 4, 5 and 6, so the last branch means 6; a
            // situation added to the statement needs its own text here.
            std::string estado = situacao == 4 ? "em edição" : situacao == 5 ? "pendente de autorização"
                                                                              : "pendente de cancelamento";
            // Issued in contingency (any emission type but the normal one).
            if (!tipo.empty() && tipo != "1" && tipo != "0") estado += ", emitida em contingência";
            r.push_back(Format("%s %s/%s de %s: %s", {nome, q.Fields(1)->AsString(), q.Fields(2)->AsString(),
                                                     FormatDateTime("dd/mm/yyyy", q.Fields(3)->AsDateTime()), estado}));
        },
        Banco);
    return r;
}

// True means go on: at once when nothing is pending, otherwise by the user's answer.
// Estabelecimento is set directly after the word "informado", so a caller that names one has to
// bring the leading space or comma with it.
bool ContinuarComNotasPendentes(TDateTime DataInicial, TDateTime DataFinal, db::TIBDatabase* Banco,
                                const std::string& Estabelecimento) {
    const std::vector<std::string> pendentes = NotasPendentes(DataInicial, DataFinal, Banco);
    if (pendentes.empty()) return true;
    std::string texto = Format("Há %d documento(s) fiscal(is) em edição, pendente(s) ou em contingência no período "
                               "informado%s, que o arquivo não declara:\r\n",
                               {static_cast<int>(pendentes.size()), Estabelecimento});
    for (const std::string& l : pendentes) texto += "\r\n" + l;
    texto += "\r\n\r\nTransmita-os (ou resolva a sua situação) antes de gerar o arquivo.\r\n\r\nContinuar mesmo "
             "assim?";
    return Confirmar(texto, true);
}

// Finds purchases with an invoice number, a model and at least one item whose fiscal records are
// incomplete. One of three gaps is enough: no SINTEGRA_R50M header with a model, no SINTEGRA_R50D
// row, or an item with no SINTEGRA_R54 row under the same header. A purchase of three items with
// two of them recorded is therefore listed. A null ID_R50M matches no header, so a purchase
// without one is listed as well.
std::vector<std::string> EntradasSemDadosFiscais(TDateTime DataInicial, TDateTime DataFinal, db::TIBDatabase* Banco) {
    std::vector<std::string> r;
    ConsultarLinhas(
        "select CP.NUMPEDIDO, trim(CP.MODELO), trim(CP.SERIE), CP.NOTAFISCAL, PE.NOME_RAZAOSOCIAL from COMPRAS CP "
        "left join PESSOAS PE on (PE.CODIGO = CP.FORNECEDOR) "
        "where CP.TIPO in ('CP', 'CM', 'RD', 'CC', 'EC', 'ET', 'RR', 'DV', 'BB') and CP.TIPO_NOTA_FISCAL = 1 and "
        "CP.NOTAFISCAL > 0 and coalesce(trim(CP.MODELO), '') <> '' and CP.DATAENTRADA between :INICIO and :FIM and "
        "exists(select 1 from ITCOMPRA I where I.NUMPEDIDO = CP.NUMPEDIDO) and ("
        "not exists(select 1 from SINTEGRA_R50M M where M.ID_R50M = CP.ID_R50M and coalesce(trim(M.MODELO), '') <> '') "
        "or not exists(select 1 from SINTEGRA_R50D D where D.ID_R50M = CP.ID_R50M) "
        "or exists(select 1 from ITCOMPRA I where I.NUMPEDIDO = CP.NUMPEDIDO and not exists("
        "select 1 from SINTEGRA_R54 S where S.ID_R54 = I.ID_R54 and S.ID_R50M = CP.ID_R50M))) "
        "order by CP.DATAENTRADA, CP.NUMPEDIDO",
        [&](db::TIBSQL& q) { NoPeriodo(q, DataInicial, DataFinal); },
        [&](db::TIBSQL& q) {
            r.push_back(Format("Entrada %s: NF %s, modelo %s, série %s - %s",
                               {FormatFloat("0000000", q.Fields(0)->AsInteger()), q.Fields(3)->AsString(),
                                q.Fields(1)->AsString(), q.Fields(2)->AsString(), q.Fields(4)->AsString()}));
        },
        Banco);
    return r;
}

// The order matters: controls and pages come first, then the proposed month, then the adjustment
// types, which read that month, then the saved layout, and the change handlers last so that
// filling the controls does not run them.
TdlgArquivosFiscais::TdlgArquivosFiscais(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("dlgArquivosFiscais");
    SetCaption("Arquivos Fiscais (Sintegra, SPED)");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    KeyPreview = true;
    EnterAsTab = true;
    SetClientWidth(592);
    SetClientHeight(686);

    ui::Place<ui::TLabel>(this, this, "lbArquivoFiscal", 8, 8, 200, 13, "Arquivo fiscal:");
    cbArquivoFiscal = ui::Place<ui::TComboBox>(this, this, "cbArquivoFiscal", 8, 24, 260, 21);
    cbArquivoFiscal->SetStyle(ui::csDropDownList);
    for (const char* l : layouts) cbArquivoFiscal->Items().Add(l);
    ui::Place<ui::TLabel>(this, this, "lbMes", 280, 8, 100, 13, "Mês:");
    cbMes = ui::Place<ui::TComboBox>(this, this, "cbMes", 280, 24, 140, 21);
    cbMes->SetStyle(ui::csDropDownList);
    ui::Place<ui::TLabel>(this, this, "lbAno", 430, 8, 60, 13, "Ano:");
    seAno = ui::Place<ui::TSpinEdit>(this, this, "seAno", 430, 24, 80, 21);
    seAno->SetMinValue(1900);
    seAno->SetMaxValue(9999);

    pnlArquivoFiscal = ui::Place<ui::TPanel>(this, this, "pnlArquivoFiscal", 8, 54, 576, 486);
    pnlArquivoFiscal->SetCaption("");
    pnlArquivoFiscal->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    nbArquivoFiscal = ui::Place<ui::TPanel>(pnlArquivoFiscal, this, "nbArquivoFiscal", 2, 2, 572, 482);
    nbArquivoFiscal->SetCaption("");
    nbArquivoFiscal->SetBevelOuter(ui::bvNone);
    nbArquivoFiscal->SetAlign(ui::alClient);
    const char* nomes[] = {"Sintegra", "SPEDFiscal", "EFDContribuicoes"};
    for (int i = 0; i < 3; ++i) {
        ui::TPanel* p = ui::Place<ui::TPanel>(nbArquivoFiscal, this, nomes[i], 0, 0, 572, 482);
        p->SetCaption("");
        p->SetBevelOuter(ui::bvNone);
        p->SetAlign(ui::alClient);
        Paginas[i] = p;
        if (i == layoutSPEDFiscal) {
            // Placed under the name its constructor gives it (ColocarFrame would rename it).
            FrameSPEDFiscal0000 = new TFrameSPEDFiscal0000(this);
            FrameSPEDFiscal0000->SetParent(p);
            FrameSPEDFiscal0000->SetBounds(4, 2, 560, 476);
        } else if (i == layoutSintegra) {
            // Placed under the name its constructor gives it (ColocarFrame would rename it).
            FrameSintegra10 = new TFrameSintegra10(this);
            FrameSintegra10->SetParent(p);
            FrameSintegra10->SetBounds(4, 2, 564, 58);
        } else if (auto pg = PaginasRegistradas().find(i);
                   pg != PaginasRegistradas().end() && Geradores().count(i)) {
            // Reached when the layout has both a page and a generator; with either one absent the
            // label below is shown. The function the page returns is kept and saves its options
            // when the user generates.
            FGravarPagina[i] = pg->second(p, this);
        } else {
            ui::Place<ui::TLabel>(p, this, std::string("lbIndisponivel") + nomes[i], 12, 16, 540, 13,
                                  "Este leiaute não está disponível nesta versão.");
        }
    }

    auto* lbDestino = ui::Place<ui::TLabel>(this, this, "lbDestino", 8, 548, 400, 13,
                                            "Localização do arquivo a ser gerado:");
    lbDestino->SetAnchors(ui::akLeft | ui::akBottom);
    edDestino = ui::Place<ui::TDirectoryEdit>(this, this, "edDestino", 8, 564, 576, 21);
    edDestino->SetAnchors(ui::akLeft | ui::akRight | ui::akBottom);
    btnGerar = ui::Place<ui::TButton>(this, this, "btnGerar", 428, 653, 75, 25, "&Gerar");
    btnGerar->SetAnchors(ui::akRight | ui::akBottom);
    btnGerar->OnClick = [this](ui::TObject*) { btnGerarClick(); };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 509, 653, 75, 25, "&Fechar");
    btnFechar->SetAnchors(ui::akRight | ui::akBottom);
    btnFechar->ModalResult = ui::mrCancel;
    btnFechar->Cancel = true;

    cdsSelecao.FieldDefs().Add("COD_AJUSTE_ICMS", db::TFieldType::ftString, 10);
    qryTipoAjusteICMS = std::make_unique<db::TIBQuery>();
    // A type qualifies when its validity covers the whole month, and a null date leaves that side
    // unlimited. For January 2025 one valid until 15/01/2025 is left out, and so is one that
    // starts on 02/01/2025.
    qryTipoAjusteICMS->SQL().SetText(
        "select trim(CODIGO) CODIGO, DESCRICAO from TIPO_AJUSTE_ICMS where UF = :UF and (DATA_INICIAL is null or "
        "DATA_INICIAL <= :DATA_INICIAL) and (DATA_FINAL is null or DATA_FINAL >= :DATA_FINAL) order by CODIGO");

    // FormCreate: the month before the current one.
    for (const char* m : meses) cbMes->Items().Add(m);
    int ano, mes, dia;
    DecodeDate(DiaLojaPadrao(), ano, mes, dia);
    // Months count from 1 and the combo from 0, so the previous month is mes - 2: in March index
    // 1, Fevereiro. January would give -1, hence December of the year before.
    if (mes == 1) {
        cbMes->SetItemIndex(11);
        seAno->SetValue(ano - 1);
    } else {
        cbMes->SetItemIndex(mes - 2);
        seAno->SetValue(ano);
    }
    AtualizarTiposAjusteICMS();
    {
        TIniFile ini(ArquivoIniUsuario());
        const int layout = ini.ReadInteger(secao, "ArquivoFiscal", 0);
        // A number in the ini file that matches no layout falls back to the first one, because the
        // value goes on to index Paginas.
        cbArquivoFiscal->SetItemIndex(layout >= 0 && layout < 3 ? layout : 0);
    }
    SelecionarArquivoFiscal();
    FrameSPEDFiscal0000->SetConsultaAjustes(qryTipoAjusteICMS.get());
    FrameSPEDFiscal0000->SetSelecao(&cdsSelecao);

    cbArquivoFiscal->OnChange = [this](ui::TObject*) { cbArquivoFiscalChange(); };
    cbMes->OnChange = [this](ui::TObject*) { cbMesChange(); };
    seAno->OnChange = [this](ui::TObject*) { seAnoChange(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { FormClose(); };
}

TdlgArquivosFiscais::~TdlgArquivosFiscais() = default;

// The chosen month as its first and last day; false when no month is selected, since an ItemIndex
// of -1 becomes month 0. The callers decide what that means: btnGerarClick raises an error,
// AtualizarTiposAjusteICMS leaves the list as it was.
bool TdlgArquivosFiscais::periodo(TDateTime& DataInicial, TDateTime& DataFinal) const {
    const int mes = cbMes->ItemIndex() + 1;
    const int ano = seAno->Value();
    if (mes < 1 || mes > 12) return false;
    if (!TryEncodeDate(ano, mes, 1, DataInicial)) return false;
    DataFinal = EncodeDate(ano, mes, DaysInAMonth(ano, mes));
    return true;
}

std::string TdlgArquivosFiscais::pasta() const { return Trim(edDestino->Text()); }

void TdlgArquivosFiscais::cbArquivoFiscalChange() { SelecionarArquivoFiscal(); }

// Shows the page of the chosen layout, brings back the folder saved for it and fits the window.
// The folder comes from the ini file, which btnGerarClick writes, so one typed but not yet used
// for a file is replaced when the layout changes. The width starts again from 592 at each change,
// so a wide page does not leave the next one wide.
void TdlgArquivosFiscais::SelecionarArquivoFiscal() {
    const int layout = cbArquivoFiscal->ItemIndex() < 0 ? 0 : cbArquivoFiscal->ItemIndex();
    for (int i = 0; i < 3; ++i) Paginas[i]->SetVisible(i == layout);
    TIniFile ini(ArquivoIniUsuario());
    edDestino->SetText(ini.ReadString(secao, "Destino" + IntToStr(layout), PastaPadrao()));
    SetClientHeight(layout == layoutSPEDFiscal ? 686 : layout == layoutEFDContribuicoes ? 359 : 282);
    // As wide as the page's options need (their panel keeps 10 pixels on
    // each side and the options 4 more).
    int largura = 592;
    for (int i = 0; i < Paginas[layout]->ControlCount(); ++i) {
        const ui::TControl* c = Paginas[layout]->Controls(i);
        largura = std::max(largura, c->Left() + c->Width() + 24);
    }
    SetClientWidth(largura);
}

// Opens the adjustment query for the month on screen. The database and the transaction are
// attached when the query has none yet; later runs close it, set the parameters and open it again.
void TdlgArquivosFiscais::AtualizarTiposAjusteICMS() {
    TDateTime inicio, fim;
    if (!periodo(inicio, fim)) return;
    if (!qryTipoAjusteICMS->Transaction()) {
        qryTipoAjusteICMS->SetDatabase(GetBancoDados());
        CriarTransacao(*qryTipoAjusteICMS);
    }
    qryTipoAjusteICMS->Close();
    qryTipoAjusteICMS->ParamByName("UF")->SetAsString(Parametros().GetUF());
    qryTipoAjusteICMS->ParamByName("DATA_INICIAL")->SetAsDateTime(inicio);
    qryTipoAjusteICMS->ParamByName("DATA_FINAL")->SetAsDateTime(fim);
    qryTipoAjusteICMS->Open();
    // The one-row dataset that holds the chosen code is filled from the configuration while it is
    // inactive, so opening the query for another month does not throw away a choice the user has
    // made.
    if (!cdsSelecao.Active()) {
        cdsSelecao.CreateDataSet();
        cdsSelecao.Append();
        std::string codigo;
        LerConfiguracao("efd_icms_ipi.cod_ajuste_estorno_debito_nfe_vinculada_cf", "", true, codigo);
        cdsSelecao.FieldByName("COD_AJUSTE_ICMS")->SetAsString(codigo);
        cdsSelecao.Post();
    }
    if (FrameSPEDFiscal0000) FrameSPEDFiscal0000->SetConsultaAjustes(qryTipoAjusteICMS.get());
}

// Nothing is saved or disabled until the user has confirmed, the period is valid and the pending
// notes are absent or accepted. After that, a false from a generator ends the click without a
// message, and an exception leaves through restaurar.
void TdlgArquivosFiscais::btnGerarClick() {
    const int layout = cbArquivoFiscal->ItemIndex() < 0 ? 0 : cbArquivoFiscal->ItemIndex();
    const std::string texto =
        Format("Layout: %s\r\rMês: %s\rAno: %s\r\rDestino: %s\r\rConfirma a geração do arquivo?",
               {cbArquivoFiscal->Text(), cbMes->Text(), seAno->Text(), edDestino->Text()});
    if (!Confirmar(texto, true)) return;
    TDateTime inicio, fim;
    if (!periodo(inicio, fim)) throw Exception("Informe o mês e o ano do arquivo");
    // A note the authority has not settled is in no file as it will be: the
    // user decides, knowing which.
    if (!ContinuarComNotasPendentes(inicio, fim, nullptr)) return;

    btnGerar->SetEnabled(false);
    btnFechar->SetEnabled(false);
    const ui::TCursor cursor = ui::Screen().Cursor();
    ui::Screen().SetCursor(ui::crHourGlass);
    // Its destructor gives back the cursor and both buttons on every way out from here, including
    // the early returns and an exception from a generator; without it a failed generation would
    // leave both buttons disabled.
    struct TRestaurar {
        TdlgArquivosFiscais& d;
        ui::TCursor c;
        ~TRestaurar() {
            ui::Screen().SetCursor(c);
            d.btnGerar->SetEnabled(true);
            d.btnFechar->SetEnabled(true);
        }
    } restaurar{*this, cursor};

    // The options of every page are saved, whichever layout is generated, and before the
    // generation, so a run that fails still keeps them.
    FrameSPEDFiscal0000->GravarConfiguracoes();
    FrameSintegra10->GravarConfiguracao();
    for (auto& gravar : FGravarPagina)
        if (gravar) gravar();
    {
        TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger(secao, "ArquivoFiscal", layout);
        ini.WriteString(secao, "Destino" + IntToStr(layout), edDestino->Text());
        ini.UpdateFile();
    }
    // GerarSintegra returns nothing, so for that layout a failure has to arrive as an exception;
    // the other two can also answer false.
    bool gerado = true;
    switch (layout) {
    case layoutSintegra: GerarSintegra(inicio, fim); break;
    case layoutSPEDFiscal: gerado = GerarSPEDFiscal(inicio, fim); break;
    default: gerado = GerarEFDContribuicoes(inicio, fim); break;
    }
    // A save the user gave up on wrote nothing: no success to report.
    if (!gerado) return;
    // Nor is it a success when entries of the month are not in the file.
    const std::vector<std::string> fora = EntradasSemDadosFiscais(inicio, fim);
    if (!fora.empty()) {
        std::string texto = "Arquivo fiscal gerado, mas as entradas abaixo não têm dados fiscais e ficaram fora dele:\r\n";
        for (const std::string& l : fora) texto += "\r\n" + l;
        texto += "\r\n\r\nGrave cada uma delas novamente (ou use \"Recalcular\" em \"Dados Fiscais\") e gere o "
                 "arquivo outra vez.";
        ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
        cbArquivoFiscal->SetFocus();
        return;
    }
    ui::MessageDlg("Arquivo fiscal gerado com sucesso!", ui::mtInformation, ui::mbOK);
    cbArquivoFiscal->SetFocus();
}

void TdlgArquivosFiscais::GerarSintegra(TDateTime DataInicial, TDateTime DataFinal) {
    TDMSintegra dm;
    dm.CodNaturezaOperacao = FrameSintegra10->CodNaturezaOperacao();
    dm.CodFinalidadeArquivo = FrameSintegra10->CodFinalidadeArquivo();
    dm.DataInicial = DataInicial;
    dm.DataFinal = DataFinal;
    dm.NomeArquivo = NomeArquivoFiscal(layoutSintegra, pasta(), Parametros().GetCNPJCPF(), DataInicial);
    // The inventory the shop declares in the month, as SPED Fiscal's options
    // give it.
    const TFrameSPEDFiscal0000& f = *FrameSPEDFiscal0000;
    // Matched by position to the members of Inventario: a member added or moved there has to be
    // followed here. The frame can be read even while its page is hidden, because the constructor
    // creates it whatever the layout.
    dm.Inventario = {f.GetGerarInventario(), f.GetTipoInventario(), f.GetMotivoInventario(), f.GetSelecaoInventario(),
                     f.ItensInventario};
    dm.Gerar();
}

// The generator is looked up again at this moment, since the registry may have changed after the
// page was built. The layout code is settled before it runs, and its answer becomes the result
// btnGerarClick tests.
bool TdlgArquivosFiscais::GerarEFDContribuicoes(TDateTime DataInicial, TDateTime DataFinal) {
    auto g = Geradores().find(layoutEFDContribuicoes);
    if (g == Geradores().end()) throw Exception("O leiaute EFD Contribuições não está disponível nesta versão.");
    // A year whose layout code is unknown: typed here, or nothing is written.
    if (!ConferirVersaoLeiaute(LeiauteEFDContribuicoes(), DataInicial)) return false;
    return g->second(DataInicial, DataFinal,
              NomeArquivoFiscal(layoutEFDContribuicoes, pasta(), Parametros().GetCNPJCPF(), DataInicial));
}

// Copies the frame's options to a data module that lives for this one file, then goes through the
// questions to the user before generating. Refusals take two forms: an unsettled layout code or a
// rejected balance returns false, while declining to create the folder or to accept the inventory
// notice raises the cancellation text.
bool TdlgArquivosFiscais::GerarSPEDFiscal(TDateTime DataInicial, TDateTime DataFinal) {
    TDMSPED dm(nullptr);
    TFrameSPEDFiscal0000& f = *FrameSPEDFiscal0000;
    dm.SetFinalidade(f.GetFinalidade());
    dm.SetPerfil(f.GetPerfil()[0]);
    dm.SetDataInicial(DataInicial);
    dm.SetDataFinal(DataFinal);
    dm.SetGerarInventario(f.GetGerarInventario());
    dm.SetTipoInventario(f.GetTipoInventario());
    dm.SetMotivoInventario(f.GetMotivoInventario());
    dm.SetSelecaoInventario(f.GetSelecaoInventario());
    dm.SetItensInventario(f.ItensInventario);
    dm.SetGerarBlocoK(f.GetGerarBlocoK());
    dm.SetLeiauteBlocoK(f.GetLeiauteBlocoK());
    dm.SetGerarRegistro1601(f.GetGerarRegistro1601());
    dm.SetForcarGeracaoRegistros(f.GetForcarGeracaoRegistros());
    dm.SetContabilizarDebitos5929(f.GetContabilizarDebitos5929());
    const std::string arquivo =
        NomeArquivoFiscal(layoutSPEDFiscal, pasta(), Parametros().GetCNPJCPF(), DataInicial);
    dm.SetNomeArquivo(arquivo);
    // A folder that does not exist is created here, ahead of the other questions, so it remains if
    // the user stops at a later one. A bare file name has no folder to check.
    const std::string pastaArquivo = ExtractFileDir(arquivo);
    if (!pastaArquivo.empty() && !DirectoryExists(pastaArquivo)) {
        if (ui::MessageDlg(Format("Diretório '%s' não existe. Deseja criá-lo agora?", {pastaArquivo}),
                           ui::mtConfirmation, ui::mbYesNo, ui::mbYes) != ui::mrYes)
            throw Exception(cancelada);
        if (!ForceDirectories(pastaArquivo))
            throw Exception(Format("Não foi possível criar o diretório '%s'", {pastaArquivo}));
    }
    // A year whose layout code is unknown: typed here, or nothing is written.
    if (!ConferirVersaoLeiaute(LeiauteSPEDFiscal(), DataInicial)) return false;
    int ano, mes, dia;
    DecodeDate(DataInicial, ano, mes, dia);
    // The notice appears for a February file even with the inventory option off, and for other
    // months when it is on. ConfirmarInventario raises on a refusal, so the lines after it need no
    // test.
    if (f.GetGerarInventario() || mes == 2) ConfirmarInventario();
    // E110's balance brought forward is what the month before carried.
    if (const std::vector<std::string> saldos = SaldosAnterioresDivergentes(DataInicial); !saldos.empty()) {
        std::string texto = "O saldo credor anterior das apurações abaixo não é o que a apuração do mês anterior "
                            "transporta:\r\n";
        for (const std::string& l : saldos) texto += "\r\n" + l;
        texto += "\r\n\r\nConfira o \"Saldo credor anterior\" da apuração (Movimentação > Apurações).\r\n\r\n"
                 "Continuar mesmo assim?";
        // mbNo is the preselected answer, so accepting the default does not generate the file.
        if (ui::MessageDlg(texto, ui::mtWarning, ui::mbYesNo, ui::mbNo) != ui::mrYes) return false;
    }
    return dm.GerarArquivo();
}

void TdlgArquivosFiscais::ConfirmarInventario() {
    const std::string texto =
        "ATENÇÃO!\r\n\r\nO QUARV, a partir da versão 2.19.1.2397, de 24/12/2022, passou a considerar os itens "
        "inativos no inventário, desde que tenham estoque no dia.\r\n\r\nEssa alteração pode levar a diferenças entre "
        "o inventário informado por versões anteriores e esta versão.\r\n\r\nÉ recomendada a conferência do "
        "inventário de estoque na data informada emitindo o relatório do inventário pela opção de menu "
        "\"Relatórios\" -> \"Produtos\" -> \"Inventário\".\r\n\r\nClique em OK para continuar a geração ou Cancelar "
        "para interromper.";
    if (ui::MessageDlg(texto, ui::mtWarning, ui::mbOKCancel) != ui::mrOk) throw Exception(cancelada);
}

// An edit still open on the chosen code is cancelled before its dataset closes. Closing leaves
// cdsSelecao inactive, so a later AtualizarTiposAjusteICMS would create it anew and read the
// configured code again.
void TdlgArquivosFiscais::FormClose() {
    if (cdsSelecao.Active() && db::InEditModes(cdsSelecao.State())) cdsSelecao.Cancel();
    cdsSelecao.Close();
    qryTipoAjusteICMS->Close();
}

void RegistrarArquivosFiscais() { RegistrarTela<TdlgArquivosFiscais>("Gerararquivofiscal1"); }

}  // namespace quarv
