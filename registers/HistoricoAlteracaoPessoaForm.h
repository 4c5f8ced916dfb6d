#pragma once
// "Histórico de alterações - dados básicos": the recorded versions of a
// person's basic data with their addresses, newest first; the boxes below
// show the selected version. The query and its rights belong to the people
// register, which hands its data sets over.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
class TEdit;
}  // namespace ui

namespace quarv {

class TFormHistoricoAlteracaoPessoa : public ui::TForm {
public:
    explicit TFormHistoricoAlteracaoPessoa(ui::TComponent* AOwner = nullptr);
    ~TFormHistoricoAlteracaoPessoa() override;

    db::TDataSource dsHistorico, dsPessoa;
    ui::TDBGrid* grdHistoricoAlteracaoPessoa = nullptr;
    ui::TButton* btnFechar = nullptr;
    // The person type and the state-registration type in words.
    ui::TEdit* edTipoPessoa = nullptr;
    ui::TEdit* edTipoIE = nullptr;

    // The person-history query and the person's data set of the people
    // register (both stay the register's).
    void SetDataSets(db::TDataSet* Historico, db::TDataSet* Pessoa);
    // Columns widened to their contents whenever the query opens.
    void AjustarColunas();
    void MostrarTipos();

private:
    ui::TDBEdit* caixa(const char* campo, const char* rotulo, int x, int y, int largura);
    ui::TEdit* caixaTexto(const char* nome, const char* rotulo, int x, int y, int largura);
    struct TLigacao;
    std::unique_ptr<TLigacao> FLigacao;
};

// The texts of the boxes: "M"/"F"/"J" and the state-registration types.
std::string TextoTipoPessoaHistorico(const std::string& Tipo);
std::string TextoTipoIEHistorico(int Tipo);

}  // namespace quarv
