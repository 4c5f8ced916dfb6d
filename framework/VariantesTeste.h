#pragma once
// For the tests of the register variants and the small registers: the
// framework's test database with an order table and its items, and a
// master/detail register over them.
#include <functional>
#include <memory>
#include <string>

#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/CadastrosBasicos.h"
#include "framework/DadosMCadastro1xNQUARV.h"
#include "framework/DadosMCadastroQUARV.h"

namespace quarv::teste {

inline db::TIBDatabase& BaseVariantes() {
    db::TIBDatabase& bd = BaseCadastro();
    static bool criadas = false;
    if (!criadas) {
        Executar(bd, {"create table VAR_PEDIDO (CODIGO integer not null primary key, NOME varchar(40))",
                      "create table VAR_ITEM (PEDIDO integer not null, ITEM integer not null, PRODUTO varchar(30), "
                      "QTD integer, constraint PK_VAR_ITEM primary key (PEDIDO, ITEM))",
                      "create table VAR_SIMPLES (CODIGO varchar(3) not null primary key, NOME varchar(40))"});
        criadas = true;
    }
    return bd;
}

// A module freed with ui::Free, on the test database.
template <class T>
struct TLiberarModulo {
    void operator()(T* d) const { ui::Free(d); }
};
template <class T>
using TModulo = std::unique_ptr<T, TLiberarModulo<T>>;
// Made as a window makes it on a station whose main connection is the test
// database: the module connects itself and all it owns at its creation, and
// no test connects it by hand (which would hide a module that does not).
template <class T>
TModulo<T> NovoModulo(db::TIBDatabase& bd) {
    struct TPrincipal {
        std::function<db::TIBDatabase*()> antes = BancoPrincipalRegistrado();
        explicit TPrincipal(db::TIBDatabase& b) { RegistrarBancoPrincipal([&b] { return &b; }); }
        ~TPrincipal() { RegistrarBancoPrincipal(std::move(antes)); }
    } principal(bd);
    TModulo<T> m(ui::New<T>(nullptr));
    // A program's main module, when a test made one, names its own.
    if (m->FBancoDados != &bd) m->SetBancoDados(&bd);
    return m;
}

// Orders (VAR_PEDIDO) with their items (VAR_ITEM), keyed by PEDIDO and ITEM.
class TDMPedidoTeste : public TDMCadastro1xNQUARV {
public:
    explicit TDMPedidoTeste(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                            bool ModoInterno = false)
        : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
        SetName("DMPedidoTeste");
        AdicionarCampo(TabelaPrincipal, "CODIGO", db::TFieldType::ftInteger, 0, "Código", 1, true);
        AdicionarCampo(TabelaPrincipal, "NOME", db::TFieldType::ftString, 40, "Nome");
        DefinirSQLAtualizacao(TabelaPrincipal, "VAR_PEDIDO", {"CODIGO", "NOME"}, {"CODIGO"});
        AdicionarCampo(TabelaDetalhe, "PEDIDO", db::TFieldType::ftInteger, 0, "Pedido", 1);
        AdicionarCampo(TabelaDetalhe, "ITEM", db::TFieldType::ftInteger, 0, "Item", 1)->OnValidate =
            [this](db::TField& f) { ValidarDetalheDuplicado(f); };
        AdicionarCampo(TabelaDetalhe, "PRODUTO", db::TFieldType::ftString, 30, "Produto");
        AdicionarCampo(TabelaDetalhe, "QTD", db::TFieldType::ftInteger, 0, "Quantidade");
        TabelaDetalhe.SelectSQL().SetText(
            "select PEDIDO, ITEM, PRODUTO, QTD from VAR_ITEM where PEDIDO = :CODIGO order by ITEM");
        DefinirSQLAtualizacao(TabelaDetalhe, "VAR_ITEM", {"PEDIDO", "ITEM", "PRODUTO", "QTD"}, {"PEDIDO", "ITEM"});
    }
    std::string GetSQLPrincipal() override { return "select CODIGO, NOME from VAR_PEDIDO order by CODIGO"; }
    std::string GetTabelaLog() override { return TabelaLog; }
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override {
        TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
        if (FGravando) return;
        TabelaDetalhe.Close();
        TabelaDetalhe.ParamByName("CODIGO")->SetAsInteger(DataSet.FieldByName("CODIGO")->AsInteger());
        TabelaDetalhe.Open();
    }
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override {
        TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
        DataSet.FieldByName("PEDIDO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    }
    std::string TabelaLog = "VAR_PEDIDO";
};

// A plain register of the justification variant over VAR_SIMPLES (a code
// typed by the user and a name), with its change log.
class TDMSimplesTeste : public TDMCadastroQUARV {
public:
    explicit TDMSimplesTeste(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                             bool ModoInterno = false)
        : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
        SetName("DMSimplesTeste");
        AdicionarCampo(TabelaPrincipal, "CODIGO", db::TFieldType::ftString, 3, "Código", 1, true);
        AdicionarCampo(TabelaPrincipal, "NOME", db::TFieldType::ftString, 40, "Nome");
        DefinirSQLAtualizacao(TabelaPrincipal, "VAR_SIMPLES", {"CODIGO", "NOME"}, {"CODIGO"});
    }
    std::string GetSQLPrincipal() override { return "select CODIGO, NOME from VAR_SIMPLES order by CODIGO"; }
    std::string GetTabelaLog() override { return "VAR_SIMPLES"; }
};

}  // namespace quarv::teste
