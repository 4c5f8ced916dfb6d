/*
 * Shows a modal search window over a register's SQL and hands back that SQL narrowed to the rows
 * the user chose. Configurar loads the fields, the rules and the user's INI settings; Pesquisar
 * turns the typed text into a bound condition and reabrirComOrdem runs it, and opening the query
 * rebuilds the grid through its AfterOpen event. Sorting, hiding by legend and reverting columns
 * reopen the same statement with the same parameters. On closing, aoFechar adds the condition of
 * the chosen rows to the caller's SQL, so that string must live until the window has closed.
 * PesquisarSelecao wraps the whole sequence for a query, and EscolherNotaFiscal uses it to pick
 * one invoice.
 */
#include "framework/UnitPesquisar.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "common/Progresso.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CondicaoCampo.h"
#include "framework/ExportarDados.h"
#include "framework/JanelasCadastro.h"
#include "platform/db/IBError.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

using db::TFieldType;

// The search query: rows that a hiding rule matches are left out while they
// are fetched, so the grid, the counts and the export see only the others.
class TQueryPesquisa : public db::TIBQuery {
public:
    using db::TIBQuery::TIBQuery;
    // Receives the data set positioned on the row being fetched and returns false to drop it. With
    // none set, every row passes.
    std::function<bool(const db::TDataSet&)> Aceitar;

protected:
    // Keeps fetching until a row is accepted or the server has no more, so one call may consume
    // several rows. Returning false for a rejected row would look like the end of the data and cut
    // the result short.
    bool FetchRecord(db::TRecordBuffer& buf) override {
        while (db::TIBQuery::FetchRecord(buf)) {
            if (!Aceitar) return true;
            // The row is not yet the current record, so the fields are pointed at its buffer while
            // Aceitar reads them. The override has to be removed on every way out, the exception
            // included, or later reads would go on using a buffer that belongs to this fetch.
            SetBufferOverride(&buf);
            bool ok = true;
            try {
                ok = Aceitar(*this);
            } catch (...) {
                SetBufferOverride(nullptr);
                throw;
            }
            SetBufferOverride(nullptr);
            if (ok) return true;
        }
        return false;
    }
};

namespace {

// The name of the value the typed search text is bound to.
constexpr const char* ParametroPesquisa = "DADOS_PESQUISA";

// Rough width of a text in the window's font (no text measuring headless).
int LarguraTexto(const std::string& s) { return 7 * rtl::Length(s) + 4; }

// Starting widths of the field list and the search text. Configurar shares their sum of 360 pixels
// between the two, so the button to their right need not move.
constexpr int LarguraCampoPesq = 160, LarguraPesquisa = 200;
// Rows read ahead after a search, so that a window shows a screenful at once.
constexpr int LinhasAdiantadas = 100;

// The field's expression in "order by"; its name when it has no Origin.
std::string ExpressaoOrdem(const db::TField& f) {
    // The result goes straight into "order by", so a qualified Origin such as NF.NUMERO is
    // preferred to the bare name, which can be ambiguous in a join.
    std::string e = rtl::Trim(NomeCampoDestino(f));
    return e.empty() ? f.FieldName() : e;
}

// Uses the steady clock, which a change of the system time does not move, so the duration cannot
// come out negative.
double SegundosDesde(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

// ---- Window -----------------------------------------------------------------

TFormPesquisar::TFormPesquisar(ui::TComponent* owner, const std::string& nomeBaseDados, db::TIBDatabase* bd)
    : ui::TForm(owner), nomeBaseDados_(nomeBaseDados), bd_(bd) {
    // The transaction is made before the query that uses it. The query's events are attached
    // before criarControles runs, but they touch the controls, so the query must not be opened
    // until the constructor is done.
    InstalarJanelasCadastro();
    trPesquisa_ = std::make_unique<db::TIBTransaction>(bd);
    qy_ = std::make_unique<TQueryPesquisa>(bd, trPesquisa_.get());
    qy_->Name = "QyPesquisa";
    qy_->Aceitar = [this](const db::TDataSet& ds) { return linhaVisivel(ds); };
    qy_->AfterOpen = [this](db::TDataSet&) { aposAbrir(); };
    qy_->BeforeClose = [this](db::TDataSet&) { antesFechar(); };
    DSPesquisa.SetDataSet(qy_.get());
    criarControles();
    OnCreate = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    OnShow = [this](ui::TObject*) { aoMostrar(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { aoFechar(); };
}

TFormPesquisar::~TFormPesquisar() {
    // The data source and the query are members and are destroyed before the base class part of
    // the form. The controls tied to them are detached first, so that none refers to an object
    // already gone. The two events are cleared before Close because they would act on a form being
    // destroyed.
    GrdPesquisa->SetDataSource(nullptr);
    for (int i = pnCamposDestacados->ControlCount() - 1; i >= 0; --i)
        if (auto* t = dynamic_cast<ui::TDBText*>(pnCamposDestacados->Controls(i))) t->SetDataSource(nullptr);
    DSPesquisa.SetDataSet(nullptr);
    qy_->BeforeClose = nullptr;
    qy_->AfterOpen = nullptr;
    qy_->Close();
    db::RollbackQuietly(*trPesquisa_);
}

db::TIBQuery& TFormPesquisar::QyPesquisa() { return *qy_; }

void TFormPesquisar::criarControles() {
    SetName("FormPesquisar");
    SetCaption("Pesquisar");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(640);
    SetClientHeight(420);
    KeyPreview = true;

    pnTopo = ui::Place<ui::TPanel>(this, this, "pnTopo", 0, 0, 640, 50);
    pnTopo->SetBevelOuter(ui::bvNone);
    pnTopo->SetAlign(ui::alTop);

    lbCampoPesq = ui::Place<ui::TLabel>(pnTopo, this, "lbCampoPesq", 8, 4, 110, 13, "&Campo a pesquisar:");
    CBCampoPesq = ui::Place<ui::TComboBox>(pnTopo, this, "CBCampoPesq", 8, 20, LarguraCampoPesq, 21);
    CBCampoPesq->SetStyle(ui::csDropDownList);
    CBCampoPesq->DropDownCount = 20;
    lbCampoPesq->FocusControl = CBCampoPesq;
    // The limit depends on the chosen field, so it is set again at each choice.
    CBCampoPesq->OnSelect = [this](ui::TObject*) { aplicarTamanhoMaximo(); };

    lbPesquisa = ui::Place<ui::TLabel>(pnTopo, this, "lbPesquisa", 176, 4, 60, 13, "&Pesquisa:");
    edPesquisa = ui::Place<ui::TEdit>(pnTopo, this, "edPesquisa", 176, 20, LarguraPesquisa, 21);
    lbPesquisa->FocusControl = edPesquisa;
    edPesquisa->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_RETURN) return;
        // Zeroing the key marks it as handled, so Enter starts the search and does not go on to
        // any other default handling.
        k = 0;
        Pesquisar();
    };

    BtPesquisar = ui::Place<ui::TButton>(pnTopo, this, "BtPesquisar", 382, 18, 75, 25, "Pes&quisar");
    BtPesquisar->OnClick = [this](ui::TObject*) { Pesquisar(); };

    LabelTempo = ui::Place<ui::TLabel>(pnTopo, this, "LabelTempo", 464, 24, 86, 13);

    btnExportar = ui::Place<ui::TSpeedButton>(pnTopo, this, "btnExportar", 554, 18, 80, 25, "Exportar");
    btnExportar->Flat = true;
    btnExportar->SetHint("Exportar");
    ui::LoadStockGlyph(btnExportar->Glyph(), "export");
    btnExportar->ShowHint = true;
    btnExportar->SetAnchors(ui::akTop | ui::akRight);
    // Export stays off until aposAbrir has rows and columns to offer; antesFechar turns it off
    // again whenever the query closes.
    btnExportar->SetEnabled(false);
    btnExportar->OnClick = [this](ui::TObject*) { Exportar(); };

    pnRodape = ui::Place<ui::TPanel>(this, this, "pnRodape", 0, 380, 640, 40);
    pnRodape->SetBevelOuter(ui::bvNone);
    pnRodape->SetAlign(ui::alBottom);

    btnOK = ui::Place<ui::TButton>(pnRodape, this, "btnOK", 8, 8, 75, 25, "&OK");
    btnOK->SetEnabled(false);
    btnOK->OnClick = [this](ui::TObject*) { BtnOKClick(); };
    btnCancelar = ui::Place<ui::TButton>(pnRodape, this, "btnCancelar", 90, 8, 75, 25, "C&ancelar");
    btnCancelar->Cancel = true;
    // Cancelling passes through ModalResult alone. It skips gravarConfiguracoes, so what the user
    // changed in the window is not remembered.
    btnCancelar->ModalResult = ui::mrCancel;

    lbLegenda = ui::Place<ui::TPanel>(pnRodape, this, "lbLegenda", 600, 8, 20, 25);
    lbLegenda->SetBevelOuter(ui::bvNone);
    lbLegenda->SetAnchors(ui::akTop | ui::akRight);
    lbLegenda->SetVisible(false);
    // The legend of highlighted rows stands over the grid's corner.
    MeantOverlaps.push_back("lbLegenda/GrdPesquisa");

    pnGrade = ui::Place<ui::TPanel>(this, this, "pnGrade", ui::alClient);
    pnGrade->SetBevelOuter(ui::bvNone);

    pnCamposDestacados = ui::Place<ui::TPanel>(pnGrade, this, "pnCamposDestacados", 0, 0, 640, 0);
    pnCamposDestacados->SetBevelOuter(ui::bvNone);
    pnCamposDestacados->SetAlign(ui::alBottom);

    GrdPesquisa = ui::Place<ui::TDBGrid>(pnGrade, this, "GrdPesquisa", ui::alClient);
    GrdPesquisa->SetReadOnly(true);
    GrdPesquisa->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines | ui::dgRowLines |
                            ui::dgTabs | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    GrdPesquisa->SetDataSource(&DSPesquisa);
    GrdPesquisa->OnTitleClick = [this](ui::TObject*, ui::TColumn* c) { TituloClicado(c ? c->Index() : -1); };
    // Widths are kept by column position and not by field. The map outlives the columns, which
    // montarColunas rebuilds at each opening, and the flag tells gravarConfiguracoes that there is
    // something to save.
    GrdPesquisa->OnColumnResized = [this](ui::TObject*, ui::TColumn* c) {
        if (!c) return;
        larguras_[c->Index()] = c->Width();
        largurasAlteradas_ = true;
    };
    GrdPesquisa->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_RETURN) return;
        k = 0;
        // Enter and the double click have to respect the state of btnOK, which is off when the
        // search found nothing.
        if (btnOK->Enabled()) BtnOKClick();
    };
    GrdPesquisa->OnDblClick = [this](ui::TObject*) {
        if (btnOK->Enabled()) BtnOKClick();
    };
    // Notes the column for the menu that the same right click is about to open. With an indicator
    // of 12 and columns of 100 and 50 pixels, x = 120 is not below 112 but is below 162, so it
    // gives column 1.
    GrdPesquisa->OnMouseDown = [this](ui::TObject*, ui::TMouseButton b, ui::TShiftState, int x, int) {
        if (b != ui::mbRight) return;
        // The column under the pointer, from the widths (after the indicator).
        int borda = (GrdPesquisa->Options() & ui::dgIndicator) ? 12 : 0;
        for (int i = 0; i < GrdPesquisa->Columns().Count(); ++i) {
            ui::TColumn* c = GrdPesquisa->Columns()[i];
            if (!c->Visible()) continue;
            borda += c->Width();
            if (x < borda) {
                TituloClicadoDireita(i);
                return;
            }
        }
    };

    MenuGrid = new ui::TPopupMenu(this);
    MenuGrid->SetName("MenuGrid");
    miReverterColunas = new ui::TMenuItem(this);
    miReverterColunas->SetName("miReverterColunas");
    miReverterColunas->SetCaption("&Reverter colunas");
    miReverterColunas->OnClick = [this](ui::TObject*) { ReverterColunas(); };
    MenuGrid->Items().Add(miReverterColunas);
    miDestacarColuna = new ui::TMenuItem(this);
    miDestacarColuna->SetName("miDestacarColuna");
    miDestacarColuna->SetCaption("Destacar coluna");
    miDestacarColuna->OnClick = [this](ui::TObject*) { DestacarColuna(); };
    MenuGrid->Items().Add(miDestacarColuna);
    MenuGrid->OnPopup = [this](ui::TObject*) {
        // Without a right-click on a title just before, the menu is about the
        // selected column.
        if (!colunaClicada_) {
            const int i = GrdPesquisa->SelectedIndex();
            campoMenu_ = i >= 0 && i < GrdPesquisa->Columns().Count() ? GrdPesquisa->Columns()[i]->FieldName() : "";
        }
        // The mark serves one menu only. Without clearing it, a menu opened later from the
        // keyboard would still act on the title clicked before.
        colunaClicada_ = false;
        miDestacarColuna->SetEnabled(!campoMenu_.empty());
        miDestacarColuna->SetChecked(std::any_of(camposDestacados_.begin(), camposDestacados_.end(),
                                                 [&](const std::string& c) { return rtl::SameText(c, campoMenu_); }));
    };
    GrdPesquisa->SetPopupMenu(MenuGrid);

    SaveDialog1 = NovoDialogoExportacao(this);
}

ui::TSaveDialog* NovoDialogoExportacao(ui::TComponent* Dono) {
    auto* d = new ui::TSaveDialog(Dono);
    d->SetName("SaveDialog1");
    d->Title = "Escolha local e formato";
    d->SetOverwritePrompt(true);
    // The order of the filters matters: ExportarGrade turns the chosen position into a format
    // through FormatoPorIndiceFiltro.
    d->Filter =
        "MS Excel (*.xls)|*.xls|HTML (*.htm;*.html)|*.htm;*.html|CSV (*.csv;*.txt)|*.csv;*.txt|XML files (*.xml)|*.xml";
    return d;
}

void ExportarGrade(ui::TDBGrid& Grade, db::TDataSet& Dados, const ui::TSaveDialog& Dialogo) {
    const TFormatoExportacao formato = FormatoPorIndiceFiltro(Dialogo.FilterIndex);
    std::string arquivo = Dialogo.FileName;
    // An extension typed by the user is kept, even when it does not belong to the chosen format. A
    // bare name such as "vendas" gets one from the table, which must follow the order of the
    // values of TFormatoExportacao.
    if (rtl::ExtractFileExt(arquivo).empty()) {
        static const char* const extensoes[] = {".xls", ".html", ".csv", ".xml"};
        arquivo += extensoes[static_cast<int>(formato)];
    }
    std::vector<TColunaExportacao> colunas;
    for (int i = 0; i < Grade.Columns().Count(); ++i) {
        ui::TColumn* c = Grade.Columns()[i];
        // What is exported follows the grid: its visible columns, in its order and with its
        // titles. A column without a field has no value to read and is left out.
        if (c->Visible() && c->Field()) colunas.push_back({c->FieldName(), c->TitleCaption()});
    }
    TFProgresso* progresso = TFProgresso::Inicializar(rtl::Format("Exportando (%d%%)", {0}), 100, false);
    progresso->SetCaption("Exportar");
    try {
        ExportarDados(Dados, colunas, formato, arquivo, [progresso](int p) {
            progresso->SetProgresso(p);
            progresso->SetStatus(rtl::Format("Exportando (%d%%)", {p}));
        });
    } catch (...) {
        // The progress window is freed on both ways out, otherwise a failed export would leave it
        // on the screen.
        ui::Free(progresso);
        throw;
    }
    ui::Free(progresso);
}

void TFormPesquisar::Configurar(db::TDataSet* tabela, const std::string& sqlPesquisa, bool multipla,
                                const std::string& ordem, bool pesquisaAutomatica,
                                const TCampoDestacadoArray& camposDestacados, const TTamanhosPesquisa& tamanhos,
                                const TRegistrosDestacados& registrosDestacados, std::string* sqlResultado,
                                const std::string& nomeTela) {
    tabela_ = tabela;
    // The order is stripped because reabrirComOrdem appends its own "order by", and the conditions
    // of a search have to come before it.
    sqlPesquisa_ = SemOrdenacao(sqlPesquisa);
    multipla_ = multipla;
    ordem_ = ordem;
    // Just the address is kept. The string is changed in aoFechar, so the caller must keep it
    // alive until then.
    sqlResultado_ = sqlResultado;
    secaoGenerica_ = nomeTela;
    // Settings belong to a screen within a database. The section without the database name serves
    // as a fallback when reading; writing goes to the specific section.
    secaoEspecifica_ = nomeBaseDados_.empty() ? nomeTela : nomeBaseDados_ + "." + nomeTela;
    qy_->Close();
    qy_->SQL().SetText(sqlPesquisa);

    // The fields a search can use, in field order; not one the user's rights
    // mask, whose rows would tell the value the grid hides.
    campos_.clear();
    CBCampoPesq->Items().Clear();
    int largura = 0;
    if (tabela)
        for (db::TField* f : tabela->Fields())
            if ((f->FieldKind() == db::TFieldKind::fkData || f->FieldKind() == db::TFieldKind::fkInternalCalc) &&
                !f->ValueHidden()) {
                // campos_ and the items of the list are filled together and share positions, which
                // is how campoEscolhido gets from one to the other. The fields stay the property
                // of tabela, which must outlive the search.
                campos_.push_back(f);
                CBCampoPesq->Items().Add(f->DisplayLabel());
                largura = std::max(largura, LarguraTexto(f->DisplayLabel()));
            }
    // A longer list widens the field list (not past the grid's right edge);
    // the search text gives up the room.
    const int limite = std::max(LarguraCampoPesq, pnGrade->Width() - CBCampoPesq->Left());
    const int nova = std::clamp(largura + 32, LarguraCampoPesq, limite);
    // A longest label of 28 letters measures 7 * 28 + 4 = 200, so the list wants 232 pixels and
    // gains 72. The search text then starts at 248 with 128 pixels and still ends at 376, where it
    // ended before. The gain stops at 120, which leaves the text 80 pixels.
    const int ganho = std::min(nova - LarguraCampoPesq, std::max(0, LarguraPesquisa - 80));
    CBCampoPesq->SetWidth(LarguraCampoPesq + ganho);
    lbPesquisa->SetLeft(CBCampoPesq->Left() + CBCampoPesq->Width() + 8);
    edPesquisa->SetBounds(lbPesquisa->Left(), edPesquisa->Top(), LarguraPesquisa - ganho, edPesquisa->Height());

    rtl::TIniFile ini(ArquivoIniUsuario());
    // Looks in the specific section, then in the generic one, and then takes the default.
    auto ler = [&](const char* chave, const std::string& padrao) {
        return ini.ReadString(secaoEspecifica_, chave, ini.ReadString(secaoGenerica_, chave, padrao));
    };
    const int indice = rtl::StrToIntDef(ler("Pesquisa", "0"), 0);
    // The remembered position may come from a time when the list had more fields, so one out of
    // range falls back to the first.
    if (!campos_.empty()) CBCampoPesq->SetItemIndex(indice >= 0 && indice < static_cast<int>(campos_.size()) ? indice : 0);
    edPesquisa->SetText(ler("TextoPesquisa", ""));
    registroLembrado_ = ler("RegSelecionado", "");
    // Kept to compare later: the remembered row is looked for again only if the search runs with
    // this same text.
    textoLembrado_ = edPesquisa->Text();

    regras_ = registrosDestacados;
    for (size_t i = 0; i < regras_.size(); ++i) {
        // The key carries the position of the rule, so a caller that reorders its rules also moves
        // the remembered choices from one rule to another.
        const std::string chave = "EsconderDestaque_" + std::to_string(i);
        regras_[i].Esconder =
            ini.ReadBool(secaoEspecifica_, chave, ini.ReadBool(secaoGenerica_, chave, regras_[i].Esconder));
    }
    montarLegenda();

    camposDestacados_ = camposDestacados;
    GrdPesquisa->OnGetCellColors = nullptr;
    if (!regras_.empty())
        GrdPesquisa->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                              ui::TFont& fonte) { coresCelula(estado, fundo, fonte); };

    ui::TDBGridOptions o = GrdPesquisa->Options();
    // The bit is set or cleared explicitly, so a window configured again does not keep the
    // multiple selection of its previous use.
    GrdPesquisa->SetOptions(multipla ? (o | ui::dgMultiSelect) : (o & ~ui::dgMultiSelect));

    tamanhos_ = tamanhos;
    automatica_ = pesquisaAutomatica;
    pesquisouAoMostrar_ = false;
    const int qtd = ini.ReadInteger(secaoEspecifica_, "QtdCamposDestacados", 0);
    for (int i = 0; i < qtd; ++i) {
        std::string nome = rtl::Trim(ini.ReadString(secaoEspecifica_, "CampoDestacado_" + std::to_string(i), ""));
        // Names the caller already passed are not added twice, whatever their case, as each entry
        // takes a line in the panel below the grid.
        if (nome.empty()) continue;
        if (std::none_of(camposDestacados_.begin(), camposDestacados_.end(),
                         [&](const std::string& c) { return rtl::SameText(c, nome); }))
            camposDestacados_.push_back(nome);
    }
    larguras_.clear();
    largurasAlteradas_ = false;
    rtl::TStringList chaves;
    ini.ReadSection(secaoEspecifica_, chaves);
    for (int i = 0; i < chaves.Count(); ++i) {
        const std::string& k = chaves[i];
        if (!rtl::StartsText("ColumnGrid_", k)) continue;
        int n = 0;
        // "ColumnGrid_" has 11 characters, so the key ColumnGrid_3 leaves "3" and sets the width
        // of column 3. Keys with anything but a number there are ignored.
        if (rtl::TryStrToInt(k.substr(11), n)) larguras_[n] = ini.ReadInteger(secaoEspecifica_, k, 64);
    }
    aplicarTamanhoMaximo();
}

// The values for parameters already present in the caller's SQL. Each search starts from them and
// adds the one for the typed text, so they have to be set before the first search.
void TFormPesquisar::DefinirParametros(const TParametrosCondicao& parametros) { parametrosPesquisa_ = parametros; }

void TFormPesquisar::DefinirPesquisaInicial(const std::string& nomeCampo, const std::string& texto) {
    std::string nome = nomeCampo;
    // A qualified name such as NF.NUMERO is cut to NUMERO, because the list is compared by field
    // name. It needs campos_, so Configurar must have run; a name not found leaves the chosen
    // field as it was, but the text is still set.
    if (size_t p = nome.rfind('.'); p != std::string::npos) nome = nome.substr(p + 1);
    for (size_t i = 0; i < campos_.size(); ++i)
        if (rtl::SameText(campos_[i]->FieldName(), nome)) {
            CBCampoPesq->SetItemIndex(static_cast<int>(i));
            break;
        }
    edPesquisa->SetText(texto);
    aplicarTamanhoMaximo();
}

void TFormPesquisar::aoMostrar() {
    // The flag is raised before the search, so showing the window again, or a search that fails,
    // does not start a second one by itself.
    if (automatica_ && !pesquisouAoMostrar_) {
        pesquisouAoMostrar_ = true;
        Pesquisar();
    }
    aplicarTamanhoMaximo();
}

void TFormPesquisar::aplicarTamanhoMaximo() {
    // Zero means no limit and stands when tamanhos_ has no entry for the chosen position.
    // Positions are those of the list, from which masked and calculated fields may be missing, not
    // those of the register.
    int maximo = 0;
    const int i = CBCampoPesq->ItemIndex();
    for (const auto& [posicao, tamanho] : tamanhos_)
        if (posicao == i) maximo = tamanho;
    edPesquisa->SetMaxLength(maximo);
}

db::TField* TFormPesquisar::campoEscolhido() const {
    const int i = CBCampoPesq->ItemIndex();
    // Without a valid choice the first field is used; with no field at all the result is null, and
    // Pesquisar then runs the SQL without a text condition.
    if (i < 0 || i >= static_cast<int>(campos_.size())) return campos_.empty() ? nullptr : campos_.front();
    return campos_[static_cast<size_t>(i)];
}

// ---- Searching ----------------------------------------------------------------

void TFormPesquisar::Pesquisar() {
    // The destructor enables the button on every way out, including an exception from opening the
    // query. It is off meanwhile so that a second click cannot start a search inside this one.
    struct TReabilitar {
        ui::TButton* b;
        ~TReabilitar() { b->SetEnabled(true); }
    } reabilitar{BtPesquisar};
    BtPesquisar->SetEnabled(false);

    db::TField* campo = campoEscolhido();
    // Statement and parameters both start again from the configured ones. Building on the previous
    // search would pile up its conditions and bind the text twice.
    std::string sql = sqlPesquisa_;
    parametros_ = parametrosPesquisa_;
    const std::string texto = edPesquisa->Text();
    if (campo && !texto.empty()) {
        // A text is a prefix of the value, or the whole value where the
        // field's Origin asks for equality.
        const bool textual = CampoTextual(*campo);
        // For a text field "AL" finds the values that begin with AL. Numbers, dates and text
        // fields marked for equality must match the whole value.
        const TOperador op =
            textual && !TemMarcaPesquisaIgual(ExpressaoDoCampo(*campo)) ? TOperador::IniciaCom : TOperador::Igual;
        AdicionarCondicao(sql, parametros_, ccAnd,
                          CondicaoCampo(*campo, op, texto, ParametroPesquisa, textual && ConexaoComCharset(bd_),
                                        TLeituraNumero::Digitos));
    }
    // An order given by the caller wins. Otherwise the searched field gives it, or the first
    // column, "1", when that field is calculated and has no column expression to sort by.
    if (ordem_.empty() && campo)
        ordem_ = campo->FieldKind() != db::TFieldKind::fkData ? "1" : ExpressaoOrdem(*campo);
    if (ordem_.empty()) ordem_ = "1";
    sqlConsulta_ = sql;
    // A new search drops the order chosen by clicking a title, so ordemAtual goes back to ordem_.
    ordemColuna_.clear();
    ordemDesc_ = false;

    const auto inicio = std::chrono::steady_clock::now();
    LabelTempo->SetCaption("Aguarde...");
    LabelTempo->Repaint();
    reabrirComOrdem(ordem_);
    LabelTempo->SetCaption("Localizando registro...");
    if (texto == textoLembrado_ && !registroLembrado_.empty()) posicionarRegistroLembrado();
    const double s = SegundosDesde(inicio);
    // The format works on days, so the seconds are divided by 86400: 1.25 s is shown as "Tempo:
    // 01s250ms".
    LabelTempo->SetCaption(rtl::FormatDateTime("\"Tempo: \"ss\"s\"zzz\"ms\"", s / 86400.0));
    // With no rows the focus goes back to the text, ready for another try; otherwise to the grid,
    // where Enter confirms. A window not yet showing cannot take the focus, hence the test below.
    ui::TWinControl* foco = qy_->IsEmpty() ? static_cast<ui::TWinControl*>(edPesquisa) : GrdPesquisa;
    if (Showing() && foco->CanFocus()) foco->SetFocus();
}

void TFormPesquisar::reabrirComOrdem(const std::string& ordem) {
    qy_->Close();
    qy_->SQL().SetText(sqlConsulta_ + "\norder by " + ordem);
    // The parameters come from the statement, so they are bound after the SQL is set and before
    // Open. Every reopening repeats this, which lets a sort or a legend click keep the search in
    // force.
    VincularParametros(qy_->Params(), parametros_);
    try {
        qy_->Open();
    } catch (const db::EIBError& e) {
        // Shown as ever; the log keeps what the server said, and where.
        RegistrarErroPesquisa("Pesquisar (" + secaoGenerica_ + ")", e);
        throw;
    }
    lerAdiante();
}

std::string TFormPesquisar::ordemAtual() const {
    return ordemColuna_.empty() ? ordem_ : ordemColuna_ + (ordemDesc_ ? " desc" : "");
}

void TFormPesquisar::lerAdiante() {
    qy_->DisableControls();
    // Moving 100 rows ahead makes the query fetch them, and First returns to the top. The controls
    // are off so that the grid does not follow the jump; a shorter result simply stops at its end.
    qy_->MoveBy(LinhasAdiantadas);
    qy_->First();
    qy_->EnableControls();
}

void TFormPesquisar::posicionarRegistroLembrado() {
    if (GrdPesquisa->Columns().Count() == 0) return;
    db::TField* primeiro = GrdPesquisa->Columns()[0]->Field();
    if (!primeiro) return;
    const ui::TCursor antes = ui::Screen().Cursor();
    ui::Screen().SetCursor(ui::crHourGlass);
    GrdPesquisa->SetEnabled(false);
    qy_->DisableControls();
    try {
        // Goes row by row, since the remembered value is the text of the first grid column and not
        // a key. The first match wins, ignoring case. When none matches, the whole result has been
        // fetched and the cursor returns to the first row.
        qy_->First();
        while (!qy_->Eof() && !rtl::SameText(primeiro->AsString(), registroLembrado_)) qy_->Next();
        if (qy_->Eof()) qy_->First();
    } catch (...) {
        // The same three steps as the normal ending, since a failed fetch would otherwise leave
        // the grid disabled and the hourglass on.
        qy_->EnableControls();
        GrdPesquisa->SetEnabled(true);
        ui::Screen().SetCursor(antes);
        throw;
    }
    qy_->EnableControls();
    GrdPesquisa->SetEnabled(true);
    ui::Screen().SetCursor(antes);
}

void TFormPesquisar::aposAbrir() {
    // Every field of the register, those the search list leaves out
    // included: the grid shows each as the register does, masks and all.
    for (int i = 0; tabela_ && i < tabela_->FieldCount(); ++i) {
        db::TField* origem = tabela_->Fields()[i];
        if (origem->FieldKind() != db::TFieldKind::fkData && origem->FieldKind() != db::TFieldKind::fkInternalCalc)
            continue;
        // The register and the search SQL are matched by field name. A field the search does not
        // select is skipped, and one that only the search has keeps its own settings.
        db::TField* f = qy_->FindField(origem->FieldName());
        if (!f) continue;
        f->SetDisplayLabel(origem->DisplayLabel());
        f->Visible = origem->Visible;
        f->Origin = origem->Origin;
        f->DisplayWidth = origem->DisplayWidth;
        const TClasseCampo classe = ClasseCampo(*f);
        if (classe == TClasseCampo::Inteiro || classe == TClasseCampo::Decimal) f->DisplayFormat = origem->DisplayFormat;
        // The text events are shared with the register, so a value it masks or translates looks
        // the same in this grid.
        f->OnGetText = origem->OnGetText;
        f->OnSetText = origem->OnSetText;
        if (classe == TClasseCampo::Memo && !f->OnGetText)
            f->OnGetText = [](db::TField& c, std::string& texto, bool) {
                // A grid row has one line, so a memo is shown up to its first line break. This
                // applies only if the register has no formatting of its own.
                texto = c.AsString();
                const size_t fim = texto.find_first_of("\r\n");
                if (fim != std::string::npos) texto.erase(fim);
            };
    }
    // The columns read Visible, the label and the display width copied above, so they are built
    // after the loop.
    montarColunas();
    btnOK->SetEnabled(!qy_->IsEmpty());
    montarCamposDestacados();
    btnExportar->SetEnabled(true);
}

void TFormPesquisar::antesFechar() { btnExportar->SetEnabled(false); }

void TFormPesquisar::montarColunas() {
    auto& cols = GrdPesquisa->Columns();
    // Rebuilt at every opening, sorting and legend clicks included. Widths survive through
    // larguras_, by position among the visible fields.
    cols.Clear();
    for (db::TField* f : qy_->Fields()) {
        if (!f->Visible) continue;
        ui::TColumn* c = cols.Add();
        c->SetFieldName(f->FieldName());
        const int n = c->Index();
        auto w = larguras_.find(n);
        if (w != larguras_.end()) {
            c->SetWidth(w->second);
        } else {
            // A date and time shows 19 characters ("dd/mm/yyyy hh:nn:ss"), a
            // digit narrower than the 7 px of a letter.
            // A text blob has no size of its own: it takes the widest column.
            const bool dataHora = f->DataType() == db::TFieldType::ftDateTime;
            const bool memo = f->DataType() == db::TFieldType::ftMemo;
            // The order of the cases counts: a memo is tested before IsText so that it gets 40
            // characters and not a size. A text of 120 is held to 40 characters and, with a short
            // label, gives 288 pixels; one of 3 labelled "Modelo" gives 54, the label being the
            // wider.
            int chars = f->DisplayWidth > 0 ? f->DisplayWidth
                        : memo              ? 40
                        : f->IsText()       ? f->Size()
                        : dataHora          ? 16
                                            : 10;
            chars = std::clamp(chars, 4, 40);
            c->SetWidth(std::max(LarguraTexto(f->DisplayLabel()), chars * 7) + 8);
        }
    }
}

// ---- Highlighted rows and fields ------------------------------------------------

bool TFormPesquisar::filtrando() const {
    // True while at least one rule hides its rows.
    return std::any_of(regras_.begin(), regras_.end(), [](const TRegistroDestacado& r) { return r.Esconder; });
}

bool TFormPesquisar::linhaVisivel(const db::TDataSet& ds) const {
    for (const auto& r : regras_) {
        if (!r.Esconder) continue;
        const db::TField* f = ds.FindField(r.Campo);
        // One matching rule that hides is enough to drop the row. A rule whose field is not in the
        // result hides nothing.
        if (f && RegraAtende(r, *f)) return false;
    }
    return true;
}

ui::TColor TFormPesquisar::CorRegistro() const {
    ui::TColor cor = ui::clBlack;
    for (const auto& r : regras_) {
        const db::TField* f = qy_->FindField(r.Campo);
        // There is no break, so when several rules match the last one gives the colour. A row with
        // no match is black.
        if (f && RegraAtende(r, *f)) cor = r.Cor;
    }
    return cor;
}

void TFormPesquisar::coresCelula(ui::TGridDrawState estado, ui::TColor& fundo, ui::TFont& fonte) const {
    const ui::TColor cor = CorRegistro();
    if (estado & ui::gdSelected) {
        // The selected row swaps the colours, so its rule is still recognised: a red row becomes
        // white on red, and one without a rule white on black.
        fundo = cor;
        fonte.Color = ui::clWhite;
    } else {
        fonte.Color = cor;
    }
}

void TFormPesquisar::montarLegenda() {
    // Backwards, because freeing a control takes it out of the list and moves down the ones after
    // it.
    for (int i = lbLegenda->ControlCount() - 1; i >= 0; --i) ui::Free(lbLegenda->Controls(i));
    legenda_.clear();
    textosLegenda_.clear();
    for (size_t i = 0; i < regras_.size(); ++i)
        if (!regras_[i].Legenda.empty()) legenda_.push_back(static_cast<int>(i));
    const int n = static_cast<int>(legenda_.size());
    // Each item takes 80 pixels, or what its text needs when it is longer.
    int largura = 0;
    for (int item = 0; item < n; ++item) {
        const TRegistroDestacado& r = regras_[static_cast<size_t>(legenda_[static_cast<size_t>(item)])];
        auto* caixa = ui::Place<ui::TShape>(lbLegenda, this, "", largura + 2, 6, 13, 13);
        caixa->SetBrush({r.Cor, ui::bsSolid});
        auto* texto = ui::Place<ui::TLabel>(lbLegenda, this, "", largura + 18, 6, 60, 13, r.Legenda);
        ui::TFont fonte = texto->Font();
        fonte.Style = r.Esconder ? ui::TFontStyles{ui::fsStrikeOut} : ui::TFontStyles{0};
        texto->SetFont(fonte);
        auto alternar = [this, item](ui::TObject*) { AlternarLegenda(item); };
        caixa->OnDblClick = alternar;
        texto->OnDblClick = alternar;
        textosLegenda_.push_back(texto);
        // A text of 50 pixels needs 74 and takes the minimum of 80; one of 100 takes 124. The next
        // item starts where this one ends.
        largura += std::max(80, 18 + ui::Application().Backend().TextWidth(texto->Font(), r.Legenda) + 6);
    }
    // The legend is as wide as its texts and keeps to the footer's right edge;
    // a legend longer than the room beside the buttons widens the window.
    const int livre = pnRodape->ClientWidth() - 20 - (btnCancelar->Left() + btnCancelar->Width() + 12);
    if (n > 0 && largura > livre) SetClientWidth(ClientWidth() + largura - livre);
    lbLegenda->SetBounds(pnRodape->ClientWidth() - 20 - largura, 8, largura, 25);
    lbLegenda->SetAnchors(ui::akTop | ui::akRight);
    lbLegenda->SetVisible(n > 0);
}

ui::TLabel* TFormPesquisar::TextoLegenda(int item) const {
    return item >= 0 && item < static_cast<int>(textosLegenda_.size()) ? textosLegenda_[static_cast<size_t>(item)]
                                                                         : nullptr;
}

void TFormPesquisar::AlternarLegenda(int item) {
    if (item < 0 || item >= static_cast<int>(legenda_.size())) return;
    TRegistroDestacado& r = regras_[static_cast<size_t>(legenda_[static_cast<size_t>(item)])];
    // Reverses the rule in place. The existing label is restyled, and not rebuilt by
    // montarLegenda, because that would free the very control whose double click may be running
    // this method.
    r.Esconder = !r.Esconder;
    ui::TLabel* texto = textosLegenda_[static_cast<size_t>(item)];
    ui::TFont fonte = texto->Font();
    fonte.Style = r.Esconder ? (fonte.Style | ui::fsStrikeOut) : (fonte.Style & ~ui::fsStrikeOut);
    texto->SetFont(fonte);
    // The rows are fetched again with the rules now in force.
    if (qy_->Active()) reabrirComOrdem(ordemAtual());
}

void TFormPesquisar::montarCamposDestacados() {
    for (int i = pnCamposDestacados->ControlCount() - 1; i >= 0; --i) {
        ui::TControl* c = pnCamposDestacados->Controls(i);
        // Each value is detached from the data source before it is freed, so that the source keeps
        // no link to it.
        if (auto* t = dynamic_cast<ui::TDBText*>(c)) t->SetDataSource(nullptr);
        ui::Free(c);
    }
    int n = 0;
    for (const std::string& nome : camposDestacados_) {
        db::TField* f = qy_->Active() ? qy_->FindField(nome) : nullptr;
        // A name the result does not have takes no line: n grows only for fields shown, and the
        // lines stay together.
        if (!f) continue;
        const std::string texto = f->DisplayLabel() + ":";
        const int largura = LarguraTexto(texto);
        ui::Place<ui::TLabel>(pnCamposDestacados, this, "", 0, 21 * n + 4, largura, 13, texto);
        auto* valor = ui::Place<ui::TDBText>(pnCamposDestacados, this, "", largura + 4, 21 * n + 4,
                                             std::max(0, pnCamposDestacados->ClientWidth() - largura - 4), 13);
        valor->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
        ui::TFont fonte = valor->Font();
        fonte.Style |= ui::fsBold;
        valor->SetFont(fonte);
        valor->SetDataSource(&DSPesquisa);
        valor->SetDataField(f->FieldName());
        ++n;
    }
    // Each field takes 21 pixels, so three give 63. With none the height is 0 and the grid fills
    // the space.
    pnCamposDestacados->SetHeight(21 * n);
}

// ---- Sorting and the column menu ------------------------------------------------

void TFormPesquisar::TituloClicado(int coluna) {
    if (coluna < 0 || coluna >= GrdPesquisa->Columns().Count() || !qy_->Active()) return;
    db::TField* f = GrdPesquisa->Columns()[coluna]->Field();
    // A masked column does not order the rows: their order would rank the
    // values it hides.
    if (!f || f->ValueHidden()) return;
    const std::string ordem = ExpressaoOrdem(*f);
    // Computed before ordemColuna_ changes, since it compares with the previous column. Repeated
    // clicks on one title go ascending, descending, ascending; another title starts ascending.
    ordemDesc_ = ordem == ordemColuna_ && !ordemDesc_;
    ordemColuna_ = ordem;
    reabrirComOrdem(ordemAtual());
}

void TFormPesquisar::TituloClicadoDireita(int coluna) {
    // Cleared first, so that a click outside the columns leaves no field from an earlier one. The
    // mark stays off in that case and the menu takes the selected column.
    campoMenu_.clear();
    if (coluna < 0 || coluna >= GrdPesquisa->Columns().Count()) return;
    campoMenu_ = GrdPesquisa->Columns()[coluna]->FieldName();
    colunaClicada_ = true;
}

void TFormPesquisar::ReverterColunas() {
    rtl::TIniFile ini(ArquivoIniUsuario());
    rtl::TStringList chaves;
    ini.ReadSection(secaoEspecifica_, chaves);
    for (int i = 0; i < chaves.Count(); ++i)
        if (rtl::StartsText("ColumnGrid_", chaves[i])) ini.DeleteKey(secaoEspecifica_, chaves[i]);
    // The saved keys and the widths in memory go together. Reopening then builds the columns with
    // calculated widths, and the cleared flag keeps a later OK from saving them as chosen by the
    // user.
    larguras_.clear();
    largurasAlteradas_ = false;
    if (qy_->Active()) reabrirComOrdem(ordemAtual());
}

void TFormPesquisar::DestacarColuna() {
    if (campoMenu_.empty()) return;
    auto it = std::find_if(camposDestacados_.begin(), camposDestacados_.end(),
                           [&](const std::string& c) { return rtl::SameText(c, campoMenu_); });
    // Works as a switch: a field already shown below the grid leaves it, another is added at the
    // end. The list reaches the INI when the window is confirmed with OK.
    if (it != camposDestacados_.end())
        camposDestacados_.erase(it);
    else
        camposDestacados_.push_back(campoMenu_);
    montarCamposDestacados();
}

// ---- Export -----------------------------------------------------------------------

void TFormPesquisar::Exportar() {
    if (!qy_->Active() || !SaveDialog1->Execute()) return;
    ExportarGrade(*GrdPesquisa, *qy_, *SaveDialog1);
}

// ---- Confirming and closing -------------------------------------------------------

void TFormPesquisar::gravarConfiguracoes() {
    // The changes stay in memory until UpdateFile writes them all at once.
    rtl::TMemIniFile ini(ArquivoIniUsuario());
    ini.WriteInteger(secaoEspecifica_, "Pesquisa", CBCampoPesq->ItemIndex());
    ini.WriteString(secaoEspecifica_, "TextoPesquisa", edPesquisa->Text());
    std::string registro;
    // The value of the first column in the current row, the same column posicionarRegistroLembrado
    // compares. The query must still be open here.
    if (GrdPesquisa->Columns().Count() > 0)
        if (db::TField* f = GrdPesquisa->Columns()[0]->Field()) registro = f->AsString();
    ini.WriteString(secaoEspecifica_, "RegSelecionado", registro);
    // Widths are saved only after the user has changed one, and then for all the columns. Until
    // then they go on being calculated from the fields.
    if (largurasAlteradas_)
        for (int i = 0; i < GrdPesquisa->Columns().Count(); ++i)
            ini.WriteInteger(secaoEspecifica_, "ColumnGrid_" + std::to_string(i), GrdPesquisa->Columns()[i]->Width());
    for (size_t i = 0; i < regras_.size(); ++i)
        ini.WriteBool(secaoEspecifica_, "EsconderDestaque_" + std::to_string(i), regras_[i].Esconder);
    // The count limits what Configurar reads back, so entries left over from a longer list do no
    // harm.
    ini.WriteInteger(secaoEspecifica_, "QtdCamposDestacados", static_cast<int>(camposDestacados_.size()));
    for (size_t i = 0; i < camposDestacados_.size(); ++i)
        ini.WriteString(secaoEspecifica_, "CampoDestacado_" + std::to_string(i), camposDestacados_[i]);
    ini.UpdateFile();
    textoLembrado_ = edPesquisa->Text();
    registroLembrado_ = registro;
}

void TFormPesquisar::BtnOKClick() {
    // Saved before the modal result is set, while the current row can still be read.
    gravarConfiguracoes();
    SetModalResult(ui::mrOk);
}

std::string TFormPesquisar::condicaoLinha() {
    std::string r;
    if (!tabela_) return r;
    for (db::TField* chave : tabela_->Fields()) {
        // Tag 1 marks the key fields of the register. A key of two fields gives "A = 1 and B = 2";
        // with no key marked, or none in the result, the text is empty and the caller has to
        // handle that.
        if (chave->Tag != 1) continue;
        db::TField* valor = qy_->FindField(chave->FieldName());
        if (!valor) continue;
        if (!r.empty()) r += " and ";
        // A null key needs "is null", since a comparison with null is never true in SQL.
        r += ExpressaoDoCampo(*chave) + (valor->IsNull() ? " is null" : " = " + LiteralCondicao(*valor));
    }
    return r;
}

std::string TFormPesquisar::condicaoResultado() {
    if (ModalResult() == ui::mrOk && qy_->Active() && !qy_->IsEmpty()) {
        ui::TBookmarkList& selecionadas = GrdPesquisa->SelectedRows();
        if (multipla_ && selecionadas.Count() > 0) {
            std::string r;
            const db::TBookmark atual = qy_->GetBookmark();
            qy_->DisableControls();
            for (int i = 0; i < selecionadas.Count(); ++i) {
                // A marked row may be gone after the query was reopened, for instance with a rule
                // that now hides it, and is then skipped.
                if (!qy_->BookmarkValid(selecionadas[i])) continue;
                qy_->GotoBookmark(selecionadas[i]);
                const std::string c = condicaoLinha();
                if (c.empty()) continue;
                r += (r.empty() ? "" : " or ") + c;
            }
            if (qy_->BookmarkValid(atual)) qy_->GotoBookmark(atual);
            qy_->EnableControls();
            // The rows 5 and 9 give "(ID = 5 or ID = 9)". The parentheses keep the alternatives
            // together when aoFechar joins them to the caller's conditions with "and". If no
            // marked row gave a condition, the current row is used below.
            if (!r.empty()) return "(" + r + ")";
        }
        std::string r = condicaoLinha();
        if (!r.empty()) return r;
    }
    // Matches no row: the register then shows nothing.
    if (tabela_ && tabela_->FieldCount() > 0) return ExpressaoDoCampo(*tabela_->Fields()[0]) + " is null";
    return "1 = 0";
}

void TFormPesquisar::aoFechar() {
    // The condition is read from the rows and the selection, so it is taken before the query
    // closes. The pointer is then cleared, so closing again cannot add a second condition.
    if (sqlResultado_) AdicionarCondicao(*sqlResultado_, ccAnd, condicaoResultado());
    sqlResultado_ = nullptr;
    qy_->Close();
    SalvarPosicaoForm(*this);
}

bool PesquisarSelecao(db::TIBQuery& Consulta, db::TIBTransaction& Transacao, const std::string& SQL, bool Multipla,
                      const std::vector<TRegistroDestacado>& Regras, const std::string& Titulo,
                      const std::string& Ordem, const std::string& NomeTela) {
    // A query without a database gets the application's. The transaction is moved to it before the
    // query, and the query is closed first because it cannot change database while open.
    db::TIBDatabase* bd = Consulta.Database() ? Consulta.Database() : GetBancoDados();
    if (Consulta.Database() != bd) {
        Consulta.Close();
        Transacao.SetDefaultDatabase(bd);
        Consulta.SetDatabase(bd);
    }
    // Starts as a copy of SQL and is completed by the window as it closes. It is declared before
    // the form so that it outlives it.
    std::string resultado = SQL;
    auto* f = new TFormPesquisar(nullptr, NomeBaseDados(), bd);
    ui::TModalResult r = ui::mrNone;
    try {
        f->Configurar(&Consulta, SQL, Multipla, Ordem, false, {}, {}, Regras, &resultado, NomeTela);
        if (!Titulo.empty()) f->SetCaption(Titulo);
        r = f->ShowModal();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    // Without OK the narrowed SQL is discarded and the caller's query keeps its own text.
    if (r != ui::mrOk) return false;
    Consulta.Close();
    Consulta.SQL().SetText(resultado);
    NovaLeitura(Transacao);
    Consulta.Open();
    return true;
}

bool EscolherNotaFiscal(db::TIBDatabase* BancoDados, int& IDNotaFiscal) {
    db::TIBTransaction tr(BancoDados);
    db::TIBQuery consulta(BancoDados, &tr);
    // The fields are created by hand because the window needs their labels, types and Origin
    // before any query has run. The prefix "NF." must be the alias used in the SQL below.
    for (const auto& [campo, tipo, tam, rotulo] :
         {std::tuple{"ID_NOTAFISCAL", db::TFieldType::ftInteger, 0, "ID"},
          std::tuple{"MODELO", db::TFieldType::ftString, 3, "Modelo"},
          std::tuple{"SERIE", db::TFieldType::ftString, 4, "Série"},
          std::tuple{"NUMERO", db::TFieldType::ftInteger, 0, "Número"},
          std::tuple{"DATAEMISSAO", db::TFieldType::ftDate, 0, "Emissão"},
          std::tuple{"NOME_DESTINATARIO", db::TFieldType::ftString, 120, "Destinatário"}})
        AdicionarCampo(consulta, campo, tipo, tam, rotulo)->Origin = std::string("NF.") + campo;
    // Marks the key, from which condicaoLinha builds the condition that identifies the chosen
    // invoice.
    consulta.FieldByName("ID_NOTAFISCAL")->Tag = 1;
    // A cancelled search and a choice that no longer returns a row both give false, and
    // IDNotaFiscal keeps the value the caller had.
    if (!PesquisarSelecao(consulta, tr,
                          "select NF.ID_NOTAFISCAL, NF.MODELO, NF.SERIE, NF.NUMERO, NF.DATAEMISSAO, NF.NOME_DESTINATARIO\n"
                          "from NOTASFISCAIS NF",
                          false, {}, "Notas fiscais", "", "NotasFiscais") ||
        consulta.IsEmpty())
        return false;
    IDNotaFiscal = consulta.FieldByName("ID_NOTAFISCAL")->AsInteger();
    return true;
}

}  // namespace quarv
