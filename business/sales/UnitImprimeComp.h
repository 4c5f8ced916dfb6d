#pragma once
// "Imprimir", the quick print window of a sale: the documents that can be
// printed from it as a check list. The user ticks the kinds wanted, may
// change the order they print in (spin buttons, or a drag with Ctrl held;
// the new places are stored at once), picks the text-printer model and
// previews or prints them all in one go. The window knows nothing of the
// documents: each entry holds a printed-document object, whose flag it
// toggles, whose place it stores and whose printing it calls.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/finance/Documento.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TButton;
class TCheckListBox;
class TComboBox;
class TEdit;
class TPanel;
class TSpinButton;
}  // namespace ui

namespace quarv {

// The order receipt (form and copies from the user's settings).
class TComprovante : public TDocumento {
public:
    std::string NomeClasse() const override { return "TComprovante"; }
    void Imprimir(int Numero, bool Visualizar) override;
};

// The sale's agronomic prescriptions, the report "ReceituarioAgro".
class TReceituarioAgronomico : public TDocumento {
public:
    std::string NomeClasse() const override { return "TReceituarioAgronomico"; }
    void Imprimir(int Numero, bool Visualizar) override;
};

// The collection statement "Coleta1".
class TDemonstrativoColeta : public TDocumento {
public:
    std::string NomeClasse() const override { return "TDemonstrativoColeta"; }
    void Imprimir(int Numero, bool Visualizar) override;
};

// The sale's fiscal notes in the normal state: the DANFE of its NF-e and
// NFC-e, the DANFSe of its service note.
class TNotaFiscal : public TDocumento {
public:
    std::string NomeClasse() const override { return "TNotaFiscal"; }
    void Imprimir(int Numero, bool Visualizar) override;
};

// The kind of an entry of the sale's list by its caption; the receipt entry
// by the sale's receipt kind (0 cash sale, 1 down payment, 2 none). The
// flag is read.
// The boletos' document belongs to the boleto register, which registers its
// maker at start-up; until then it is listed as not available.
void RegistrarDocumentoBoleto(std::function<std::unique_ptr<TDocumento>()> Criar);
std::unique_ptr<TDocumento> CriarDocumentoVenda(const std::string& Legenda, int TipoRecibo);

class TFormImpressaoRapida : public ui::TForm {
public:
    explicit TFormImpressaoRapida(ui::TComponent* AOwner = nullptr);
    ~TFormImpressaoRapida() override;

    ui::TPanel* pnTitulo = nullptr;   // "IMPRESSÃO RÁPIDA"
    ui::TEdit* edNumero = nullptr;
    ui::TCheckListBox* clbImprimir = nullptr;
    ui::TSpinButton* SpinButton1 = nullptr;   // "Alterar ordem de impressão"
    ui::TComboBox* cbModeloImpressora = nullptr;
    ui::TButton* btnVisualizar = nullptr;
    ui::TButton* btnImprimir = nullptr;
    ui::TButton* btnCancelar = nullptr;

    void SetNumero(int Numero);
    int Numero() const { return FNumero; }
    // The window owns the object from now on.
    void AdicionarDocumento(const std::string& Legenda, std::unique_ptr<TDocumento> Documento);
    int Quantidade() const { return static_cast<int>(FDocumentos.size()); }
    TDocumento& Documento(int i) const { return *FDocumentos[static_cast<size_t>(i)]; }
    // Entries in the order of their stored places (a stable sort: places
    // that collide or lie outside the list keep their adding order), marks
    // from the flags.
    void FormShow();
    void MoverItem(int De, int Para);
    // Up (-1) or down (+1) with the selected entry; places stored.
    void Mover(int Passo);
    void VisualizaImprime(bool Visualizar);

private:
    void gravarPosicoes();
    int FNumero = 0;
    std::vector<std::unique_ptr<TDocumento>> FDocumentos;
};

// Shows the window for the sale with its entries (the sale module's
// offer after a save and the sale form's "Imprimir").
void MostrarImpressaoRapida(int Numero, const std::vector<std::string>& Entradas, int TipoRecibo);

}  // namespace quarv
