/*
 * Connects the report preview to the outside: it lists the printers, sends the previewed report by
 * e-mail as a PDF, and shows the dialog that edits a print job. NovaVisualizacao ties these
 * together by hanging the e-mail and print set-up handlers on a new preview. A print job travels
 * through Mostrar into the controls and back through Ler, and both rely on the order of the lists
 * defined here.
 */
#include "framework/UnitVisualizaRelatorio.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "framework/RelatorioDados.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {

// Account 2 serves the older layouts' previews.
constexpr int ContaEmailVisualizacao = 2;

// Reads one printer name per line and skips blank lines. If the command cannot be started the list
// is empty, which callers see as a system without printers.
std::vector<std::string> ImpressorasCups() {
    std::vector<std::string> lista;
    // A fixed command line: nothing of the user's reaches the shell.
    FILE* p = ::popen("lpstat -e 2>/dev/null", "r");
    if (!p) return lista;
    char linha[512];
    while (std::fgets(linha, sizeof linha, p)) {
        std::string nome = rtl::Trim(linha);
        if (!nome.empty()) lista.push_back(nome);
    }
    ::pclose(p);
    return lista;
}

// Holds the function that lists printers, shared by the setter and ListarImpressoras. It starts as
// the CUPS one and is created on first use.
TListaImpressoras& ListaImpressoras() {
    static TListaImpressoras l = ImpressorasCups;
    return l;
}

}  // namespace

// An empty function restores the CUPS listing, so the stored one can be called without a check.
void SetListaImpressoras(TListaImpressoras lista) { ListaImpressoras() = lista ? std::move(lista) : ImpressorasCups; }
std::vector<std::string> ListarImpressoras() { return ListaImpressoras()(); }

// Asks for the recipients first, so a cancel there costs no account lookup. The password is asked
// for only when the account has none stored, and if it is still empty nothing is sent. The title
// serves as the subject and, made valid as a file name, as the name of the PDF.
bool EnviarVisualizacaoPorEmail(const report::TPreparedReport& relatorio, db::TIBDatabase* bd) {
    std::string principal;
    std::vector<std::string> copias;
    if (!PerguntarDestinatarios({}, principal, copias)) return false;
    const TSMTP smtp = SMTPDaConta(*GetContasEmail(ContaEmailVisualizacao, bd));
    std::string senha = smtp.Password;
    if (senha.empty()) ui::PasswordQuery("Enviar e-mail", "Senha do SMTP", senha);
    if (senha.empty()) return false;
    return EnviarRelatorioSMTP(smtp, senha, principal, copias, relatorio.Title, {}, relatorio,
                               NomeArquivoValido(relatorio.Title) + ".pdf");
}

namespace {

// The choices of the set-up's lists, in their order: text shown and value.
struct TBandeja {
    const char* Texto;
    const char* Nome;
};
// Mostrar finds an entry by its Nome and Ler returns the Nome at the chosen position, so entries
// can be added or moved. The empty name must stay first, because item 0 is also the fallback.
constexpr TBandeja Bandejas[] = {{"Padrão da impressora", ""}, {"Seleção automática", "auto"},
                                 {"Principal", "main"},        {"Alimentação manual", "manual"},
                                 {"Bandeja 1", "tray-1"},      {"Bandeja 2", "tray-2"},
                                 {"Bandeja 3", "tray-3"},      {"Envelope", "envelope"}};
// Unlike the trays, these three lists are tied to enums by position: Ler casts the item index to
// TPrintColor, TPrintQuality or TPrintDuplex. Their order must match the enum values.
constexpr const char* Cores[] = {"Padrão da impressora", "Colorida", "Monocromática"};
constexpr const char* Qualidades[] = {"Padrão da impressora", "Rascunho", "Normal", "Alta"};
constexpr const char* FrenteVerso[] = {"Padrão da impressora", "Só frente", "Virar na borda longa",
                                       "Virar na borda curta"};

// Takes the array by reference so that its length is known, and leaves the first item, the
// printer's default, selected.
template <size_t N>
void Preencher(ui::TComboBox* c, const char* const (&itens)[N]) {
    for (const char* i : itens) c->Items().Add(i);
    c->SetItemIndex(0);
}

}  // namespace

TFormConfiguraImpressao::TFormConfiguraImpressao(ui::TComponent* owner, const std::vector<std::string>& impressoras)
    : ui::TForm(owner) {
    SetName("FormConfiguraImpressao");
    SetCaption("Configurar Impressão");
    SetClientWidth(380);
    SetClientHeight(300);
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    auto rotulo = [this](ui::TWinControl* pai, const char* nome, const char* texto, int esquerda, int topo,
                         int largura) {
        // Labels sit 3 pixels lower than the given top, so a label and its control can be given
        // the same row.
        return ui::Place<ui::TLabel>(pai, this, nome, esquerda, topo + 3, largura, 15, texto);
    };
    auto lista = [this](const char* nome, int topo) {
        auto* c = ui::Place<ui::TComboBox>(this, this, nome, 112, topo, 256, 21);
        c->SetStyle(ui::csDropDownList);
        return c;
    };
    lblImpressora = rotulo(this, "lblImpressora", "Impressora:", 12, 12, 96);
    cbImpressora = lista("cbImpressora", 12);
    for (const auto& i : impressoras) cbImpressora->Items().Add(i);
    lblCopias = rotulo(this, "lblCopias", "Cópias:", 12, 42, 96);
    seCopias = ui::Place<ui::TSpinEdit>(this, this, "seCopias", 112, 42, 60, 21);
    seCopias->SetMinValue(1);
    seCopias->SetMaxValue(999);
    seCopias->SetValue(1);
    cbAgrupar = ui::Place<ui::TCheckBox>(this, this, "cbAgrupar", 188, 44, 180, 17, "Agrupar cópias");
    cbAgrupar->SetChecked(true);

    gbPaginas = ui::Place<ui::TGroupBox>(this, this, "gbPaginas", 12, 72, 356, 54, "Intervalo de páginas");
    rbTodas = ui::Place<ui::TRadioButton>(gbPaginas, this, "rbTodas", 10, 8, 70, 17, "Todas");
    rbTodas->SetChecked(true);
    rbPaginas = ui::Place<ui::TRadioButton>(gbPaginas, this, "rbPaginas", 90, 8, 70, 17, "Páginas");
    sePaginaInicial = ui::Place<ui::TSpinEdit>(gbPaginas, this, "sePaginaInicial", 164, 6, 60, 21);
    lblAte = rotulo(gbPaginas, "lblAte", "a", 232, 6, 16);
    sePaginaFinal = ui::Place<ui::TSpinEdit>(gbPaginas, this, "sePaginaFinal", 252, 6, 60, 21);
    for (ui::TSpinEdit* s : {sePaginaInicial, sePaginaFinal}) {
        s->SetMinValue(1);
        s->SetMaxValue(9999);
        // Set before OnChange is attached, so this first value cannot switch the choice from
        // "Todas" to "Páginas".
        s->SetValue(1);
        // Typing a page chooses the range.
        s->OnChange = [this](ui::TObject*) { rbPaginas->SetChecked(true); };
    }

    lblBandeja = rotulo(this, "lblBandeja", "Bandeja:", 12, 134, 96);
    cbBandeja = lista("cbBandeja", 134);
    for (const TBandeja& b : Bandejas) cbBandeja->Items().Add(b.Texto);
    cbBandeja->SetItemIndex(0);
    lblCor = rotulo(this, "lblCor", "Cor:", 12, 162, 96);
    cbCor = lista("cbCor", 162);
    Preencher(cbCor, Cores);
    lblQualidade = rotulo(this, "lblQualidade", "Qualidade:", 12, 190, 96);
    cbQualidade = lista("cbQualidade", 190);
    Preencher(cbQualidade, Qualidades);
    lblFrenteVerso = rotulo(this, "lblFrenteVerso", "Frente e verso:", 12, 218, 96);
    cbFrenteVerso = lista("cbFrenteVerso", 218);
    Preencher(cbFrenteVerso, FrenteVerso);

    BtOK = ui::Place<ui::TButton>(this, this, "BtOK", 196, 262, 80, 25, "&OK");
    BtOK->SetDefault(true);
    BtOK->ModalResult = ui::mrOk;
    BtCancelar = ui::Place<ui::TButton>(this, this, "BtCancelar", 288, 262, 80, 25, "&Cancelar");
    BtCancelar->Cancel = true;
    BtCancelar->ModalResult = ui::mrCancel;
}

void TFormConfiguraImpressao::Mostrar(const report::TPrintJob& t) {
    // A printer that is not in the list gives -1 and leaves nothing selected, and
    // EscolherImpressora does not accept OK in that state.
    cbImpressora->SetItemIndex(cbImpressora->Items().IndexOf(t.Printer));
    seCopias->SetValue(t.Copies < 1 ? 1 : t.Copies);
    cbAgrupar->SetChecked(t.Collate);
    const bool intervalo = t.FirstPage > 0 || t.LastPage > 0;
    sePaginaInicial->SetValue(std::max(t.FirstPage, 1));
    // A job with a first page and no last one shows a single page: 3 and 0 become 3 to 3. With 0
    // and 5 the range shown is 1 to 5.
    sePaginaFinal->SetValue(t.LastPage > 0 ? t.LastPage : std::max(t.FirstPage, 1));
    (intervalo ? rbPaginas : rbTodas)->SetChecked(true);
    // A tray name that matches no entry stays on the printer's default.
    cbBandeja->SetItemIndex(0);
    for (size_t i = 0; i < std::size(Bandejas); ++i)
        if (t.PaperSource == Bandejas[i].Nome) cbBandeja->SetItemIndex(static_cast<int>(i));
    cbCor->SetItemIndex(static_cast<int>(t.Color));
    cbQualidade->SetItemIndex(static_cast<int>(t.Quality));
    cbFrenteVerso->SetItemIndex(static_cast<int>(t.Duplex));
}

// Fills a copy and assigns it at the end, so a refused range leaves the caller's job untouched.
// Starting from t keeps the job's settings that have no control here.
bool TFormConfiguraImpressao::Ler(report::TPrintJob& t, int paginas) const {
    report::TPrintJob n = t;
    n.Printer = cbImpressora->Text();
    n.Copies = seCopias->Value();
    n.Collate = cbAgrupar->Checked();
    // Zero in both means no range, which is how Mostrar recognises "Todas".
    n.FirstPage = n.LastPage = 0;
    if (rbPaginas->Checked()) {
        n.FirstPage = sePaginaInicial->Value();
        n.LastPage = sePaginaFinal->Value();
        // With paginas at 0 the length of the report is unknown and just the order of the two
        // pages is checked. For a report of 10 pages, 8 to 12 is refused, and so is 5 to 3.
        if (n.FirstPage > n.LastPage || (paginas > 0 && n.LastPage > paginas)) {
            ui::MessageDlg(paginas > 0 ? rtl::Format("Intervalo de páginas inválido: o relatório tem %d página(s).",
                                                     {paginas})
                                       : std::string("Intervalo de páginas inválido."),
                           ui::mtError, ui::mbOK);
            return false;
        }
    }
    // An index of -1, nothing selected, counts as the first item here and in the three lines
    // below, so the table is not read out of range.
    n.PaperSource = Bandejas[std::max(cbBandeja->ItemIndex(), 0)].Nome;
    n.Color = static_cast<report::TPrintColor>(std::max(cbCor->ItemIndex(), 0));
    n.Quality = static_cast<report::TPrintQuality>(std::max(cbQualidade->ItemIndex(), 0));
    n.Duplex = static_cast<report::TPrintDuplex>(std::max(cbFrenteVerso->ItemIndex(), 0));
    t = n;
    return true;
}

// Returns true only when the dialog was confirmed, a printer is selected and Ler accepted the
// range. In the other cases trabalho keeps its values.
bool EscolherImpressora(report::TPrintJob& trabalho, int paginas) {
    auto* f = new TFormConfiguraImpressao(nullptr, ListarImpressoras());
    f->Mostrar(trabalho);
    bool escolheu = false;
    // An exception while the dialog is open still frees the form before it goes on to the caller.
    try {
        f->AfterConstruction();
        if (f->ShowModal() == ui::mrOk && f->cbImpressora->ItemIndex() >= 0) escolheu = f->Ler(trabalho, paginas);
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return escolheu;
}

report::TFormVisualizaRelatorio* NovaVisualizacao(ui::TComponent* owner,
                                                  std::shared_ptr<const report::TPreparedReport> relatorio,
                                                  db::TIBDatabase* bd) {
    auto* f = new report::TFormVisualizaRelatorio(owner, std::move(relatorio));
    // The handler keeps the plain bd pointer, so the database object must live as long as the
    // preview can send e-mail.
    f->OnEnviarEmail = [bd](report::TFormVisualizaRelatorio& v) { EnviarVisualizacaoPorEmail(v.Relatorio(), bd); };
    // The job edited is the preview's own Trabalho, so confirmed choices last for its later
    // prints. The number of pages goes along so that Ler can check the range.
    f->OnConfigurarImpressao = [](report::TFormVisualizaRelatorio& v) {
        // Confirmed: the choices go with the preview's jobs, and the pages
        // print at once when the preview asks for it.
        if (EscolherImpressora(v.Trabalho, static_cast<int>(v.Relatorio().Pages.size())) && v.ImprimirAposConfigurar)
            v.Imprimir();
    };
    return f;
}

}  // namespace quarv
