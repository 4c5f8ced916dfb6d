#pragma once
// "Atualiza Preços": one kind of price of the chosen products raised or
// lowered by a percentage, in one transaction held open until the user
// confirms the count of products it changes.
#include <string>

#include "business/products/filtroProdutos.h"
#include "framework/UnitMDialogo.h"

namespace db {
class EIBError;
class TIBDatabase;
}  // namespace db

namespace ui {
class TComboBox;
class TEdit;
class TEditNumero;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TframeFiltroFornecedor;
class TframeFiltroPreco;
class TframeFiltroSecao;

class TFormAtualizaPrecos : public TdlgModelo {
public:
    explicit TFormAtualizaPrecos(ui::TComponent* AOwner = nullptr);

    ui::TEditNumero* edPercentual = nullptr;
    ui::TComboBox* CBPrecos = nullptr;   // "Todos (Venda)", "Compra", "À Vista", "Outro Preço"
    TframeFiltroSecao* frameSecao = nullptr;
    TframeFiltroFornecedor* frameFornecedor = nullptr;
    TframeFiltroPreco* framePreco = nullptr;
    TframeFiltroProdutos* frameProdutos = nullptr;

    // The connection the update runs on (default: the main one).
    void SetBancoDados(db::TIBDatabase* bd) { FBancoDados = bd; }

    double Percentual() const;
    void btnAtualizarClick();
    void CBPrecosChange();
    // The holder of a lock conflict, as a detail text ("" when none).
    std::string DescreverBloqueio(const db::EIBError& Erro) const;

protected:
    // "%d produtos a atualizar. Confirma?"
    virtual bool ConfirmarAtualizacao(int Conta);

private:
    bool autorizado();
    db::TIBDatabase* bancoDados() const;
    db::TIBDatabase* FBancoDados = nullptr;
    int FSecao = 0, FFornecedor = 0, FPreco = 0;
    TStr16Array FProdutos;
};

// The dialog of the main menu's item.
void RegistrarAtualizaPrecos();

}  // namespace quarv
