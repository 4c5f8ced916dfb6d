#pragma once
// "Declaração de Exportação": the export declaration register window, with
// the registrations of the declaration and the documents of its nature.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
class TDBValueComboBox;
}  // namespace ui

namespace quarv {

class TDMDeclaracaoExportacao;
class TframeEdicaoCampoEstrangeiroLabelTop;

class TFormDeclaracaoExportacao : public TFormMCadastro1xN {
public:
    explicit TFormDeclaracaoExportacao(ui::TComponent* AOwner);
    TFormDeclaracaoExportacao(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit *edID = nullptr, *edNumero = nullptr, *edData = nullptr, *edDataAverbacao = nullptr;
    ui::TDBValueComboBox *cbTipo = nullptr, *cbNatureza = nullptr, *cbTipoConhecimento = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* framePais = nullptr;
    ui::TDBEdit *edNumeroRE = nullptr, *edDataRE = nullptr, *edNumeroCHC = nullptr, *edDataCHC = nullptr;
    ui::TButton *btnNovoRE = nullptr, *btnAlterarRE = nullptr, *btnExcluirRE = nullptr, *btnGravarRE = nullptr,
                *btnCancelarRE = nullptr;
    ui::TDBGrid *grdDocumentosDiretos = nullptr, *grdDocumentosIndiretos = nullptr;
    db::TDataSource dsDocumentosDiretos, dsDocumentosIndiretos;

    TDMDeclaracaoExportacao* DMDeclaracao() const;
    TDMCadastro* CriarDM() override;
    void FormCreate(ui::TObject* Sender) override;
    void AoEntrarEdicao() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // Only the documents' grid of the declaration's nature is shown.
    void MostrarGradeNatureza();

private:
    void montar();
};

void RegistrarTelaDeclaracaoExportacao();

}  // namespace quarv
