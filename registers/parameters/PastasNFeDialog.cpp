/*
 * Builds a four-tab dialog of folders and switches from one static table and writes the values
 * back as parameters. The constructor walks the table, finds the catalogue row of each key, makes
 * an edit or a check box filled with the current value, and records key, row and control in
 * FControles. Gravar and Controle work from that list alone, so a new setting needs a row in the
 * table and a catalogue entry. The OK handler calls Gravar and keeps the dialog open when it
 * throws.
 */
#include "registers/parameters/PastasNFeDialog.h"

#include <string>

#include "common/Parametro.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// Pagina indexes both the tab sheets and the running tops, so it must stay within 0 to 3. The
// order of the rows within a page is their order from top to bottom.
struct TCampoPasta {
    int Pagina;
    const char* Rotulo;   // "" for the folder of the check box above it
    const char* Chave;
    bool Pasta;           // an edit of the folder, else a check box
    // A row that sets this false still gets its control, which is loaded and written like the
    // others but stays hidden.
    bool Visivel = true;
};

constexpr const char* WS = "Salvar arquivos de envio e retorno do webservice";

const TCampoPasta Campos[] = {
    {0, "Pasta mensal", "nfe.arquivos.pastamensal", false},
    {0, "Separar por CNPJ", "nfe.arquivos.separar_cnpj", false},
    {0, "Separar por modelo", "nfe.arquivos.separar_modelo", false},
    {0, "Separar por série", "nfe.arquivos.separar_serie", false},
    {0, "NFe:", "nfe.arquivos.pathnfe", true},
    {0, "Inutilização:", "nfe.arquivos.pathinu", true},
    {0, "Evento:", "nfe.arquivos.pathevento", true},
    {0, "Salvar PDF", "nfe.arquivos.salvar_pdf", false},
    {0, "PDF:", "nfe.arquivos.pathpdf", true},
    {0, "Download:", "nfe.arquivos.pathnfedestinadas", true},
    {0, WS, "nfe.webservices.salvar", false},
    {0, "", "nfe.arquivos.pathws", true},
    {1, "Pasta mensal", "cte.arquivos.pastamensal", false},
    {1, "Separar por CNPJ", "cte.arquivos.separar_cnpj", false},
    {1, "Separar por modelo", "cte.arquivos.separar_modelo", false},
    {1, "CTe:", "cte.arquivos.pathcte", true},
    {1, "Inutilização:", "cte.arquivos.pathinu", true},
    {1, "Evento:", "cte.arquivos.pathevento", true},
    {1, "Salvar PDF", "cte.arquivos.salvar_pdf", false},
    {1, "PDF:", "cte.arquivos.pathpdf", true},
    {1, "Download:", "cte.arquivos.pathctedestinados", true, false},
    {1, WS, "cte.webservices.salvar", false},
    {1, "", "cte.arquivos.pathws", true},
    {2, "Pasta mensal", "mdfe.arquivos.pastamensal", false},
    {2, "Separar por CNPJ", "mdfe.arquivos.separar_cnpj", false},
    {2, "MDFe:", "mdfe.arquivos.pathmdfe", true},
    {2, "Evento:", "mdfe.arquivos.pathevento", true},
    {2, "Salvar PDF", "mdfe.arquivos.salvar_pdf", false},
    {2, "PDF:", "mdfe.arquivos.pathpdf", true},
    {2, WS, "mdfe.webservices.salvar", false},
    {2, "", "mdfe.arquivos.pathws", true},
    {3, "Pasta mensal", "nfse.arquivos.separar_mes", false},
    {3, "Separar por CNPJ", "nfse.arquivos.separar_cnpj", false},
    {3, "NFSe:", "nfse.arquivos.pathnfse", true},
    {3, "Cancelamento:", "nfse.arquivos.pathcan", true},
    {3, "RPS:", "nfse.arquivos.pathrps", true},
    {3, "Geração:", "nfse.arquivos.pathger", true},
    {3, "Salvar PDF", "nfse.arquivos.salvar_pdf", false},
    {3, "PDF:", "nfse.arquivos.pathpdf", true},
    {3, WS, "nfse.webservices.salvar", false},
    {3, "", "nfse.arquivos.pathws", true},
};

// The position is the page number used in Campos. A further tab also needs a further entry in the
// constructor's topo.
const char* const Paginas[] = {"NF-e", "CT-e", "MDF-e", "NFS-e"};

}  // namespace

// The parameter hides the function of the same name, hence the quarv:: in front. The pointer is
// kept but not owned, so the object must outlive the dialog.
TdlgPastasNFe::TdlgPastasNFe(ui::TComponent* AOwner, TParametros* Parametros)
    : TdlgModelo(AOwner), FParametros(Parametros ? Parametros : &quarv::Parametros()) {
    SetName("dlgPastasNFe");
    SetCaption("Configuração de pastas para gravação do arquivo XML");
    SetClientWidth(560);
    SetClientHeight(420);
    // The base dialog's panel and buttons, placed for this dialog's size: the buttons sit apart from the panel.
    pnlDialog->SetBounds(8, 8, 544, 364);
    btnOk->SetBounds(396, 384, 75, 25);
    btnCancelar->SetBounds(477, 384, 75, 25);
    pcPastas = ui::Place<ui::TPageControl>(pnlDialog, this, "pcPastas", 4, 4, 536, 356);
    std::vector<ui::TTabSheet*> folhas;
    for (const char* p : Paginas) {
        auto* f = new ui::TTabSheet(this);
        f->SetCaption(p);
        f->SetPageControl(pcPastas);
        folhas.push_back(f);
    }
    int topo[4] = {8, 8, 8, 8};
    for (const TCampoPasta& c : Campos) {
        const TPropriedade* p = PropriedadePorChave(c.Chave);
        if (!p) throw rtl::Exception(std::string("Pasta sem configuração: ") + c.Chave);
        // A reference, so the additions below move this page's top alone. On page 0 the four check
        // boxes take 8, 30, 52 and 74, and the first edit starts at 96.
        int& y = topo[c.Pagina];
        ui::TWinControl* controle = nullptr;
        if (c.Pasta) {
            if (*c.Rotulo) {
                ui::Place<ui::TLabel>(folhas[c.Pagina], this, "", 8, y + 3, 90, 15, c.Rotulo)->SetVisible(c.Visivel);
            }
            auto* e = ui::Place<ui::TEdit>(folhas[c.Pagina], this, "", 104, y, 416, 21);
            e->SetText(FParametros->Ler(*p).AsString());
            controle = e;
            y += 26;
        } else {
            auto* m = ui::Place<ui::TCheckBox>(folhas[c.Pagina], this, "", 8, y, 400, 17, c.Rotulo);
            m->SetChecked(FParametros->Ler(*p).AsBoolean());
            controle = m;
            y += 22;
        }
        controle->SetVisible(c.Visivel);
        FControles.push_back({c.Chave, p, controle});
    }
    pcPastas->SetActivePageIndex(0);
    btnOk->OnClick = [this](ui::TObject*) {
        try {
            Gravar();
        } catch (...) {
            SetModalResult(ui::mrNone);   // stays open on a failed write
            throw;
        }
    };
}

ui::TWinControl* TdlgPastasNFe::Controle(const char* Chave) const {
    // Compared as text through string_view, so a caller may pass a key from a literal of its own.
    for (const TControlePasta& c : FControles)
        if (std::string_view(c.Chave) == Chave) return c.Controle;
    return nullptr;
}

// The keys are written one after another: a throw midway leaves the earlier ones written, and a
// second OK writes them again.
void TdlgPastasNFe::Gravar() {
    for (const TControlePasta& c : FControles) {
        // The control's class decides the type of the value. The cast below relies on the
        // constructor making nothing but check boxes and edits.
        if (auto* m = dynamic_cast<ui::TCheckBox*>(c.Controle))
            FParametros->Gravar(*c.Propriedade, rtl::Variant(m->Checked()));
        else
            FParametros->Gravar(*c.Propriedade, rtl::Variant(static_cast<ui::TEdit*>(c.Controle)->Text()));
    }
}

}  // namespace quarv
