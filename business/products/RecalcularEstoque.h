#pragma once
// Stock recalculation: the database works out a product's stored stock
// (PRODUTOS.ESTOQUEC, its serials and last dates) again from its movements
// (SP_RECALCULAESTOQUE), one product per transaction, and the window
// "Recalcular Estoque" that runs it for one product or for all.
//
// TDMRecalcularEstoque (unit DadosRecalcularEstoque) and
// TFormRecalcularEstoque (unit UnitRecalcularEstoque) live here together.
#include <functional>
#include <string>

#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TPanel;
class TProgressBar;
class TRadioButton;
}  // namespace ui

namespace quarv {

class TframeFiltroProduto;

inline constexpr const char* MsgInformeCodigoProduto = "Informe o código do produto";
inline constexpr const char* MsgProcessoConcluido = "Processo concluído!";

class TDMRecalcularEstoque {
public:
    explicit TDMRecalcularEstoque(db::TIBDatabase* BancoDados = nullptr);
    ~TDMRecalcularEstoque();
    TDMRecalcularEstoque(const TDMRecalcularEstoque&) = delete;
    TDMRecalcularEstoque& operator=(const TDMRecalcularEstoque&) = delete;

    db::TIBTransaction TRLocal;      // read committed, record version, no wait
    db::TIBSQL SPRecalcularEstoque;
    db::TIBTransaction trProdutos;
    db::TIBSQL qyProdutos;

    // (product code, index, count) after each product.
    std::function<void(const std::string&, int, int)> OnProgresso;

    // One product in a transaction of its own; an error rolls it back and
    // is passed on.
    void RecalcularProduto(const std::string& Produto, int Indice, int Quantidade);
    // Every product, in the order read; an error stops the run there.
    void RecalcularTodos();
};

class TFormRecalcularEstoque : public ui::TForm {
public:
    explicit TFormRecalcularEstoque(ui::TComponent* AOwner = nullptr);
    std::string FProduto;
    ui::TRadioButton *rbIndividual = nullptr, *rbTodos = nullptr;
    ui::TPanel* Panel1 = nullptr;
    TframeFiltroProduto* frameFiltroProduto = nullptr;
    ui::TProgressBar* pbProgresso = nullptr;
    ui::TButton *btnOK = nullptr, *btnFechar = nullptr;

    void btnOKClick();
    void rbIndividualClick();
    void AtualizarProgresso(const std::string& Produto, int Indice, int Quantidade);
};

void RegistrarRecalcularEstoque();

}  // namespace quarv
