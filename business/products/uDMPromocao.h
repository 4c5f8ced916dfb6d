#pragma once
// The rows of a bulk promotion: products selected by filters or typed one
// by one, each with its type, percentages and validity, written as one new
// promotion level per row in a single transaction.
#include <string>

#include "platform/db/DBClient.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TDMProdutos;

// What "Selecionar" filters by; empty texts, zero codes and the frames'
// open dates set no condition.
struct TFiltroPromocao {
    std::string ProdutoInicial, ProdutoFinal;
    int Secao = 0, Fornecedor = 0;
    std::string ColecaoInicial, ColecaoFinal;
    rtl::TDateTime UltimaCompraInicial = 0, UltimaCompraFinal = 0;
    rtl::TDateTime UltimaVendaInicial = 0, UltimaVendaFinal = 0;
    bool ApenasEmEstoque = false;
    int Tipo = 0;   // 0 general, 1 cash / term
    double PercGeral = 0, PercVista = 0, PercPrazo = 0;
    rtl::TDateTime Inicio = 0, Fim = 0;
};

class TDMPromocao : public ui::TComponent {
public:
    explicit TDMPromocao(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);
    ~TDMPromocao() override;

    db::TClientDataSet TBAddPromocao;

    // Appends the active products the filter finds (rows already listed
    // stay); the number appended.
    int Selecionar(const TFiltroPromocao& Filtro);
    // Writes every row as its product's next level, all or none; the list
    // is emptied when written. False when it failed (the error was shown).
    bool Gravar();
    // The product search into the current row's code.
    void PesquisarProduto();

    // The defaults of rows typed by hand.
    void SetTipoPercentual(int Tipo) { FTipoPercentual = Tipo; }
    void SetPercGeral(double v) { FPercGeral = v; }
    void SetPercVista(double v) { FPercVista = v; }
    void SetPercPrazo(double v) { FPercPrazo = v; }

    bool Pendente() const { return TBAddPromocao.Active() && !TBAddPromocao.IsEmpty(); }
    db::TIBDatabase* BancoDados() const;

private:
    void produtoValidate(db::TField& Campo);
    void descricaoValidate(db::TField& Campo);
    void zerarPorTipo();
    TDMProdutos* FDMProdutos = nullptr;
    db::TIBDatabase* FBancoDados = nullptr;
    int FTipoPercentual = 0;
    double FPercGeral = 0, FPercVista = 0, FPercPrazo = 0;
    std::string FUltimaDescricao;
    bool FPreenchendo = false;
};

}  // namespace quarv
