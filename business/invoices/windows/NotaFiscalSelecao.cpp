/*
 * Lets the user pick one fiscal note by id, or a series and number range for paper notes, and
 * sends it to the matching printer. The model in FrameModeloDF steers everything: it decides which
 * controls show and which branch VisualizaImprime takes. The choices come from two settings
 * stores, the machine's and the user's, read in NovaSelecao and written back to the user's one
 * after a print has gone through. The note filter looks up the recipient's name for a typed id,
 * and the generation dialog can fill in the model and id of the note it made.
 */
#include "business/invoices/windows/NotaFiscalSelecao.h"

#include "business/invoices/windows/GerarNotaFiscalDialog.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "common/UnitDados.h"
#include "business/invoices/windows/NotaFiscalPapel.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/InterfacesNotasFiscais.h"
#include "framework/ModeloDFFrame.h"
#include "fiscal/nfse/printouts/ImpressaoDANFSEDados.h"
#include "fiscal/printouts/ImpressaoDANFEDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// ---------------------------------------------------------------- the note filter

TframeFiltroNotaFiscal::TframeFiltroNotaFiscal(ui::TComponent* AOwner) : TFrameFiltroCampoEstrangeiro(AOwner) {
    // The register's module for its search window.
    auto* dm = ui::New<TDMNotasFiscais>(this);
    Inicializar("Nota Fiscal", dm, "ID_NOTAFISCAL", "NOME_DESTINATARIO", "00000");
    // The name is a result of the id, filled by BuscarPorCodigo, so it cannot be typed and takes
    // the grey of a button face.
    edDescricao->SetReadOnly(true);
    edDescricao->SetColor(ui::clBtnFace);
    btnPesquisar->SetHint("Pesquisar");
}

// The name starts empty and is filled just when a row comes back, so an id of zero or less, or one
// with no note, clears the old name. The text is set inside SemAlteracao, and the listener is
// called afterwards by hand, when id and name already agree.
void TframeFiltroNotaFiscal::BuscarPorCodigo() {
    std::string nome;
    const int id = GetCodigo();
    if (id > 0)
        ConsultarLinhas(
            "select NF.NOME_DESTINATARIO from NOTASFISCAIS NF where NF.ID_NOTAFISCAL = :ID_NOTAFISCAL",
            [&](db::TIBSQL& q) { q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id); },
            [&](db::TIBSQL& q) { nome = q.Fields(0)->AsString(); });
    SemAlteracao([&] { edDescricao->SetText(nome); });
    if (FOnAlterar) FOnAlterar(this);
}

// ---------------------------------------------------------------- the selection

namespace {

const char* const Secao = "FormSENotaFiscal";

// Whatever is not listed here counts as paper, an empty model included, and so shows the series,
// range and layout controls.
bool eletronico(const std::string& m) { return m == "55" || m == "65" || m == "3E"; }

}  // namespace

TFormSENotaFiscal::TFormSENotaFiscal(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSENotaFiscal");
    SetCaption("Nota fiscal - Seleção");
    SetClientWidth(520);
    SetClientHeight(250);
    auto* sb = SbSelecao;
    btnGerarNF = ui::Place<ui::TButton>(sb, this, "btnGerarNF", 8, 8, 130, 25, "Gerar &nota fiscal");
    btnGerarNF->OnClick = [this](ui::TObject*) { btnGerarNFClick(); };
    FrameNF = ColocarFrame<TframeFiltroNotaFiscal>(sb, this, "FrameNF", 8, 40);
    // Each row is placed from the height of the frame above it, so a taller filter frame pushes
    // the rest down without other numbers changing.
    int y = FrameNF->Top() + FrameNF->Height() + 6;
    FrameModeloDF = ColocarFrame<TFrameModeloDF>(sb, this, "FrameModeloDF", 8, y, 390);
    FrameModeloDF->SetOnAlterar([this](ui::TObject*) { FrameModeloDFChange(); });
    y += FrameModeloDF->Height() + 6;
    lbSerie = ui::Place<ui::TLabel>(sb, this, "lbSerie", 8, y + 4, 40, 15, "Série:");
    edSerie = ui::Place<ui::TEdit>(sb, this, "edSerie", 52, y, 40, 21);
    edSerie->SetMaxLength(3);
    lbNumero = ui::Place<ui::TLabel>(sb, this, "lbNumero", 110, y + 4, 50, 15, "Número");
    lbInicial = ui::Place<ui::TLabel>(sb, this, "lbInicial", 166, y + 4, 40, 15, "Inicial:");
    edNotaInicial = ui::Place<TEdicaoNumero>(sb, this, "edNotaInicial", 210, y, 70, 21);
    edNotaInicial->SetDisplayFormat("0000000");
    lbFinal = ui::Place<ui::TLabel>(sb, this, "lbFinal", 292, y + 4, 34, 15, "Final:");
    edNotaFinal = ui::Place<TEdicaoNumero>(sb, this, "edNotaFinal", 330, y, 70, 21);
    edNotaFinal->SetDisplayFormat("0000000");
    y += 28;
    lbLayoutNF = ui::Place<ui::TLabel>(sb, this, "lbLayoutNF", 8, y + 4, 76, 15, "Mod. Layout:");
    cbLayoutNF = ui::Place<ui::TComboBox>(sb, this, "cbLayoutNF", 88, y, 160, 21);
    cbLayoutNF->SetStyle(ui::csDropDownList);
    for (const char* l : {"Modelo 1", "Modelo 2", "Modelo 3", "Modelo 4", "Layout Personalizado"}) cbLayoutNF->Items().Add(l);
    cbLayoutNF->OnChange = [this](ui::TObject*) { cbLayoutNFChange(); };
    y += 28;
    lbArquivoLayout = ui::Place<ui::TLabel>(sb, this, "lbArquivoLayout", 8, y + 4, 76, 15, "Layout:");
    edLayoutNF = ui::Place<ui::TEdit>(sb, this, "edLayoutNF", 88, y, 280, 21);
    edLayoutNF->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_RETURN) {
            k = 0;
            SelectNext(edLayoutNF, true, true);
        }
    };
    btnLayoutNF = ui::Place<ui::TSpeedButton>(sb, this, "btnLayoutNF", 372, y, 23, 21, "...");
    btnLayoutNF->OnClick = [this](ui::TObject*) {
        ui::TOpenDialog d(this);
        d.DefaultExt = "lnf";
        d.Filter = "Layout Nota Fiscal (*.lnf)|*.lnf|Todos os Arquivos (*.*)|*.*";
        d.FileName = edLayoutNF->Text();
        if (d.Execute()) edLayoutNF->SetText(d.FileName);
    };
    OnActivate = [this](ui::TObject*) { FormActivate(); };
    // This has to stay last: NovaSelecao writes to the controls made above. Called from a
    // constructor, it resolves to this class's own version.
    NovaSelecao();
}

// Asked at each activation and not once in the constructor, so the button follows a form class
// that becomes available after this window was built.
void TFormSENotaFiscal::FormActivate() { btnGerarNF->SetEnabled(ClasseFormNotasFiscais() != nullptr); }

void TFormSENotaFiscal::FrameModeloDFChange() {
    const bool papel = !eletronico(FrameModeloDF->GetModelo());
    // The element type is spelled out because the pointers are of different classes, from which no
    // common type could be deduced.
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lbSerie, edSerie, lbNumero, lbInicial, edNotaInicial,
                                                                 lbFinal, edNotaFinal, lbLayoutNF, cbLayoutNF,
                                                                 lbArquivoLayout, edLayoutNF, btnLayoutNF})
        c->SetVisible(papel);
}

void TFormSENotaFiscal::cbLayoutNFChange() {
    // Index 4 is the last of the five entries, "Layout Personalizado"; 0 to 3 are the built-in
    // forms, which need no file.
    const bool personalizado = cbLayoutNF->ItemIndex() == 4;
    edLayoutNF->SetEnabled(personalizado);
    lbArquivoLayout->SetEnabled(personalizado);
    btnLayoutNF->SetEnabled(personalizado);
    // The custom layout chosen with no file yet: the one a new selection
    // offers, as the user would otherwise have to find it.
    if (personalizado && rtl::Trim(edLayoutNF->Text()).empty()) edLayoutNF->SetText(LayoutOferecido());
}

// Each read takes the previous result as its default, so the last setting that exists wins. With
// only the machine's [Padrao] LayoutNF present, that path comes through the two later reads
// unchanged.
std::string TFormSENotaFiscal::LayoutOferecido() {
    std::string arquivo = ArquivoLayoutNF("Modelo001.lnf");
    arquivo = GetIniFile2().ReadString("Padrao", "LayoutNF", arquivo);
    arquivo = GetIniFile().ReadString("Padrao", "LayoutNF", arquivo);
    return GetIniFile().ReadString(Secao, "edLayoutNF", arquivo);
}

void TFormSENotaFiscal::NovaSelecao() {
    TFormMSelecRel::NovaSelecao();
    FrameNF->Clear();
    edNotaInicial->SetValor(0, false);
    edNotaFinal->SetValor(0, false);
    rtl::TCustomIniFile& usuario = GetIniFile();
    rtl::TCustomIniFile& maquina = GetIniFile2();
    FrameModeloDF->SetModelo(usuario.ReadString(Secao, "FrameModeloDF", "55"));
    // Run directly, so that the visible controls fit the model whether or not SetModelo raises the
    // frame's change event.
    FrameModeloDFChange();
    edSerie->SetText(usuario.ReadString(Secao, "edSerie", "1"));
    // The same chain of defaults as for the layout file. With 1 on the machine, nothing in the
    // user's [Padrao] and 2 in this window's section, the result is 2; without that last entry it
    // is 1.
    int indice = maquina.ReadInteger("Padrao", "ModeloFormNF", 0);
    indice = usuario.ReadInteger("Padrao", "ModeloFormNF", indice);
    indice = usuario.ReadInteger(Secao, "cbLayoutNF", indice);
    // A remembered index outside the list selects nothing: printing says so.
    cbLayoutNF->SetItemIndex(indice >= 0 && indice <= 4 ? indice : -1);
    // This must come before the next test, since it is what enables or disables edLayoutNF for the
    // index just set.
    cbLayoutNFChange();
    if (edLayoutNF->Enabled()) edLayoutNF->SetText(LayoutOferecido());
    FrameNF->SetFocus();
}

void TFormSENotaFiscal::VisualizaImprime(ui::TObject* Sender) {
    const bool visualizar = Visualizando(Sender);
    const std::string modelo = FrameModeloDF->GetModelo();
    const int id = FrameNF->GetIDNotaFiscal();
    // Both checks come before the buttons are disabled, so a refused selection leaves the window
    // as it was.
    if ((modelo == "55" || modelo == "3E") && id == 0) throw rtl::Exception("Informe a ID da nota fiscal");
    const int indice = cbLayoutNF->ItemIndex();
    if (!eletronico(modelo) && indice < 0) throw rtl::Exception("Selecione o modelo de layout da nota fiscal");
    BtVisualizar->SetEnabled(false);
    BtImprimir->SetEnabled(false);
    // The destructor turns the buttons on again on the way out, also when printing throws.
    struct Reabilitar {
        TFormSENotaFiscal* f;
        ~Reabilitar() {
            f->BtVisualizar->SetEnabled(true);
            f->BtImprimir->SetEnabled(true);
        }
    } reabilitar{this};
    if (modelo == "65" && visualizar) ImpressaoDANFE().Visualizar(id);
    else if (modelo == "55" || modelo == "65") ImpressaoDANFE().Imprimir(id, visualizar);
    else if (modelo == "3E") ImpressaoDANFSE().Imprimir(id, visualizar);
    else {
        const std::string serie = rtl::Trim(edSerie->Text());
        const int inicial = static_cast<int>(edNotaInicial->Valor()), final = static_cast<int>(edNotaFinal->Valor());
        // Index 4 goes with the file path; 0 to 3 go as the number of the built-in layout itself.
        if (indice > 3)
            ImprimirNotaFiscalModelo(id, modelo, serie, inicial, final, rtl::Trim(edLayoutNF->Text()), visualizar);
        else ImprimirNotaFiscalLayout(id, modelo, serie, inicial, final, indice, visualizar);
    }
    // Reached only when printing did not throw, so a failed print leaves the remembered choices
    // alone. The file name is stored just when the custom layout was in use.
    rtl::TCustomIniFile& usuario = GetIniFile();
    usuario.WriteString(Secao, "FrameModeloDF", modelo);
    usuario.WriteString(Secao, "edSerie", edSerie->Text());
    usuario.WriteInteger(Secao, "cbLayoutNF", indice);
    if (edLayoutNF->Enabled()) usuario.WriteString(Secao, "edLayoutNF", edLayoutNF->Text());
    // The form a paper note printed on is the user's form of the notes
    // register too ([Padrao]), its file kept only when it is not the one the
    // register would take by itself.
    if (!eletronico(modelo)) {
        usuario.WriteInteger("Padrao", "ModeloFormNF", indice);
        const std::string arquivo = rtl::Trim(edLayoutNF->Text());
        if (indice == 4 && arquivo != ArquivoLayoutNF("Modelo001.lnf")) usuario.WriteString("Padrao", "LayoutNF", arquivo);
        else if (indice == 4) usuario.DeleteKey("Padrao", "LayoutNF");
    }
    usuario.UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

void TFormSENotaFiscal::btnGerarNFClick() {
    auto* d = ui::New<TdlgGerarNotaFiscal>(nullptr, 0, 0);
    // The dialog is created without an owner, so this guard is what frees it, on cancel, on
    // success and on an exception. The model and id are read from it before the guard runs.
    struct Liberar {
        TdlgGerarNotaFiscal* d;
        ~Liberar() { ui::Free(d); }
    } liberar{d};
    if (d->ShowModal() != ui::mrOk) return;
    FrameModeloDF->SetModelo(d->Modelo());
    FrameModeloDFChange();
    FrameNF->SetIDNotaFiscal(d->IdNotaFiscal());
}

}  // namespace quarv
