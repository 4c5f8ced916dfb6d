/*
 * Shows the fiscal documents of one model in a grid and lets the user filter them, search for new
 * ones, send manifestations, download them and go on to a purchase entry. The form holds only the
 * filter values and the selection: the query and the work belong to TDMCompras, to which it passes
 * filters or row bookmarks. Its buttons follow the model and the current row.
 * AbrirManifestacaoDestinatario runs the first filter before building the form and, when the form
 * closes with mrOk, opens the entry for the row that was current.
 */
#include "business/purchases/ManifestacaoDestinatarioDFeForm.h"

#include "business/purchases/DFeDestinados.h"
#include "business/purchases/DadosCompras.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "platform/db/IBSQL.h"
#include "registers/filtroFornecedor.h"
#include "platform/os/Locks.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// In calendar order: the combo puts a blank before them, which makes each item's index its month
// number.
const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

// Restores the cursor and the control however the work ends.
struct TOcupado {
    // May be null, in which case only the cursor changes, as in Manifestar.
    ui::TControl* controle;
    explicit TOcupado(ui::TControl* c) : controle(c) {
        ui::Screen().SetCursor(ui::crHourGlass);
        if (controle) controle->SetEnabled(false);
    }
    ~TOcupado() {
        if (controle) controle->SetEnabled(true);
        // Sets the default cursor rather than the one found at the start, so a nested use would
        // end the hourglass early.
        ui::Screen().SetCursor(ui::crDefault);
    }
};

}  // namespace

// Builds the controls first, then the handlers that use them, and last the starting month and
// year. The grid titles come from the fields of DM's query, so those fields must exist by the time
// the form is created.
TFormManifestacaoDestinatarioDFe::TFormManifestacaoDestinatarioDFe(ui::TComponent* AOwner, TDMCompras& DM)
    : ui::TForm(AOwner), FDM(DM) {
    SetName("FormManifestacaoDestinatarioDFe");
    SetCaption("Manifestação de documentos fiscais");
    SetBounds(0, 0, 1016, 600);
    auto rotulo = [this](const char* nome, const char* texto, int x, int y, int w) {
        return ui::Place<ui::TLabel>(this, this, nome, x, y, w, 16, texto);
    };
    auto combo = [this](const char* nome, int x, int y, int w) {
        auto* c = ui::Place<ui::TComboBox>(this, this, nome, x, y, w, 21);
        c->SetStyle(ui::csDropDownList);
        return c;
    };
    auto botao = [this](ui::TWinControl* pai, const char* nome, const char* texto, int x, int y, int w) {
        return ui::Place<ui::TButton>(pai, this, nome, x, y, w, 25, texto);
    };
    rotulo("lbModelo", "Mo&delo", 8, 8, 120);
    cbModelo = combo("cbModelo", 8, 24, 330);
    // Modelo() takes the first two characters of the chosen text as the model code, so each text
    // must begin with its code.
    for (const char* m : {"55 - Nota Fiscal Eletrônica - NFe", "57 - Conhecimento de Transporte Eletrônico - CTe",
                          "67 - Conhecimento de Transporte Eletrônico Outros Serviços - CTe-OS",
                          "58 - Manifesto de Documentos Fiscais - MDFe"})
        cbModelo->Items().Add(m);
    cbModelo->SetItemIndex(0);
    rotulo("lbMes", "&Mês", 346, 8, 80);
    cbMes = combo("cbMes", 346, 24, 110);
    // The blank is index 0 and means no month, so index 3 is March and can be passed on as it is.
    cbMes->Items().Add("");
    for (const char* m : kMeses) cbMes->Items().Add(m);
    rotulo("lbAno", "&Ano", 464, 8, 60);
    edAno = ui::Place<ui::TSpinEdit>(this, this, "edAno", 464, 24, 70, 21);
    rotulo("lbSituacao", "&Situação", 542, 8, 120);
    cbSituacao = combo("cbSituacao", 542, 24, 150);
    // Filtrar and the printing pass the index less one: the blank gives -1 for no restriction,
    // \"Sem manifestação\" 0, \"Ciência\" 1 and \"Confirmação\" 2. The order of these texts is
    // therefore the order of the codes and must not change on its own.
    cbSituacao->Items().Add("");
    for (const char* s : {"Sem manifestação", "Ciência", "Confirmação", "Desconhecimento", "Não realizada",
                          "Serviço em desacordo", "Desacordo cancelado"})
        cbSituacao->Items().Add(s);
    rotulo("lbInteresse", "&Interesse", 700, 8, 100);
    cbInteresse = combo("cbInteresse", 700, 24, 110);
    // Shifted by one in the same way: blank is -1, \"Destinadas\" 0 and \"Não-destinadas\" 1.
    for (const char* s : {"", "Destinadas", "Não-destinadas"}) cbInteresse->Items().Add(s);
    btnFiltrar = botao(this, "btnFiltrar", "Fi&ltrar", 816, 22, 56);
    btnImprimir = botao(this, "btnImprimir", "&Imprimir", 876, 22, 56);
    btnProcurar = botao(this, "btnProcurar", "&Procurar", 936, 22, 56);

    rotulo("lbEmissao", "&Emissão", 8, 52, 80);
    edEmissao = ui::Place<TEdicaoData>(this, this, "edEmissao", 8, 68, 90, 21);
    frameEmitente = ColocarFrame<TframeFiltroFornecedor>(this, this, "frameEmitente", 110, 66);
    // The frame gets the address of FEmitente, and cnpjEmitente reads the chosen person's code
    // from there.
    frameEmitente->SetVariavel(&FEmitente);
    gbInformacoes = ui::Place<ui::TGroupBox>(this, this, "gbInformacoes", 8, 100, 982, 60, "Informações");
    auto info = [this](const char* nome, const char* texto, int x, int w) {
        ui::Place<ui::TLabel>(gbInformacoes, this, std::string(nome) + "Rotulo", x, 18, w, 16, texto);
        auto* v = ui::Place<ui::TLabel>(gbInformacoes, this, nome, x + w + 4, 18, 200, 16);
        ui::TFont fonte = v->Font();
        fonte.Style |= ui::fsBold;
        v->SetFont(fonte);
        return v;
    };
    lblUltimoNSU = info("lblUltimoNSU", "ÚLTIMO NSU", 8, 80);
    lblDataUltimaPesquisa = info("lblDataUltimaPesquisa", "DATA DA ÚLTIMA PESQUISA", 240, 170);
    lblUltimoRetorno = info("lblUltimoRetorno", "ÚLTIMO RETORNO", 640, 110);
    lblUltimoRetorno->SetWidth(220);

    dsDFe.SetDataSet(&DM.qryDFeDestinados);
    grdDFe = ui::Place<ui::TDBGrid>(this, this, "grdDFe", 8, 168, 982, 318);
    grdDFe->SetReadOnly(true);
    // Several rows can be marked at once; selecionados() hands them to the manifestation and the
    // download.
    grdDFe->SetOptions((grdDFe->Options() & ~ui::dgEditing) | ui::dgRowSelect | ui::dgMultiSelect);
    grdDFe->SetDataSource(&dsDFe);
    // Field names with their column widths, in display order. Each name is looked up in the query
    // for its title, so a field renamed there has to be renamed here too.
    for (auto [campo, largura] :
         {std::pair{"CHAVE_DFE", 300}, std::pair{"CNPJ", 120}, std::pair{"NOME_RAZAOSOCIAL", 220}, std::pair{"IE", 90},
          std::pair{"MODELO", 50}, std::pair{"SERIE", 40}, std::pair{"NUMERO", 70}, std::pair{"DATA_EMISSAO", 75},
          std::pair{"TIPO", 35}, std::pair{"VALOR_TOTAL", 95}, std::pair{"SITUACAO_DFE", 80},
          std::pair{"SITUACAO_MANIFESTACAO", 120}, std::pair{"DATAHORA_INCLUSAO", 125}, std::pair{"NSU", 70},
          std::pair{"SITUACAO_INCLUSAO", 130}, std::pair{"NUMPEDIDO", 70}, std::pair{"TIPO_INTERESSE", 95}}) {
        ui::TColumn* c = grdDFe->Columns().Add();
        c->SetFieldName(campo);
        c->Title.Caption = DM.qryDFeDestinados.FieldByName(campo)->DisplayLabel();
        c->SetWidth(largura);
    }

    btnCiencia = botao(this, "btnCiencia", "&Ciência", 8, 492, 90);
    btnConfirmacao = botao(this, "btnConfirmacao", "Confir&mação", 104, 492, 100);
    btnDesconhecimento = botao(this, "btnDesconhecimento", "Descon&hecimento", 210, 492, 120);
    btnNaoRealizada = botao(this, "btnNaoRealizada", "&Não realizada", 336, 492, 100);
    btnDownload = botao(this, "btnDownload", "&Download", 442, 492, 90);
    btnDesacordo = botao(this, "btnDesacordo", "&Serviço em desacordo", 538, 492, 120);
    btnCancelamentoDesacordo = botao(this, "btnCancelamentoDesacordo", "C&ancelamento do desacordo", 662, 492, 130);
    btnLancarEntrada = botao(this, "btnLancarEntrada", "&Lançar entrada", 796, 492, 106);
    btnFechar = botao(this, "btnFechar", "&Fechar", 908, 492, 82);
    btnFechar->Cancel = true;

    pmDFe = new ui::TPopupMenu(this);
    pmDFe->SetName("pmDFe");
    // Items are owned by the form and named, because AtualizarBotoes finds them again through
    // FindComponent. A name changed here but not there would leave its item without updates, with
    // no error.
    auto item = [this](const char* nome, const char* texto, std::function<void()> acao) {
        auto* i = new ui::TMenuItem(this);
        i->SetName(nome);
        i->SetCaption(texto);
        i->OnClick = [acao](ui::TObject*) { acao(); };
        pmDFe->Items().Add(i);
        return i;
    };
    item("miCiencia", "&Ciência da operação", [this] { Manifestar(TManifestacaoDFe::Ciencia); });
    item("miConfirmacao", "C&onfirmação da operação", [this] { Manifestar(TManifestacaoDFe::Confirmacao); });
    item("miDesconhecimento", "&Desconhecimento da operação",
         [this] { Manifestar(TManifestacaoDFe::Desconhecimento); });
    item("miNaoRealizada", "Operação &não realizada", [this] { Manifestar(TManifestacaoDFe::NaoRealizada); });
    item("miDesacordo", "&Prestação de serviço em desacordo", [this] { Manifestar(TManifestacaoDFe::Desacordo); });
    // As its button does: the menu's item sends the cancellation too.
    item("miCancelamentoDesacordo", "C&ancelamento da prestação em desacordo",
         [this] { Manifestar(TManifestacaoDFe::CancelamentoDesacordo); });
    item("miSeparador1", "-", [] {});
    item("miDownload", "&Download", [this] { Download(); });
    // Goes by the button's state, so the menu cannot start an entry that the button would refuse.
    // Closing with mrOk is what makes AbrirManifestacaoDestinatario open the entry.
    item("miLancarEntrada", "&Lançar entrada", [this] {
        if (btnLancarEntrada->Enabled()) SetModalResult(ui::mrOk);
    });
    item("miSeparador2", "-", [] {});
    item("miCopiarChave", "Copiar c&have", [this] { FDM.CopiarChaveDFe(); });
    item("miConsultarWeb", "Consultar chave na &web", [this] { FDM.ConsultarChaveWeb(); });
    item("miVisualizar", "Visualizar DANFE", [this] { FDM.VisualizarDocumentoDFe(); });
    item("miExportarXML", "Exportar &XML...", [this] { FDM.ExportarXMLDFe(); });
    item("miSeparador3", "-", [] {});
    item("miLocalizar", "Locali&zar...", [this] { Localizar(); })->SetShortCut(ui::ShortCut('F', ui::ssCtrl));
    item("miLocalizarProximo", "Localizar &próximo", [this] { FDM.LocalizarProximoDFe(); })
        ->SetShortCut(ui::ShortCut(ui::VK_F3, 0));
    pmDFe->Rebuild();
    // Keeps the sorted column as well as sorting by it, since Localizar searches that column
    // first.
    grdDFe->OnTitleClick = [this](ui::TObject*, ui::TColumn* c) {
        if (!c) return;
        FCampoOrdenado = c->FieldName();
        FDM.OrdenarDFeDestinados(FCampoOrdenado);
    };
    // The text colour follows the manifestation; a cancelled document is silver.
    grdDFe->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState Estado, ui::TColor& Fundo,
                                     ui::TFont& Fonte) {
        db::TDataSet& q = FDM.qryDFeDestinados;
        if (!q.Active() || q.IsEmpty()) return;
        ui::TColor cor = ui::clBlack;
        // Tested first, so a cancelled document is silver whatever its manifestation. A null
        // manifestation is kept apart from code 0 and stays black, whereas 0 turns olive.
        if (q.FieldByName("SITUACAO_DFE")->AsInteger() == 2)
            cor = ui::clSilver;
        else if (!q.FieldByName("SITUACAO_MANIFESTACAO")->IsNull())
            switch (q.FieldByName("SITUACAO_MANIFESTACAO")->AsInteger()) {
                case 0: cor = ui::clOlive; break;
                case 2: cor = ui::clGreen; break;
                case 3: cor = ui::clRed; break;
                case 4: cor = ui::clGray; break;
                // Code 1 and those above 4 keep the black set at the start.
                default: break;
            }
        // On a selected row the status colour moves to the background under white text, so the
        // status can still be told.
        if (Estado & ui::gdSelected) {
            Fundo = cor;
            Fonte.Color = ui::clWhite;
        } else {
            Fonte.Color = cor;
        }
    };
    grdDFe->SetPopupMenu(pmDFe);

    // Changing the model filters at once; the other criteria wait for the filter button.
    cbModelo->OnChange = [this](ui::TObject*) {
        AtualizarInformacoes();
        AtualizarBotoes();
        Filtrar();
    };
    btnFiltrar->OnClick = [this](ui::TObject*) { Filtrar(); };
    btnProcurar->OnClick = [this](ui::TObject*) { Procurar(); };
    // Prints by what the controls hold now, which may differ from the rows listed if they were
    // changed after the last filter. The values follow the same rules as in Filtrar.
    btnImprimir->OnClick = [this](ui::TObject*) {
        const rtl::TDateTime data = edEmissao->Vazia() ? 0 : edEmissao->Data();
        FDM.ImprimirDFeDestinados(Modelo(), data > 0 || cbMes->ItemIndex() < 0 ? 0 : cbMes->ItemIndex(),
                                  cbSituacao->ItemIndex() - 1, cbInteresse->ItemIndex() - 1, cnpjEmitente(), data,
                                  data > 0 ? 0 : edAno->Value());
    };
    btnCiencia->OnClick = [this](ui::TObject*) { Manifestar(TManifestacaoDFe::Ciencia); };
    btnConfirmacao->OnClick = [this](ui::TObject*) { Manifestar(TManifestacaoDFe::Confirmacao); };
    btnDesconhecimento->OnClick = [this](ui::TObject*) { Manifestar(TManifestacaoDFe::Desconhecimento); };
    btnNaoRealizada->OnClick = [this](ui::TObject*) { Manifestar(TManifestacaoDFe::NaoRealizada); };
    btnDownload->OnClick = [this](ui::TObject*) { Download(); };
    btnDesacordo->OnClick = [this](ui::TObject*) { Manifestar(TManifestacaoDFe::Desacordo); };
    btnCancelamentoDesacordo->OnClick = [this](ui::TObject*) { Manifestar(TManifestacaoDFe::CancelamentoDesacordo); };
    btnLancarEntrada->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrOk); };
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    // Moving to another row changes what can be downloaded, exported or entered, so the buttons
    // are worked out again.
    dsDFe.OnDataChange = [this](db::TDataSource&, db::TField*) { AtualizarBotoes(); };
    // Ctrl+O: a distribution answer saved to a file (NF-e).
    KeyPreview = true;
    // Sees the key before the focused control does, thanks to KeyPreview. Clearing Key keeps the
    // stroke from reaching that control as well.
    OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState Shift) {
        if (Key == 'O' && (Shift & ui::ssCtrl) && Modelo() == "55") {
            Key = 0;
            AbrirArquivoRetorno();
        }
    };

    int ano = 0, mes = 0, dia = 0;
    // The same day that AbrirManifestacaoDestinatario uses for the first filter, so the month and
    // year shown match the rows already listed.
    rtl::DecodeDate(DiaLojaPadrao(FDM.FBancoDados), ano, mes, dia);
    cbMes->SetItemIndex(mes);
    edAno->SetValue(ano);
    RestaurarPosicaoForm(*this);
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
    AtualizarInformacoes();
    AtualizarBotoes();
}

// Two-character code of the chosen model, or 55 when nothing is chosen. It always yields digits,
// which the callers that use std::stoi depend on.
std::string TFormManifestacaoDestinatarioDFe::Modelo() const {
    const int i = cbModelo->ItemIndex();
    return i < 0 ? std::string("55") : cbModelo->Items()[i].substr(0, 2);
}

// Shows where the search stands for the chosen model, as each model has its own last number, time
// and answer. A time or status code of zero leaves its label blank.
void TFormManifestacaoDestinatarioDFe::AtualizarInformacoes() {
    TDFeDestinados& d = FDM.DFeDestinados();
    const int modelo = std::stoi(Modelo());
    lblUltimoNSU->SetCaption(std::to_string(d.GetUltimoNSU(modelo)));
    const rtl::TDateTime ultima = d.GetDataHoraUltimaPesquisa(modelo);
    lblDataUltimaPesquisa->SetCaption(ultima > 0 ? rtl::DateTimeToStr(ultima) : std::string());
    const int cStat = d.GetUltimoCStat(modelo);
    lblUltimoRetorno->SetCaption(cStat > 0 ? std::to_string(cStat) + "-" + d.GetUltimoCStatMsg(modelo) : std::string());
}

// Brings buttons and menu in line with the model and the current row. Buttons that do not fit the
// model are hidden, while their menu items are only disabled. It runs after each filter and row
// change, so it must cope with a closed or empty query.
void TFormManifestacaoDestinatarioDFe::AtualizarBotoes() {
    const bool nfe = Modelo() == "55";
    for (ui::TButton* b : {btnCiencia, btnConfirmacao, btnDesconhecimento, btnNaoRealizada, btnDownload,
                           btnLancarEntrada})
        b->SetVisible(nfe);
    const bool cte = Modelo() == "57" || Modelo() == "67";
    btnDesacordo->SetVisible(cte);
    btnCancelamentoDesacordo->SetVisible(cte);
    db::TDataSet& q = FDM.qryDFeDestinados;
    // Guards the field reads below: without a row, both entrada and completo are false and no
    // field is read.
    const bool linha = q.Active() && !q.IsEmpty();
    const bool entrada = linha && !q.FieldByName("NUMPEDIDO")->IsNull();
    const bool completo = linha && q.FieldByName("XML_DFE")->AsInteger() == 1;
    btnImprimir->SetEnabled(linha);
    btnDownload->SetEnabled(linha && !completo);
    btnLancarEntrada->SetCaption(entrada ? "&Abrir entrada" : "&Lançar entrada");
    // An existing entry can be opened without the full XML, but a new one can only be made from
    // it.
    btnLancarEntrada->SetEnabled(linha && (entrada || q.FieldByName("XML_DFE")->AsInteger() == 1));
    for (const char* nome : {"miCiencia", "miConfirmacao", "miDesconhecimento", "miNaoRealizada", "miDownload"})
        if (auto* i = dynamic_cast<ui::TMenuItem*>(FindComponent(nome))) i->SetEnabled(nfe);
    for (const char* nome : {"miExportarXML", "miVisualizar"})
        if (auto* i = dynamic_cast<ui::TMenuItem*>(FindComponent(nome))) i->SetEnabled(completo);
    for (const char* nome : {"miDesacordo", "miCancelamentoDesacordo"})
        if (auto* i = dynamic_cast<ui::TMenuItem*>(FindComponent(nome))) i->SetEnabled(cte);
    if (auto* i = dynamic_cast<ui::TMenuItem*>(FindComponent("miLancarEntrada"))) {
        i->SetCaption(btnLancarEntrada->Caption());
        // The model is tested again because for other models the button is merely hidden and may
        // still be enabled.
        i->SetEnabled(nfe && btnLancarEntrada->Enabled());
    }
    // Gives DANFE for model 55, DAMDFE for 58 and DACTE for 57 and 67.
    if (auto* i = dynamic_cast<ui::TMenuItem*>(FindComponent("miVisualizar")))
        i->SetCaption(rtl::Format("Visualizar DA%sE", {nfe ? std::string("NF") : Modelo() == "58" ? std::string("MDF")
                                                                                                   : std::string("CT")}));
}

// The chosen person's document number without punctuation, or an empty text when nobody is chosen
// or no such person is found.
std::string TFormManifestacaoDestinatarioDFe::cnpjEmitente() {
    if (FEmitente <= 0) return {};
    std::string documento;
    ConsultarLinhas(
        "select CPF_CNPJ from PESSOAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(FEmitente); },
        [&](db::TIBSQL& q) { documento = q.Fields(0)->AsString(); }, FDM.FBancoDados);
    std::string r;
    // Letters are kept along with digits, so an alphanumeric number comes through whole:
    // 12.AB3/4-5 becomes 12AB345.
    for (char c : documento)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) r += c;
    return r;
}

// Reads the controls, runs the query through the data module and returns its answer on whether
// there are rows.
bool TFormManifestacaoDestinatarioDFe::Filtrar() {
    // A date stands for month and year.
    const rtl::TDateTime data = edEmissao->Vazia() ? 0 : edEmissao->Data();
    // With an issue date, month and year both go as 0 and the date alone counts. Without one, a
    // blank month passes 0 and the year still applies. The two lists pass their index less one, so
    // \"Ciência\" at index 2 becomes 1.
    const bool linhas = FDM.FiltrarDFeDestinados(Modelo(), data > 0 || cbMes->ItemIndex() < 0 ? 0 : cbMes->ItemIndex(),
                                                 cbSituacao->ItemIndex() - 1, cbInteresse->ItemIndex() - 1,
                                                 cnpjEmitente(), data, data > 0 ? 0 : edAno->Value());
    AtualizarBotoes();
    return linhas;
}

// Asks the service for new documents of the chosen model, after checking how recent the last
// search was and how it ended.
void TFormManifestacaoDestinatarioDFe::Procurar() {
    TOcupado ocupado(btnProcurar);
    // Refreshes the labels on every way out, including the early return and an exception, because
    // a failed search may also have changed the last status. Declared after ocupado, it runs
    // before the button and cursor are restored.
    struct TAtualizar {
        TFormManifestacaoDestinatarioDFe& f;
        ~TAtualizar() { f.AtualizarInformacoes(); }
    } atualizar{*this};
    // The database name is part of the lock's name, so searches on the same database exclude each
    // other and those on another are not held up. It is taken before the last search is read, so
    // that a search just finished elsewhere is taken into account.
    os::TNamedLock trava("ConsultarDFeDestinados." + NomeBaseDados());
    trava.Acquire();
    TDFeDestinados& d = FDM.DFeDestinados();
    const int modelo = std::stoi(Modelo());
    const rtl::TDateTime ultima = d.GetDataHoraUltimaPesquisa(modelo);
    // Compares with the server's clock, not the workstation's. Only whole hours count, so 59
    // minutes give 0 and enter the block, while 60 give 1 and go on. A model never searched has a
    // zero date, which lies far more than an hour back.
    if (rtl::HoursBetween(DataHoraServidor(FDM.FBancoDados), ultima) < 1) {
        const int cStat = d.GetUltimoCStat(modelo);
        // Within the hour, 137 (nothing found) lets the user decide and 656 (rejected for
        // excessive use) stops the search. Any other status goes ahead without a question.
        if (cStat == 137 &&
            !Confirmar("Última pesquisa de documentos destinados sem documento localizado foi há menos de 1 hora. "
                       "Deseja continuar?",
                       true))
            return;
        if (cStat == 656)
            throw rtl::Exception("Última pesquisa de documentos destinados foi rejeitada por consumo indevido há menos "
                                 "de 1 hora. Tente novamente mais tarde");
    }
    d.DistribuicaoDFe(modelo, true);
    // Reached only if the distribution did not throw; otherwise the grid keeps its rows.
    FDM.ReabrirDFeDestinados();
}

// Bookmarks of the marked rows or, with none marked, of the current row. The result is empty only
// when nothing is marked and the query is closed or has no rows.
std::vector<db::TBookmark> TFormManifestacaoDestinatarioDFe::selecionados() {
    std::vector<db::TBookmark> r;
    ui::TBookmarkList& lista = grdDFe->SelectedRows();
    for (int i = 0; i < lista.Count(); ++i) r.push_back(lista[i]);
    db::TDataSet& q = FDM.qryDFeDestinados;
    if (r.empty() && q.Active() && !q.IsEmpty()) r.push_back(q.Bookmark());
    return r;
}

// Sends one kind of manifestation for the selected rows. Two kinds need a text from the user
// first, and cancelling that question ends the method before anything is sent or unmarked.
void TFormManifestacaoDestinatarioDFe::Manifestar(TManifestacaoDFe Tipo) {
    std::string texto;
    // The event's justification (the taker's observations) runs from 15 to
    // 255 characters: a shorter or longer one is asked again, kept as typed.
    const auto perguntar = [&](const char* titulo, const char* pergunta, const char* nome) {
        // The same variable goes back into the dialog, which is how the typed text survives a
        // refusal. Length is counted after trimming, so 14 characters padded with spaces are still
        // too short.
        while (ui::InputQuery(titulo, pergunta, texto)) {
            const int n = rtl::Length(rtl::Trim(texto));
            if (n >= 15 && n <= 255) return true;
            ui::MessageBox("Atenção",
                           rtl::Format("%s deve ter de 15 a 255 caracteres (informados: %d).", {nome, n}),
                           ui::mtWarning, ui::mbOK);
        }
        return false;
    };
    if (Tipo == TManifestacaoDFe::NaoRealizada &&
        !perguntar("Manifestação do destinatário",
                   "Informe a justificativa para o tipo de manifestação \"Operação não realizada\"", "A justificativa"))
        return;
    if (Tipo == TManifestacaoDFe::Desacordo &&
        !perguntar("Manifestação do tomador",
                   "Informe as observações do tomador para o tipo de manifestação \"Prestação de serviço em "
                   "desacordo\"",
                   "A observação do tomador"))
        return;
    // The loop measured the trimmed text, so that is what must be sent. Kinds that ask nothing
    // send it empty.
    texto = rtl::Trim(texto);
    TOcupado ocupado(nullptr);
    // The bookmarks are copied before the grid's list is cleared, since clearing it first would
    // leave only the current row to work on.
    const std::vector<db::TBookmark> linhas = selecionados();
    grdDFe->SelectedRows().Clear();
    FDM.ManifestarSelecionados(linhas, Tipo, texto);
}

// Processes a distribution answer already saved to disk instead of asking the service, then
// reopens the query to show what it brought. Cancelling the dialog changes nothing.
void TFormManifestacaoDestinatarioDFe::AbrirArquivoRetorno() {
    ui::TOpenDialog dlg(this);
    dlg.Title = "Abrir";
    dlg.Filter = "Arquivo de retorno *-dist-dfe.xml|*-dist-dfe.xml|Arquivo XML|*.xml|Todos os arquivos|*.*";
    dlg.DefaultExt = "xml";
    dlg.FileMustExist = true;
    if (!dlg.Execute()) return;
    FDM.DFeDestinados().ProcessarArquivoDistribuicao(dlg.FileName);
    FDM.ReabrirDFeDestinados();
}

// Searches in the column last sorted by, else in the grid's current column, else in the document
// key.
void TFormManifestacaoDestinatarioDFe::Localizar() {
    std::string campo = FCampoOrdenado;
    if (campo.empty()) {
        campo = grdDFe->SelectedIndex() >= 0 && grdDFe->SelectedIndex() < grdDFe->Columns().Count()
                    ? grdDFe->Columns()[grdDFe->SelectedIndex()]->FieldName()
                    : std::string("CHAVE_DFE");
    }
    db::TField* f = FDM.qryDFeDestinados.FindField(campo);
    // FindField returns null for an unknown name, where FieldByName would raise; the search is
    // then quietly dropped.
    if (!f) return;
    std::string valor;
    if (!ui::InputQuery("Localizar item", f->DisplayLabel(), valor)) return;
    FDM.LocalizarDFe(campo, valor);
}

void TFormManifestacaoDestinatarioDFe::Download() {
    TOcupado ocupado(btnDownload);
    // As in Manifestar, the bookmarks are taken before the marks are cleared.
    const std::vector<db::TBookmark> linhas = selecionados();
    grdDFe->SelectedRows().Clear();
    FDM.DownloadNFe(linhas);
}

// Runs the whole visit: filters the current month, shows the form modally and, if asked, opens the
// entry for the chosen document.
void TDMCompras::AbrirManifestacaoDestinatario() {
    int ano = 0, mes = 0, dia = 0;
    rtl::DecodeDate(DiaLojaPadrao(FBancoDados), ano, mes, dia);
    // Matches the form's starting state: model 55, this month and year, -1 for the two lists left
    // blank, and no issuer or date.
    FiltrarDFeDestinados("55", mes, -1, -1, "", 0, ano, false);
    auto* f = new TFormManifestacaoDestinatarioDFe(nullptr, *this);
    ui::TModalResult r = ui::mrNone;
    // The form has no owner to free it, so an exception must free it and close the query here
    // before it goes on.
    try {
        r = f->ShowModal();
    } catch (...) {
        ui::Free(f);
        qryDFeDestinados.Close();
        throw;
    }
    ui::Free(f);
    // The key is read from the current row, so it has to be taken before the query closes.
    const std::string chave = ChaveDFeAtual();
    qryDFeDestinados.Close();
    // The entry opens only after the form and the query are gone. With no current document the key
    // is empty and nothing opens.
    if (r == ui::mrOk && !chave.empty()) AbrirEntradaDoDFe(chave);
}

}  // namespace quarv
