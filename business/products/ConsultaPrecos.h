#pragma once
// "Consulta de Preços": the counter's quick price check. The text typed
// finds active products (and their additional units) by the start of the
// code, description, a reference or the barcode; each row shows stock, unit,
// cash price and the price tables marked for the lookup, coloured by
// promotion, pending service or conditional quantity and low stock.
#include <string>
#include <vector>

#include "platform/db/IBQuery.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
class TIBTransaction;
}
namespace ui {
class TBitBtn;
class TButton;
class TCheckBox;
class TDBGrid;
class TEdit;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace quarv {

class TQUARVAPIWS;

// The lookup's select: the products and the additional units, one column
// "PRECO_<code>" per price table, the brand with Marca; ordered by the
// description (its last line).
std::string SQLConsultaPrecos(const std::vector<int>& Precos, bool Marca);
// Binds the search text (each of the four criteria cut to its column) and
// the three choices.
void ParametrosConsultaPrecos(db::TIBCustomDataSet& Consulta, const std::string& Texto, bool SemEstoque,
                              bool Servicos, bool UnidadesAdicionais);

class TFormConsultaPrecos : public ui::TForm {
public:
    explicit TFormConsultaPrecos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* bd = nullptr);
    ~TFormConsultaPrecos() override;

    db::TIBQuery qryConsulta;
    db::TDataSource dsConsulta;
    ui::TEdit* edPesquisa = nullptr;
    ui::TButton* btnPesquisar = nullptr;      // "Pes&quisar"
    ui::TCheckBox* chkMostrarSemEstoque = nullptr;
    ui::TCheckBox* chkMostrarServicos = nullptr;
    ui::TCheckBox* chkMostrarUnidadesAdicionais = nullptr;
    ui::TDBGrid* grdProdutos = nullptr;
    ui::TBitBtn* BitBtn1 = nullptr;           // "&Fechar"
    ui::TPopupMenu* MenuGrade = nullptr;
    ui::TMenuItem* Consultarestoquedasfiliais1 = nullptr;

    void btnPesquisarClick();
    // A title clicked: ordered by its column, descending when clicked again.
    void grdProdutosTitleBtnClick(int Coluna);
    // The hint of the row the fields read (the grid's, while the mouse rests
    // on it): promotion, next entry, low stock.
    std::string DicaAtual();
    // The texts of the current row.
    std::string TextoPromocao();
    std::string TextoProximaEntrada();
    std::string TextoEstoqueBaixo();
    // The maker's API the branch stock asks (the process's when null).
    TQUARVAPIWS* FAPI = nullptr;

private:
    void pesquisar();
    void escolhaAlterada(ui::TCheckBox* Caixa, const char* Chave);
    void aposAbrir();
    db::TIBDatabase* FBancoDados;
    std::unique_ptr<db::TIBTransaction> FTransacao;
    std::vector<int> FPrecos;
    std::vector<std::string> FDescricoesPrecos;
    bool FMarca = false;
    std::string FTexto;        // the last search text
    std::string FSQL;          // the select without its order line
    std::string FOrdem;        // the order of the last title clicked (none: the description's)
    bool FCarregando = true;
};

void RegistrarConsultaPrecos();

}  // namespace quarv
