/*
 * Builds a dialog that takes a template file, a name and a title, and passes them to the report
 * data module for import. Choosing a file proposes the name from the file name and the title from
 * the text LerTitulo finds inside it; both can still be edited. OK runs ValidarCampos first and
 * closes the dialog only when ImportarRelatorio returns true, so a missing value or a refused
 * import leaves the typed values on screen.
 */
#include "framework/CarregarRelatorio.h"

#include "framework/RelatorioDados.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TdlgCarregarRelatorio::TdlgCarregarRelatorio(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgCarregarRelatorio");
    SetCaption("Carregar Relatório");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(423);
    SetClientHeight(218);
    lblNomeArquivo = ui::Place<ui::TLabel>(pnlDialog, this, "lblNomeArquivo", 12, 10, 200, 13, "Nome do Arquivo");
    edNomeArquivo = ui::Place<ui::TEdit>(pnlDialog, this, "edNomeArquivo", 12, 26, 360, 21);
    btnAbrir = ui::Place<ui::TButton>(pnlDialog, this, "btnAbrir", 376, 25, 28, 23, "...");
    btnAbrir->OnClick = [this](ui::TObject*) { btnAbrirClick(); };
    lblNome = ui::Place<ui::TLabel>(pnlDialog, this, "lblNome", 12, 56, 200, 13, "Nome");
    edNome = ui::Place<ui::TEdit>(pnlDialog, this, "edNome", 12, 72, 180, 21);
    edNome->SetMaxLength(20);
    lblTitulo = ui::Place<ui::TLabel>(pnlDialog, this, "lblTitulo", 12, 102, 200, 13, "Título do Relatório");
    edTitulo = ui::Place<ui::TEdit>(pnlDialog, this, "edTitulo", 12, 118, 392, 21);
    lblNomeArquivo->FocusControl = edNomeArquivo;
    lblNome->FocusControl = edNome;
    lblTitulo->FocusControl = edTitulo;
    // With a modal result of its own the button would close the dialog on any click; the handler
    // sets mrOk only after a successful import.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) {
        if (btnOkClick()) SetModalResult(ui::mrOk);
    };
    SetActiveControl(edNomeArquivo);
}

void TdlgCarregarRelatorio::btnAbrirClick() {
    ui::TOpenDialog d;
    d.Title = "Localizar arquivo";
    d.DefaultExt = "xml";
    d.Filter = "Modelos de relatório (*.xml)|*.xml|Todos os arquivos (*.*)|*.*";
    d.FilterIndex = 1;
    if (!d.Execute()) return;
    edNomeArquivo->SetText(d.FileName);
    // The extension is dropped: "vendas.xml" proposes "vendas".
    edNome->SetText(rtl::ChangeFileExt(rtl::ExtractFileName(d.FileName), ""));
    edTitulo->SetText(LerTitulo(d.FileName));
}

std::string TdlgCarregarRelatorio::LerTitulo(const std::string& Arquivo) {
    if (!rtl::FileExists(Arquivo)) return {};
    const std::string texto = rtl::ReadFileBytes(Arquivo);
    std::string declaracao;
    // The added 2 takes in the closing "?>". Without a complete declaration the text stays empty
    // and the title is taken as UTF-8.
    if (const auto i = texto.find("<?"); i != std::string::npos)
        if (const auto f = texto.find("?>", i); f != std::string::npos) declaracao = texto.substr(i, f + 2 - i);
    static const std::string marca = "ReportOptions.Description.Text=\"";
    const auto m = texto.find(marca);
    if (m == std::string::npos) return {};
    // The title runs up to the next double quote, or to the end of the file when there is none.
    const auto inicio = m + marca.size(), fim = texto.find('"', inicio);
    std::string titulo = rtl::Trim(texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    // Our texts are UTF-8: a file declared in another encoding is converted
    // from it; one in UTF-8 (or without a declaration) is taken as it is.
    std::string codificacao;
    // "encoding=" has 9 characters, so e + 9 is the opening quote and the name starts at e + 10.
    // The closing quote must be the same character, single or double: encoding='ISO-8859-1' gives
    // "iso-8859-1".
    if (const auto e = rtl::LowerCase(declaracao).find("encoding="); e != std::string::npos && e + 10 < declaracao.size()) {
        const char aspa = declaracao[e + 9];
        const auto fe = declaracao.find(aspa, e + 10);
        if (fe != std::string::npos) codificacao = rtl::LowerCase(declaracao.substr(e + 10, fe - e - 10));
    }
    if (!codificacao.empty() && codificacao != "utf-8") {
        const std::string convertido = rtl::ToUtf8(titulo, rtl::EncodingFromName(codificacao));
        // An empty conversion result is discarded and the unconverted title is kept.
        if (!convertido.empty()) titulo = convertido;
    }
    return titulo;
}

bool TdlgCarregarRelatorio::ValidarCampos(const std::vector<std::pair<ui::TLabel*, ui::TEdit*>>& Campos) {
    for (const auto& [rotulo, edit] : Campos) {
        // A text of blanks only counts as empty, in line with the trimming done before the import.
        if (!rtl::Trim(edit->Text()).empty()) continue;
        ui::MessageBox("", rtl::Format("Informe o valor do campo %s", {rotulo->Caption()}), ui::mtError, ui::mbOK);
        if (edit->CanFocus()) edit->SetFocus();
        return false;
    }
    return true;
}

bool TdlgCarregarRelatorio::btnOkClick() {
    // The order of the pairs decides which empty field is reported first: name, title, then file.
    if (!ValidarCampos({{lblNome, edNome}, {lblTitulo, edTitulo}, {lblNomeArquivo, edNomeArquivo}})) return false;
    return DMRelatorio().ImportarRelatorio(rtl::Trim(edNome->Text()), rtl::Trim(edTitulo->Text()), 0,
                                           rtl::Trim(edNomeArquivo->Text()));
}

}  // namespace quarv
