#pragma once
// "Manifestação de documentos fiscais": the fiscal documents issued to the
// company, by model and issue month, with the distribution state of the
// model; the query of the distribution service, the recipient's
// manifestation of the selected NF-e and the launch of an entry from one.
// It shows the list of the purchase module it is given.
#include <vector>

#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TComboBox;
class TDBGrid;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TSpinEdit;
}  // namespace ui

namespace quarv {

class TDMCompras;
class TEdicaoData;
class TframeFiltroFornecedor;
enum class TManifestacaoDFe;

class TFormManifestacaoDestinatarioDFe : public ui::TForm {
public:
    TFormManifestacaoDestinatarioDFe(ui::TComponent* AOwner, TDMCompras& DM);

    db::TDataSource dsDFe;
    ui::TComboBox *cbModelo = nullptr, *cbMes = nullptr, *cbSituacao = nullptr, *cbInteresse = nullptr;
    ui::TSpinEdit* edAno = nullptr;
    TEdicaoData* edEmissao = nullptr;
    TframeFiltroFornecedor* frameEmitente = nullptr;
    ui::TButton *btnFiltrar = nullptr, *btnImprimir = nullptr, *btnProcurar = nullptr, *btnCiencia = nullptr, *btnConfirmacao = nullptr,
                *btnDesconhecimento = nullptr, *btnNaoRealizada = nullptr, *btnDownload = nullptr, *btnDesacordo = nullptr,
                *btnCancelamentoDesacordo = nullptr, *btnLancarEntrada = nullptr,
                *btnFechar = nullptr;
    ui::TGroupBox* gbInformacoes = nullptr;
    ui::TLabel *lblUltimoNSU = nullptr, *lblDataUltimaPesquisa = nullptr, *lblUltimoRetorno = nullptr;
    ui::TDBGrid* grdDFe = nullptr;
    ui::TPopupMenu* pmDFe = nullptr;

    // The model chosen (the first two characters of its item).
    std::string Modelo() const;
    void AtualizarInformacoes();
    void AtualizarBotoes();
    bool Filtrar();
    // The distribution query of the model, under the lock the background
    // task takes, with the spacing guards of the last answer.
    void Procurar();
    // The kind for the selected rows (the current one when none is).
    void Manifestar(TManifestacaoDFe Tipo);
    // Ctrl+F: a value of the sorted column (else the selected one) looked for.
    void Localizar();
    // Ctrl+O: the packages of a saved distribution answer.
    void AbrirArquivoRetorno();
    // The full XML of the selected rows (the current one when none is).
    void Download();

private:
    TDMCompras& FDM;
    std::string FCampoOrdenado;
    int FEmitente = 0;
    // The issuer's CNPJ of the filter (letters and digits; "" for none).
    std::string cnpjEmitente();
    std::vector<db::TBookmark> selecionados();
};

}  // namespace quarv
