/*
 * Stores and restores a form's placement in the user's INI file and fits grid columns to their
 * text. The restoring functions each read the file with the form's present values as defaults,
 * except for the state, which defaults to normal. The saving functions write through TIniLayout,
 * so they can share a caller's file or open their own. AjustarLarguraColunas is separate: it
 * measures all rows of the data set and touches no file.
 */
#include "framework/LayoutForm.h"

#include <algorithm>
#include <memory>

#include "common/Funcoes.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Backend.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"

namespace quarv {

namespace {

// The file given, or one of the user's opened for this call.
struct TIniLayout {
    explicit TIniLayout(rtl::TIniFile* dado) : ini(dado) {
        if (!ini) {
            proprio = std::make_unique<rtl::TIniFile>(ArquivoIniUsuario());
            ini = proprio.get();
        }
    }
    // Flushes only a file opened here, after the caller's writes, as the object dies at the end of
    // the saving function. A file passed in is left for its owner to flush.
    ~TIniLayout() {
        if (proprio) proprio->UpdateFile();
    }
    rtl::TIniFile* ini;
    std::unique_ptr<rtl::TIniFile> proprio;
};

void centralizarNaTela(ui::TCustomForm& f) {
    f.SetBounds((ui::Screen().Width() - f.Width()) / 2, (ui::Screen().Height() - f.Height()) / 2, f.Width(),
                f.Height());
}

}  // namespace

void RestaurarPosicaoFormIni(ui::TCustomForm& Form) {
    rtl::TIniFile ini(ArquivoIniUsuario());
    int esquerda = ini.ReadInteger(Form.Name(), "Esquerda", Form.Left());
    int topo = ini.ReadInteger(Form.Name(), "Topo", Form.Top());
    // Both must be 0: a window at 0, 200 keeps its place. As missing keys yield the form's present
    // position, a form never saved and standing at 0, 0 is centred too.
    if (esquerda == 0 && topo == 0) {
        centralizarNaTela(Form);
        return;
    }
    // On a screen 1920 wide, a stored left of 2500 becomes 1910, which leaves a strip of the
    // window to grab.
    if (esquerda > ui::Screen().Width()) esquerda = ui::Screen().Width() - 10;
    if (topo > ui::Screen().Height()) topo = ui::Screen().Height() - 10;
    Form.SetBounds(esquerda, topo, Form.Width(), Form.Height());
}

void RestaurarTamanhoForm(ui::TCustomForm& Form) {
    rtl::TIniFile ini(ArquivoIniUsuario());
    Form.SetClientWidth(ini.ReadInteger(Form.Name(), "Largura", Form.ClientWidth()));
    Form.SetClientHeight(ini.ReadInteger(Form.Name(), "Altura", Form.ClientHeight()));
}

void RestaurarEstadoForm(ui::TCustomForm& Form) {
    rtl::TIniFile ini(ArquivoIniUsuario());
    const int estado = ini.ReadInteger(Form.Name(), "EstadoForm", 0);
    // A window closed while minimised comes back normal and centred, whatever position was
    // restored before.
    if (estado == ui::wsMinimized) {
        centralizarNaTela(Form);
        Form.SetWindowState(ui::wsNormal);
    } else {
        Form.SetWindowState(estado == ui::wsMaximized ? ui::wsMaximized : ui::wsNormal);
    }
}

// The state goes last: it may replace the restored position, and centring then works with the
// restored size.
void RestaurarLayoutForm(ui::TCustomForm& Form) {
    RestaurarPosicaoFormIni(Form);
    RestaurarTamanhoForm(Form);
    RestaurarEstadoForm(Form);
}

void SalvarPosicaoFormIni(ui::TCustomForm& Form, rtl::TIniFile* Ini) {
    TIniLayout a(Ini);
    a.ini->WriteInteger(Form.Name(), "Esquerda", Form.Left());
    a.ini->WriteInteger(Form.Name(), "Topo", Form.Top());
}

void SalvarTamanhoForm(ui::TCustomForm& Form, rtl::TIniFile* Ini) {
    TIniLayout a(Ini);
    a.ini->WriteInteger(Form.Name(), "Largura", Form.ClientWidth());
    a.ini->WriteInteger(Form.Name(), "Altura", Form.ClientHeight());
}

void SalvarEstadoForm(ui::TCustomForm& Form, rtl::TIniFile* Ini) {
    TIniLayout a(Ini);
    a.ini->WriteInteger(Form.Name(), "EstadoForm", static_cast<int>(Form.WindowState()));
}

void SalvarLayoutForm(ui::TCustomForm& Form) {
    // One file object serves the three calls, so the layout reaches the disk in a single flush.
    rtl::TIniFile ini(ArquivoIniUsuario());
    SalvarPosicaoFormIni(Form, &ini);
    SalvarTamanhoForm(Form, &ini);
    SalvarEstadoForm(Form, &ini);
    ini.UpdateFile();
}

void AjustarLarguraColunas(ui::TDBGrid& Grid) {
    db::TDataSet* ds = Grid.DataSet();
    if (!ds) return;
    const ui::IBackend& backend = ui::Application().Backend();
    const ui::TFont& fonte = Grid.Font();
    const int n = Grid.Columns().Count();
    std::vector<int> larguras(static_cast<size_t>(n), 0);
    // A closed set keeps its fields: its columns are fitted to their titles.
    auto temCampo = [&](int i) {
        const std::string& nome = Grid.Columns()[i]->FieldName();
        return !nome.empty() && ds->FindField(nome) != nullptr;
    };
    for (int i = 0; i < n; ++i)
        if (temCampo(i)) larguras[static_cast<size_t>(i)] = backend.TextWidth(fonte, Grid.Columns()[i]->TitleCaption());
    if (ds->Active()) {
        // Keeps the linked controls from following the scan row by row. Each way out below must
        // call EnableControls once to match.
        ds->DisableControls();
        // An empty set has no row to mark, so a blank bookmark is kept and BookmarkValid decides
        // whether to go back.
        const db::TBookmark atual = ds->IsEmpty() ? db::TBookmark{} : ds->GetBookmark();
        try {
            for (ds->First(); !ds->Eof(); ds->Next())
                for (int i = 0; i < n; ++i)
                    if (db::TField* f = Grid.Columns()[i]->Field())
                        larguras[static_cast<size_t>(i)] =
                            std::max(larguras[static_cast<size_t>(i)], backend.TextWidth(fonte, f->DisplayText()));
        } catch (...) {
            // Position and controls are restored before the exception goes on, or the grid would
            // stay frozen on the row that failed.
            if (ds->BookmarkValid(atual)) ds->GotoBookmark(atual);
            ds->EnableControls();
            throw;
        }
        if (ds->BookmarkValid(atual)) ds->GotoBookmark(atual);
        ds->EnableControls();
    }
    // A title 60 wide over a widest value of 92 gives a column of 100.
    for (int i = 0; i < n; ++i)
        if (temCampo(i)) Grid.Columns()[i]->SetWidth(larguras[static_cast<size_t>(i)] + 8);
}

}  // namespace quarv
